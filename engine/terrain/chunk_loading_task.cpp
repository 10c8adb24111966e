/*
 * Turns chunk coordinates into a file path, then loads that file into a ChunkLod for a later
 * hand-over. Init must come before Load, and TakeResult empties the task, so a second call returns
 * null.
 */
#include "engine/terrain/chunk_loading_task.h"

#include <cstdio>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/terrain/chunk_lod.h"

namespace zubo::terrain {

// Defined here, where ChunkLod is complete, as the unique_ptr member needs that to delete it.
ChunkLoadingTask::~ChunkLoadingTask() = default;

void ChunkLoadingTask::Init(int32_t chunkX, int32_t chunkY, const char* directory, bool buildCollision) {
    x = chunkX;
    y = chunkY;
    char name[600];
    std::snprintf(name, sizeof(name), "%s%d_%d.chunk", directory, chunkX, chunkY);
    path = name;
    collision = buildCollision;
}

bool ChunkLoadingTask::Load() {
    bool loaded = false;
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files == nullptr ? nullptr : files->Open(path.c_str(), false);
    if (file != nullptr) {
        auto chunk = std::make_unique<ChunkData>(x, y);
        chunk->SetPath(path.c_str());
        loaded = chunk->Load(*file, collision);
        // Released whether or not the chunk loaded; a chunk that failed is destroyed without
        // reaching the result.
        file->Release();
        if (loaded)
            result = std::make_unique<ChunkLod>(x, y, std::move(chunk));
    }
    return loaded;
}

std::unique_ptr<ChunkLod> ChunkLoadingTask::TakeResult() { return std::move(result); }

}  // namespace zubo::terrain
