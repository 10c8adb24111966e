#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/battle/grid_occupants.h"
#include "engine/battle/map_base.h"
#include "engine/battle/map_header.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class StateDigest;

// What the field of vision reads of its battlefield.
class IVisionClock {
public:
    virtual ~IVisionClock() = default;
    // Battlefield milliseconds since creation.
    virtual uint32_t ElapsedTime() const = 0;
    // The common configuration's sight_height_threshold.
    virtual int32_t SightHeightThreshold() const = 0;
};

// Who looks: a unit or building with its own line of sight, or a whole faction.
struct SightViewer {
    Vector2 position;
    float range = 0.0f;
    int32_t faction = 0;
    bool ownSight = false;
};

// A tree's hold on sight: cells within its sight radius block up to its sight height.
struct TreeSight {
    Vector2 position;
    float sightRadius = 0.0f;
    uint16_t sightHeight = 0;
};

// Terrain-vision modes: sight heights with the ground (0), without it (1), or the alternate ones (2).
inline constexpr int32_t kTerrainVisionGround = 0;
inline constexpr int32_t kTerrainVisionPlain = 1;
inline constexpr int32_t kTerrainVisionAlternate = 2;

// The battlefield's height map and vision grid: exact and interpolated ground heights, grass,
// faction vision masks (bit f seen by faction f, bit f + 4 with true sight), sight heights, tree
// counts and sight spots, all in flat per-cell layers. Every sight question is answered on demand
// from the layers. Shared by battlefields copied from one another; simulation thread only.
class FieldOfVision : public MapBase, public IHeightMap {
public:
    // Layers no operation writes from the map: whoever fills them (grass, static vision masks,
    // alternate sight heights) reaches them through MutableLayers(). All start zeroed.
    struct Layers {
        std::vector<int16_t> baseHeights;   // stored units; -10000 marks a cell without height
        std::vector<int16_t> sightHeights;  // world units
        std::vector<int16_t> alternateSightHeights;
        std::vector<uint8_t> spotMasks;
        std::array<std::vector<uint8_t>, 2> staticMasks;
        std::vector<uint8_t> treeCounts;
        std::array<std::vector<uint16_t>, 3> grass;  // layers A, B and C; 0 = no grass
    };

    // The height grid's size comes from the header; a size of 0 gives a 1 x 1 grid of height 0.
    // heightCells holds the block's first width x height signed 16-bit values, little-endian.
    FieldOfVision(const MapHeader& header, std::span<const uint8_t> heightCells, const IVisionClock& clock);

    std::string Describe() const override;
    uint64_t GetMemoryUsed() const override;
    // Outside the grid an empty text.
    std::string DescribeCell(const Vector2& position) const override;

    // Heights; -10000 outside.
    float GetCellHeight(const Vector2& position) const override;
    float GetHeight(const Vector2& position) const override;
    void SetBaseHeights(std::span<const int32_t> cells, float height);
    // Appends the index of every cell whose centre lies inside the polygon, row by row.
    void CellsInPolygon(std::span<const Vector2> polygon, std::vector<int32_t>& cells) const;

    // Sight.
    bool IsVisible(const Vector2& target, bool targetInvisible, const SightViewer& viewer) const;
    bool AddSightSpot(const Vector2& position, float radius, int32_t faction, bool trueSight, bool unobstructed,
                      bool secondFlag, bool permanent, uint32_t duration, int32_t id);
    void RemoveSightSpot(int32_t id);
    void AddGlobalSightMask(int32_t faction);
    void SwitchFactionSightSharing(int32_t faction, bool on);
    void SetSightSharingBetweenFactions(int32_t a, int32_t b, bool on);
    void SetSightSharing(int32_t a, int32_t b, bool on);
    void SwitchTerrainVision(int32_t mode);
    void MarkChanged() { changed = 1; }
    void AddTree(const TreeSight& tree);
    void RemoveTree(const TreeSight& tree);

    // Grass.
    uint16_t GetGrassId(const Vector2& position) const;
    void SwitchGrass(int32_t mode);
    bool TempRemoveGrass(uint16_t id, bool remove);
    // The current grass layer: 0, 1 or 2.
    int32_t CurrentGrassLayer() const { return grassLayer; }

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int16_t MinimumHeight() const { return minHeight; }
    int16_t MaximumHeight() const { return maxHeight; }
    float HeightScale() const { return heightScale; }
    int32_t TerrainVisionMode() const { return terrainVisionMode; }
    uint8_t SharingByte() const { return sharing; }
    const Layers& CellLayers() const { return layers; }
    Layers& MutableLayers() { return layers; }
    // Centre of a cell.
    Vector2 CellCenter(int32_t column, int32_t row) const;
    size_t SpotRecordCount() const { return spots.size(); }

    // Every layer, setting and record that decides a sight or height answer.
    void Digest(StateDigest& digest) const;

private:
    struct SpotRecord {
        int32_t id;
        Vector2 position;
        float radius;
        uint8_t unobstructed;
        uint8_t secondFlag;
        uint8_t mask;
        uint32_t expiry;
    };
    struct RemovedGrass {
        uint16_t id;
        int32_t layer;
        std::vector<int32_t> cells;
    };
    struct Cell {
        int32_t column;
        int32_t row;
    };

    Cell CellOf(const Vector2& position) const;
    bool IsInside(Cell cell) const {
        return cell.column >= 0 && cell.column < width && cell.row >= 0 && cell.row < height;
    }
    int32_t IndexOf(Cell cell) const { return cell.row * width + cell.column; }
    int16_t GroundSightHeight(int32_t index) const;
    bool OwnLineOfSight(Cell target, Cell viewerCell, const Vector2& targetPosition, const SightViewer& viewer) const;
    bool IsBlocking(int32_t column, int32_t row, int32_t eye) const;
    struct CellRange {
        int32_t first;
        int32_t last;  // below first when empty
    };
    // The cells along one axis that [low, high] touches, clipped to the grid; empty for NaN.
    CellRange AxisRange(float low, float high, float origin, int32_t count) const;
    // The cells whose centres lie within radius of a point, clipped to the grid, plus its own cell.
    template <typename Visit>
    void ForCellsWithin(const Vector2& centre, float radius, Visit visit) const;
    void MarkTree(const TreeSight& tree, bool add);

    const IVisionClock& clock;
    int32_t width = 1;
    int32_t height = 1;
    float originX, originY, maxX, maxY;
    float firstCentreX, firstCentreY;
    float cellSize;
    float inverseCellSize;
    uint8_t globalSightMask = 0;
    uint8_t changed = 1;
    int16_t minHeight = 10000;
    int16_t maxHeight = -10000;
    float heightScale = 1.0f;
    Layers layers;
    int32_t grassLayer = 0;
    int32_t terrainVisionMode = kTerrainVisionPlain;
    uint8_t sharing = 0xff;
    std::multimap<int32_t, int32_t> betweenFactions;
    std::multimap<int32_t, int32_t> sharingPairs;
    std::vector<SpotRecord> spots;
    std::vector<RemovedGrass> removedGrass;
};

}  // namespace zubo::game
