#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/space/i_cgi_visibility_map.h"
#include "engine/world/space/visibility_region.h"

namespace zubo::world {

// The region map of "cgivismap.bin": its regions in file order, each owned by the map.
class CgiVisibilityMap final : public ICgiVisibilityMap {
public:
    static constexpr uint32_t kVersion = 1;

    void AddRegion(int32_t id, VisibilityRegion* region) override;
    void RemoveRegion(int32_t id) override;
    VisibilityRegion* FindRegion(int32_t id) override;
    void Save(const char* path) override;

    // Appends the file's regions to those the map holds. A file that fails its header checks or whose
    // records reach past its end is logged and adds no region.
    bool Load(const void* data, size_t size);
    // The file form of the map, as Save writes it.
    std::vector<uint8_t> Serialize() const;

    const std::vector<std::unique_ptr<VisibilityRegion>>& GetRegions() const { return regions; }
    // Counts the adds (loaded ones too) and removals: a view chooses its region again.
    uint32_t GetRevision() const { return revision; }

private:
    std::vector<std::unique_ptr<VisibilityRegion>> regions;
    uint32_t revision = 0;
};

}  // namespace zubo::world
