#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

// Lighting at a position: the six ambient-cube values (+x, -x, +y, -y, +z, -z), the direct scale,
// the indirect scale and the indirect colour.
using ProbeLighting = std::array<float, 11>;

// One probe: its cell, its horizontal position, a zero, then its eleven lighting values.
struct LightProbeRecord {
    int32_t cellX = 0;
    int32_t cellZ = 0;
    float x = 0.0f;
    float z = 0.0f;
    float reserved = 0.0f;
    float directScale = 0.0f;
    float indirectScale = 0.0f;
    std::array<float, 6> ambientCube{};
    std::array<float, 3> indirectColor{};

    ProbeLighting Lighting() const;
};

// Baked probes on a regular horizontal grid, found by cell and blended bilinearly.
class LightProbeGrid {
public:
    // Reads the Global element under the node: its GridSize and one probe per child.
    void Load(utils::IXmlDoc& node);
    // The blend of the four probes around the position; the neutral result (direct scale 1,
    // all else 0) when none is found.
    void Sample(const std::array<float, 3>& position, ProbeLighting* result) const;
    bool IsEmpty() const { return probes.empty(); }
    size_t GetProbeCount() const { return probes.size(); }
    static ProbeLighting Neutral();

private:
    // False when the cell lies beyond the grid's integer range.
    bool CellOf(float x, float z, int32_t* cellX, int32_t* cellZ) const;
    static uint64_t CellKey(int32_t x, int32_t z);

    std::vector<LightProbeRecord> probes;
    std::map<uint64_t, uint32_t> cells;
    int32_t cellSize = 0;
    int32_t originX = 0;
    int32_t originZ = 0;
};

// The probe sets of the loaded scenes, by name.
class LightProbeGridMgr {
public:
    void Load(utils::IXmlDoc& node, const std::string& name);
    bool HasGrid(const std::string& name) const;
    // 0 for a name without a grid.
    size_t GetProbeCount(const std::string& name) const;
    void Sample(const std::array<float, 3>& position, ProbeLighting* result, const std::string& name) const;
    void Remove(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<LightProbeGrid>> grids;
};

// The process-wide entry: the scene makes the manager, loads sets and samples them every frame.
class LightProbeSystem {
public:
    static LightProbeSystem& Instance();

    // Replaces an existing manager.
    void CreateManager();
    void DestroyManager();
    bool HasManager() const { return manager != nullptr; }
    // False without a manager; otherwise whether the name now has probes.
    bool Load(utils::IXmlDoc& node, const std::string& name);
    // Leaves the result alone without a manager.
    void Sample(const std::array<float, 3>& position, ProbeLighting* result, const std::string& name) const;
    void Remove(const std::string& name);
    // 0 without a manager or a grid of the name.
    size_t GetProbeCount(const std::string& name) const;
    bool IsEnabled() const { return enabled; }

private:
    bool enabled = true;
    std::unique_ptr<LightProbeGridMgr> manager;
};

}  // namespace zubo::render
