/*
 * Builds map gadgets from templates and pairs each mark on the field's tile grid with one removal,
 * made with the same arguments. MakeGadget picks the class, GadgetPoints supplies the plane
 * positions, and the constructors of obstacles and polygon masks stamp at once. Height masks
 * instead remember the vision cells they cover, which SetHeight later writes. The field and its
 * grid must outlive these gadgets, because their destructors still reach the grid through the
 * field reference.
 */
#include "engine/battle/gadget.h"

#include <cmath>

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/convex_hull.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/regions.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/triangulation.h"

namespace zubo::game {
namespace {

// Twice the smallest triangle area a three-point mask may have.
constexpr float kSmallestDoubledArea = 40000.0f;

}  // namespace

void Gadget::Digest(StateDigest& digest) const {
    digest.AddI32(id);
    digest.AddI32(GetType());
    digest.AddU8(enabled ? 1 : 0);
}

StaticObstacles::StaticObstacles(const GadgetTemplate& t, BattleField& owner, int32_t flag)
    : Gadget(t.id, owner), radius(static_cast<float>(t.r)), gridFlag(flag), points(GadgetPoints(t)) {
    MarkAll(true);
}

// A disabled gadget already gave up its marks in SetEnabled, so removing them again would have no
// stamp to match.
StaticObstacles::~StaticObstacles() {
    if (enabled) {
        MarkAll(false);
    }
}

void StaticObstacles::MarkAll(bool add) {
    Tiling& grid = *field.Grid();
    for (const Vector2& point : points) {
        if (add) {
            grid.StampCircleAllLayers(point, radius, gridFlag != 0);
        } else {
            grid.UnstampCircleAllLayers(point, radius, gridFlag != 0);
        }
    }
}

// Asking for the current state does nothing. Without that check, enabling twice would stamp twice
// against a single later removal.
void StaticObstacles::SetEnabled(bool on) {
    if (on == enabled) {
        return;
    }
    enabled = on;
    MarkAll(on);
}

// Marks just the given layer, as the others were stamped earlier. A disabled gadget can skip it,
// because MarkAll covers every layer when it is enabled again.
void StaticObstacles::ReapplyToGrid(int32_t layer) {
    if (!enabled) {
        return;
    }
    for (const Vector2& point : points) {
        field.Grid()->StampCircle(layer, point, radius, gridFlag != 0);
    }
}

void StaticObstacles::Digest(StateDigest& digest) const {
    Gadget::Digest(digest);
    digest.AddFloat(radius);
    digest.AddI32(gridFlag);
    DigestGadgetPoints(digest, points);
}

// The template's radius acts as a switch here: above 0 it inverts the mask. A rejected shape
// returns before applied is set, so the destructor leaves the grid alone.
PolygonMask::PolygonMask(const GadgetTemplate& t, BattleField& owner)
    : Gadget(t.id, owner), inverted(t.r > 0), nonBlocker(t.non_blocker) {
    const std::vector<Vector2> points = GadgetPoints(t);
    if (points.size() < 3) {
        BattleLog(kBattleLogRejected, "Not enough vertices!");
        return;
    }
    if (points.size() == 3) {
        const Vector2 a = points[1] - points[0];
        const Vector2 b = points[2] - points[0];
        // The cross product of two edges is twice the triangle's area, and fabs makes the winding
        // order irrelevant. A right angle with legs of 200 and 200 gives 40000 and passes, while
        // 200 and 199 give 39800 and are rejected.
        const float doubledArea = std::fabs(a.x * b.y - a.y * b.x);
        if (doubledArea < kSmallestDoubledArea) {
            BattleLog(kBattleLogRejected, "Area too small! area = %.2f, v0 = %s, v1 = %s, v2 = %s",
                      static_cast<double>(doubledArea), PointText(points[0]).c_str(), PointText(points[1]).c_str(),
                      PointText(points[2]).c_str());
            return;
        }
        triangles.push_back({points[0], points[1], points[2]});
    } else {
        // Just the convex hull counts, so dents in the outline are filled. The area test above
        // does not apply here, but a hull that yields no triangles leaves the mask unapplied.
        std::vector<Vector2> hull;
        ConvexHull(points, hull);
        Triangulate(hull, triangles);
        if (triangles.empty()) {
            return;
        }
    }
    applied = true;
    Stamp(true);
}

PolygonMask::~PolygonMask() {
    if (applied) {
        Stamp(false);
    }
}

// The triangles and both flags stay unchanged after construction, so removal repeats exactly what
// was added.
void PolygonMask::Stamp(bool add) {
    for (const std::array<Vector2, 3>& triangle : triangles) {
        field.Grid()->StampTriangleAllLayers(triangle, add, inverted, nonBlocker);
    }
}

void PolygonMask::Digest(StateDigest& digest) const {
    Gadget::Digest(digest);
    digest.AddU8(applied ? 1 : 0);
    digest.AddU8(inverted ? 1 : 0);
    digest.AddU8(nonBlocker ? 1 : 0);
    for (const std::array<Vector2, 3>& triangle : triangles) {
        DigestGadgetPoints(digest, {triangle.begin(), triangle.end()});
    }
}

HeightMask::HeightMask(const GadgetTemplate& t, BattleField& owner) : Gadget(t.id, owner), points(GadgetPoints(t)) {
    // The cells are looked up once, so the field's vision must exist before a height mask is made.
    field.Vision()->CellsInPolygon(points, cells);
}

void HeightMask::SetHeight(float height) { field.Vision()->SetBaseHeights(cells, height); }

// Appends to out without clearing it, and tests exact positions against the polygon rather than
// the stored cells.
void HeightMask::GetUnitsInside(const IUnitPositions& units, std::vector<int32_t>& out) const {
    units.VisitUnitPositions([&](int32_t unit, const Vector2& position) {
        if (InPolygon(position, points)) {
            out.push_back(unit);
        }
    });
}

void HeightMask::Digest(StateDigest& digest) const {
    Gadget::Digest(digest);
    DigestGadgetPoints(digest, points);
    digest.AddU32(static_cast<uint32_t>(cells.size()));
    for (const int32_t cell : cells) {
        digest.AddI32(cell);
    }
}

std::vector<Vector2> GadgetPoints(const GadgetTemplate& t) {
    std::vector<Vector2> points;
    points.reserve(t.obs.size());
    for (const Position& point : t.obs) {
        points.push_back({point.x, point.z});
    }
    return points;
}

void DigestGadgetPoints(StateDigest& digest, const std::vector<Vector2>& points) {
    // The count goes in first, so even an empty list leaves a trace in the digest.
    digest.AddU32(static_cast<uint32_t>(points.size()));
    for (const Vector2& point : points) {
        digest.AddFloat(point.x);
        digest.AddFloat(point.y);
    }
}

std::unique_ptr<Gadget> MakeGadget(const GadgetTemplate& t, BattleField& field) {
    switch (t.type) {
        case kGadgetStaticObstacles:
            return std::make_unique<StaticObstacles>(t, field, t.non_blocker ? 1 : 0);
        // This kind passes flag 0 whatever the template's non_blocker says, and its inherited
        // GetType reports kGadgetStaticObstacles.
        case kGadgetVirtualStaticObstacles:
            return std::make_unique<VirtualStaticObstacles>(t, field);
        case kGadgetPolygonMask:
            return std::make_unique<PolygonMask>(t, field);
        case kGadgetHeightMask:
            return std::make_unique<HeightMask>(t, field);
        case kGadgetStaticRegion:
            return std::make_unique<StaticPolygonRegion>(t, field);
        case kGadgetTrigger:
            return std::make_unique<Trigger>(t, field);
        // Other kinds give null, which the caller has to check before using the result.
        default:
            return nullptr;
    }
}

}  // namespace zubo::game
