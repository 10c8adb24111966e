// The battlefield's queries: distances, arcs, turning, sight, area aggregation and point queries.
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/building.h"
#include "engine/battle/building_manager.h"
#include "engine/battle/bullet.h"
#include "engine/battle/distance_heap.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/point_sets.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree.h"
#include "engine/battle/truncation.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

// Answers spatial questions about the battlefield: distances, arcs, turning, sight, area searches
// and points on the grid. Ids are first resolved to a shape or to a position record, whose four
// floats are used here as x, y, radius and facing. Distance and ray queries then go to the tiling,
// sight queries to the vision, and area searches to the unit and building hashes. Some queries
// also change state: sight tests update each unit's record of who saw it, and point queries select
// a tiling layer.
constexpr float kInDistanceMargin = 10.0f;
// An area query packs its choices into one type word: the low four bits are the priority limit,
// the next four the shape, and 0x100 and 0x200 the faction choice. For example, 0x231 asks for a
// ring, other factions only, priority 1 at most.
constexpr int32_t kShapeCircle = 0x00;
constexpr int32_t kShapeRectangle = 0x10;
constexpr int32_t kShapeSector = 0x20;
constexpr int32_t kShapeRing = 0x30;
constexpr int32_t kOwnFactionOnly = 0x100;
constexpr int32_t kOtherFactionsOnly = 0x200;
constexpr int32_t kAggregateUnits = 4096;
// Buildings are compared with the limit as if they had this priority, so a type whose low four
// bits are 0 or 1 finds no buildings.
constexpr int32_t kBuildingPriority = 2;
constexpr uint8_t kQueryMask = 0xf0;
constexpr uint8_t kNearestMask = 0xff;
constexpr uint8_t kAnyWalkableMask = 0xff;

void MissingObject(int32_t id) { BattleLog(kBattleLogMissingUnit, "Unit id = %d not exist", id); }

// The coarse label filter of an area query: a label with all low 15 bits set passes any other.
bool RegionsMatch(uint16_t r, uint16_t q) {
    const bool negative = (r & 0x8000) != 0 || (q & 0x8000) != 0;
    const bool open = (r & 0x7fff) == 0x7fff || (q & 0x7fff) == 0x7fff;
    // Labels differ only when at least one has its top bit set: 1 and 2 match, 0x8001 and 1 do
    // not, while 0x8001 and 0x7fff match because the second is open.
    return r == q || !negative || open;
}

}  // namespace

// Looks among units, buildings and bullets, then trees. A tree's circle is filled into scratch
// storage on demand, so use the returned pointer at once and do not keep it.
IShapeQuery* BattleField::ObjectShape(int32_t id) {
    UnitBase* object = FindUnit(id);
    object = object != nullptr ? object : FindBuilding(id);
    object = object != nullptr ? object : FindBullet(id);
    if (object != nullptr) {
        return &object->GetShapeQuery();
    }
    if (const Tree* tree = FindTree(id)) {
        return &SetScratchCircle(tree->Position(), tree->Radius(), tree->Radius() * tree->Radius());
    }
    return nullptr;
}

int32_t BattleField::GetDistance(int32_t id, const Vector2& point) {
    const IShapeQuery* shape = tiling ? ObjectShape(id) : nullptr;
    if (shape == nullptr) {
        MissingObject(id);
        return -1;
    }
    return TruncateToInt32(shape->Distance(*tiling, point));
}

// Object a is reduced to a circle, while b keeps its full shape. A shape distance of 30.7 with a
// radius of 12 for a gives 18; overlap gives 0, which keeps -1 free to mean a missing object.
int32_t BattleField::GetDistance2(int32_t a, int32_t b) {
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(a, info)) {
        MissingObject(a);
        return -1;
    }
    const IShapeQuery* shape = tiling ? ObjectShape(b) : nullptr;
    if (shape == nullptr) {
        MissingObject(b);
        return -1;
    }
    const float d = shape->Distance(*tiling, {info[0], info[1]}) - info[2];
    return d < 0.0f ? 0 : TruncateToInt32(d);
}

bool BattleField::IsUnitInDistance(int32_t a, int32_t b, float distance) {
    // An object is within zero distance of itself, and this is answered before any lookup, so the
    // id need not exist.
    if (distance <= 0.0f && a == b) {
        return true;
    }
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(a, info)) {
        MissingObject(a);
        return false;
    }
    const IShapeQuery* shape = tiling ? ObjectShape(b) : nullptr;
    if (shape == nullptr) {
        MissingObject(b);
        return false;
    }
    // The reach is the asked distance plus a's radius plus the fixed margin: 100 with a radius of
    // 20 allows 130.
    return shape->InRange(*tiling, {info[0], info[1]}, distance + kInDistanceMargin + info[2]);
}

bool BattleField::IsUnitInDistance2(int32_t id, const Vector2& point, float distance) {
    if (!tiling) {
        return false;
    }
    // The target point becomes a circle of radius 0, so the object's own radius has to be added to
    // the distance in the tests below. No margin is added here, unlike in IsUnitInDistance.
    const CircleQuery& query = game::SetScratchCircle(scratchPoint, point, 0.0f, 0.0f);
    if (const Unit* unit = FindUnit(id)) {
        if (distance > 0.0f) {
            return query.InRange(*tiling, unit->Position(), unit->Radius() + distance);
        }
        // Without a positive distance the unit must stand on the point, or its move command to the
        // same truncated coordinates must have a result no higher than arrived.
        return query.InRange(*tiling, unit->Position(), 0.0f) ||
               unit->GetCommandResult(kCommandMoveXY, TruncateToInt32(point.x), TruncateToInt32(point.y)) <=
                   kResultArrived;
    }
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(id, info)) {
        MissingObject(id);
        return false;
    }
    return query.InRange(*tiling, {info[0], info[1]}, info[2] + distance);
}

bool BattleField::IsTargetLocationInAttackArc(int32_t id, const Vector2& point, float halfArc) {
    // Buildings have no facing limit, so every point counts as inside their arc.
    if (FindBuilding(id) != nullptr) {
        return true;
    }
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(id, info)) {
        MissingObject(id);
        return false;
    }
    const Vector2 at{info[0], info[1]};
    // Equal positions are accepted first because a zero vector has no direction. The comparison is
    // strict: an angle equal to halfArc lies outside.
    return at == point || AngleBetween(VectorAngle(point - at), info[3]) < halfArc;
}

bool BattleField::IsTargetInAttackArc(int32_t id, int32_t target, float halfArc) {
    if (id == target || FindBuilding(id) != nullptr) {
        return true;
    }
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(target, info)) {
        MissingObject(target);
        return false;
    }
    // The target is reduced to its centre; its radius does not widen the arc.
    return IsTargetLocationInAttackArc(id, {info[0], info[1]}, halfArc);
}

// On false, out keeps whatever the caller had in it.
bool BattleField::GetCurrentUnitCommand(int32_t id, std::array<int32_t, 3>& out) {
    const Unit* unit = FindUnit(id);
    if (unit != nullptr) {
        out = unit->GetCurrentCommand();
    }
    return unit != nullptr;
}

bool BattleField::IsTurning(int32_t id) {
    const Unit* unit = FindUnit(id);
    return unit != nullptr && unit->Command().kind == kCommandTurning && unit->Command().result == kResultInProgress;
}

// Gives 0 when not turning, 2 when turning with a positive rate and 1 when turning with any other
// rate. The second lookup cannot be null, since IsTurning is true only for a unit that was found.
int32_t BattleField::GetTurningStatus(int32_t id) {
    if (!IsTurning(id)) {
        return 0;
    }
    return FindUnit(id)->TurnRate() > 0.0f ? 2 : 1;
}

bool BattleField::IsUnitMovingState(int32_t id) { return !IsTurning(id) && IsMoving(id); }

// Decides whether a viewer sees the target, with a short memory for units. Callers must have
// checked that vision exists. A target of the viewer's own faction is seen at once; targets that
// are not units, and viewers outside factions 0 to 3, get a plain visibility test without memory.
bool BattleField::SeenBy(MovableUnit& target, const SightViewer& viewer) {
    const bool invisible = (target.FlagWord() & kUnitInvisible) != 0;
    Unit* unit = dynamic_cast<Unit*>(&target);
    if (target.Faction() == viewer.faction) {
        return true;
    }
    if (unit == nullptr) {
        return vision->IsVisible(target.Position(), invisible, viewer);
    }
    const int32_t f = viewer.faction;
    // The mask is one byte with two bits per faction, so only four factions fit.
    if (f < 0 || f > 3) {
        return vision->IsVisible(target.Position(), invisible, viewer);
    }
    const uint32_t fade = static_cast<uint32_t>(f == 0 ? config.sight_fade_away_time_ex : config.sight_fade_away_time);
    // The low bit records a sighting, the high bit a sighting while invisible. Faction 2 owns 0x04
    // and 0x40, together 0x44.
    const auto bits = static_cast<uint8_t>((1u << f) | (1u << (f + 4)));
    uint8_t& seen = unit->SeenMask();
    uint32_t& seenAt = unit->SeenTimes()[static_cast<size_t>(f)];
    // Old sightings are dropped before the new test. With seenAt 1000 and a fade of 500, the
    // memory still holds at 1500 and is cleared at 1501.
    if (clock.ElapsedTime() > seenAt + fade) {
        seen &= static_cast<uint8_t>(~bits);
    }
    // An invisible unit needs both bits, so a sighting made while it was visible does not keep
    // revealing it after it turns invisible. A sighting made while invisible sets both and also
    // covers the visible case.
    const auto needed = static_cast<uint8_t>(invisible ? bits : 1u << f);
    if (vision->IsVisible(target.Position(), invisible, viewer)) {
        seen |= needed;
        seenAt = clock.ElapsedTime();
    }
    return (seen & needed) == needed;
}

bool BattleField::IsInSightOf(int32_t observer, int32_t target) {
    const MovableUnit* viewer = SettingsObject(observer);
    MovableUnit* seen = SettingsObject(target);
    if (viewer == nullptr || seen == nullptr || !vision) {
        BattleLog(kBattleLogRejected, "Unit/Building id = %d not exist", viewer == nullptr ? observer : target);
        return false;
    }
    // The viewer's sight range follows the daylight flag that SwitchDayNightVision sets.
    const SightViewer query{viewer->Position(), daylight ? viewer->SightDay() : viewer->SightNight(), viewer->Faction(),
                            true};
    return SeenBy(*seen, query);
}

bool BattleField::IsInSightOfByFaction(int32_t faction, int32_t target) {
    MovableUnit* seen = SettingsObject(target);
    if (seen == nullptr || !vision) {
        BattleLog(kBattleLogRejected, "Unit/Building id = %d not exist", target);
        return false;
    }
    // There is no observer here, so position and range are zero and only the faction carries
    // meaning; the last flag is false where IsInSightOf passes true.
    return SeenBy(*seen, {{0.0f, 0.0f}, 0.0f, faction, false});
}

// The reference object supplies the faction and the position for the region filter. If it is not a
// unit, building or bullet, the centre stands in and faction -1 switches the faction filter off.
bool BattleField::Aggregate(const Vector2& centre, float p3, float p4, float p5, int32_t reference, int32_t type,
                            std::vector<int32_t>& out) {
    const MovableUnit* object = FindUnit(reference);
    object = object != nullptr ? object : FindBuilding(reference);
    object = object != nullptr ? object : FindBullet(reference);
    if (object == nullptr) {
        return AggregateAround(centre, p3, p4, p5, centre, -1, type, out);
    }
    return AggregateAround(centre, p3, p4, p5, object->Position(), object->Faction(), type, out);
}

bool BattleField::AggregateByFaction(const Vector2& centre, float p3, float p4, float p5, int32_t faction, int32_t type,
                                     std::vector<int32_t>& out) {
    return AggregateAround(centre, p3, p4, p5, centre, faction, type, out);
}

// Collects ids of units and buildings that pass priority, faction, shape, grid and region tests.
// The result is false only without a tiling; a centre outside the grid gives true and an empty
// list.
bool BattleField::AggregateAround(const Vector2& centre, float p3, float p4, float p5, const Vector2& reference,
                                  int32_t faction, int32_t type, std::vector<int32_t>& out) {
    out.clear();
    if (!tiling) {
        return false;
    }
    if (!tiling->IsInGrid(tiling->CellOf(centre).column, tiling->CellOf(centre).row)) {
        BattleLog(kBattleLogRejected, "Aggregate out of Map Boundary! pos = %s, , type = %d, r = %s",
                  PointText(centre).c_str(), type, FormatText("(%.1f, %.1f, %.1f)", p3, p4, p5).c_str());
        return true;
    }
    uint8_t reject = 0;
    if (faction >= 0) {
        const auto own = static_cast<uint8_t>(1u << (faction & 7));
        // Each set bit is a faction to turn away. For faction 2, own is 0x04: 0x100 alone leaves
        // 0xfb, 0x200 alone leaves 0x04, both leave 0, and neither leaves 0xff, so nothing passes.
        reject = 0xff;
        if ((type & kOwnFactionOnly) != 0) {
            reject &= static_cast<uint8_t>(~own);
        }
        if ((type & kOtherFactionsOnly) != 0) {
            reject &= own;
        }
    }
    const int32_t limit = type & 0x0f;
    const int32_t shape = type & 0xf0;
    // A reference outside the map reads a border cell's label, which passes the region filter.
    const uint16_t region = tiling->CoarseRegionAt(reference);
    const Matrix2 turn = RotationMatrix(-p5);
    // The hash search has to cover the whole shape. A rectangle's p3 and p4 are half sizes, so its
    // corners lie at the diagonal: 30 and 40 need a radius of 50.
    const float searchRadius = shape == kShapeRectangle ? std::sqrt(p3 * p3 + p4 * p4) : p3;
    const auto passes = [&](const MovableUnit& object, int32_t priority) {
        if (priority > limit || ((reject >> (object.Faction() & 7)) & 1) != 0) {
            return false;
        }
        const Vector2 d = object.Position() - centre;
        const float squared = d.LengthSquared();
        const float reach = object.Radius() + p3;
        const bool inCircle = reach * reach >= squared;
        bool inShape = false;
        switch (shape) {
            case kShapeCircle:
                inShape = inCircle;
                break;
            case kShapeRectangle: {
                // The offset is turned by -p5 into the rectangle's own axes, so two plain limits
                // suffice, each widened by the object's radius.
                const float along = turn.m[0] * d.x + turn.m[1] * d.y;
                const float across = turn.m[2] * d.x + turn.m[3] * d.y;
                inShape = std::fabs(along) <= p3 + object.Radius() && std::fabs(across) <= p4 + object.Radius();
                break;
            }
            case kShapeSector:
                // Here p4 is the direction and p5 the half angle, edge included. The object's
                // radius extends the reach but not the angle.
                inShape = inCircle && AngleBetween(VectorAngle(d), p4) <= p5;
                break;
            case kShapeRing: {
                // Clamping at 0 matters because the value is squared: p4 of 10 and a radius of 25
                // would give -15, then 225, and wrongly exclude objects near the centre.
                const float inner = std::fmax(p4 - object.Radius(), 0.0f);
                inShape = inCircle && squared >= inner * inner;
                break;
            }
            default:
                break;
        }
        if (!inShape) {
            return false;
        }
        const Vector2 at = object.Position();
        if (!tiling->IsInGrid(tiling->CellOf(at).column, tiling->CellOf(at).row)) {
            return false;
        }
        return RegionsMatch(tiling->CoarseRegionAt(at), region);
    };
    DistanceHeap heap;
    std::vector<ISpatialObject*> found;
    unitHash->Collect(
        centre, searchRadius,
        [&](const ISpatialObject& object) {
            const auto* unit = object.AsUnit();
            return unit != nullptr && passes(*unit, unit->Priority());
        },
        found, kAggregateUnits);
    for (const ISpatialObject* object : found) {
        // Units and buildings share one heap keyed by squared distance from the centre, so the
        // output order mixes both kinds.
        heap.Push(object->Id(), (object->Position() - centre).LengthSquared());
    }
    buildings->Hash().Collect(
        centre, searchRadius,
        [&](const ISpatialObject& object) {
            const auto* building = dynamic_cast<const Building*>(&object);
            return building != nullptr && passes(*building, kBuildingPriority);
        },
        found, kAggregateUnits);
    for (const ISpatialObject* object : found) {
        heap.Push(object->Id(), (object->Position() - centre).LengthSquared());
    }
    while (!heap.Empty()) {
        out.push_back(heap.Pop());
    }
    return true;
}

bool BattleField::GetRandomPoint(const Vector2& centre, float radius, Vector2& out) {
    // The layer is selected before the search, and a failed selection ends the chain with false.
    // The two queries below follow the same pattern.
    return tiling && tiling->SelectLayer(0) && tiling->RandomNearPoint(centre, radius, kAnyWalkableMask, out);
}

bool BattleField::GetNextPoint(const Vector2& position, float value, Vector2& out) {
    return tiling && tiling->SelectLayer(0) && tiling->GetNextPoint(position, value, kQueryMask, out);
}

bool BattleField::GetNearestPoint(const Vector2& position, float radius, Vector2& out) {
    return tiling && tiling->SelectLayer(0) && tiling->FindNearestWalkable(position, radius, kNearestMask, out, true);
}

Vector2 BattleField::RayCast(const Vector2& origin, float angle, float distance, float backOff) const {
    // The tiling takes backOff before distance, the reverse of this method's order. No layer is
    // selected, so the ray runs on the current one.
    return tiling ? tiling->RayCast(origin, angle, kQueryMask, backOff, distance) : origin;
}

Vector2 BattleField::RayCastPoint(const Vector2& origin, float angle) const {
    return tiling ? tiling->RayCastPoint(origin, angle, kQueryMask) : origin;
}

Vector2 BattleField::UnitRayCastPoint(int32_t id, const Vector2& origin, float angle, float maximumDistance) {
    const Unit* unit = FindUnit(id);
    if (unit == nullptr) {
        return origin;
    }
    // The ray uses the unit's own search mask instead of the general query mask.
    const Vector2 hit = tiling ? tiling->RayCastPoint(origin, angle, unit->SearchMask()) : origin;
    Vector2 direction = hit - origin;
    const float d = direction.Length();
    if (d <= maximumDistance) {
        return hit;
    }
    // The hit lies too far away, so the direction is cut to unit length and then extended: a hit
    // at 500 with a maximum of 200 gives the point 200 along the ray.
    direction = direction * (1.0f / d);
    return origin + direction * maximumDistance;
}

// The result is true even when no points are produced, so callers must look at the size of out. A
// set of the wrong size is dropped whole.
bool BattleField::GetRandomPoints(const Vector2& at, float scaleX, float scaleY, int32_t count,
                                  std::vector<Vector2>& out) {
    out.clear();
    if (count <= 0) {
        return true;
    }
    if (count > kMaxPointSetSize) {
        BattleLog(kBattleLogRejected, "GetRandomPoints: %d points pass the bound of %d", count, kMaxPointSetSize);
        return true;
    }
    std::vector<Vector2> set;
    RandomPointSet(count, set);
    if (static_cast<int32_t>(set.size()) == count) {
        for (const Vector2& p : set) {
            out.push_back({p.x * scaleX + at.x, p.y * scaleY + at.y});
        }
    }
    return true;
}

bool BattleField::GetNearestPoints(const Vector2& at, float spacing, int32_t count, std::vector<Vector2>& out) {
    out.clear();
    // The negated comparison also catches a spacing that is not a number.
    if (count <= 0 || !(spacing > 0.0f)) {
        return true;
    }
    if (count > kMaxPointSetSize) {
        BattleLog(kBattleLogRejected, "GetNearestPoints: %d points pass the bound of %d", count, kMaxPointSetSize);
        return true;
    }
    const float s = std::sqrt(static_cast<float>(count)) * spacing;
    std::vector<Vector2> set;
    // The set is built at a normalised scale and enlarged by s afterwards. For 16 points at
    // spacing 50, s is 200 and the argument is 25 / 200 = 0.125, which is 25 again once scaled.
    NearestPointSet(spacing * 0.5f / s, set);
    const size_t taken = std::min(static_cast<size_t>(count), set.size());
    for (size_t k = 0; k < taken; ++k) {
        out.push_back(at + set[k] * s);
    }
    return true;
}

// Finds the next waypoint by registering a temporary unit, ordering it to move and reading its
// path. The target itself is returned if the unit cannot be added or the path has fewer than two
// points.
Vector2 BattleField::CalcNextWayPoint(const Vector2& from, const Vector2& target) {
    constexpr int32_t kProbeId = 2147483647;
    UnitRegistrationInfo probe;
    probe.id = kProbeId;
    probe.x = from.x;
    probe.z = from.y;
    probe.radius = 0;
    probe.speed = 300;
    probe.priority = 0;
    probe.flying = true;
    if (!AddUnit(probe)) {
        return target;
    }
    Unit& unit = *FindUnit(kProbeId);
    // These settings must precede MoveTo so that they are in force when the move is ordered.
    unit.SetNoObstacle(true);
    unit.SetFlying(false);
    unit.SetSendClientMessage(false);
    unit.MoveTo(target);
    std::vector<Vector2> points;
    const Vector2 next = unit.GetRemainingPath(points) && points.size() >= 2 ? points[1] : target;
    // The waypoint is already copied into next; the unit reference must not be used after this.
    RemoveUnit(kProbeId);
    return next;
}

}  // namespace zubo::game
