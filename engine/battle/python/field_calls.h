/*
 * Adapts the flat arguments of script calls to MapInterface and turns its output arguments into
 * return values. Functions that take a dict or an id list return a PyObject, with null for
 * failure; most others take parsed C values and return plain values, or an optional that is empty
 * when the battlefield reports failure. Dicts and id lists are read in full before the battlefield
 * is called, so input that cannot be read changes nothing in it. No state is kept here, and the
 * caller must keep the field alive for the whole call.
 */
#pragma once

// The battlefield calls of the script functions whose arguments or results need more than the
// format's values: points from two floats, records read from dicts, results filled through an
// output argument. The module's functions and the script type's methods share them; a null
// result fails the call without an exception of its own unless one was set.
#include <Python.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/regions.h"
#include "engine/battle/python/result_records.h"
#include "engine/battle/python/script_records.h"

namespace zubo::mapper::calls {

using game::MapInterface;

// Vector2's y holds what the calls here name z: a script's x 3, z 7 travels as {3, 7} and comes
// back as the Position {3, 7}.
inline game::Position ToPosition(const Vector2& point) { return {point.x, point.y}; }

// Reads the record, then answers whether the battlefield added it.
template <typename Record, typename Read>
PyObject* AddRecord(MapInterface& field, PyObject* dict, Read read, bool (MapInterface::*add)(const Record&)) {
    Record record;
    if (!read(dict, record)) {
        return nullptr;
    }
    // A record the battlefield refuses is an ordinary False, while a dict that cannot be read
    // fails the call, so scripts can tell the two apart.
    return PyBool_FromLong((field.*add)(record) ? 1 : 0);
}

// Record is deduced from the member pointer and has to fit the lambda's parameter. The lambda
// exists to supply Caller, which the reader wants between the dict and the record and AddRecord
// does not know; as a template argument it needs no capture.
template <RecordCaller Caller>
PyObject* AddUnit(MapInterface& field, PyObject* dict) {
    auto read = [](PyObject* d, game::UnitRegistrationInfo& record) { return ReadUnitRecord(d, Caller, record); };
    return AddRecord(field, dict, read, &MapInterface::AddUnit);
}

// The tree reader already has the two-argument shape AddRecord calls, so it is passed without a
// lambda, as are the building and bullet readers.
inline PyObject* AddTree(MapInterface& field, PyObject* dict) {
    return AddRecord(field, dict, &ReadTreeRecord, &MapInterface::AddTree);
}

template <RecordCaller Caller>
PyObject* AddGadgets(MapInterface& field, PyObject* dict) {
    auto read = [](PyObject* d, game::GadgetTemplate& record) { return ReadGadgetRecord(d, Caller, record); };
    return AddRecord(field, dict, read, &MapInterface::AddGadgets);
}

// Regions use the same GadgetTemplate as gadgets, so the compiler would not notice AddRegion and
// AddGadgets being swapped here.
template <RecordCaller Caller>
PyObject* AddRegion(MapInterface& field, PyObject* dict) {
    auto read = [](PyObject* d, game::GadgetTemplate& record) { return ReadRegionRecord(d, Caller, record); };
    return AddRecord(field, dict, read, &MapInterface::AddRegion);
}

inline PyObject* AddBuilding(MapInterface& field, PyObject* dict) {
    return AddRecord(field, dict, &ReadBuildingRecord, &MapInterface::AddBuilding);
}

inline PyObject* AddBullet(MapInterface& field, PyObject* dict) {
    return AddRecord(field, dict, &ReadBulletRecord, &MapInterface::AddBullet);
}

// Does not go through AddRecord because there is no answer to pass on: a dict that was read is
// applied and gives None, and a failed read leaves the present configuration as it was.
inline PyObject* ApplyCommonConfiguration(MapInterface& field, PyObject* dict) {
    game::CommonConfig config;
    if (!ReadCommonConfig(dict, config)) {
        return nullptr;
    }
    field.ApplyCommonConfiguration(config);
    Py_RETURN_NONE;
}

// A unit the battlefield does not hold fails the call.
inline PyObject* GetUnitPos(MapInterface& field, int id) {
    Vector2 position;
    if (!field.GetUnitPos(id, position)) {
        return nullptr;
    }
    return PositionToPython(ToPosition(position));
}

// A position the battlefield fills, or none when it reports failure.
template <bool (MapInterface::*Get)(int32_t, Vector2&)>
std::optional<game::Position> FilledPosition(MapInterface& field, int id) {
    Vector2 position;
    // With the getter as a template argument, each one becomes its own function of field and id,
    // whose address can stand in a function table.
    if (!(field.*Get)(id, position)) {
        return std::nullopt;
    }
    return ToPosition(position);
}

inline void MockSetOrientation(MapInterface& field, int id, float angle) { field.MockSetOrientation(id, angle); }

inline float GetHeight(MapInterface& field, float x, float z) { return field.GetHeight({x, z}); }

inline int GetStrategyMapType(MapInterface& field, float x, float z) { return field.GetStrategyMapType({x, z}); }

inline float GetIntersection(MapInterface& field, float x, float z, float radius) {
    return field.GetIntersection({x, z}, radius);
}

inline bool HasTreeAround(MapInterface& field, float x, float z, float radius) {
    return field.HasTreeAround({x, z}, radius);
}

inline int NumTreesAround(MapInterface& field, float x, float z, float radius) {
    return field.NumTreesAround({x, z}, radius);
}

// The kind argument is read and not used.
inline std::optional<std::vector<int32_t>> AggregateTrees(MapInterface& field, float x, float z, float radius, int) {
    std::vector<int32_t> ids;
    // Success with nothing found gives an empty vector, which stays distinct from the empty
    // optional of a failure.
    if (!field.AggregateTrees({x, z}, radius, &ids)) {
        return std::nullopt;
    }
    return ids;
}

inline bool IsNotReachable(MapInterface& field, float x1, float z1, float x2, float z2) {
    return field.IsNotReachable({x1, z1}, {x2, z2});
}

inline bool IsObstacle(MapInterface& field, float x, float z) { return field.IsObstacle({x, z}); }

inline bool IsNotWalkable(MapInterface& field, float x1, float z1, float x2, float z2) {
    return field.IsNotWalkable({x1, z1}, {x2, z2});
}

inline std::vector<game::MovementInfo> GetAllMovementInfo(MapInterface& field, int faction, unsigned char unreliable) {
    std::vector<game::MovementInfo> records;
    // The cast keeps the low eight bits of the faction: 257 becomes 1 and -1 becomes 255.
    field.GetAllMovementInfo(records, static_cast<uint8_t>(faction), unreliable);
    return records;
}

inline std::vector<game::Position> ToPositions(const std::vector<Vector2>& points) {
    std::vector<game::Position> out;
    out.reserve(points.size());
    for (const Vector2& point : points) {
        out.push_back(ToPosition(point));
    }
    return out;
}

// The module answers the walk only.
inline std::optional<std::vector<game::Position>> GetWalkPoints(MapInterface& field, int id) {
    std::vector<Vector2> walk;
    // The battlefield fills three lists in one call, so these two must exist even though they are
    // dropped on return.
    std::vector<Vector2> road;
    std::vector<Vector2> lastLeg;
    if (!field.GetWayPoints(id, walk, road, lastLeg)) {
        return std::nullopt;
    }
    return ToPositions(walk);
}

inline bool MoveTo(MapInterface& field, int id, float x, float z) { return field.MoveTo(id, {x, z}); }

// The module's path mode, then the two modes the module always gives.
inline bool MainRoadTo(MapInterface& field, int id, float x, float z, int pathMode) {
    return field.MainRoadTo(id, {x, z}, pathMode, 0, true);
}

inline bool Translate(MapInterface& field, int id, float x, float z, int kind) {
    // Any kind but 0 counts as true, so 1, 2 and -1 mean the same here, whereas SpiralMove and
    // Transport pass their kind on unchanged.
    return field.Translate(id, {x, z}, kind != 0);
}

inline bool SpiralMove(MapInterface& field, int id, float x, float z, float w1, float w2, int kind) {
    return field.SpiralMove(id, {x, z}, w1, w2, kind);
}

inline bool PathFollowingWithOffset(MapInterface& field, int id, int target, float dx, float dz) {
    return field.PathFollowingWithOffset(id, target, {dx, dz});
}

inline bool Transport(MapInterface& field, int id, float x, float z, float o, int kind) {
    return field.Transport(id, {x, z}, o, kind);
}

inline bool StopMoveReOrientate2(MapInterface& field, int id, float x, float z) {
    return field.StopMoveReOrientate2(id, {x, z});
}

// A moved unit's x, y and height.
inline std::optional<Position3f> ToPosition3f(bool moved, const std::array<float, 3>& out) {
    if (!moved) {
        return std::nullopt;
    }
    return Position3f{out[0], out[1], out[2]};
}

inline std::optional<Position3f> MoveOneStep(MapInterface& field, int id, float o, int dt) {
    std::array<float, 3> out{};
    // Passing out by reference matters: whichever argument is evaluated first, ToPosition3f reads
    // the array only after MoveOneStep has filled it. Taken by value, it could be copied while
    // still zero.
    return ToPosition3f(field.MoveOneStep(id, o, dt, &out), out);
}

// The group commands read their list of ids before the battlefield is called.
inline PyObject* MoveTo2(MapInterface& field, PyObject* ids, float x, float z, int distance) {
    std::vector<int32_t> units;
    if (!ReadUnitIds(ids, "MoveTo2", units)) {
        return nullptr;
    }
    // The distance was parsed as an int, so only whole numbers reach the battlefield: 5 becomes
    // 5.0f. PathFollowing2 takes a float directly.
    return PyBool_FromLong(field.MoveTo2(units, {x, z}, static_cast<float>(distance)) ? 1 : 0);
}

inline PyObject* PathFollowing2(MapInterface& field, PyObject* ids, int target, float distance) {
    std::vector<int32_t> units;
    if (!ReadUnitIds(ids, "PathFollowing2", units)) {
        return nullptr;
    }
    return PyBool_FromLong(field.PathFollowing2(units, target, distance) ? 1 : 0);
}

inline bool IsUnitInDistance2(MapInterface& field, int id, float x, float z, float distance) {
    return field.IsUnitInDistance2(id, {x, z}, distance);
}

inline bool IsTargetLocationInAttackArc(MapInterface& field, int id, float x, float z, float angle) {
    return field.IsTargetLocationInAttackArc(id, {x, z}, angle);
}

inline int GetDistance(MapInterface& field, int id, float x, float z) { return field.GetDistance(id, {x, z}); }

// 1 for either turning direction, as peers answer.
inline int GetTurningStatus(MapInterface& field, int id) { return field.GetTurningStatus(id) != 0 ? 1 : 0; }

inline std::optional<UnitCmd> GetCurrentUnitCommand(MapInterface& field, int id) {
    std::array<int32_t, 3> out{};
    if (!field.GetCurrentUnitCommand(id, out)) {
        return std::nullopt;
    }
    // The slots are matched by position, so reordering UnitCmd's members would change what scripts
    // read without a compile error. PositionInfo below depends on its order in the same way.
    return UnitCmd{out[0], out[1], out[2]};
}

inline std::optional<PositionInfo> GetCurrentPositionInfo(MapInterface& field, int id) {
    std::array<float, 4> out{};
    if (!field.GetCurrentPositionInfo(id, out)) {
        return std::nullopt;
    }
    return PositionInfo{out[0], out[1], out[2], out[3]};
}

// One wrapper serves two members, and the member decides what reference means: the table's
// signatures call it a source for Aggregate and a faction for AggregateByFaction.
template <bool (MapInterface::*Collect)(const Vector2&, float, float, float, int32_t, int32_t, std::vector<int32_t>&)>
std::optional<std::vector<int32_t>> Aggregate(MapInterface& field, float x, float z, float r1, float r2, float r3,
                                              int reference, int type) {
    std::vector<int32_t> ids;
    if (!(field.*Collect)({x, z}, r1, r2, r3, reference, type, ids)) {
        return std::nullopt;
    }
    return ids;
}

template <bool (MapInterface::*Find)(const Vector2&, float, Vector2&)>
std::optional<game::Position> FoundPoint(MapInterface& field, float x, float z, float value) {
    Vector2 point;
    if (!(field.*Find)({x, z}, value, point)) {
        return std::nullopt;
    }
    return ToPosition(point);
}

inline std::optional<std::vector<game::Position>> GetRandomPoints(MapInterface& field, float x, float z, float rx,
                                                                  float rz, int count) {
    std::vector<Vector2> points;
    // The count is a request to the battlefield; the result is as long as the list it fills, and
    // nothing here pads or cuts it.
    if (!field.GetRandomPoints({x, z}, rx, rz, count, points)) {
        return std::nullopt;
    }
    return ToPositions(points);
}

inline std::optional<std::vector<game::Position>> GetNearestPoints(MapInterface& field, float x, float z,
                                                                   float distance, int count) {
    std::vector<Vector2> points;
    if (!field.GetNearestPoints({x, z}, distance, count, points)) {
        return std::nullopt;
    }
    return ToPositions(points);
}

// There is no failure path: the battlefield returns a point by value, so the script gets a
// Position whatever the input.
inline game::Position CalcNextWayPoint(MapInterface& field, float x1, float z1, float x2, float z2) {
    return ToPosition(field.CalcNextWayPoint({x1, z1}, {x2, z2}));
}

inline int GetRegionID(MapInterface& field, float x, float z) { return field.GetRegionID({x, z}); }

// {"triggers": [{"id": id, "enter": [ids], "leave": [ids]}, ...]}
inline PyObject* UpdateTrigger(MapInterface& field) {
    std::vector<game::TriggerEvent> events;
    field.UpdateTrigger(events);
    return TriggerUpdatesToPython(events);
}

inline int CheckMoveLocation(MapInterface& field, int id, float x, float z, float distance, unsigned char noMove,
                             unsigned char keep) {
    return field.CheckMoveLocation(id, {x, z}, distance, noMove != 0, keep != 0);
}

// The flag order differs from CheckMoveLocation, where noMove comes before keep; here it comes
// last. The flags are all bytes, so a swapped pair would still compile.
inline int CheckProcessAttackAIToLocation(MapInterface& field, int id, float x, float z, float distance, float angle,
                                          unsigned char keep, unsigned char facingArea, unsigned char noMove) {
    return field.CheckProcessAttackAIToLocation(id, {x, z}, distance, angle, keep != 0, facingArea != 0, noMove != 0);
}

// RayCast's two to five floats: x, z, o, then the back-off (0.0) and the maximum distance (-1.0).
struct RayArguments {
    float x = 0.0f;
    float z = 0.0f;
    float o = 0.0f;
    float backOff = 0.0f;
    // The parser writes only the members its format names, so a call with three floats keeps this
    // default and the back-off's.
    float maximum = -1.0f;
};

// False for any other count (without an exception of its own) or a value the parser refuses.
inline bool ReadRayArguments(PyObject* args, RayArguments& out) {
    constexpr const char* kFormats[] = {"fff", "ffff", "fffff"};
    // The macro does not check its argument's type, so args must be a real tuple.
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    // Also guards the table index below: two arguments would give -1 and six would give 3, both
    // outside kFormats.
    if (count < 3 || count > 5) {
        return false;
    }
    // Five pointers are passed every time, and the parser uses as many as the format asks for.
    // With (1, 2, 0.5, 3) the index is 1, "ffff" sets the back-off to 3 and the maximum stays
    // -1.0.
    return PyArg_ParseTuple(args, kFormats[count - 3], &out.x, &out.z, &out.o, &out.backOff, &out.maximum) != 0;
}

inline PyObject* CastRay(MapInterface& field, const RayArguments& ray) {
    // The battlefield takes the maximum before the back-off, the reverse of the script's order:
    // (1, 2, 0.5, 3, 40) becomes RayCast({1, 2}, 0.5, 40, 3). Both are floats, so a swap would go
    // unnoticed.
    return PositionToPython(ToPosition(field.RayCast({ray.x, ray.z}, ray.o, ray.maximum, ray.backOff)));
}

// The operation's truth as its byte.
inline int GetAOIInformation(MapInterface& field, int id) { return field.GetAOIInformation(id) ? 1 : 0; }

}  // namespace zubo::mapper::calls
