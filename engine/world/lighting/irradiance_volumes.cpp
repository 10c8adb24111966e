/*
 * Loads baked light probes and keeps a wrapping window of them around windowCenter for three
 * volume textures. Load takes either octree blocks or a dense grid; both append packed probes to
 * red, green and blue and store indices into them. Lookup turns a cell into such an index,
 * RefreshWindow does so for the whole window, and Upload writes the result to the textures. Load
 * has to run first, since it makes the textures and puts the neutral probe at index 0, the answer
 * for cells without data. Cells are ordered (x, z, y) throughout.
 */
#include "engine/world/lighting/irradiance_volumes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/float_to_half.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/world_services.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::world {
namespace {

// An 8-byte child mask followed by 64 entries of 2 bytes: 8 + 64 * 2 = 136.
constexpr uint32_t kOctreeNodeBytes = 136;
constexpr uint32_t kOctreeEntries = 64;
// The last 4 of these bytes hold the block count.
constexpr size_t kBlockHeaderBytes = 88;
// Three cell coordinates, then node count, probe count and data offset, 4 bytes apiece.
constexpr size_t kBlockRecordBytes = 24;
constexpr size_t kGridHeaderBytes = 44;
// Half floats of one probe and channel.
constexpr size_t kProbeChannelBytes = 8;
// Cell coordinates stay well inside 32 bits, so that keys and window slots never overflow.
constexpr double kVolumeCellLimit = 1 << 30;
constexpr float kInverseTwoPi = 0.15915494f;

// Copies bytes because file offsets need not be aligned for T. There is no bounds check here:
// callers establish the size first.
template <typename T>
T ReadVolumeValue(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// Maps -2π to 2π onto 0 to 255, clamps beyond that and drops the fraction: 0 gives 127, π gives
// 191 and 2π gives 255.
uint32_t VolumeCoefficientByte(float coefficient) {
    const float scaled = (coefficient * kInverseTwoPi * 0.5f + 0.5f) * 255.0f;
    // A NaN gives 0.
    return static_cast<uint32_t>(scaled > 0.0f ? std::min(scaled, 255.0f) : 0.0f);
}

// The four half-float coefficients of a probe at the offset, packed in the byte order given.
uint32_t PackVolumeProbe(const uint8_t* bytes, size_t offset, const std::array<int, 4>& order) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const float coefficient = HalfToFloat(ReadVolumeValue<uint16_t>(bytes, offset + 2 * order[i]));
        // Output byte i, counted from the lowest, takes the coefficient order[i]: with {2, 1, 0,
        // 3} the lowest byte comes from the third half.
        value |= VolumeCoefficientByte(coefficient) << (8 * i);
    }
    return value;
}

// Clears the low bits, giving the lowest corner of the cube of 2^bits cells that holds the cell.
// With 5 bits, 37 becomes 32 and -1 becomes -32, so negative cells group like positive ones.
IrradianceVolumes::Cell CellKey(const IrradianceVolumes::Cell& cell, int32_t bits) {
    const int32_t mask = ~((1 << bits) - 1);
    return {cell[0] & mask, cell[1] & mask, cell[2] & mask};
}

// Cuts out one octree level's digit: 37 is 32 + 0 * 16 + 1 * 4 + 1, so shifts 4, 2 and 0 give 0, 1
// and 1.
int32_t CellBits(int32_t value, int shift, int32_t mask) { return (value >> shift) & mask; }

// Bit i tells what entry i is: set for a child node, clear for a probe.
uint64_t OctreeMask(const uint8_t* node) {
    return uint64_t{ReadVolumeValue<uint32_t>(node, 0)} | uint64_t{ReadVolumeValue<uint32_t>(node, 4)} << 32;
}

uint16_t OctreeEntry(const uint8_t* node, uint32_t index) { return ReadVolumeValue<uint16_t>(node, 8 + 2 * index); }

// Entries of a root, a 16-cell and a 4-cell node for a cell (x, z, y).
uint32_t OctreeRootIndex(const IrradianceVolumes::Cell& c) {
    // y counts fastest, then z, then x. The two halves per axis give 8 entries of 16 cells a side;
    // the lower levels split each axis in four and use 64.
    return CellBits(c[2], 4, 1) + 2 * CellBits(c[1], 4, 1) + 4 * CellBits(c[0], 4, 1);
}
uint32_t OctreeMidIndex(const IrradianceVolumes::Cell& c) {
    return CellBits(c[2], 2, 3) + 4 * CellBits(c[1], 2, 3) + 16 * CellBits(c[0], 2, 3);
}
uint32_t OctreeLeafIndex(const IrradianceVolumes::Cell& c) {
    return CellBits(c[2], 0, 3) + 4 * CellBits(c[1], 0, 3) + 16 * CellBits(c[0], 0, 3);
}

// Every node a block's root reaches, at the level it is reached, points inside the block: children
// below the node count, probes below the probe count. Each (node, level) is checked once.
bool VolumeBlockNodesFit(const uint8_t* first, uint32_t nodeCount, uint32_t probeCount) {
    // A block without nodes has no root to start from.
    if (nodeCount == 0)
        return false;
    // Holds one bit per level, because a node reached at two levels is read differently at each.
    // It also ends the walk when nodes refer back to each other.
    std::vector<uint8_t> seen(nodeCount, 0);
    std::vector<std::pair<uint32_t, int>> pending{{0, 0}};
    while (!pending.empty()) {
        const auto [index, level] = pending.back();
        pending.pop_back();
        if ((seen[index] & (1 << level)) != 0)
            continue;
        seen[index] |= static_cast<uint8_t>(1 << level);
        const uint8_t* node = first + size_t{index} * kOctreeNodeBytes;
        // Level 2 is the last: its mask is ignored and its entries are read as probes, just as
        // Lookup does, so the walk goes no deeper.
        const uint64_t mask = level < 2 ? OctreeMask(node) : 0;
        const uint32_t entries = level == 0 ? 8 : kOctreeEntries;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint16_t entry = OctreeEntry(node, i);
            if ((mask >> i & 1) != 0) {
                // Tested before the push, so the indices popped later stay inside `seen` and the
                // node data.
                if (entry >= nodeCount)
                    return false;
                pending.push_back({entry, level + 1});
            } else if (entry >= probeCount) {
                return false;
            }
        }
    }
    return true;
}

// The calls of UpdateWindow, for every volume of the process.
std::atomic<uint32_t> g_windowCalls{0};

}  // namespace

struct IrradianceVolumes::GridLeaf {
    // Zero is the neutral probe, so cells that no grid probe covers read as neutral.
    std::array<uint32_t, kOctreeEntries> probes{};
};
struct IrradianceVolumes::GridMid {
    std::array<std::unique_ptr<GridLeaf>, kOctreeEntries> children;
};
// Covers 32 cells a side: 8 children of 16 cells, then 64 of 4, then 64 single cells. Children are
// made on demand, and a missing one reads as probe 0.
struct IrradianceVolumes::GridRoot {
    std::array<std::unique_ptr<GridMid>, 8> children;
};

IrradianceVolumes::IrradianceVolumes(render::IRenderer* renderer) : renderer(renderer) {}

IrradianceVolumes::~IrradianceVolumes() {
    for (render::ITexture*& texture : textures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
}

bool IrradianceVolumes::LoadFile(const char* path) {
    game::IResFileSystem* files = GetWorldServices().resFileSystem;
    game::IFile* file = files != nullptr && path != nullptr ? files->Open(path, false) : nullptr;
    if (file == nullptr)
        return false;
    const uint8_t* bytes = file->GetBuffer();
    const bool loaded = Load(bytes, bytes != nullptr ? file->GetSize() : 0);
    // Released whether or not the load succeeded; the loaders copy what they keep, so nothing
    // points into the file's buffer afterwards.
    file->Release();
    return loaded;
}

void IrradianceVolumes::MakeTextures() {
    // Without a renderer the textures stay null, and Upload then does nothing.
    if (renderer == nullptr)
        return;
    static const char* const kNames[3] = {"IrradianceVolumeR", "IrradianceVolumeG", "IrradianceVolumeB"};
    for (int i = 0; i < 3; ++i)
        textures[i] = renderer->CreateVolumeTexture(kNames[i], kWindow, kWindow, 0);
}

bool IrradianceVolumes::Load(const uint8_t* bytes, size_t size) {
    // The setup runs once, on the first call, even if that file is then refused. LoadGrid depends
    // on the cell size set here unless an earlier block file replaced it.
    if (!started) {
        started = true;
        MakeTextures();
        inverseCellSize = kDefaultInverseCellSize;
        if (red.empty())
            PushProbe(kNeutralProbe, kNeutralProbe, kNeutralProbe);
    }
    // A null or too short buffer counts as version 0 and is refused below.
    const uint32_t version = bytes != nullptr && size >= 4 ? ReadVolumeValue<uint32_t>(bytes, 0) : 0;
    if (version == 4)
        return LoadGrid(bytes, size);
    if (version == 5)
        return LoadBlocks(bytes, size);
    common::LogError("Wrong version IrradianceVolumes file.");
    return false;
}

// The three vectors grow together, so one index names a probe in all of them and GetProbe can test
// the size of red alone.
void IrradianceVolumes::PushProbe(uint32_t r, uint32_t g, uint32_t b) {
    red.push_back(r);
    green.push_back(g);
    blue.push_back(b);
}

// Works in two passes: the first checks the records without touching members, the second copies. A
// refused file therefore leaves earlier blocks and the cell size as they were.
bool IrradianceVolumes::LoadBlocks(const uint8_t* bytes, size_t size) {
    if (size < kBlockHeaderBytes) {
        common::LogError("IrradianceVolumes::Load: the file is too short.");
        return false;
    }
    const float cellSize = ReadVolumeValue<float>(bytes, 8);
    const uint32_t blockCount = ReadVolumeValue<uint32_t>(bytes, kBlockHeaderBytes - 4);
    // The inverse is tested as well, because a tiny positive size such as 1e-40 overflows to
    // infinity when inverted.
    if (!std::isfinite(cellSize) || !(cellSize > 0.0f) || !std::isfinite(1.0f / cellSize)) {
        common::LogError("IrradianceVolumes::Load: cell size %f refused.", cellSize);
        return false;
    }
    // Dividing the space left avoids a product that could overflow, and the subtraction cannot
    // wrap after the header test.
    if (blockCount > (size - kBlockHeaderBytes) / kBlockRecordBytes) {
        common::LogError("IrradianceVolumes::Load: %u blocks run past the file.", blockCount);
        return false;
    }
    // Node count, probe count, data offset.
    using Block = std::array<uint32_t, 3>;
    std::map<Cell, Block> blocks;
    // Records naming the same data share one copy; the data of distinct blocks together fit the file, so
    // that records pointing again and again at one span cost no more than that span.
    std::map<Block, std::optional<PackedBlock>> distinct;
    uint64_t distinctBytes = 0;
    for (uint32_t i = 0; i < blockCount; ++i) {
        const size_t record = kBlockHeaderBytes + size_t{i} * kBlockRecordBytes;
        const Cell key{ReadVolumeValue<int32_t>(bytes, record), ReadVolumeValue<int32_t>(bytes, record + 4),
                       ReadVolumeValue<int32_t>(bytes, record + 8)};
        const Block block{ReadVolumeValue<uint32_t>(bytes, record + 12), ReadVolumeValue<uint32_t>(bytes, record + 16),
                          ReadVolumeValue<uint32_t>(bytes, record + 20)};
        const auto [nodeCount, probeCount, offset] = block;
        // Computed in 64 bits, as the counts come from the file. A probe takes 4 + 3 * 8 = 28
        // bytes, so 2 nodes and 10 probes need 272 + 280 = 552.
        const uint64_t length =
            uint64_t{nodeCount} * kOctreeNodeBytes + uint64_t{probeCount} * (4 + 3 * kProbeChannelBytes);
        const bool fresh = distinct.emplace(block, std::nullopt).second;
        if (fresh)
            distinctBytes += length;
        // The order matters: the nodes are walked only once their span is known to lie inside the
        // file.
        if (uint64_t{offset} + length > size || distinctBytes > size ||
            (fresh && !VolumeBlockNodesFit(bytes + offset, nodeCount, probeCount))) {
            common::LogError("IrradianceVolumes::Load: block %u is damaged.", i);
            return false;
        }
        // A later record with the same key replaces the earlier one.
        blocks[key] = block;
    }
    inverseCellSize = 1.0f / cellSize;
    // Has to follow the new inverse, which CellOf uses. Half a cell along each axis lands in cell
    // 0, so the file's keys are kept as they are.
    const Cell base = CellOf({0.5f * cellSize, 0.5f * cellSize, 0.5f * cellSize});
    for (const auto& [fileKey, block] : blocks) {
        std::optional<PackedBlock>& place = distinct.at(block);
        const bool copied = place.has_value();
        // Taken before the data is appended, so the current ends of the node and probe arrays
        // become this block's bases.
        if (!copied)
            place =
                PackedBlock{static_cast<uint32_t>(nodes.size() / kOctreeNodeBytes), static_cast<uint32_t>(red.size())};
        // Lookup searches with keys whose low five bits are clear, so a block is found only if its
        // key is a multiple of 32 on each axis.
        packed[{fileKey[0] + base[0], fileKey[1] + base[1], fileKey[2] + base[2]}] = *place;
        if (copied)
            continue;
        const auto [nodeCount, probeCount, offset] = block;
        const uint8_t* data = bytes + offset;
        nodes.insert(nodes.end(), data, data + size_t{nodeCount} * kOctreeNodeBytes);
        // Skips the nodes and 4 bytes per probe that are not read.
        const size_t probes = offset + size_t{nodeCount} * kOctreeNodeBytes + size_t{probeCount} * 4;
        // Channels lie one after another, not interleaved: with 10 probes a channel is 80 bytes,
        // so probe 3 has red at 24, green at 104 and blue at 184.
        const size_t channel = size_t{probeCount} * kProbeChannelBytes;
        for (uint32_t p = 0; p < probeCount; ++p) {
            const size_t at = probes + size_t{p} * kProbeChannelBytes;
            PushProbe(PackVolumeProbe(bytes, at, {0, 1, 2, 3}), PackVolumeProbe(bytes, at + channel, {0, 1, 2, 3}),
                      PackVolumeProbe(bytes, at + 2 * channel, {0, 1, 2, 3}));
        }
    }
    return true;
}

// Expands a dense grid into cell trees. The checks and the cell estimate come before the first
// write to the trees or the probes, so a refused grid adds nothing.
bool IrradianceVolumes::LoadGrid(const uint8_t* bytes, size_t size) {
    common::LogWarning("IrradianceVolumes::Load Old Version. Require update !");
    if (size < kGridHeaderBytes) {
        common::LogError("IrradianceVolumes::Load: the file is too short.");
        return false;
    }
    const int32_t counts[3] = {ReadVolumeValue<int32_t>(bytes, 32), ReadVolumeValue<int32_t>(bytes, 36),
                               ReadVolumeValue<int32_t>(bytes, 40)};
    common::LogInfo("IrradianceVolumes::Load, %d, [ %d %d %d ]", 0, counts[0], counts[1], counts[2]);
    // The corners are (x, y, z); cells and counts are (x, z, y).
    const int cornerAxis[3] = {0, 2, 1};
    double low[3];
    double high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = ReadVolumeValue<float>(bytes, 8 + 4 * cornerAxis[axis]);
        high[axis] = ReadVolumeValue<float>(bytes, 20 + 4 * cornerAxis[axis]);
    }
    uint64_t probeCount = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // The corners are limited in cells, not world units, which keeps the conversions to
        // int32_t below in range.
        if (counts[axis] <= 0 || !std::isfinite(low[axis]) || !std::isfinite(high[axis]) ||
            std::fabs(low[axis] * inverseCellSize) >= kVolumeCellLimit ||
            std::fabs(high[axis] * inverseCellSize) >= kVolumeCellLimit) {
            common::LogError("IrradianceVolumes::Load: the grid's corners or counts are refused.");
            return false;
        }
        probeCount *= static_cast<uint64_t>(counts[axis]);
        // Tested after each factor, so the product cannot grow far past the file size and wrap. It
        // also bounds the span lists by the size of the file.
        if (probeCount > size) {
            common::LogError("IrradianceVolumes::Load: the grid does not fit the file.");
            return false;
        }
    }
    if (kGridHeaderBytes + probeCount * 3 * kProbeChannelBytes > size) {
        common::LogError("IrradianceVolumes::Load: the grid does not fit the file.");
        return false;
    }
    // The cells each probe index along an axis covers; a grid's cells are the product of the sums.
    std::array<std::vector<std::pair<int32_t, int32_t>>, 3> spans;
    double cells = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto lowest = static_cast<float>(low[axis]);
        const float extent = (static_cast<float>(high[axis]) - lowest) / static_cast<float>(counts[axis]);
        double covered = 0.0;
        for (int32_t i = 0; i < counts[axis]; ++i) {
            // Both ends are inclusive, so neighbours can share a border cell. With a low corner at
            // 0 and 1.5 cells per probe, probe 0 covers cells 0 to 1 and probe 1 covers 1 to 3.
            const float first = std::floor((lowest + static_cast<float>(i) * extent) * inverseCellSize);
            const float last = std::floor((lowest + static_cast<float>(i + 1) * extent) * inverseCellSize);
            spans[axis].push_back({static_cast<int32_t>(first), static_cast<int32_t>(last)});
            covered += std::max(0.0f, last - first + 1.0f);
        }
        cells *= covered;
    }
    // A small file with far corners could otherwise demand a huge number of tree nodes, so the
    // cells are limited in proportion to the probes.
    if (cells > static_cast<double>(probeCount * kMaxCellsPerGridProbe)) {
        common::LogError("IrradianceVolumes::Load: the grid would fill %.0f cells.", cells);
        return false;
    }
    const size_t channel = static_cast<size_t>(probeCount) * kProbeChannelBytes;
    size_t probe = 0;
    // The file stores x fastest, then z, then y, and `probe` follows that order.
    for (int32_t y = 0; y < counts[2]; ++y) {
        for (int32_t z = 0; z < counts[1]; ++z) {
            for (int32_t x = 0; x < counts[0]; ++x, ++probe) {
                // The index this probe will get from PushProbe further down; it holds because
                // nothing is pushed in between.
                const auto index = static_cast<uint32_t>(red.size());
                for (int32_t cy = spans[2][y].first; cy <= spans[2][y].second; ++cy) {
                    for (int32_t cz = spans[1][z].first; cz <= spans[1][z].second; ++cz) {
                        for (int32_t cx = spans[0][x].first; cx <= spans[0][x].second; ++cx) {
                            const Cell cell{cx, cz, cy};
                            std::unique_ptr<GridRoot>& root = grid[CellKey(cell, 5)];
                            if (root == nullptr)
                                root = std::make_unique<GridRoot>();
                            std::unique_ptr<GridMid>& mid = root->children[OctreeRootIndex(cell)];
                            if (mid == nullptr)
                                mid = std::make_unique<GridMid>();
                            std::unique_ptr<GridLeaf>& leaf = mid->children[OctreeMidIndex(cell)];
                            if (leaf == nullptr)
                                leaf = std::make_unique<GridLeaf>();
                            // A cell shared by two probes keeps the one written last, cell 1 going
                            // to probe 1 in the example above.
                            leaf->probes[OctreeLeafIndex(cell)] = index;
                        }
                    }
                }
                const size_t at = kGridHeaderBytes + probe * kProbeChannelBytes;
                // Grid files hold the first and third coefficients the other way round from block
                // files, and this order brings both to the same packing.
                PushProbe(PackVolumeProbe(bytes, at, {2, 1, 0, 3}), PackVolumeProbe(bytes, at + channel, {2, 1, 0, 3}),
                          PackVolumeProbe(bytes, at + 2 * channel, {2, 1, 0, 3}));
            }
        }
    }
    return true;
}

IrradianceVolumes::Cell IrradianceVolumes::CellOf(const Vector3& point) const {
    auto cell = [this](float value) {
        // Floor rather than truncation, so -0.1 cells falls in cell -1 and not in 0.
        const double scaled = std::floor(double{value} * inverseCellSize);
        // Far outside every block and window: clamped so that the cell stays a number.
        return static_cast<int32_t>(std::clamp(scaled, -kVolumeCellLimit, kVolumeCellLimit));
    };
    return {cell(point.x), cell(point.z), cell(point.y)};
}

uint32_t IrradianceVolumes::LookupGrid(const GridRoot& root, const Cell& cell) const {
    const GridMid* mid = root.children[OctreeRootIndex(cell)].get();
    const GridLeaf* leaf = mid != nullptr ? mid->children[OctreeMidIndex(cell)].get() : nullptr;
    return leaf != nullptr ? leaf->probes[OctreeLeafIndex(cell)] : 0;
}

// Walks from the 32-cell block down to the single cell and returns a probe index. The cache
// remembers the last block, 16-cell and 4-cell nodes, so nearby cells skip levels. Cell (37, 5, 0)
// uses block (32, 0, 0), then root entry 0, middle entry 20 and leaf entry 20, unless a clear mask
// bit ends the walk earlier.
uint32_t IrradianceVolumes::Lookup(const Cell& cell, LookupCache& cache) const {
    const Cell key32 = CellKey(cell, 5);
    const Cell key16 = CellKey(cell, 4);
    const Cell key4 = CellKey(cell, 2);
    if (key32 != cache.key32) {
        cache.key32 = key32;
        // Node numbers are relative to a block, so the finer keys lapse with it. This value has
        // its low bits set, so no CellKey result equals it.
        cache.key16 = cache.key4 = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
        cache.grid = nullptr;
        // Octree blocks take precedence over a dense grid at the same key.
        const auto found = packed.find(key32);
        if (found != packed.end()) {
            cache.firstNode = found->second.firstNode;
            cache.probeBase = found->second.probeBase;
        } else {
            const auto dense = grid.find(key32);
            cache.grid = dense != grid.end() ? dense->second.get() : nullptr;
            if (cache.grid == nullptr) {
                // No block: the key is remembered as one without nodes.
                cache.firstNode = UINT32_MAX;
                return 0;
            }
        }
    }
    if (cache.grid != nullptr)
        return LookupGrid(*static_cast<const GridRoot*>(cache.grid), cell);
    if (cache.firstNode == UINT32_MAX)
        return 0;
    auto nodeAt = [this, &cache](uint32_t relative) {
        return nodes.data() + size_t{cache.firstNode + relative} * kOctreeNodeBytes;
    };
    // Keys hold whole coordinates, so this match stays right even if the 16-cell key has moved on
    // since.
    if (key4 == cache.key4)
        return OctreeEntry(nodeAt(cache.node4), OctreeLeafIndex(cell)) + cache.probeBase;
    if (key16 != cache.key16) {
        const uint8_t* root = nodeAt(0);
        const uint32_t entry = OctreeEntry(root, OctreeRootIndex(cell));
        // A clear bit means one probe serves the whole 16-cell cube. Entries count from the
        // block's own probes, hence the added base.
        if ((OctreeMask(root) >> OctreeRootIndex(cell) & 1) == 0)
            return entry + cache.probeBase;
        cache.key16 = key16;
        cache.node16 = entry;
    }
    const uint8_t* mid = nodeAt(cache.node16);
    const uint32_t entry = OctreeEntry(mid, OctreeMidIndex(cell));
    // Here one probe serves the whole 4-cell cube.
    if ((OctreeMask(mid) >> OctreeMidIndex(cell) & 1) == 0)
        return entry + cache.probeBase;
    cache.key4 = key4;
    cache.node4 = entry;
    return OctreeEntry(nodeAt(entry), OctreeLeafIndex(cell)) + cache.probeBase;
}

std::array<uint32_t, 3> IrradianceVolumes::GetProbe(uint32_t index) const {
    if (index >= red.size())
        return {0, 0, 0};
    return {red[index], green[index], blue[index]};
}

// No reference is added for the caller. The pointers are null before the first Load or without a
// renderer.
void IrradianceVolumes::GetTextures(render::ITexture*& r, render::ITexture*& g, render::ITexture*& b) {
    r = textures[0];
    g = textures[1];
    b = textures[2];
}

void IrradianceVolumes::GetTexCoordScale(Vector3& out) {
    // 0.03125 is 1/32, so one unit of texture coordinate spans 32 cells: a cell size of 2 gives
    // 0.015625, or 64 world units.
    const float scale = inverseCellSize * 0.03125f;
    out = {scale, scale, scale};
}

void IrradianceVolumes::UpdateWindow() {
    // fetch_add returns the old count, so the first call in the process refreshes. The count is
    // shared, so calls on other objects advance it too; relaxed order is enough for a plain
    // counter.
    if (g_windowCalls.fetch_add(1, std::memory_order_relaxed) % kUpdatePeriod == 0)
        RefreshWindow();
}

const uint32_t* IrradianceVolumes::GetWindow() const {
    // Null until the first refresh has allocated the window.
    return window != nullptr ? reinterpret_cast<const uint32_t*>(window.get()) : nullptr;
}

void IrradianceVolumes::RefreshWindow() {
    if (window == nullptr) {
        // Starts zeroed, with room for three channels one after another. The array deleter is
        // needed because the pointer's type is a single byte.
        window = std::shared_ptr<uint8_t>(new uint8_t[3 * kWindowCells * sizeof(uint32_t)](),
                                          std::default_delete<uint8_t[]>());
    }
    const Cell center = CellOf(windowCenter);
    for (int axis = 0; axis < 3; ++axis) {
        for (int32_t i = 0; i < kWindow; ++i) {
            // The window starts 15 cells below the centre on each axis.
            const int32_t coordinate = center[axis] - 15 + i;
            // A non-negative slot for negative cells too.
            const int32_t slot = ((coordinate % kWindow) + kWindow) % kWindow;
            // Storing a cell at its coordinate modulo the window keeps it in the same slot while
            // the centre moves; cell -1 goes to slot kWindow - 1.
            slots[axis][slot] = coordinate;
        }
    }
    auto* values = reinterpret_cast<uint32_t*>(window.get());
    // Lives for one refresh, so blocks loaded between refreshes cannot leave it stale.
    LookupCache cache;
    for (int32_t y = 0; y < kWindow; ++y) {
        for (int32_t z = 0; z < kWindow; ++z) {
            for (int32_t x = 0; x < kWindow; ++x) {
                const uint32_t probe = Lookup({slots[0][x], slots[1][z], slots[2][y]}, cache);
                // x runs fastest, then z, then y, matching the loops.
                const size_t at = (size_t(y) * kWindow + z) * kWindow + x;
                const std::array<uint32_t, 3> value = GetProbe(probe);
                values[at] = value[0];
                values[kWindowCells + at] = value[1];
                values[2 * kWindowCells + at] = value[2];
            }
        }
    }
    Upload();
}

void IrradianceVolumes::Upload() {
    // The window in memory is still filled without textures, so GetWindow works without a
    // renderer.
    if (renderer == nullptr || textures[0] == nullptr)
        return;
    for (uint32_t i = 0; i < 3; ++i) {
        if (textures[i] == nullptr)
            continue;
        // The window holds 32-bit values: a texture of any other size would be written past them.
        const image::PixelFormat format = textures[i]->GetFormat();
        unsigned denominator = 1;
        // Ends the whole upload, unlike a missing texture, which is skipped by itself.
        if (image::GetBitsPerPixel(format, &denominator) != 32 || denominator != 1)
            return;
        // The byte offset selects channel i's part of the shared window, so the three volumes use
        // one allocation.
        std::shared_ptr<image::VolumeData> volume = image::VolumeData::Create(
            window, i * kWindowCells * sizeof(uint32_t), format, kWindow, kWindow, kWindow, 0);
        if (volume == nullptr || !renderer->WriteVolumeTexture(textures[i], volume))
            return;
    }
}

}  // namespace zubo::world
