/*
 * Builds the paths of a map's files and holds an engine resource open while its bytes are read.
 */
#include "engine/battle/python/battle_map_files.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"

namespace zubo::mapper {

std::string MapFilePath(std::string_view dataPath, std::string_view mapType) {
    return std::string(dataPath) + "maps\\" + std::string(mapType) + ".map";
}

std::string RoadFilePath(std::string_view dataPath, std::string_view mapType) {
    return std::string(dataPath) + "maps/" + std::string(mapType) + "_mroad_bin_data.dat";
}

ResourceBytes::ResourceBytes(const std::string& path) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    file = files != nullptr ? files->Open(path.c_str(), false) : nullptr;
}

ResourceBytes::~ResourceBytes() {
    // Pairs with the Open in the constructor; copying is deleted, so no second object releases the
    // same file.
    if (file != nullptr) {
        file->Release();
    }
}

// The span is not a copy made here, so use it only while this object lives. An unopened resource
// gives an empty span; Opened() tells it from an empty file.
std::span<const uint8_t> ResourceBytes::Bytes() const {
    if (file == nullptr) {
        return {};
    }
    return {file->GetBuffer(), file->GetSize()};
}

}  // namespace zubo::mapper
