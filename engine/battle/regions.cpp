/*
 * Builds polygon regions with a padded bounding box, answers point lookups for the static ones,
 * and works out which units stand inside a trigger. A trigger enlists itself with the field on
 * construction and leaves on destruction. Its update asks the field's unit hash for candidates
 * around the box, tests them against the shape, and compares the new id set with the stored one to
 * find who entered and who left. That stored set carries over between updates and is part of the
 * digest.
 */
#include "engine/battle/regions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/battle/battle_field.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/spatial_hash.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

constexpr int32_t kTriggerCandidates = 4096;
constexpr int32_t kTriggerCircle = 1;
constexpr int32_t kTriggerSquare = 2;

}  // namespace

RegionBase::RegionBase(const GadgetTemplate& t, BattleField& owner)
    : Gadget(t.id, owner), minX(0.0f), minY(0.0f), maxX(0.0f), maxY(0.0f), points(GadgetPoints(t)) {
    const float half = static_cast<float>(t.r);
    for (size_t k = 0; k < points.size(); ++k) {
        const Vector2& p = points[k];
        // The first point sets the box outright, because the zero start values would otherwise
        // pull it towards the origin. With r 10 and points (100, 50) and (130, 40) the box spans
        // 90 to 140 in x and 30 to 60 in y.
        minX = k == 0 ? p.x - half : std::min(minX, p.x - half);
        minY = k == 0 ? p.y - half : std::min(minY, p.y - half);
        maxX = k == 0 ? p.x + half : std::max(maxX, p.x + half);
        maxY = k == 0 ? p.y + half : std::max(maxY, p.y + half);
    }
}

void RegionBase::Digest(StateDigest& digest) const {
    Gadget::Digest(digest);
    for (const float value : {minX, minY, maxX, maxY}) {
        digest.AddFloat(value);
    }
    DigestGadgetPoints(digest, points);
}

bool StaticPolygonRegion::Contains(const Vector2& point) const {
    return point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY && InPolygon(point, points);
}

Trigger::Trigger(const GadgetTemplate& t, BattleField& owner)
    : RegionBase(t, owner),
      squaredRadius(static_cast<int32_t>(static_cast<uint32_t>(t.r) * static_cast<uint32_t>(t.r))),
      faction(t.faction),
      shape(t.shape_type),
      radius(t.r) {
    field.RegisterTrigger(*this);
}

Trigger::~Trigger() { field.UnregisterTrigger(*this); }

std::set<int32_t> Trigger::UnitsInside() const {
    std::set<int32_t> found;
    SpatialHash* hash = field.UnitHash();
    if (hash == nullptr) {
        return found;
    }
    const Vector2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    // The longer side sets the extent, so an oblong region is searched through its enclosing
    // square and the shape tests below drop the surplus.
    const float half = std::max(maxX - minX, maxY - minY) * 0.5f;
    std::vector<ISpatialObject*> candidates;
    hash->Collect(
        centre, half, [&](const ISpatialObject& unit) { return InBox(unit.Position(), unit.Radius(), centre, half); },
        candidates, kTriggerCandidates);
    for (const ISpatialObject* candidate : candidates) {
        const auto* unit = candidate->AsUnit();
        // Faction -1 admits units of every faction.
        if (unit == nullptr || (faction != -1 && faction != unit->Faction())) {
            continue;
        }
        const Vector2 at = unit->Position();
        bool in = false;
        // A radius of 0 makes the polygon decide; otherwise being near one of the points is
        // enough.
        if (squaredRadius < 1) {
            in = InPolygon(at, points);
        } else {
            for (const Vector2& point : points) {
                const Vector2 d = at - point;
                // The comparisons are strict. With radius 10, a unit offset by (6, 8) is outside
                // the circle, as 100 is not above 100, yet inside the square. Another shape number
                // matches no unit.
                if (shape == kTriggerCircle) {
                    in = static_cast<float>(squaredRadius) > d.LengthSquared();
                } else if (shape == kTriggerSquare) {
                    in = static_cast<float>(radius) > std::fabs(d.x) && static_cast<float>(radius) > std::fabs(d.y);
                }
                if (in) {
                    break;
                }
            }
        }
        if (in) {
            found.insert(unit->Id());
        }
    }
    return found;
}

bool Trigger::Update(TriggerEvent& event) {
    std::set<int32_t> now = UnitsInside();
    event.id = id;
    event.enter.clear();
    event.leave.clear();
    // Must run before the stored set is replaced. Stored {1, 2, 3} against now {2, 3, 5} gives
    // leave 1 and enter 5.
    std::set_difference(inside.begin(), inside.end(), now.begin(), now.end(), std::back_inserter(event.leave));
    std::set_difference(now.begin(), now.end(), inside.begin(), inside.end(), std::back_inserter(event.enter));
    inside = std::move(now);
    return !event.enter.empty() || !event.leave.empty();
}

void Trigger::Digest(StateDigest& digest) const {
    RegionBase::Digest(digest);
    digest.AddU32(static_cast<uint32_t>(inside.size()));
    for (const int32_t unit : inside) {
        digest.AddI32(unit);
    }
}

}  // namespace zubo::game
