/*
 * Drives the battle engine through fixed workloads and boils each one down to short digests with
 * names, so that runs can be compared by text alone. Each scenario seeds the shared battle
 * generator before its first draw, draws its inputs from it, and feeds the engine's answers or
 * state into a StateDigest. Engine calls such as the random point queries take draws from the same
 * generator, so one more, one fewer or a moved draw changes the inputs that follow it in that
 * scenario. RunBattleScenarios runs the lot in a fixed order and returns the name and digest
 * pairs.
 */
#include "battle_scenarios.h"

#include <array>
#include <cstring>
#include <span>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_random.h"
#include "engine/battle/regions.h"
#include "engine/battle/byte_map.h"
#include "engine/battle/convex_hull.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/gadget_manager.h"
#include "engine/battle/main_road_holder.h"
#include "engine/battle/map_file.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/portable_trig.h"
#include "engine/battle/radius_classes.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/spatial_hash.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree_manager.h"
#include "engine/battle/triangulation.h"
#include "engine/battle/unit.h"
#include "listed_occupants.h"
#include "test_maps.h"
#include "tiling_support.h"

namespace zubo::testing {
namespace {

using namespace game;

// A coordinate drawn from the battle generator itself, so the inputs are as portable as the code.
// Two draws never share one call's arguments, whose order is the compiler's: the kept digests
// came from GCC, which evaluated them from the last to the first, and the locals below keep that.
float Draw(float low, float high) { return low + (high - low) * std::fabs(Random()); }

// The cast to unsigned comes before the remainder so that a negative draw still lands in 0 to
// count - 1. A draw of -7 with a count of 10 becomes 4294967289 and gives 9, where a signed
// remainder would give -7 and index out of an array. The count must be above zero. One call takes
// one draw.
int32_t DrawInt(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(RandomSigned()) % count); }

// Each round takes one value of each kind and then reads the seed, so the two draw functions are
// interleaved on one stream rather than tested apart. All six seeds go into a single digest, so a
// differing result does not tell which seed caused it.
std::string GeneratorScenario() {
    StateDigest digest;
    // The two integer limits and the negative seed are here because seed arithmetic is most likely
    // to differ between builds where it could overflow or where a remainder takes a sign.
    for (const int32_t seed :
         {0, 230883, -7, 233279, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        InitRandomSeed(seed);
        for (int i = 0; i < 2000; ++i) {
            digest.AddFloat(Random());
            digest.AddI32(RandomSigned());
            // The seed is digested next to the values, so a generator that returns the same
            // numbers from a different inner state is still told apart.
            digest.AddI32(RandomSeed());
        }
    }
    return digest.Finish();
}

// Feeds the same list of angles to the portable functions and to the float helpers that take an
// angle. The digest works on whole values, so a result that is merely close to the old one counts
// as different.
std::string TrigScenario() {
    StateDigest digest;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Edge inputs come first: both signed zeros, the smallest positive double (5e-324), magnitudes
    // far beyond a full turn, the infinities and a NaN. They precede the seeding below and take no
    // draws, so adding one changes the digest but not the random angles.
    std::vector<double> angles = {
        0.0, -0.0, 0.5,   -0.5,   0.7853981633974483, 1.5707963267948966, 3.14159,     6.28318, 1e-300, 5e-324,
        1e6, 1e10, 1e300, -1e300, kInfinity,          -kInfinity,         std::nan("")};
    InitRandomSeed(4242);
    for (int i = 0; i < 4000; ++i) {
        // Maps a draw in 0 to 1 onto the range from -2000 pi to 2000 pi. A draw of 0.25 becomes
        // -0.5 and so -1000 pi, about -3141.6. The draw is a float but the scaling is done in
        // double.
        angles.push_back((static_cast<double>(Draw(0.0f, 1.0f)) * 2.0 - 1.0) * 2000.0 * 3.141592653589793);
    }
    for (const double x : angles) {
        digest.AddDouble(PortableSin(x));
        digest.AddDouble(PortableCos(x));
        digest.AddDouble(PortableAtan2(x, 1.0));
        digest.AddDouble(PortableAtan2(-1.5, x));
        digest.AddDouble(PortableAtan2(x, x * 0.25));
        const float angle = static_cast<float>(x);
        const Matrix2 rotation = RotationMatrix(angle);
        for (const float value : rotation.m) {
            digest.AddFloat(value);
        }
        const Vector2 turned = RotateVector({3.0f, -1.0f}, angle);
        digest.AddFloat(turned.x);
        digest.AddFloat(turned.y);
        digest.AddFloat(VectorAngle(turned));
        // Keeps the wrapping helpers to moderate angles. The random angles all pass, since 2000 pi
        // is about 6283, while 1e6 and larger and the infinities are left out. A NaN is left out
        // as well, because a comparison with it is false.
        if (std::fabs(x) < 20000.0) {
            digest.AddFloat(WrapAngle(angle));
            digest.AddFloat(AngleBetween(angle, 0.25f * angle));
        }
    }
    return digest.Finish();
}

// One draw decides each tile: rolls 0 to 7 give 0x40, 8 to 11 give 0x01, 12 and 13 give 0x80 and
// the other 86 give a zero tile. A grid of 96 by 80 therefore uses 7680 draws before its scenario
// draws anything else.
std::vector<uint8_t> DrawTiles(int32_t count) {
    std::vector<uint8_t> tiles(static_cast<size_t>(count));
    for (uint8_t& tile : tiles) {
        const int32_t roll = DrawInt(100);
        tile = roll < 8 ? 0x40 : roll < 12 ? 0x01 : roll < 14 ? 0x80 : 0x00;
    }
    return tiles;
}

std::string GridDigest(const Tiling& grid) {
    StateDigest digest;
    grid.Digest(digest);
    return digest.Finish();
}

// The first corner may fall up to 100 below the grid's low edges, and the other two lie within 300
// of it on each axis, so triangles can hang over an edge or miss the grid. The draws sit in braced
// lists, which the language evaluates from left to right, so their order is fixed without extra
// locals.
std::array<Vector2, 3> DrawTriangle(const Tiling& grid) {
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    const Vector2 first{Draw(low.x - 100.0f, high.x), Draw(low.y - 100.0f, high.y)};
    return {first, Vector2{first.x + Draw(-300.0f, 300.0f), first.y + Draw(-300.0f, 300.0f)},
            Vector2{first.x + Draw(-300.0f, 300.0f), first.y + Draw(-300.0f, 300.0f)}};
}

// Builds a crowded grid and then takes it apart, with a digest after each stage. Whatever is
// stamped is also remembered, because taking a stamp away needs the same centre, radius, kind and
// corners that put it there. The stages depend on one another: a change in an early one shows in
// the later digests too.
void StampScenarios(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(20231);
    const MapHeader header = TestHeader(96, 80, 32, -1000, -800);
    Tiling grid(header, DrawTiles(96 * 80), nullptr);
    ListedOccupants occupants(grid);
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    constexpr int32_t kRadii[] = {1, 2, 3, 6, 16, 24, 48, 64, 80, 100};

    for (int32_t id = 0; id < 12; ++id) {
        const CircleObstacle building{{Draw(low.x, high.x), Draw(low.y, high.y)}, Draw(0.0f, 90.0f), DrawInt(2) == 1};
        // The building is listed before it is stamped. EnsureLayer is later handed this list when
        // a unit needs a new layer, and the clearing stage reads the same entry to unstamp it.
        occupants.buildings[id] = building;
        grid.StampCircleAllLayers(building.centre, building.radius, building.secondKind);
    }
    for (int32_t id = 0; id < 6; ++id) {
        const CircleObstacle gadget{{Draw(low.x, high.x), Draw(low.y, high.y)}, Draw(2.0f, 60.0f), DrawInt(2) == 1};
        occupants.gadgets.push_back(gadget);
        grid.StampCircleAllLayers(gadget.centre, gadget.radius, gadget.secondKind);
    }
    for (int32_t id = 0; id < 48; ++id) {
        const int32_t radius = kRadii[DrawInt(10)];
        UnitFootprint unit;
        unit.priority = DrawInt(4);
        unit.group = static_cast<uint8_t>(DrawInt(4));
        unit.flying = DrawInt(10) == 0;
        unit.heroRadius = DrawInt(3) == 0 ? Draw(2.0f, 20.0f) : 0.0f;
        unit.position = {Draw(low.x - 50.0f, high.x + 50.0f), Draw(low.y - 50.0f, high.y + 50.0f)};
        // The order matters. The layer must exist before RadiusClass can name it, and the unit
        // joins the list only after EnsureLayer, so a layer made from the listed occupants does
        // not already hold this unit when AddUnitFootprint adds it.
        grid.EnsureLayer(radius, unit.priority, occupants);
        unit.radius = SnapRadius(radius, unit.priority);
        unit.radiusClass = grid.RadiusClass(unit.radius, unit.priority);
        // The keys are spread out as 1, 4, 7 and so on up to 142, and the walk below uses the key
        // in the heading, so changing this formula changes where the units go.
        occupants.units[id * 3 + 1] = unit;
        grid.AddUnitFootprint(unit);
    }
    out.push_back({"stamps.placed", GridDigest(grid)});

    // Every unit walks: its footprint leaves and comes back around each position change.
    for (int step = 0; step < 120; ++step) {
        for (auto& [id, unit] : occupants.units) {
            grid.RemoveUnitFootprint(unit);
            // Unit 4 at step 10 heads along 1.48 + 0.5 = 1.98. The stride stays 7.5 long while the
            // heading grows by 0.05 a step, reaching 5.95 after the last of the 120 steps, so a
            // unit walks nearly a full circle and can leave the grid on the way.
            const float heading = static_cast<float>(id) * 0.37f + static_cast<float>(step) * 0.05f;
            const Vector2 stride = RotateVector({7.5f, 0.0f}, heading);
            unit.position = {unit.position.x + stride.x, unit.position.y + stride.y};
            grid.AddUnitFootprint(unit);
        }
    }
    out.push_back({"stamps.walked", GridDigest(grid)});

    struct Triangle {
        std::array<Vector2, 3> corners;
        bool inverted;
        bool firstKind;
    };
    std::vector<Triangle> triangles;
    for (int i = 0; i < 16; ++i) {
        triangles.push_back({DrawTriangle(grid), DrawInt(6) == 0, DrawInt(2) == 1});
        // The second argument says whether the triangle is added or taken away. The corners and
        // both switches are kept in the list so that the clearing stage can repeat the call with
        // only that argument changed.
        grid.StampTriangleAllLayers(triangles.back().corners, true, triangles.back().inverted,
                                    triangles.back().firstKind);
    }
    out.push_back({"stamps.triangles", GridDigest(grid)});

    const MapHeader copyHeader = header;
    // The copy is made while units, circles and triangles are still on the grid, so it has to
    // carry all of them. Its digest has a name of its own, which tells a fault in copying from one
    // in stamping.
    Tiling copy(copyHeader, nullptr, grid);
    out.push_back({"stamps.copy", GridDigest(copy)});

    for (const Triangle& triangle : triangles) {
        grid.StampTriangleAllLayers(triangle.corners, false, triangle.inverted, triangle.firstKind);
    }
    // The loop above the triangles changed the listed units in place, so these entries hold the
    // positions the units walked to. Removing them at their starting positions would clear the
    // wrong cells.
    for (const auto& [id, unit] : occupants.units) {
        grid.RemoveUnitFootprint(unit);
    }
    for (const auto& [id, building] : occupants.buildings) {
        grid.UnstampCircleAllLayers(building.centre, building.radius, building.secondKind);
    }
    for (const CircleObstacle& gadget : occupants.gadgets) {
        grid.UnstampCircleAllLayers(gadget.centre, gadget.radius, gadget.secondKind);
    }
    out.push_back({"stamps.cleared", GridDigest(grid)});
}

// Asks the grid about points both on it and up to 60 beyond its edges, so the answers for
// positions off the map are pinned as well. The grid is built with a half cell shift, unlike the
// one for the stamps.
std::string LookupScenario() {
    InitRandomSeed(77);
    const MapHeader header = TestHeader(40, 30, 25, -1000, -800, kTileGridHalfCellShift);
    Tiling grid(header, DrawTiles(40 * 30), nullptr);
    grid.StampCircleAllLayers({-700.0f, -500.0f}, 60.0f, false);
    StateDigest digest;
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    for (int i = 0; i < 3000; ++i) {
        const Vector2 point{Draw(low.x - 60.0f, high.x + 60.0f), Draw(low.y - 60.0f, high.y + 60.0f)};
        const Tiling::Cell cell = grid.CellOf(point);
        digest.AddI32(cell.column);
        digest.AddI32(cell.row);
        digest.AddU8(grid.GetCellFlags(point));
        digest.AddU8(grid.IsInsideInner(point) ? 1 : 0);
        const Vector2 centre = grid.SnapToCellCenter(point);
        digest.AddFloat(centre.x);
        digest.AddFloat(centre.y);
        // The text form is taken for every sixteenth point only, 188 of the 3000.
        if (i % 16 == 0) {
            digest.AddText(grid.DescribeCell(point));
        }
    }
    // None of these can be turned into a cell index by a plain cast: NaN and infinity have no
    // integer value, and 3e38, though finite, is far beyond any integer index. The digest fixes
    // what the grid answers instead.
    for (const float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f}) {
        digest.AddU8(grid.GetCellFlags({x, 0.0f}));
        digest.AddText(grid.DescribeCell({x, x}));
    }
    // The reported memory is part of the digest, so a change in what the grid counts as its own
    // alters the result even when every lookup stays the same.
    digest.AddU64(grid.GetMemoryUsed());
    return digest.Finish();
}

#include "battle_maps.inc"

MapFile SplitMap(std::span<const uint8_t> file) { return ReadMapFile(file, "scenario").value(); }

// Time here moves only when the scenario adds to the field, so the timing of sight spots does not
// depend on how fast the machine runs. It is declared ahead of the vision that is handed it and so
// outlives it.
class ScenarioClock : public IVisionClock {
public:
    uint32_t ElapsedTime() const override { return time; }
    int32_t SightHeightThreshold() const override { return 50; }
    uint32_t time = 0;
};

// First builds up the vision state by writing layers, sharing rules, spots, trees and switches,
// then digests it, and only then puts questions to it. The grid is built with this vision as well,
// so that CellCenter3D can be asked along with the rest.
void VisionScenarios(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(86);
    const MapFile map = SplitMap(kVisionMap);
    ScenarioClock clock;
    FieldOfVision vision(map.header, map.heights, clock);
    const TerrainMap terrain(map.header, map.terrain);
    const StrategyMap strategy(map.header, map.strategy);
    const Tiling grid(map.header, map.tiles, &vision);
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    const auto drawPoint = [&] {
        return Vector2{Draw(low.x - 50.0f, high.x + 50.0f), Draw(low.y - 50.0f, high.y + 50.0f)};
    };

    FieldOfVision::Layers& layers = vision.MutableLayers();
    for (size_t i = 0; i < layers.spotMasks.size(); ++i) {
        if (DrawInt(20) == 0) {
            // In an assignment the right side is evaluated first, so the grass id from 1 to 12 is
            // drawn before the choice between the two layers. Splitting the line into locals must
            // keep that order. The static mask below follows the same rule.
            layers.grass[static_cast<size_t>(DrawInt(2))][i] = static_cast<uint16_t>(1 + DrawInt(12));
        }
        if (DrawInt(40) == 0) {
            layers.staticMasks[static_cast<size_t>(DrawInt(2))][i] = static_cast<uint8_t>(DrawInt(256));
        }
        // This draw is made for each cell, whatever the two conditions above decided, while those
        // take their extra draws only when they hold.
        layers.alternateSightHeights[i] = static_cast<int16_t>(DrawInt(300));
    }
    vision.SwitchFactionSightSharing(1, false);
    vision.SwitchFactionSightSharing(3, false);
    vision.SetSightSharingBetweenFactions(0, 2, true);
    vision.SetSightSharingBetweenFactions(2, 2, true);
    vision.SetSightSharing(1, 3, true);
    for (int32_t id = 0; id < 30; ++id) {
        // The clock moves on by 0 to 399 before each spot, so the spots are added at different
        // times. About one in three is not permanent and has a duration of up to 4999.
        clock.time += static_cast<uint32_t>(DrawInt(400));
        const auto duration = static_cast<uint32_t>(DrawInt(5000));
        const bool permanent = DrawInt(3) != 0;
        const bool unobstructed = DrawInt(2) == 0;
        const bool trueSight = DrawInt(2) == 0;
        const int32_t faction = DrawInt(4);
        const float radius = Draw(0.0f, 300.0f);
        const Vector2 position = drawPoint();
        vision.AddSightSpot(position, radius, faction, trueSight, unobstructed, true, permanent, duration, id);
    }
    vision.RemoveSightSpot(4);
    std::vector<TreeSight> trees;
    for (int i = 0; i < 20; ++i) {
        // The drawn tree is kept because RemoveTree is given the same position, radius and height
        // again. The removal below takes entries 0, 2, 4 and so on up to 12, which leaves 13 of
        // the 20 trees.
        trees.push_back({drawPoint(), Draw(0.0f, 120.0f), static_cast<uint16_t>(DrawInt(400))});
        vision.AddTree(trees.back());
    }
    for (int i = 0; i < 7; ++i) {
        vision.RemoveTree(trees[static_cast<size_t>(i * 2)]);
    }
    // Passes through each of the three modes and ends where it began, so the layers are digested
    // in mode 0. The last 500 visibility questions switch to mode 1.
    for (const int32_t mode : {0, 2, 1, 0}) {
        vision.SwitchTerrainVision(mode);
    }
    for (uint16_t id = 1; id <= 6; ++id) {
        vision.TempRemoveGrass(id, true);
    }
    // Ids 1 to 6 were switched to true just above. Setting 2 and 5 back leaves 1, 3, 4 and 6
    // removed, so the digest covers both directions of the switch.
    vision.TempRemoveGrass(2, false);
    vision.TempRemoveGrass(5, false);
    vision.SwitchGrass(1);
    // The state is digested before any question is asked. If only the answers differ, the layers
    // were built the same and the queries are the place to look.
    StateDigest state;
    vision.Digest(state);
    out.push_back({"vision.layers", state.Finish()});

    StateDigest answers;
    for (int i = 0; i < 3000; ++i) {
        const Vector2 target = drawPoint();
        const SightViewer viewer{drawPoint(), Draw(0.0f, 900.0f), DrawInt(4), DrawInt(2) == 0};
        answers.AddU8(vision.IsVisible(target, DrawInt(2) == 0, viewer) ? 1 : 0);
        answers.AddFloat(vision.GetHeight(target));
        answers.AddFloat(vision.GetCellHeight(target));
        answers.AddU16(vision.GetGrassId(target));
        answers.AddU8(terrain.GetCell(target));
        answers.AddU8(strategy.GetCell(target));
        if (i % 20 == 0) {
            answers.AddText(vision.DescribeCell(target));
            answers.AddText(terrain.DescribeCell(target));
        }
        // The row is drawn before the column although the call takes the column first. Swapping
        // the two lines to match the call would change the drawn cells and all inputs after them.
        const int32_t row = DrawInt(grid.Height());
        const int32_t column = DrawInt(grid.Width());
        const std::array<float, 3> centre = grid.CellCenter3D(column, row);
        for (const float value : centre) {
            answers.AddFloat(value);
        }
    }
    vision.SwitchTerrainVision(1);
    for (int i = 0; i < 500; ++i) {
        const SightViewer viewer{drawPoint(), Draw(0.0f, 900.0f), 1, true};
        answers.AddU8(vision.IsVisible(drawPoint(), false, viewer) ? 1 : 0);
    }
    std::vector<int32_t> cells;
    // The five corners are unordered random points, so the polygon may cross itself and may reach
    // up to 50 beyond the map. The cells are digested in the order the call returns them.
    const Vector2 polygon[] = {drawPoint(), drawPoint(), drawPoint(), drawPoint(), drawPoint()};
    vision.CellsInPolygon(polygon, cells);
    for (const int32_t index : cells) {
        answers.AddI32(index);
    }
    answers.AddU64(vision.GetMemoryUsed());
    answers.AddText(vision.Describe());
    out.push_back({"vision.answers", answers.Finish()});
}

// SaveRegionData writes into a buffer the caller provides, so the block is first sized from
// RegionDataSize. The result can be digested directly or handed back to a Tiling, as the rooms map
// does.
std::vector<uint8_t> SavedRegions(const Tiling& grid) {
    std::vector<uint8_t> block(grid.RegionDataSize());
    grid.SaveRegionData(block);
    return block;
}

// The full forms computed for the fixture maps, then the queries on a grid loaded from one and
// the coarse labels after obstacles relabel it.
void RegionScenarios(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(143);
    const MapFile vision = SplitMap(kVisionMap);
    const Tiling visionGrid(vision.header, vision.tiles, nullptr);
    StateDigest visionDigest;
    visionDigest.AddBytes(SavedRegions(visionGrid));
    out.push_back({"regions.vision", visionDigest.Finish()});

    const MapFile rooms = SplitMap(kRegionMap);
    const Tiling computed(rooms.header, rooms.tiles, nullptr);
    const std::vector<uint8_t> block = SavedRegions(computed);
    StateDigest roomsDigest;
    roomsDigest.AddBytes(block);
    out.push_back({"regions.rooms", roomsDigest.Finish()});

    MapHeader header = rooms.header;
    // The header from the map file does not describe the block computed here, so its size is
    // entered before the grid is built from it. The queries below then run on loaded region data
    // rather than on freshly computed data.
    header.regionDataSize = static_cast<int32_t>(block.size());
    Tiling grid(header, rooms.tiles, block, nullptr);
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    const auto drawPoint = [&] {
        return Vector2{Draw(low.x - 20.0f, high.x + 20.0f), Draw(low.y - 20.0f, high.y + 20.0f)};
    };
    StateDigest answers;
    std::vector<Vector2> corridor;
    for (int i = 0; i < 2000; ++i) {
        const Vector2 a = drawPoint(), b = drawPoint();
        answers.AddFloat(grid.RegionPathLength(a, b));
        grid.RegionCorridor(a, b, Draw(0.0f, 600.0f), corridor);
        answers.AddU32(static_cast<uint32_t>(corridor.size()));
        for (const Vector2& point : corridor) {
            answers.AddFloat(point.x);
            answers.AddFloat(point.y);
        }
        answers.AddU8(grid.IsNotReachable(a, b) ? 1 : 0);
        answers.AddU8(grid.IsNotWalkable(a, b) ? 1 : 0);
        answers.AddU16(grid.CoarseRegionAt(a));
        answers.AddU16(grid.FineRegionAt(b));
    }
    for (int i = 0; i < 25; ++i) {
        const float radius = Draw(2.0f, 60.0f);
        grid.StampCircleAllLayers(drawPoint(), radius, true);
    }
    // ComputeCoarseRegions takes no layer, so the layer is selected first. The labels are read
    // after the 25 circles have been stamped, which makes this a check of relabelling and not of
    // the loaded block.
    grid.SelectLayer(0);
    grid.ComputeCoarseRegions();
    answers.AddU16s(grid.Regions().coarse);
    answers.AddU16(grid.Regions().mainRegion);
    out.push_back({"regions.queries", answers.Finish()});
}

void AddPoint(StateDigest& digest, const Vector2& point) {
    digest.AddFloat(point.x);
    digest.AddFloat(point.y);
}

// The grid queries on the rooms map with units standing about: walks, rays and clamping, then
// the point queries (the random ones drawing from the battle generator), then hulls and triangles.
void QueryScenarios(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(142);
    const MapFile rooms = SplitMap(kRegionMap);
    Tiling grid(rooms.header, rooms.tiles, nullptr);
    ListedOccupants occupants(grid);
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    const auto drawPoint = [&] {
        return Vector2{Draw(low.x - 40.0f, high.x + 40.0f), Draw(low.y - 40.0f, high.y + 40.0f)};
    };
    // The order of this table matters. Units and point queries draw from the first four entries
    // only, while line queries draw from all six, so moving an entry changes which masks each
    // group can get.
    constexpr uint8_t kMasks[] = {0xf0, 0xf8, 0xfc, 0xff, 0x80, 0x40};
    std::vector<UnitFootprint> units;
    for (int32_t id = 0; id < 60; ++id) {
        // One draw a statement: the order of a call's arguments is the compiler's.
        const Vector2 position = drawPoint();
        const float radius = Draw(2.0f, 40.0f);
        const int32_t priority = 1 + DrawInt(3);
        UnitFootprint unit = TestUnit(position, radius, priority, static_cast<uint8_t>(DrawInt(4)));
        unit.walkMask = kMasks[DrawInt(4)];
        grid.EnsureLayer(static_cast<int32_t>(unit.radius), unit.priority, occupants);
        unit.radiusClass = grid.RadiusClass(unit.radius, unit.priority);
        grid.AddUnitFootprint(unit);
        occupants.units[id] = unit;
        units.push_back(unit);
    }
    grid.SelectLayer(0);

    StateDigest lines;
    for (int i = 0; i < 4000; ++i) {
        const Vector2 a = drawPoint();
        // Every fourth segment is exactly level and at most 60 long, a case that two free random
        // points would hardly ever give. The others join two points anywhere on or near the map.
        const Vector2 b = i % 4 == 0 ? Vector2{a.x + Draw(-60.0f, 60.0f), a.y} : drawPoint();
        const uint8_t mask = kMasks[DrawInt(6)];
        grid.SelectLayer(DrawInt(grid.LayerCount()));
        lines.AddU8(grid.LineWalkable(a, b, mask) ? 1 : 0);
        lines.AddU8(grid.LineWalkableTiles(a, b, mask) ? 1 : 0);
        lines.AddU8(grid.LineWalkableCells(grid.CellOf(a).index, grid.CellOf(b).index, mask) ? 1 : 0);
        // The point is digested even when the call answers false, so what it leaves there on
        // failure is fixed by the digest too.
        Vector2 free;
        lines.AddU8(grid.FirstFreeOnSegment(a, b, mask, free) ? 1 : 0);
        AddPoint(lines, free);
        const bool passSoft = DrawInt(2) == 0;
        AddPoint(lines, grid.RayMarch(a, b, mask, passSoft, Draw(-50.0f, 400.0f)));
        const float angle = Draw(-7.0f, 7.0f);
        const float backOff = Draw(-1.0f, 60.0f);
        AddPoint(lines, grid.RayCast(a, angle, mask, backOff, Draw(-50.0f, 900.0f)));
        AddPoint(lines, grid.RayCastPoint(a, angle, mask));
        AddPoint(lines, grid.ClampToInner(a, b));
    }
    out.push_back({"queries.lines", lines.Finish()});

    StateDigest points;
    for (int i = 0; i < 3000; ++i) {
        const Vector2 a = drawPoint();
        const uint8_t mask = kMasks[DrawInt(4)];
        const float radius = Draw(0.0f, 200.0f);
        grid.SelectLayer(-1);
        // One variable serves four searches in turn. A search that fails without writing to it
        // leaves the previous answer in place, and that value is then digested, so the order of
        // the calls is part of the result.
        Vector2 found;
        points.AddU8(grid.FindNearestWalkable(a, radius, mask, found, DrawInt(2) == 0) ? 1 : 0);
        AddPoint(points, found);
        points.AddU8(grid.NearestFreeToward(a, drawPoint(), static_cast<int32_t>(radius), mask, found) ? 1 : 0);
        AddPoint(points, found);
        points.AddU8(grid.RandomNearPoint(a, radius, mask, found) ? 1 : 0);
        AddPoint(points, found);
        // Few start cells, so the walks hand out successive points and start over.
        const Vector2 start = grid.SnapToCellCenter({Draw(-200.0f, -100.0f), Draw(-100.0f, 0.0f)});
        points.AddU8(grid.GetNextPoint(start, Draw(0.0f, 40.0f), 0xf0, found) ? 1 : 0);
        AddPoint(points, found);
        points.AddFloat(grid.BlockedRatio(a, radius));
        const UnitFootprint& unit = units[static_cast<size_t>(DrawInt(static_cast<int32_t>(units.size())))];
        points.AddI32(grid.CheckCellForUnit(unit, unit.position + Vector2{Draw(-40.0f, 40.0f), Draw(-40.0f, 40.0f)}));
        // Some queries above draw from the generator themselves. Digesting the seed after each
        // pass shows at once when one of them takes a different number of draws, even if its
        // answer is unchanged.
        points.AddI32(RandomSeed());
    }
    grid.Digest(points);
    out.push_back({"queries.points", points.Finish()});

    StateDigest shapes;
    std::vector<Vector2> hull;
    std::vector<std::array<Vector2, 3>> triangles;
    for (int i = 0; i < 300; ++i) {
        std::vector<Vector2> corners(static_cast<size_t>(3 + DrawInt(12)));
        const Vector2 centre = drawPoint();
        const float spread = Draw(0.5f, 300.0f);
        for (Vector2& corner : corners) {
            corner = centre + Vector2{Draw(-spread, spread), Draw(-spread, spread)};
        }
        // Every tenth set gains an exact copy of its first corner and a point within 0.001
        // straight above its second, so the hull has to deal with repeated and nearly repeated
        // corners.
        if (i % 10 == 0) {
            corners.push_back(corners.front());
            corners.push_back({corners[1].x, corners[1].y + Draw(0.0f, 1e-3f)});
        }
        ConvexHull(corners, hull);
        shapes.AddU32(static_cast<uint32_t>(hull.size()));
        for (const Vector2& corner : hull) {
            AddPoint(shapes, corner);
        }
        // Even passes triangulate the hull and odd ones the raw corners, which are in no
        // particular order and may cross. The sets with repeated corners fall on even passes, so
        // they reach the triangulation only through the hull: pass 10 gives the hull, pass 11 its
        // raw corners.
        Triangulate(i % 2 == 0 ? hull : corners, triangles);
        shapes.AddU32(static_cast<uint32_t>(triangles.size()));
        for (const auto& triangle : triangles) {
            for (const Vector2& corner : triangle) {
                AddPoint(shapes, corner);
            }
        }
    }
    out.push_back({"queries.shapes", shapes.Finish()});
}

#include "field_expectations.inc"

// A battlefield on the vision map handed timed updates, odd ones among them, with rate changes;
// the digest takes its state after every update.
void FieldScenarios(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(8707);
    BattleField field("vision", kVisionMap, 0, {kRoad3, sizeof(kRoad3)});
    StateDigest steps;
    // Besides ordinary frame times the list holds a zero, a negative time, a NaN, one of 5000 and
    // 1e-40, which is below the smallest normal float. The state after each is digested, so it is
    // fixed how the battlefield treats them and how it goes on afterwards.
    const float times[] = {33.0f,   1.0f,   16.5f,  0.0f,     -3.0f,      std::numeric_limits<float>::quiet_NaN(),
                           5000.0f, 12.25f, 1e-40f, 33.3333f, 499.99997f, 0.1f,
                           7.77f};
    for (size_t round = 0; round < 3; ++round) {
        for (const float time : times) {
            field.Update(time);
            field.Digest(steps);
        }
        // The first round runs at the battlefield's starting rate, the second at 60 and the third
        // at 7. The rate is set to 7 again after the third, so the digest also covers setting an
        // unchanged rate.
        field.SetFrameRate(round == 0 ? 60 : 7);
        field.Digest(steps);
    }
    // The copy goes into the same digest as the steps, after the rates have been changed and a
    // remainder of time may be pending, so a member that copying loses would show here.
    const BattleField copy(field);
    copy.Digest(steps);
    out.push_back({"field.steps", steps.Finish()});

    StateDigest roads;
    const MainRoadHolder& holder = field.Roads();
    // Asks for both directions of each pair and for each way point to itself, by index and not by
    // id.
    for (int32_t a = 0; a < holder.WayPointCount(); ++a) {
        for (int32_t b = 0; b < holder.WayPointCount(); ++b) {
            roads.AddFloat(holder.Distance(a, b));
        }
    }
    out.push_back({"field.roads", roads.Finish()});
}

// Stand-in units for the unit hash: what the broad phase reads of them.
struct HashedUnit : ISpatialObject {
    int32_t Id() const override { return id; }
    Vector2 Position() const override { return position; }
    float Radius() const override { return radius; }
    int32_t MovementStateNumber() const override { return state; }
    uint32_t FlagWord() const override { return flags; }
    int32_t id = 0;
    Vector2 position;
    float radius = 0.0f;
    int32_t state = 0;
    uint32_t flags = 0;
};

// The count goes in ahead of the ids so that neighbouring lists cannot run together: {1, 2}
// followed by {3} would otherwise feed in the same ids as {1} followed by {2, 3}.
void DigestIds(StateDigest& digest, const std::vector<int32_t>& ids) {
    digest.AddU32(static_cast<uint32_t>(ids.size()));
    for (const int32_t id : ids) {
        digest.AddI32(id);
    }
}

void DigestField(StateDigest& digest, const BattleField& field) { field.Digest(digest); }

// Draws one registration within the given reach of the origin. A quarter of the trees get no
// radius and a third no sight radius, so trees that block without hiding, hide without blocking or
// do neither all occur.
TreeRegistrationInfo DrawTree(int32_t id, float reach) {
    TreeRegistrationInfo tree;
    tree.id = id;
    tree.x = Draw(-reach, reach);
    tree.z = Draw(-reach, reach);
    tree.radius = DrawInt(4) == 0 ? 0.0f : Draw(0.0f, 60.0f);
    tree.radius_sight = DrawInt(3) == 0 ? 0.0f : Draw(0.0f, 120.0f);
    // One tree in five gets 0x10000, which is 65536 and one more than a 16-bit height can hold.
    // The rest get 100 to 499.
    tree.height = DrawInt(5) == 0 ? 0x10000 : 100 + DrawInt(400);
    tree.o = Draw(0.0f, 6.3f);
    return tree;
}

// Trees on the vision map, some off it, some twice, with units standing about to be shoved: the
// battlefield's state and the tree queries' answers (AggregateTrees' orders among them) after
// each phase; then most trees go again.
void TreeScenario(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(88135);
    BattleField field("vision", kVisionMap, 0, {});
    // The list gets its full size at once and never grows. The hash hands out pointers to the
    // objects inserted in it, and a vector that grew would move them.
    std::vector<HashedUnit> units(40);
    for (int32_t i = 0; i < 40; ++i) {
        units[i].id = i;
        units[i].position = {Draw(-600.0f, 600.0f), Draw(-500.0f, 500.0f)};
        units[i].radius = Draw(0.0f, 30.0f);
        field.UnitHash()->InsertIntoHash(units[i], units[i].radius);
    }
    StateDigest digest;
    // The callback only notes which unit was to be shoved and leaves it where it is. The units
    // therefore stay at the positions they were hashed at, and the order of the shoves becomes
    // part of the digest.
    field.SetUnitShover([&](ISpatialObject& unit) { digest.AddI32(unit.Id()); });
    const auto queries = [&] {
        for (int i = 0; i < 200; ++i) {
            const Vector2 point{Draw(-700.0f, 700.0f), Draw(-600.0f, 600.0f)};
            const float radius = i % 25 == 0 ? Draw(0.0f, 5000.0f) : Draw(0.0f, 300.0f);
            digest.AddU8(field.HasTreeAround(point, radius) ? 1 : 0);
            digest.AddI32(field.NumTreesAround(point, radius));
            std::vector<int32_t> ids;
            digest.AddU8(field.AggregateTrees(point, radius, &ids) ? 1 : 0);
            DigestIds(digest, ids);
        }
    };
    queries();
    // Ids 650 to 699 wrap round to 0 to 49, so the last 50 calls register an id that has been
    // given before, with a freshly drawn place and size. Every ninth pass draws within 900 instead
    // of 580, which puts some trees off the map.
    for (int32_t id = 0; id < 700; ++id) {
        digest.AddU8(field.AddTree(DrawTree(id % 650, id % 9 == 0 ? 900.0f : 580.0f)) ? 1 : 0);
    }
    DigestField(digest, field);
    queries();
    // The step of 1 to 3 is drawn anew each time and averages 2, so about half of the ids are
    // removed, scattered over the whole range.
    for (int32_t id = 0; id < 650; id += 1 + DrawInt(3)) {
        digest.AddU8(field.RemoveTree(id) ? 1 : 0);
    }
    DigestField(digest, field);
    queries();
    digest.AddU64(field.GetMemoryUsed());
    // The units are declared after the battlefield and so are destroyed before it, which is why
    // they leave the hash here. The radius must be the one used for the insertion, and it has not
    // changed since.
    for (int32_t i = 0; i < 40; ++i) {
        field.UnitHash()->RemoveFromHash(units[i], units[i].radius);
    }
    DigestField(digest, field);
    out.push_back({"obstacles.trees", digest.Finish()});
}

GadgetTemplate DrawGadget(int32_t id, int32_t type) {
    GadgetTemplate t;
    t.id = id;
    t.type = type;
    // For a polygon mask this value works as a switch, 1 in one case out of four and 0 otherwise.
    // For the other types it is a number from 0 to 59.
    t.r = type == kGadgetPolygonMask ? DrawInt(4) == 0 : DrawInt(60);
    t.non_blocker = DrawInt(2) == 1;
    const Vector2 centre{Draw(-760.0f, 760.0f), Draw(-600.0f, 600.0f)};
    // Static obstacles get one to three points. The other types get 0 to 7, so shapes with no
    // corners, or with too few to enclose an area, occur as well.
    const int32_t count = type == kGadgetStaticObstacles ? 1 + DrawInt(3) : DrawInt(8);
    for (int32_t i = 0; i < count; ++i) {
        t.obs.push_back({centre.x + Draw(-250.0f, 250.0f), centre.y + Draw(-250.0f, 250.0f)});
    }
    return t;
}

// Forwards a new layer to the battlefield's gadgets, as its units will.
class GadgetLayers : public ILayerOccupants {
public:
    explicit GadgetLayers(GadgetManager& gadgets) : gadgets(gadgets) {}
    // The rooms battlefield in this scenario is given no units and no buildings, so there is
    // nothing to visit. Only its gadgets have to be put on a new layer.
    void VisitUnits(const std::function<void(const UnitFootprint&)>&) const override {}
    void VisitBuildings(const std::function<void(const CircleObstacle&)>&) const override {}
    void ReapplyGadgets(int32_t layer) override { gadgets.ReapplyAll(layer); }

private:
    GadgetManager& gadgets;
};

// Gadgets of every kind on the rooms map, enabled and disabled, with new layers between; height
// masks on the vision map setting heights. The battlefields' state after each phase.
void GadgetScenario(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(88131);
    StateDigest digest;
    BattleField rooms("rooms", kRegionMap, 0, {});
    GadgetLayers layers(*rooms.Gadgets());
    // Static obstacles stand here twice and so come up in two draws out of five. Changing the
    // length of this list means changing the count given to DrawInt below.
    const int32_t types[] = {kGadgetStaticObstacles, kGadgetPolygonMask, kGadgetVirtualStaticObstacles,
                             kGadgetStaticObstacles, 7};
    for (int32_t id = 0; id < 120; ++id) {
        digest.AddU8(rooms.AddGadgets(DrawGadget(id % 100, types[DrawInt(5)])) ? 1 : 0);
        // Adds a layer after ids 29, 59, 89 and 119, with radii 37, 67, 97 and 127. Gadgets
        // already present must be applied to the new layer, while later ones find it in place. Ids
        // from 100 on repeat 0 to 19.
        if (id % 30 == 29) {
            rooms.Grid()->EnsureLayer(8 + id, 1, layers);
        }
    }
    DigestField(digest, rooms);
    for (int i = 0; i < 200; ++i) {
        // Gadgets were registered under ids 0 to 99 only, so 100 to 109 name none. The answer for
        // a missing gadget is digested along with the others, and the removal loop below reaches
        // the same ids.
        const int32_t id = DrawInt(110);
        const bool enabled = DrawInt(3) != 0;
        digest.AddU8(rooms.EnableGadgets(id, enabled) ? 1 : 0);
    }
    rooms.Grid()->EnsureLayer(64, 2, layers);
    DigestField(digest, rooms);
    for (int32_t id = 0; id < 110; id += 1 + DrawInt(2)) {
        digest.AddU8(rooms.RemoveGadgets(id) ? 1 : 0);
    }
    DigestField(digest, rooms);

    BattleField vision("vision", kVisionMap, 0, {});
    for (int32_t id = 0; id < 30; ++id) {
        GadgetTemplate mask = DrawGadget(id, kGadgetHeightMask);
        digest.AddU8(vision.AddGadgets(mask) ? 1 : 0);
        vision.SetHeight(id, Draw(-50.0f, 3000.0f));
        // No gadget has an id of 1000 or more, so this call must cope with a missing one. Any
        // change it made to the heights would show in the digest below.
        vision.SetHeight(id + 1000, 5.0f);
    }
    DigestField(digest, vision);
    out.push_back({"obstacles.gadgets", digest.Finish()});
}

void DigestFound(StateDigest& digest, const std::vector<ISpatialObject*>& found) {
    digest.AddU32(static_cast<uint32_t>(found.size()));
    for (const ISpatialObject* object : found) {
        digest.AddI32(object->Id());
    }
}

// The broad phase alone: a unit hash filled past its pool with units of every size, Collect's
// orders, counts and blockers over many squares (some wider than the bucket pattern), then a tree
// hash pool filled by trees on the vision map.
void HashScenario(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(88122);
    StateDigest digest;
    SpatialHash hash("scenario", 1024, 256, 500);
    // Sized once for the same reason as in the tree scenario: the hash refers to these objects by
    // address.
    std::vector<HashedUnit> units(600);
    for (int32_t i = 0; i < 600; ++i) {
        HashedUnit& unit = units[i];
        unit.id = i;
        unit.position = {Draw(-4000.0f, 4000.0f), Draw(-4000.0f, 4000.0f)};
        // Twelve of the 600 units, those with an index divisible by 50, may be up to 3000 wide and
        // reach over far more of the hash than the rest.
        unit.radius = i % 50 == 0 ? Draw(0.0f, 3000.0f) : Draw(0.0f, 400.0f);
        unit.state = DrawInt(12);
        unit.flags = DrawInt(4) == 0 ? 1u : 0u;
        hash.InsertIntoHash(unit, unit.radius);
    }
    hash.Digest(digest);
    const auto queries = [&](const SpatialHash& h, int count) {
        for (int i = 0; i < count; ++i) {
            const Vector2 point{Draw(-4500.0f, 4500.0f), Draw(-4500.0f, 4500.0f)};
            const float radius = i % 20 == 0 ? Draw(0.0f, 400000.0f) : Draw(0.0f, 1500.0f);
            digest.AddU8(h.AnyWithin(point, radius) ? 1 : 0);
            digest.AddI32(h.CountWithin(point, radius));
            std::vector<ISpatialObject*> found;
            h.Collect(
                point, radius, [&](const ISpatialObject& o) { return InBox(o.Position(), o.Radius(), point, radius); },
                found, 1 + DrawInt(300));
            DigestFound(digest, found);
            // The mover is one of the unit list even when the tree hash is asked, or when that
            // unit has already been removed, so the search cannot rely on finding it. Ids start at
            // 0, which leaves -1 free to stand for no blocker.
            const ISpatialObject* blocker = h.FindMovingUnitAt(&units[DrawInt(600)], point, radius);
            digest.AddI32(blocker != nullptr ? blocker->Id() : -1);
        }
    };
    queries(hash, 300);
    // Taking out units with gaps of one or two frees entries all over the pool. The same kind of
    // queries then runs again on the thinned hash.
    for (int32_t i = 0; i < 600; i += 1 + DrawInt(2)) {
        hash.RemoveFromHash(units[i], units[i].radius);
    }
    hash.Digest(digest);
    queries(hash, 300);

    BattleField field("vision", kVisionMap, 0, {});
    for (int32_t id = 0; id < 8300; ++id) {
        TreeRegistrationInfo tree;
        tree.id = id;
        tree.x = Draw(-600.0f, 600.0f);
        tree.z = Draw(-500.0f, 500.0f);
        tree.radius_sight = 0.0f;
        field.AddTree(tree);
    }
    digest.AddI32(field.Trees()->Hash().UsedEntries());
    field.Trees()->Hash().Digest(digest);
    queries(field.Trees()->Hash(), 100);
    out.push_back({"obstacles.hash", digest.Finish()});
}

}  // namespace

// Fills a record with a fixed series of draws. Scenarios that want another faction or road type
// overwrite the field afterwards and draw again, instead of changing the series here, which would
// shift the input of each scenario that uses it.
UnitRegistrationInfo DrawUnit(int32_t id, const Vector2& position) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = position.x;
    record.z = position.y;
    record.o = Draw(0.0f, 6.3f);
    record.radius = 6 + DrawInt(20);
    record.speed = 150 + DrawInt(400);
    record.steering_speed = Draw(1.0f, 6.0f);
    record.walkable_angle = DrawInt(3) == 0 ? 10.0f : Draw(0.2f, 2.0f);
    record.priority = DrawInt(4);
    record.faction = DrawInt(2);
    record.dynamic_obstacle_group = 1;
    record.dog_hunting_enabled = DrawInt(2) == 0;
    return record;
}

// A timed command for one unit of the battle.
void Command(BattleField& field, int32_t count) {
    Unit* unit = field.FindUnit(DrawInt(count));
    // Both units and the point are looked up before the command is chosen, whether or not it needs
    // them. The exception is a missing first unit, which ends the call after two draws.
    Unit* other = field.FindUnit(DrawInt(count));
    if (unit == nullptr) {
        return;
    }
    const Vector2 point{Draw(-900.0f, 900.0f), Draw(-900.0f, 900.0f)};
    // Of the ten equally likely numbers three give a MoveTo, and 9 falls to the default and sets a
    // speed. A command aimed at a missing unit or at the unit itself is skipped, and its distance
    // is not drawn.
    switch (DrawInt(10)) {
        case 0:
        case 1:
        case 2:
            unit->MoveTo(point);
            break;
        case 3:
            if (other != nullptr && other != unit) {
                unit->SetTarget(*other, Draw(0.0f, 40.0f));
            }
            break;
        case 4:
            if (other != nullptr && other != unit) {
                unit->PathFollowing(*other, Draw(0.0f, 40.0f));
            }
            break;
        case 5: {
            const float distance = Draw(50.0f, 300.0f);
            unit->FleeTo(Draw(0.0f, 6.3f), distance);
            break;
        }
        case 6:
            unit->Translate(point);
            break;
        case 7: {
            const int32_t mode = DrawInt(2) == 0 ? kSpiralArchimedean : 0;
            const float value = Draw(30.0f, 400.0f);
            unit->SpiralMove(point * 0.2f, Draw(-3.0f, 3.0f), value, mode);
            break;
        }
        case 8:
            unit->Spinning(Draw(-4.0f, 4.0f));
            break;
        default:
            unit->SetSpeed(DrawInt(500));
            break;
    }
}

// The movement records the scripts read after an update, which they then drop.
void ReadRecords(BattleField& field, StateDigest& records) {
    std::vector<MovementInfo> read;
    field.GetAllMovementInfo(read, 0, 0);
    for (const MovementInfo& r : read) {
        for (const int32_t value : {r.id, r.kind, r.valueA}) {
            records.AddI32(value);
        }
        for (const float value : {r.x, r.y, r.orientation}) {
            records.AddFloat(value);
        }
    }
    // The pool is emptied after reading, so each call digests the records gathered since the last
    // one rather than the whole battle again.
    field.CleanupMovementInfoPool();
}

// A recorded battle on the open map with trees about: two lines of units cross and block one
// another, timed commands follow, new trees shove units out and a unit leaves. The battlefield's
// state after every update, and the movement records the scripts read.
void UnitBattleScenario(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(120121);
    BattleField field("open", kOpenMap, 0, {});
    StateDigest steps;
    StateDigest records;
    for (int32_t id = 0; id < 40; ++id) {
        TreeRegistrationInfo tree;
        tree.id = id;
        tree.x = Draw(-900.0f, 900.0f);
        tree.z = Draw(-900.0f, 900.0f);
        tree.radius = Draw(4.0f, 30.0f);
        field.AddTree(tree);
    }
    constexpr int32_t kUnits = 48;
    for (int32_t id = 0; id < kUnits; ++id) {
        // Spaces each line evenly 40 apart around the middle: place 0 stands at -460 and place 23
        // at 460, before the shift of up to 10. Unit 24 starts opposite unit 0, on the other side
        // at x = 300.
        const float row = static_cast<float>(id % 24) * 40.0f - 460.0f;
        field.AddUnit(DrawUnit(id, {id < 24 ? -300.0f : 300.0f, row + Draw(-10.0f, 10.0f)}));
    }
    for (int32_t id = 0; id < kUnits; ++id) {
        Unit& unit = *field.FindUnit(id);
        // The goals lie 100 beyond the opposite line's starting place, so the two lines must pass
        // through one another. Each goal is up to 60 off the unit's own row.
        unit.MoveTo({id < 24 ? 400.0f : -400.0f, unit.Position().y + Draw(-60.0f, 60.0f)});
    }
    for (int32_t update = 0; update < 400; ++update) {
        if (update % 7 == 3) {
            Command(field, kUnits);
        }
        // Happens at updates 45, 135, 225 and 315. The new tree lands on a unit's own position, so
        // the unit has to be moved out. Its id, such as 145, stays clear of the first 40 trees.
        if (update % 90 == 45) {
            TreeRegistrationInfo tree;
            tree.id = 100 + update;
            const Unit* unit = field.FindUnit(DrawInt(kUnits));
            if (unit != nullptr) {
                tree.x = unit->Position().x;
                tree.z = unit->Position().y;
            }
            tree.radius = Draw(4.0f, 12.0f);
            field.AddTree(tree);
        }
        if (update == 250) {
            // From here on a draw of 5 finds no unit, which is why the users of FindUnit in the
            // loop test for null.
            field.RemoveUnit(5);
        }
        // Every eleventh update is 70 long instead of 33.4, so the battlefield must handle an
        // uneven amount of time and not one steady frame per call.
        field.Update(update % 11 == 0 ? 70.0f : 33.4f);
        field.Digest(steps);
        ReadRecords(field, records);
    }
    out.push_back({"units.battle", steps.Finish()});
    out.push_back({"units.records", records.Finish()});
}

// 300 x 40 tiles of 16 with a wall every 20 columns whose door alternates between the top and
// the bottom, and a road from door to door.
constexpr int32_t kMazeWidth = 300;
constexpr int32_t kMazeHeight = 40;

// Gives the top row of a door three rows high. Odd walls have it at rows 3 to 5 and even ones at
// 35 to 37, so a walk through the maze crosses nearly its whole height between two walls. Map and
// road both use this function and so agree.
int32_t MazeDoorRow(int32_t wall) { return wall % 2 != 0 ? 3 : kMazeHeight - 5; }

std::vector<uint8_t> MazeMap() {
    std::vector<uint8_t> tiles(kMazeWidth * kMazeHeight, 0);
    // Walls stand at columns 20, 40 and so on up to 280, 14 in all. The road derives the same
    // number from the width, so the spacing of 20 must change in both places.
    for (int32_t column = 20; column < kMazeWidth; column += 20) {
        const int32_t door = MazeDoorRow(column / 20);
        for (int32_t row = 0; row < kMazeHeight; ++row) {
            if (row < door || row > door + 2) {
                tiles[row * kMazeWidth + column] = kCellBorder;
            }
        }
    }
    return MapFileWith(kMazeWidth, kMazeHeight, 16, tiles);
}

std::vector<uint8_t> MazeRoad() {
    RoadBytes road;
    const int32_t walls = kMazeWidth / 20 - 1;
    road.U32(static_cast<uint32_t>(2 * walls));
    for (int32_t wall = 1; wall <= walls; ++wall) {
        // The point is the middle of the door. Wall 1 gives x = 20 * 16 + 8 = 328 and y = 4 * 16 +
        // 8 = 72, so way point 2 stands at 288 in front of the wall and way point 3 at 368 behind
        // it.
        const float x = static_cast<float>(wall * 20) * 16.0f + 8.0f;
        const float y = static_cast<float>(MazeDoorRow(wall) + 1) * 16.0f + 8.0f;
        road.WayPoint(2 * wall, x - 40.0f, y).WayPoint(2 * wall + 1, x + 40.0f, y);
    }
    road.U32(static_cast<uint32_t>(2 * walls - 1));
    // Chains the 28 way points with 27 edges, each edge taking the id of its first end. An even id
    // leads through a door, such as 2 to 3, and an odd one on to the next wall, such as 3 to 4.
    for (int32_t id = 2; id < 2 * walls + 1; ++id) {
        road.Edge(id, id, id + 1);
    }
    // Scatter radii of 0.5 and 0.6 on alternate way points.
    road.U32(0).U32(1).U32(static_cast<uint32_t>(2 * walls));
    for (int32_t id = 2; id < 2 * walls + 2; ++id) {
        // The point in front of a door has an even id and a radius of 0.5, which is used exactly.
        // The one behind it has 0.6, which scatters and takes draws from the battle generator, so
        // planning a road also moves the scenario's random stream on.
        road.I32(id).F32(id % 2 == 0 ? 0.5f : 0.6f);
    }
    return road.Bytes();
}

// A crowded battle in the maze: units of every priority walk, take the road with every moving,
// path and optimisation type, pursue and follow one another; priority-0 walks from end to end
// follow region corridors.
void CrowdedPathsScenario(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(90141);
    const std::vector<uint8_t> map = MazeMap();
    const std::vector<uint8_t> roads = MazeRoad();
    BattleField field("maze", map, 0, roads);
    field.Grid()->ComputeFineRegions();
    StateDigest steps;
    StateDigest records;
    constexpr int32_t kUnits = 60;
    // This is 4760, near the right end. The units start between x = 20 and 300, left of the first
    // wall at 320, so a walk to this side has to pass all 14 doors.
    const float far = static_cast<float>(kMazeWidth * 16) - 40.0f;
    const auto somewhere = [&] { return Vector2{Draw(20.0f, far), Draw(20.0f, 600.0f)}; };
    for (int32_t id = 0; id < kUnits; ++id) {
        const Vector2 at{Draw(20.0f, 300.0f), Draw(20.0f, 600.0f)};
        UnitRegistrationInfo record = DrawUnit(id, at);
        record.mroad_moving_type = DrawInt(3);
        record.mroad_path_finding_type = DrawInt(2);
        field.AddUnit(record);
    }
    const auto order = [&](int32_t id) {
        Unit* unit = field.FindUnit(id);
        Unit* other = field.FindUnit(DrawInt(kUnits));
        if (unit == nullptr) {
            return;
        }
        switch (DrawInt(6)) {
            case 0:
            case 1: {
                // These three are drawn in the reverse of the order in which the call takes them,
                // and the goal is drawn last, inside the call. Tidying them into the call's order
                // would change the recorded battle.
                const bool fallback = DrawInt(2) == 0;
                const int32_t optimisation = DrawInt(2);
                const int32_t pathType = DrawInt(2);
                unit->MainRoadTo(somewhere(), pathType, optimisation, fallback);
                break;
            }
            case 2:
                if (other != nullptr && other != unit) {
                    unit->SetTarget(*other, Draw(0.0f, 40.0f));
                }
                break;
            case 3:
                if (other != nullptr && other != unit) {
                    unit->PathFollowing(*other, Draw(0.0f, 40.0f));
                }
                break;
            default:
                // Only priority 0 is sent to the far end, with just its row drawn. The others get
                // a goal anywhere in the maze, which costs two draws, so a unit's priority also
                // decides how the stream goes on.
                unit->MoveTo(unit->Priority() == 0 ? Vector2{far, Draw(20.0f, 600.0f)} : somewhere());
                break;
        }
    };
    for (int32_t id = 0; id < kUnits; ++id) {
        order(id);
    }
    for (int32_t update = 0; update < 300; ++update) {
        if (update % 5 == 2) {
            order(DrawInt(kUnits));
        }
        if (update == 150) {
            field.RemoveUnit(7);
        }
        field.Update(update % 13 == 0 ? 90.0f : 33.4f);
        field.Digest(steps);
        // Adds the road and path counters of each unit to the state, so a plan with a different
        // number of cells or a cursor at another place shows even in an update where no position
        // differs.
        for (const auto& [id, unit] : field.Units()) {
            steps.AddU8(unit->RoadActive() ? 1 : 0);
            steps.AddI32(unit->RoadPath().Count());
            steps.AddI32(unit->Path().cellCount);
            steps.AddI32(unit->Path().cellCursor);
        }
        ReadRecords(field, records);
    }
    out.push_back({"paths.crowded", steps.Finish()});
    out.push_back({"paths.records", records.Finish()});
}

// The scripts' orders through the battlefield's rows: every command kind, buildings that turn,
// bullets of every kind, regions and triggers, on the open map with trees.
void ObjectsScenario(std::vector<ScenarioDigest>& out) {
    InitRandomSeed(91105);
    BattleField field("open", kOpenMap, 0, {});
    StateDigest steps;
    StateDigest answers;
    constexpr int32_t kUnits = 30;
    const auto point = [] { return Vector2{Draw(-900.0f, 900.0f), Draw(-900.0f, 900.0f)}; };
    for (int32_t id = 0; id < 20; ++id) {
        TreeRegistrationInfo tree;
        tree.id = 500 + id;
        const Vector2 at = point();
        tree.x = at.x;
        tree.z = at.y;
        tree.radius = Draw(4.0f, 20.0f);
        field.AddTree(tree);
    }
    for (int32_t id = 1; id <= 6; ++id) {
        BuildingRegistrationInfo building;
        // Ids are kept in separate ranges so that one number names one object: units 0 to 29,
        // buildings 101 to 106, regions 301 to 304, trees 500 to 519 and bullets 1000 to 1039.
        building.id = 100 + id;
        const Vector2 at = point();
        building.x = at.x;
        building.z = at.y;
        building.radius = 10 + DrawInt(40);
        building.faction = DrawInt(4);
        building.sight_day = 300;
        building.blocker = DrawInt(2) == 0;
        field.AddBuilding(building);
    }
    for (int32_t id = 0; id < kUnits; ++id) {
        UnitRegistrationInfo record = DrawUnit(id, point());
        record.faction = DrawInt(4);
        record.sight_day = 400;
        field.AddUnit(record);
    }
    for (int32_t id = 1; id <= 4; ++id) {
        GadgetTemplate t;
        t.id = 300 + id;
        // Ids 1 and 3 become triggers and 2 and 4 static regions. Id 1 is the one with no radius
        // and id 3 the one tied to a faction, so these cases are covered by triggers only.
        t.type = id % 2 == 0 ? kGadgetStaticRegion : kGadgetTrigger;
        t.r = id == 1 ? 0 : 60;
        t.shape_type = 1 + id % 2;
        t.faction = id == 3 ? 1 : -1;
        const Vector2 c = point();
        t.obs = {{c.x, c.y}, {c.x + 300.0f, c.y}, {c.x + 150.0f, c.y + 260.0f}};
        field.AddRegion(t);
    }
    const auto any = [&] { return DrawInt(kUnits); };
    const auto order = [&] {
        // The unit and the point are drawn ahead of the choice, so each order begins with the same
        // draws whichever kind it turns out to be.
        const int32_t id = any();
        const Vector2 p = point();
        switch (DrawInt(20)) {
            case 0:
                field.MoveTo(id, p);
                break;
            case 1:
                field.MainRoadTo(id, p);
                break;
            case 2:
                field.Translate(id, p, DrawInt(2) == 0);
                break;
            case 3: {
                const int32_t mode = DrawInt(2) == 0 ? kSpiralArchimedean : 0;
                const float value = Draw(30.0f, 300.0f);
                field.SpiralMove(id, p * 0.3f, Draw(-3.0f, 3.0f), value, mode);
                break;
            }
            case 4: {
                const float range = Draw(0.0f, 40.0f);
                // Half the targets are units and half come from 100 to 106. As 100 is no building,
                // and 102 and unit 4 are gone after update 200, some orders name a target that
                // does not exist.
                field.SetTarget(id, DrawInt(2) == 0 ? any() : 100 + DrawInt(7), range);
                break;
            }
            case 5: {
                const float range = Draw(0.0f, 40.0f);
                field.SetTargetObject(id, any(), range, 50.0f, 300.0f, 60.0f);
                break;
            }
            case 6: {
                const float distance = Draw(0.0f, 60.0f);
                field.PathFollowing(id, DrawInt(2) == 0 ? any() : 100 + DrawInt(7), distance);
                break;
            }
            case 7: {
                const Vector2 offset{Draw(-60.0f, 60.0f), Draw(-60.0f, 60.0f)};
                field.PathFollowingWithOffset(id, any(), offset);
                break;
            }
            case 8: {
                const float distance = Draw(0.0f, 30.0f);
                field.Latching(id, any(), distance);
                break;
            }
            case 9: {
                const int32_t mode = 10 + DrawInt(3);
                field.Transport(id, p, Draw(0.0f, 6.0f), mode);
                break;
            }
            case 10: {
                const bool quiet = DrawInt(2) == 0;
                field.StopMove(DrawInt(2) == 0 ? id : 100 + DrawInt(7), quiet);
                break;
            }
            case 11:
                field.StopMoveReOrientate2(DrawInt(2) == 0 ? id : 100 + DrawInt(7), p);
                break;
            case 12: {
                const int32_t target = any();
                field.StopMoveReOrientate(DrawInt(2) == 0 ? id : 100 + DrawInt(7), target);
                break;
            }
            case 13: {
                std::array<float, 3> at{};
                const int32_t durationMs = DrawInt(200);
                field.MoveOneStep(id, Draw(0.0f, 6.3f), durationMs, &at);
                const bool check = DrawInt(2) == 0;
                const float speed = Draw(0.0f, 300.0f);
                const Vector2 local{Draw(-50.0f, 50.0f), Draw(0.0f, 80.0f)};
                field.CastMove(id, local, p, {1.0f, 0.5f}, speed, check, &at);
                break;
            }
            case 14: {
                std::vector<int32_t> ids;
                // The limit is drawn again at each test and not once for the loop. At least two
                // ids are taken, since 0 and 1 are below any limit, and at most 15. Moving the
                // draw out of the condition would change the stream. An id may occur more than
                // once.
                for (int32_t k = 0; k < 2 + DrawInt(14); ++k) {
                    ids.push_back(any());
                }
                field.MoveTo2(ids, p, DrawInt(2) == 0 ? 0.0f : Draw(10.0f, 60.0f));
                break;
            }
            case 15: {
                std::vector<int32_t> ids{any(), any(), any(), any()};
                const float distance = Draw(20.0f, 60.0f);
                field.PathFollowing2(ids, any(), distance);
                break;
            }
            case 16: {
                BulletRegistrationInfo bullet;
                bullet.id = 1000 + DrawInt(40);
                bullet.source_id = DrawInt(2) == 0 ? any() : 0;
                bullet.x = p.x;
                bullet.z = p.y;
                bullet.dx = DrawInt(30);
                bullet.rz = DrawInt(120) - 20;
                bullet.speed = 200 + DrawInt(600);
                bullet.target_id = DrawInt(3) == 0 ? 0 : any();
                const Vector2 to = point();
                bullet.target_x = to.x;
                bullet.target_y = to.y;
                bullet.type = DrawInt(5);
                // With only 40 bullet ids to draw from, the id may belong to a bullet already
                // added. Removing it first frees the id for the new one.
                field.RemoveBullet(bullet.id);
                field.AddBullet(bullet);
                break;
            }
            case 17: {
                const bool noMove = DrawInt(2) == 0;
                const float range = Draw(20.0f, 80.0f);
                answers.AddI32(field.CheckProcessAttackAI(id, any(), range, noMove, false));
                answers.AddI32(field.CheckProcessAttackAIFacingArea(id, any(), false, true));
                break;
            }
            case 18:
                answers.AddI32(
                    field.CheckProcessAttackAIToLocation(id, p, Draw(0.0f, 200.0f), 30.0f, false, true, false));
                answers.AddI32(field.CheckMoveLocation(id, p, 50.0f, false, false));
                break;
            default:
                field.Spinning(id, Draw(-4.0f, 4.0f));
                break;
        }
    };
    std::vector<int32_t> found;
    std::vector<TriggerEvent> events;
    for (int32_t update = 0; update < 300; ++update) {
        if (update % 3 == 1) {
            order();
        }
        if (update == 200) {
            field.RemoveUnit(4);
            field.RemoveBuilding(102);
        }
        field.Update(update % 17 == 0 ? 80.0f : 33.4f);
        field.Digest(steps);
        field.UpdateTrigger(events);
        for (const TriggerEvent& event : events) {
            answers.AddI32(event.id);
            // Enter and leave are digested in this order, each behind its own count, so a unit
            // entering cannot be mistaken for one leaving.
            for (const auto* list : {&event.enter, &event.leave}) {
                answers.AddU32(static_cast<uint32_t>(list->size()));
                for (const int32_t id : *list) {
                    answers.AddI32(id);
                }
            }
        }
        const Vector2 centre = point();
        const int32_t high = DrawInt(4) * 0x10;
        const int32_t low = DrawInt(16);
        const int32_t top = DrawInt(3) * 0x100;
        // The three parts use separate digits, so joining them loses nothing: 0x20, 0x5 and 0x100
        // give 0x125. The top part is 0, 0x100 or 0x200.
        const int32_t type = high | low | top;
        const int32_t reference = any();
        // Drawn before p4 although the call takes p4 first, and the radius is drawn last, inside
        // the call. The same holds for the distance below, where the second unit is drawn ahead of
        // the first.
        const float p5 = Draw(0.0f, 3.0f);
        const float p4 = Draw(50.0f, 300.0f);
        field.Aggregate(centre, Draw(100.0f, 500.0f), p4, p5, reference, type, found);
        for (const int32_t id : found) {
            answers.AddI32(id);
        }
        answers.AddI32(field.GetRegionID(centre));
        const int32_t to = any();
        answers.AddI32(field.GetDistance2(any(), to));
        const int32_t target = DrawInt(2) == 0 ? any() : 100 + DrawInt(7);
        answers.AddU8(field.IsInSightOf(any(), target) ? 1 : 0);
        // Asks about all 40 ids after each update, including bullets that were never added or no
        // longer exist, so the status of a missing bullet is fixed too.
        for (int32_t bullet = 1000; bullet < 1040; ++bullet) {
            answers.AddI32(field.GetBulletStatus(bullet));
        }
        ReadRecords(field, answers);
    }
    out.push_back({"objects.battle", steps.Finish()});
    out.push_back({"objects.answers", answers.Finish()});
}

// The order of the calls is the order of the returned list. A scenario that yields several digests
// takes the list and appends to it, while the others return a single string that is named here. As
// each seeds the generator itself, its draws do not depend on which scenario ran before it.
std::vector<ScenarioDigest> RunBattleScenarios() {
    std::vector<ScenarioDigest> digests;
    digests.push_back({"generator", GeneratorScenario()});
    digests.push_back({"trig", TrigScenario()});
    StampScenarios(digests);
    digests.push_back({"lookups", LookupScenario()});
    VisionScenarios(digests);
    RegionScenarios(digests);
    QueryScenarios(digests);
    FieldScenarios(digests);
    TreeScenario(digests);
    GadgetScenario(digests);
    HashScenario(digests);
    UnitBattleScenario(digests);
    CrowdedPathsScenario(digests);
    ObjectsScenario(digests);
    return digests;
}

}  // namespace zubo::testing
