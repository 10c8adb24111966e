#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zubo::game {
class IFile;
}

namespace zubo::mapper {

// The engine log's level of the map lines.
inline constexpr int32_t kMapLogLevel = 30;

// Plain concatenations, as the scripts expect: the data path keeps its own trailing separator.
// "<data path>maps\<map type>.map"
std::string MapFilePath(std::string_view dataPath, std::string_view mapType);
// "<data path>maps/<map type>_mroad_bin_data.dat"
std::string RoadFilePath(std::string_view dataPath, std::string_view mapType);

// A resource opened through the engine's resource file system, released with this object;
// nothing when it cannot be opened or no resource file system is published.
class ResourceBytes {
public:
    explicit ResourceBytes(const std::string& path);
    ~ResourceBytes();
    ResourceBytes(const ResourceBytes&) = delete;
    ResourceBytes& operator=(const ResourceBytes&) = delete;

    bool Opened() const { return file != nullptr; }
    std::span<const uint8_t> Bytes() const;

private:
    game::IFile* file = nullptr;
};

}  // namespace zubo::mapper
