/*
 * Baked probes are read from XML into a sparse grid of square horizontal cells, and lighting at a
 * position is blended from up to four of them. Calls pass from LightProbeSystem to its manager,
 * which picks a grid by name, and on to that grid's Load or Sample. The first probe read fixes the
 * grid's origin, and CellOf uses that origin both to file probes and to find them again, so origin
 * and cell size must not change while probes are held. Missing data ends in the neutral lighting,
 * except that without a manager the result is left untouched.
 */
#include "engine/render/light_probe_grid.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/utils/i_xml_doc.h"

namespace zubo::render {
namespace {

// Must match the order built in Lighting(), where the direct scale follows the six ambient values.
constexpr size_t kDirectScaleIndex = 6;
// In the order of ambientCube: the name at index i fills face i, so reordering one means
// reordering the other.
constexpr const char* kAmbientCubeNames[] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
// Cells and their +1 neighbours stay inside 32 bits.
constexpr double kLowestCell = -2147483647.0;
constexpr double kHighestCell = 2147483646.0;

// Nodes are given back through Release, not delete.
struct XmlView {
    void operator()(utils::IXmlDoc* view) const { view->Release(); }
};

// Three floats of a vector attribute: the binary form's array, or text numbers separated by
// commas or spaces. Missing numbers stay 0.
std::array<float, 3> ReadVector3(utils::IXmlDoc& global, int index, const char* name) {
    std::array<float, 3> values{};
    uint32_t count = 0;
    if (global.GetChildAttrFloatArray(nullptr, index, name, values.data(), 3, &count) && count == 3) {
        return values;
    }
    // Drops whatever a failed or short array read left behind before the text form is tried.
    values = {};
    std::string text;
    global.GetChildAttrString(nullptr, index, name, &text, "");
    const char* cursor = text.c_str();
    for (float& value : values) {
        while (*cursor == ',' || *cursor == ' ' || *cursor == '\t') {
            ++cursor;
        }
        char* end = nullptr;
        // strtof leaves end at cursor when no number follows, which ends the loop. "1, 2.5" gives
        // 1 and 2.5, then stops at the terminator, so the result is {1, 2.5, 0}.
        value = std::strtof(cursor, &end);
        if (end == cursor) {
            value = 0.0f;
            break;
        }
        cursor = end;
    }
    return values;
}

}  // namespace

ProbeLighting LightProbeRecord::Lighting() const {
    return {ambientCube[0], ambientCube[1], ambientCube[2],   ambientCube[3],   ambientCube[4],  ambientCube[5],
            directScale,    indirectScale,  indirectColor[0], indirectColor[1], indirectColor[2]};
}

ProbeLighting LightProbeGrid::Neutral() {
    ProbeLighting neutral{};
    neutral[kDirectScaleIndex] = 1.0f;
    return neutral;
}

uint64_t LightProbeGrid::CellKey(int32_t x, int32_t z) {
    // x takes the high half and z the low half. Going through uint32_t keeps a negative z from
    // sign-extending over x: cell (1, -1) becomes 0x00000001FFFFFFFF.
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z);
}

// With origin 5 and cell size 10, x = -3 gives -0.8 and so cell -1; truncation would have put it
// in cell 0. The cell size must not be 0 here, which Load and the empty check in Sample ensure.
bool LightProbeGrid::CellOf(float x, float z, int32_t* cellX, int32_t* cellZ) const {
    // Loading and sampling floor alike, so positions left of or below probe 0 find their cells.
    const double fx = std::floor((static_cast<double>(x) - originX) / cellSize);
    const double fz = std::floor((static_cast<double>(z) - originZ) / cellSize);
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
    // too. The check has to precede the casts, since converting an out-of-range double to int32_t
    // is undefined.
    if (!(fx >= kLowestCell && fx <= kHighestCell && fz >= kLowestCell && fz <= kHighestCell)) {
        return false;
    }
    *cellX = static_cast<int32_t>(fx);
    *cellZ = static_cast<int32_t>(fz);
    return true;
}

void LightProbeGrid::Load(utils::IXmlDoc& node) {
    // Without a Global element the probes of an earlier load stay in place; they are cleared
    // further down, once the element is found.
    std::unique_ptr<utils::IXmlDoc, XmlView> global(node.GetNode("Global"));
    if (!global) {
        return;
    }
    int32_t size = 0;
    global->GetAttrInt(nullptr, "GridSize", &size, 0);
    probes.clear();
    cells.clear();
    cellSize = size;
    // Leaves the grid empty, so Sample answers neutral before it would divide by the size.
    if (cellSize <= 0) {
        return;
    }
    const int count = global->GetChildCount(nullptr);
    // A negative count would turn into a huge size_t.
    probes.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        LightProbeRecord probe;
        const std::array<float, 3> position = ReadVector3(*global, i, "Position");
        global->GetChildAttrFloat(nullptr, i, "DirectScale", &probe.directScale, 0.0f);
        global->GetChildAttrFloat(nullptr, i, "IndirectScale", &probe.indirectScale, 0.0f);
        probe.indirectColor = ReadVector3(*global, i, "IndirectColor");
        for (size_t face = 0; face < probe.ambientCube.size(); ++face) {
            global->GetChildAttrFloat(nullptr, i, kAmbientCubeNames[face], &probe.ambientCube[face], 0.0f);
        }
        probe.x = position[0];
        probe.z = position[2];
        // The origin is the first probe's position cut to whole numbers, for example 12.7 to 12,
        // and must be set before the CellOf call below. A position too large for the cast, or NaN,
        // gives origin 0.
        if (i == 0) {
            const bool inRange = std::fabs(position[0]) < kHighestCell && std::fabs(position[2]) < kHighestCell;
            originX = inRange ? static_cast<int32_t>(position[0]) : 0;
            originZ = inRange ? static_cast<int32_t>(position[2]) : 0;
        }
        // A probe beyond the grid's range cannot be found by any position: it is left out.
        if (!CellOf(probe.x, probe.z, &probe.cellX, &probe.cellZ)) {
            continue;
        }
        probes.push_back(probe);
        // When two probes fall into one cell the later one is found; the earlier stays in the
        // vector and still counts in GetProbeCount.
        cells[CellKey(probe.cellX, probe.cellZ)] = static_cast<uint32_t>(probes.size() - 1);
    }
}

void LightProbeGrid::Sample(const std::array<float, 3>& position, ProbeLighting* result) const {
    int32_t cellX = 0;
    int32_t cellZ = 0;
    if (probes.empty() || !CellOf(position[0], position[2], &cellX, &cellZ)) {
        *result = Neutral();
        return;
    }
    ProbeLighting sum{};
    float weights = 0.0f;
    const float size = static_cast<float>(cellSize);
    // The position's own cell and its neighbours towards +x, +z and both.
    for (const auto& [dx, dz] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        const auto found = cells.find(CellKey(cellX + dx, cellZ + dz));
        if (found == cells.end()) {
            continue;
        }
        const LightProbeRecord& probe = probes[found->second];
        // The weight is the area of the rectangle opposite the probe. With size 10, probes on the
        // corners and a position 3 along x and 4 along z, the weights are 42, 18, 28 and 12,
        // together 100. A probe may lie off its cell's corner, so a distance can exceed the size;
        // fabs keeps the product from going negative.
        const float weight =
            std::fabs((size - std::fabs(position[2] - probe.z)) * (size - std::fabs(position[0] - probe.x)));
        const ProbeLighting values = probe.Lighting();
        for (size_t i = 0; i < sum.size(); ++i) {
            sum[i] += weight * values[i];
        }
        weights += weight;
    }
    // Either no neighbouring probe exists or those found weigh 0; dividing would give NaN.
    if (weights == 0.0f) {
        *result = Neutral();
        return;
    }
    // Dividing by the weights actually found makes up for absent neighbours: with just 42 and 18
    // present, they count 0.7 and 0.3.
    for (float& value : sum) {
        value /= weights;
    }
    *result = sum;
}

void LightProbeGridMgr::Load(utils::IXmlDoc& node, const std::string& name) {
    // The entry is created before loading, so a name can hold an empty grid; HasGrid therefore
    // checks for probes as well as for the name.
    std::unique_ptr<LightProbeGrid>& grid = grids[name];
    if (!grid) {
        grid = std::make_unique<LightProbeGrid>();
    }
    grid->Load(node);
}

bool LightProbeGridMgr::HasGrid(const std::string& name) const {
    const auto found = grids.find(name);
    return found != grids.end() && !found->second->IsEmpty();
}

size_t LightProbeGridMgr::GetProbeCount(const std::string& name) const {
    const auto found = grids.find(name);
    return found != grids.end() ? found->second->GetProbeCount() : 0;
}

void LightProbeGridMgr::Sample(const std::array<float, 3>& position, ProbeLighting* result,
                               const std::string& name) const {
    const auto found = grids.find(name);
    if (found == grids.end()) {
        *result = LightProbeGrid::Neutral();
        return;
    }
    found->second->Sample(position, result);
}

void LightProbeGridMgr::Remove(const std::string& name) { grids.erase(name); }

LightProbeSystem& LightProbeSystem::Instance() {
    static LightProbeSystem system;
    return system;
}

// Replacing the manager also destroys the grids held by the previous one.
void LightProbeSystem::CreateManager() { manager = std::make_unique<LightProbeGridMgr>(); }

void LightProbeSystem::DestroyManager() { manager.reset(); }

bool LightProbeSystem::Load(utils::IXmlDoc& node, const std::string& name) {
    if (!manager) {
        return false;
    }
    manager->Load(node, name);
    return manager->HasGrid(name);
}

void LightProbeSystem::Sample(const std::array<float, 3>& position, ProbeLighting* result,
                              const std::string& name) const {
    // The caller must have filled the result beforehand, as it is not written without a manager.
    if (manager) {
        manager->Sample(position, result, name);
    }
}

size_t LightProbeSystem::GetProbeCount(const std::string& name) const {
    return manager ? manager->GetProbeCount(name) : 0;
}

void LightProbeSystem::Remove(const std::string& name) {
    if (manager) {
        manager->Remove(name);
    }
}

}  // namespace zubo::render
