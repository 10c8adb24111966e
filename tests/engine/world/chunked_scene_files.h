#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "streaming_files.inc"

namespace zubo::world::testing {

// Writes "big.scn", a chunked scene of chunk size 640 with a terrain and Python's chunk record, and an
// empty scene file in "big_content" for every chunk the record holds.
inline void WriteChunkedScene(const std::filesystem::path& folder) {
    const std::filesystem::path content = folder / "big_content";
    std::filesystem::create_directories(content);
    std::ofstream(folder / "big.scn")
        << "<Root><SceneHeader ContentPath=\"big_content\" ChunkSize=\"640\" ChunkRecord=\"" << kChunkRecordText
        << "\"><Terrain File=\"big.ter\"/></SceneHeader></Root>";
    for (const PresentChunk& chunk : kPresentChunks)
        std::ofstream(content / (std::to_string(chunk.x) + "_" + std::to_string(chunk.z) + ".scn"))
            << "<Root><Scene/></Root>";
}

}  // namespace zubo::world::testing
