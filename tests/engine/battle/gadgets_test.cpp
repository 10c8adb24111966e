/*
 * Checks how gadgets change a battlefield's tile grid and height map, and which of those changes
 * go away with them. The tests build a template, add it through BattleField, then read single cell
 * flags or compare a digest of the grid with one taken earlier; equal digests stand for an
 * unchanged grid. Most tests therefore take the digest of the open grid before the first gadget is
 * added. Two small interface classes supply unit positions and pass layer restamps on to the
 * gadget manager, so no real units are needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/convex_hull.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/gadget_manager.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/triangulation.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace gadgets_test {

#include "battle_maps.inc"

// The region map: 90 x 70 tiles of 16 over (-720, -560) .. (720, 560), rooms between walls.
BattleField MakeField() { return BattleField("regions", kRegionMap, 0, {}); }

// The meaning of r depends on the type: static obstacles take it as their size, while a polygon
// mask is inverted when it is 1 and plain when it is 0.
GadgetTemplate Template(int32_t id, int32_t type, std::vector<Position> points, int32_t r = 0,
                        bool nonBlocker = false) {
    GadgetTemplate t;
    t.id = id;
    t.type = type;
    t.r = r;
    t.non_blocker = nonBlocker;
    t.obs = std::move(points);
    return t;
}

// Two grids are compared through this text, so a difference in any digested value shows up without
// naming the cell that differs.
std::string GridDigest(const Tiling& grid) {
    StateDigest digest;
    grid.Digest(digest);
    return digest.Finish();
}

// Reads the layer that is selected at the time of the call, so a test with several layers must
// select the one it means first.
uint8_t FlagsAt(const BattleField& field, float x, float y) { return field.Grid()->GetCellFlags({x, y}); }

TEST(GadgetsTest, OnlyTheKnownKindsMakeAGadget) {
    BattleField field = MakeField();
    const std::string grid = GridDigest(*field.Grid());
    const struct {
        int32_t type;
        bool made;
    } cases[] = {{kGadgetUnknown, false},
                 {kGadgetStaticObstacles, true},
                 {kGadgetStaticRegion, true},
                 {kGadgetPolygonMask, true},
                 {kGadgetTrigger, true},
                 {kGadgetHeightMask, true},
                 {6, false},
                 {7, false},
                 {kGadgetVirtualStaticObstacles, true},
                 {-1, false}};
    // Ids follow the rows of the table from 1, so the checks below on 2, 4, 6, 7 and 9 depend on
    // the order of the cases.
    int32_t id = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(field.AddGadgets(Template(id, c.type, {{0.0f, 0.0f}}, 10)), c.made) << c.type;
        EXPECT_EQ(field.Gadgets()->Find(id) != nullptr, c.made) << c.type;
        ++id;
    }
    // The region manager takes regions of the same factory.
    EXPECT_TRUE(field.AddRegion(Template(50, kGadgetStaticRegion, {{0.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 100.0f}})));
    EXPECT_TRUE(field.RemoveRegion(50));
    // A taken id refuses another gadget, whatever its kind.
    EXPECT_FALSE(field.AddGadgets(Template(2, kGadgetHeightMask, {{0.0f, 0.0f}})));
    // The refused height mask has not replaced the holder of the id, which is still the static
    // obstacle.
    EXPECT_EQ(field.Gadgets()->Find(2)->GetType(), kGadgetStaticObstacles);
    // A virtual static obstacle reports the plain static kind, so GetType cannot tell the two
    // apart.
    EXPECT_EQ(field.Gadgets()->Find(9)->GetType(), kGadgetStaticObstacles);  // type 101
    // Row 7 was refused, so its id was never taken and there is nothing to remove.
    EXPECT_FALSE(field.RemoveGadgets(7));
    for (const int32_t made : {2, 4, 6, 9}) {
        EXPECT_TRUE(field.RemoveGadgets(made));
    }
    // The region with id 3 and the trigger with id 5 are still present here, so the equal digest
    // also shows that neither of them marks the grid.
    EXPECT_EQ(GridDigest(*field.Grid()), grid);
}

TEST(GadgetsTest, StaticObstaclesComeAndGoWithTheirEnabledFlag) {
    BattleField field = MakeField();
    const std::string open = GridDigest(*field.Grid());
    ASSERT_EQ(FlagsAt(field, 40.0f, 40.0f) & 0x30, 0);
    ASSERT_TRUE(field.AddGadgets(Template(1, kGadgetStaticObstacles, {{40.0f, 40.0f}, {-100.0f, 40.0f}}, 20)));
    const std::string stamped = GridDigest(*field.Grid());
    EXPECT_NE(stamped, open);
    // The mask 0x30 takes in both obstacle kinds, so equality shows not only that the first is set
    // but also that the second is not.
    EXPECT_EQ(FlagsAt(field, 40.0f, 40.0f) & 0x30, kCellObstacleFirst);
    EXPECT_EQ(FlagsAt(field, -100.0f, 40.0f) & 0x30, kCellObstacleFirst);

    EXPECT_FALSE(field.EnableGadgets(1, false));  // false even though it changed the gadget
    EXPECT_EQ(GridDigest(*field.Grid()), open);
    // Asking for the state a gadget already has leaves the grid alone, here when disabling twice
    // and below when enabling twice.
    EXPECT_FALSE(field.EnableGadgets(1, false));
    EXPECT_EQ(GridDigest(*field.Grid()), open);
    EXPECT_FALSE(field.EnableGadgets(1, true));
    EXPECT_EQ(GridDigest(*field.Grid()), stamped);
    EXPECT_FALSE(field.EnableGadgets(1, true));
    EXPECT_EQ(GridDigest(*field.Grid()), stamped);
    // An unknown id gives the same false as a successful change, so the result does not tell a
    // caller whether the gadget exists.
    EXPECT_FALSE(field.EnableGadgets(99, true));

    // A disabled gadget has nothing to take away when it goes.
    EXPECT_FALSE(field.EnableGadgets(1, false));
    EXPECT_TRUE(field.RemoveGadgets(1));
    EXPECT_EQ(GridDigest(*field.Grid()), open);

    // A non-blocker obstacle is of the second kind; the temporary obstacle never is.
    ASSERT_TRUE(field.AddGadgets(Template(2, kGadgetStaticObstacles, {{40.0f, 40.0f}}, 20, true)));
    EXPECT_EQ(FlagsAt(field, 40.0f, 40.0f) & 0x30, kCellObstacleSecond);
    ASSERT_TRUE(field.AddGadgets(Template(3, kGadgetVirtualStaticObstacles, {{-100.0f, 40.0f}}, 20, true)));
    EXPECT_EQ(FlagsAt(field, -100.0f, 40.0f) & 0x30, kCellObstacleFirst);
}

// Adds layers the way the battlefield's units will: every gadget restamps itself on the new one.
class GadgetOccupants : public ILayerOccupants {
public:
    explicit GadgetOccupants(GadgetManager& gadgets) : gadgets(gadgets) {}
    // Units and buildings are left out, so whatever obstacles the occupants bring to a new layer
    // come from gadgets alone.
    void VisitUnits(const std::function<void(const UnitFootprint&)>&) const override {}
    void VisitBuildings(const std::function<void(const CircleObstacle&)>&) const override {}
    void ReapplyGadgets(int32_t layer) override { gadgets.ReapplyAll(layer); }

private:
    // Held by reference: the battlefield that owns the manager must outlive this object.
    GadgetManager& gadgets;
};

TEST(GadgetsTest, EnabledObstaclesRestampOnANewLayer) {
    BattleField field = MakeField();
    ASSERT_TRUE(field.AddGadgets(Template(1, kGadgetStaticObstacles, {{40.0f, 40.0f}}, 30)));
    ASSERT_TRUE(field.AddGadgets(Template(2, kGadgetStaticObstacles, {{-100.0f, 40.0f}}, 30)));
    ASSERT_TRUE(
        field.AddGadgets(Template(3, kGadgetPolygonMask, {{200.0f, 200.0f}, {400.0f, 200.0f}, {200.0f, 400.0f}})));
    // Disabled before the layer is made, so the restamp has to skip it; the first gadget stays
    // enabled for contrast.
    field.EnableGadgets(2, false);
    GadgetOccupants occupants(*field.Gadgets());
    Tiling& grid = *field.Grid();
    const int32_t layers = grid.LayerCount();
    grid.EnsureLayer(40, 1, occupants);
    ASSERT_EQ(grid.LayerCount(), layers + 1);
    // The new layer's index is the old count, and it is already selected, so the flag reads that
    // follow look at the new layer.
    ASSERT_EQ(grid.CurrentLayer(), layers);
    EXPECT_EQ(FlagsAt(field, 40.0f, 40.0f) & kCellObstacleFirst, kCellObstacleFirst);
    EXPECT_EQ(FlagsAt(field, -100.0f, 40.0f) & 0x30, 0);
    // Polygon masks are not restamped.
    EXPECT_EQ(FlagsAt(field, 250.0f, 250.0f) & 0x30, 0);

    // Enabling afterwards reaches the new layer too, and removal clears every layer.
    field.EnableGadgets(2, true);
    // Selected explicitly so that the next read is of the added layer, whichever one enabling left
    // current.
    grid.SelectLayer(layers);
    EXPECT_EQ(FlagsAt(field, -100.0f, 40.0f) & kCellObstacleFirst, kCellObstacleFirst);
    EXPECT_TRUE(field.RemoveGadgets(1));
    EXPECT_TRUE(field.RemoveGadgets(2));
    for (int32_t layer = 0; layer < grid.LayerCount(); ++layer) {
        grid.SelectLayer(layer);
        EXPECT_EQ(FlagsAt(field, 40.0f, 40.0f) & kCellObstacleFirst, 0) << layer;
    }
}

// The area in the message is the cross product of two edges, twice the real area: legs of 199 and
// 200 give 39800 and are refused, while legs of 200 and 200 give 40000 and pass.
TEST(GadgetsTest, DegeneratePolygonMasksAreLoggedAndKeepTheirIds) {
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    BattleField field = MakeField();
    const std::string open = GridDigest(*field.Grid());
    const struct {
        std::vector<Position> points;
        const char* message;
    } cases[] = {
        {{{0.0f, 0.0f}, {100.0f, 0.0f}}, "Not enough vertices!"},
        {{}, "Not enough vertices!"},
        {{{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}},
         "Area too small! area = 0.00, v0 = (0.0, 0.0), v1 = (100.0, 0.0), v2 = (200.0, 0.0)"},
        {{{0.0f, 0.0f}, {199.0f, 0.0f}, {0.0f, 200.0f}},
         "Area too small! area = 39800.00, v0 = (0.0, 0.0), v1 = (199.0, 0.0), v2 = (0.0, 200.0)"},
        {{{5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}}, nullptr},  // no hull: no triangle
    };
    int32_t id = 1;
    for (const auto& c : cases) {
        // Two cases expect the same text, so without clearing, a message from the earlier one
        // could satisfy the later.
        log.Clear();
        ASSERT_TRUE(field.AddGadgets(Template(id, kGadgetPolygonMask, c.points)));
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        }
        const auto* mask = static_cast<const PolygonMask*>(field.Gadgets()->Find(id));
        EXPECT_FALSE(mask->Applied());
        // This triangle is large enough to be stamped, so the refusal comes from the id, which the
        // unstamped mask still holds.
        EXPECT_FALSE(
            field.AddGadgets(Template(id, kGadgetPolygonMask, {{0.0f, 0.0f}, {300.0f, 0.0f}, {0.0f, 300.0f}})));
        ++id;
    }
    EXPECT_EQ(GridDigest(*field.Grid()), open);
    // Twice 20000 is enough.
    ASSERT_TRUE(field.AddGadgets(Template(id, kGadgetPolygonMask, {{0.0f, 0.0f}, {200.0f, 0.0f}, {0.0f, 200.0f}})));
    EXPECT_TRUE(static_cast<const PolygonMask*>(field.Gadgets()->Find(id))->Applied());
    EXPECT_NE(GridDigest(*field.Grid()), open);
}

// One field gets the mask as a gadget, the other gets the hull's triangles stamped by hand, and
// their grids must match for all four pairings of inverted and non-blocker.
TEST(GadgetsTest, AMaskOfFivePointsIsStampedAsItsTriangulatedHull) {
    BattleField field = MakeField();
    BattleField manual = MakeField();
    const std::string open = GridDigest(*field.Grid());
    const std::vector<Position> points = {
        {-200.0f, -150.0f}, {150.0f, -180.0f}, {0.0f, 0.0f}, {220.0f, 160.0f}, {-170.0f, 190.0f}};
    for (const bool inverted : {false, true}) {
        for (const bool nonBlocker : {false, true}) {
            ASSERT_TRUE(field.AddGadgets(Template(1, kGadgetPolygonMask, points, inverted ? 1 : 0, nonBlocker)));
            std::vector<Vector2> corners;
            for (const Position& p : points) {
                // The plane's second coordinate is the position's z, not its y.
                corners.push_back({p.x, p.z});
            }
            std::vector<Vector2> hull;
            ConvexHull(corners, hull);
            ASSERT_EQ(hull.size(), 4u);  // the centre point is not on the hull
            std::vector<std::array<Vector2, 3>> triangles;
            Triangulate(hull, triangles);
            const auto* mask = static_cast<const PolygonMask*>(field.Gadgets()->Find(1));
            ASSERT_TRUE(mask->Applied());
            // The vectors are compared element by element, so the order of the triangles and of
            // their corners has to match as well.
            EXPECT_EQ(mask->Triangles(), triangles);
            for (const auto& triangle : triangles) {
                manual.Grid()->StampTriangleAllLayers(triangle, true, inverted, nonBlocker);
            }
            EXPECT_EQ(GridDigest(*field.Grid()), GridDigest(*manual.Grid()));
            // The kinds are the other way round from static obstacles: a non-blocker mask sets the
            // first kind, a plain mask the second.
            const uint8_t kind = nonBlocker ? kCellObstacleFirst : kCellObstacleSecond;
            // Away from the hull's diagonal, whose cells both triangles cover. Each inverted
            // triangle blocks everything outside itself, so with two of them every cell blocks.
            ASSERT_EQ(triangles.size(), 2u);
            EXPECT_NE(FlagsAt(field, -100.0f, 0.0f) & kind, 0);
            EXPECT_EQ((FlagsAt(field, 500.0f, -400.0f) & kind) != 0, inverted);
            EXPECT_TRUE(field.RemoveGadgets(1));
            // The hand-stamped grid is cleared with the same arguments, so each pairing starts
            // with both grids open and id 1 free again.
            for (const auto& triangle : triangles) {
                manual.Grid()->StampTriangleAllLayers(triangle, false, inverted, nonBlocker);
            }
            // Cells along the diagonal were covered by both triangles, and they too must return to
            // their first state.
            EXPECT_EQ(GridDigest(*field.Grid()), open);
        }
    }
}

// Units standing in for the battlefield's, by id.
class ListedUnits : public IUnitPositions {
public:
    void VisitUnitPositions(const std::function<void(int32_t, const Vector2&)>& visit) const override {
        for (const auto& [id, position] : units) {
            visit(id, position);
        }
    }
    // Being a map, it visits units in ascending id order, whatever order a test lists them in.
    std::map<int32_t, Vector2> units;
};

TEST(GadgetsTest, HeightMasksSetHeightsAndListTheUnitsInside) {
    // The vision map's height grid: 60 x 50 cells of 20.
    BattleField field("vision", kVisionMap, 0, {});
    const std::vector<Position> square = {{-100.0f, -100.0f}, {100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}};
    ASSERT_TRUE(field.AddGadgets(Template(4, kGadgetHeightMask, square)));
    // A gadget of another kind, used below to show that heights and unit lists are for height
    // masks only.
    ASSERT_TRUE(field.AddGadgets(Template(5, kGadgetStaticObstacles, {{300.0f, 300.0f}}, 20)));
    const auto* mask = static_cast<const HeightMask*>(field.Gadgets()->Find(4));
    std::vector<int32_t> cells;
    field.Vision()->CellsInPolygon(
        std::vector<Vector2>{{-100.0f, -100.0f}, {100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}}, cells);
    EXPECT_EQ(mask->Cells(), cells);
    // Guards the loop below, which would pass without checking anything, and the later use of the
    // first cell.
    ASSERT_FALSE(cells.empty());

    const float outside = field.Vision()->GetCellHeight({500.0f, 500.0f});
    field.SetHeight(4, 120.0f);
    for (const int32_t cell : cells) {
        // Heights are stored as whole steps of the scale, cut towards zero: at a scale of 0.1, a
        // height of 120 is stored as 1200.
        EXPECT_EQ(field.Vision()->CellLayers().baseHeights[static_cast<size_t>(cell)],
                  static_cast<int16_t>(120.0f / field.Vision()->HeightScale()));
    }
    EXPECT_EQ(field.Vision()->GetCellHeight({500.0f, 500.0f}), outside);
    // Other kinds and unknown ids change nothing.
    const std::string before = [&] {
        StateDigest digest;
        field.Vision()->Digest(digest);
        return digest.Finish();
    }();
    field.SetHeight(5, 999.0f);
    field.SetHeight(77, 999.0f);
    StateDigest after;
    field.Vision()->Digest(after);
    EXPECT_EQ(after.Finish(), before);

    ListedUnits units;
    // Unit 5 lies 50 beyond the square's right edge, and unit 7 is just 1 inside a corner.
    units.units = {{9, {0.0f, 0.0f}}, {2, {50.0f, -50.0f}}, {5, {150.0f, 0.0f}}, {7, {-99.0f, 99.0f}}};
    std::vector<int32_t> inside;
    field.Gadgets()->GetUnitInGadget(4, units, inside);
    // The ids come out in ascending order, although the units were listed as 9, 2, 5, 7.
    EXPECT_EQ(inside, (std::vector<int32_t>{2, 7, 9}));
    std::vector<int32_t> none;
    field.Gadgets()->GetUnitInGadget(5, units, none);
    field.Gadgets()->GetUnitInGadget(77, units, none);
    EXPECT_TRUE(none.empty());

    // Heights stay when the mask goes.
    EXPECT_TRUE(field.RemoveGadgets(4));
    EXPECT_EQ(field.Vision()->CellLayers().baseHeights[static_cast<size_t>(cells[0])],
              static_cast<int16_t>(120.0f / field.Vision()->HeightScale()));
}

// Extreme coordinates and sizes are accepted like others; what counts is that each call returns
// and that removal leaves the grid as it was.
TEST(GadgetsTest, NanAndHugeGadgetsStayBounded) {
    BattleField field = MakeField();
    const std::string open = GridDigest(*field.Grid());
    const float nan = std::nanf("");
    const int32_t huge = std::numeric_limits<int32_t>::max();
    const std::vector<GadgetTemplate> gadgets = {
        Template(1, kGadgetStaticObstacles, {{nan, 0.0f}, {0.0f, 0.0f}}, huge),
        Template(2, kGadgetPolygonMask, {{nan, 0.0f}, {1e30f, 0.0f}, {0.0f, -1e30f}}),
        Template(3, kGadgetPolygonMask, {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}, {-1e30f, 1e30f}}, 1),
        Template(4, kGadgetHeightMask, {{nan, nan}, {1e30f, 0.0f}, {0.0f, 1e30f}}),
        Template(5, kGadgetVirtualStaticObstacles, {{3e9f, -3e9f}}, -huge),
    };
    for (const GadgetTemplate& t : gadgets) {
        EXPECT_TRUE(field.AddGadgets(t)) << t.id;
    }
    // Far beyond what a 16-bit cell height can hold; no resulting height is checked, only that the
    // call returns.
    field.SetHeight(4, 1e30f);
    // Takes the obstacle with the largest possible size off the grid and stamps it again, so both
    // directions meet that size.
    field.EnableGadgets(1, false);
    field.EnableGadgets(1, true);
    for (const GadgetTemplate& t : gadgets) {
        EXPECT_TRUE(field.RemoveGadgets(t.id)) << t.id;
    }
    EXPECT_EQ(GridDigest(*field.Grid()), open);
}

TEST(GadgetsTest, ACopiedBattlefieldStartsWithoutGadgets) {
    BattleField field = MakeField();
    ASSERT_TRUE(field.AddGadgets(Template(1, kGadgetStaticObstacles, {{40.0f, 40.0f}}, 20)));
    const BattleField copy(field);
    // The copy has a gadget manager of its own, but an empty one, although the original's gadget
    // was present when the copy was made.
    EXPECT_EQ(copy.Gadgets()->Count(), 0u);
    EXPECT_EQ(copy.Trees(), nullptr);
    const std::vector<uint8_t> shortMap(50, 0);
    // Fifty zero bytes do not make a usable map, yet the object can still be called: adding,
    // enabling and removing all give false.
    BattleField failed("broken", shortMap, 0, {});
    EXPECT_FALSE(failed.AddGadgets(Template(1, kGadgetStaticObstacles, {{40.0f, 40.0f}}, 20)));
    EXPECT_FALSE(failed.EnableGadgets(1, false));
    EXPECT_FALSE(failed.RemoveGadgets(1));
    // Returns nothing to check; the test passes as long as the call comes back.
    failed.SetHeight(1, 5.0f);
}

}  // namespace gadgets_test
}  // namespace zubo::game
