/*
 * Lists the script methods of a mapper object and holds the adapters that some of them need. Each
 * table entry ties a script name and an argument format to a target, which is a MapInterface
 * member, a shared function from calls, or an adapter in this file. MapperObjectOwner supplies the
 * battlefield that the target works on. The adapters turn output parameters into return values,
 * pack loose coordinates into vectors, and build dictionaries for results that have no ready
 * converter. The unparsed entries have no format, and those that need arguments read the tuple
 * themselves.
 */
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/battle/main_road_holder.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/battle/python/field_calls.h"
#include "engine/battle/python/mapper_object.h"

namespace zubo::mapper {
namespace {

using game::BattleField;
using game::MapInterface;
using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using python::bind::UnparsedTargetFunction;
using M = MapperObjectOwner;

// These messages are template arguments in the method table. A string literal cannot be one, but a
// named array with static storage can.
constexpr char kCheckAddUnit[] = "Check AddUnit input parameters, please!";
constexpr char kWrongGetRandomPoint[] = "Wrong argument for GetRandomPoint";
constexpr char kWrongGetNextPoint[] = "Wrong argument for GetNextPoint";
constexpr char kWrongGetPredPos[] = "Wrong argument for GetPredPos";
constexpr char kWrongGetNextPos[] = "Wrong argument for GetNextPos";
constexpr char kWrongSaveRegion[] = "wrong arguements when save region!";

void SaveRegion(BattleField& field, const char* path) { field.SaveRegion(path); }

// Takes the value over; false when it or the entry could not be made.
bool SetItem(PyObject* dict, int32_t key, PyObject* value) {
    PyObject* id = PyInt_FromLong(key);
    // PyDict_SetItem takes references of its own to key and value, so both are released below
    // whether or not the entry was made. A null value is accepted here, so a caller can pass the
    // result of a builder straight in without testing it; the builder's exception then stays set.
    const bool set = id != nullptr && value != nullptr && PyDict_SetItem(dict, id, value) == 0;
    Py_XDECREF(id);
    Py_XDECREF(value);
    return set;
}

uint64_t GetMemoryUsed(BattleField& field) { return field.GetMemoryUsed(); }

// Wraps each id in a record so that the converter makes a dict of it: the ids 4 and 9 reach the
// script as {"id": 4} and {"id": 9}. GetUnitInGadget returns its ids unwrapped.
std::vector<UnitIdRecord> GetAllUnitsID(BattleField& field) {
    std::vector<int32_t> ids;
    field.GetAllUnitsID(ids);
    std::vector<UnitIdRecord> records;
    records.reserve(ids.size());
    for (const int32_t id : ids) {
        records.push_back({id});
    }
    return records;
}

// The walk, the road points and the last road leg; three empty lists for a missing unit.
std::tuple<std::vector<game::Position>, std::vector<game::Position>, std::vector<game::Position>> GetWayPoints(
    BattleField& field, int id) {
    std::vector<Vector2> walk;
    std::vector<Vector2> road;
    std::vector<Vector2> lastLeg;
    // On failure a fresh tuple is returned, so anything already written to the three vectors is
    // dropped.
    if (!field.GetWayPoints(id, walk, road, lastLeg)) {
        return {};
    }
    return {calls::ToPositions(walk), calls::ToPositions(road), calls::ToPositions(lastLeg)};
}

// The path's x, y pairs as points.
std::optional<std::vector<game::Position>> GetPath(BattleField& field, int id, float startX, float startZ, float goalX,
                                                   float goalZ) {
    std::vector<float> flat;
    // No path gives an empty optional, which stays distinct from a path that was found but has no
    // points.
    if (!field.GetPath(id, {startX, startZ}, {goalX, goalZ}, flat)) {
        return std::nullopt;
    }
    std::vector<game::Position> points;
    points.reserve(flat.size() / 2);
    // The values 1, 2, 3, 4 become the points (1, 2) and (3, 4). Testing i + 1 keeps the second
    // read inside the vector, so an odd last value is left out, and an empty vector ends the loop
    // at once where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        points.push_back({flat[i], flat[i + 1]});
    }
    return points;
}

// ({way point id: {"x", "z"}}, {edge id: {"s": first way point, "e": second}}) of the road network.
PyObject* GetAllRoadInfos(BattleField& field) {
    PyObject* wayPoints = PyDict_New();
    PyObject* edges = PyDict_New();
    // Once this is false, the && in both loops skips all further work. No null dictionary is
    // touched, and no more script objects are made while an exception is pending.
    bool built = wayPoints != nullptr && edges != nullptr;
    for (const auto& [id, point] : field.Roads().WayPoints()) {
        // The second component of a way point is the ground plane's z: a point (3, 7) with id 12
        // becomes 12: {"x": 3.0, "z": 7.0}.
        built = built && SetItem(wayPoints, id, PositionToPython({point.x, point.y}));
    }
    for (const auto& [id, edge] : field.Roads().Edges()) {
        // An edge 5 that leads from way point 12 to 14 becomes 5: {"s": 12, "e": 14}, so both
        // numbers can be looked up as keys in the first dictionary.
        built = built && SetItem(edges, id, Py_BuildValue("{s:i,s:i}", "s", edge.first, "e", edge.second));
    }
    // PyTuple_Pack takes its own references, so this function's two are released on success and
    // failure alike. They are released with the null-tolerant macro because either PyDict_New may
    // have failed.
    PyObject* result = built ? PyTuple_Pack(2, wayPoints, edges) : nullptr;
    Py_XDECREF(wayPoints);
    Py_XDECREF(edges);
    return result;
}

// Path mode, option and third mode as the script gives them (0, 0 and 1 when left out).
bool MainRoadTo(BattleField& field, int id, float x, float z, int pathMode, int option, int third) {
    // Any non-zero third value counts as true, so 2 and -1 act like the default 1.
    return field.MainRoadTo(id, {x, z}, pathMode, option, third != 0);
}

std::optional<mapper::Position3f> MoveStraight(BattleField& field, int id, float o, int dt, unsigned char check) {
    // Zeroed first, so the conversion reads defined numbers even when the move writes none.
    std::array<float, 3> out{};
    return calls::ToPosition3f(field.MoveStraight(id, o, dt, check != 0, &out), out);
}

std::optional<mapper::Position3f> CastMove(BattleField& field, int id, float localX, float localZ, float originX,
                                           float originZ, float directionX, float directionZ, float speed,
                                           unsigned char check) {
    // The seven floats of the script call are three x, z pairs followed by the speed. They are
    // regrouped into vectors here because the argument format can only describe single numbers.
    std::array<float, 3> out{};
    const bool moved =
        field.CastMove(id, {localX, localZ}, {originX, originZ}, {directionX, directionZ}, speed, check != 0, &out);
    return calls::ToPosition3f(moved, out);
}

PyObject* RayCastOnField(BattleField& field, PyObject* args) {
    calls::RayArguments ray;
    // Bound without a format, so the raw tuple arrives here and ReadRayArguments alone decides
    // which arguments are accepted. A null return tells the interpreter that the call failed.
    if (!calls::ReadRayArguments(args, ray)) {
        return nullptr;
    }
    return calls::CastRay(field, ray);
}

// Any count but three fails without an exception of its own.
PyObject* RayCastPoint(BattleField& field, PyObject* args) {
    float x = 0.0f;
    float z = 0.0f;
    float o = 0.0f;
    if (PyTuple_GET_SIZE(args) != 3 || !PyArg_ParseTuple(args, "fff", &x, &z, &o)) {
        return nullptr;
    }
    return PositionToPython(calls::ToPosition(field.RayCastPoint({x, z}, o)));
}

// Returns a plain Position and leaves the dictionary to the converter. RayCastPoint above builds
// its own, as an unparsed function that already answers a script object.
game::Position UnitRayCastPoint(BattleField& field, int id, float x, float z, float o, float maximum) {
    return calls::ToPosition(field.UnitRayCastPoint(id, {x, z}, o, maximum));
}

std::vector<int32_t> GetUnitInGadget(BattleField& field, int id) {
    // Starts empty, so a call that adds nothing gives an empty list.
    std::vector<int32_t> ids;
    field.GetUnitInGadget(id, ids);
    return ids;
}

// The letters of a format must match the target's parameters after the battlefield, in order and
// type: "ifffffffb" is the id, seven floats and the flag of CastMove. Letters after | are
// optional, and the values that end an entry are their defaults, as 0, 0, 1 for MainRoadTo.
// Entries made with TargetFunctionRaising name the exception and text for wrong arguments. kType
// selects the record rules for calls made on an object, which differ from those for the module's
// functions. The end marker must stay last, since the interpreter reads up to it.
PyMethodDef g_methods[] = {
    TargetFunctionRaising<"AddUnit", "O", M, &calls::AddUnit<RecordCaller::kType>,
                          RaiseOnMismatch<&PyExc_TypeError, kCheckAddUnit>>(),
    TargetFunctionRaising<"GetRandomPoint", "fff", M, &calls::FoundPoint<&MapInterface::GetRandomPoint>,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetRandomPoint>>(),
    TargetFunctionRaising<"GetNextPoint", "fff", M, &calls::FoundPoint<&MapInterface::GetNextPoint>,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetNextPoint>>(),
    TargetFunctionRaising<"GetPredPos", "i", M, &calls::FilledPosition<&MapInterface::GetPredPos>,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetPredPos>>(),
    TargetFunctionRaising<"GetNextPos", "i", M, &calls::FilledPosition<&MapInterface::GetNextPos>,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetNextPos>>(),
    TargetFunction<"SetSpeed", "ii", M, &MapInterface::SetSpeed>(),
    TargetFunction<"SetTranslateSpeed", "ii", M, &MapInterface::SetTranslateSpeed>(),
    TargetFunction<"ShoveOut", "i", M, &MapInterface::ShoveOut>(),
    TargetFunction<"MoveTo", "iff", M, &calls::MoveTo>(),
    TargetFunction<"MainRoadTo", "iff|iii", M, &MainRoadTo, 0, 0, 1>(),
    TargetFunction<"Update", "f", M, &MapInterface::Update>(),
    TargetFunction<"GetWayPoints", "i", M, &GetWayPoints>(),
    UnparsedTargetFunction<"GetAllRoadInfos", M, &GetAllRoadInfos>(),
    TargetFunction<"GetPath", "iffff", M, &GetPath>(),
    TargetFunction<"PathFollowing", "iif", M, &MapInterface::PathFollowing>(),
    TargetFunction<"StopMove", "i|b", M, &MapInterface::StopMove>(),
    TargetFunction<"GetAllMovementInfo", "ib", M, &calls::GetAllMovementInfo>(),
    TargetFunction<"CleanupMovementInfoPool", "", M, &MapInterface::CleanupMovementInfoPool>(),
    TargetFunction<"MoveOneStep", "ifi", M, &calls::MoveOneStep>(),
    TargetFunction<"MoveStraight", "ifib", M, &MoveStraight>(),
    TargetFunction<"CastMove", "ifffffffb", M, &CastMove>(),
    TargetFunction<"IsTargetInAttackArc", "iif", M, &MapInterface::IsTargetInAttackArc>(),
    TargetFunction<"IsUnitInDistance", "iif", M, &MapInterface::IsUnitInDistance>(),
    UnparsedTargetFunction<"RayCast", M, &RayCastOnField>(),
    UnparsedTargetFunction<"RayCastPoint", M, &RayCastPoint>(),
    TargetFunction<"UnitRayCastPoint", "iffff", M, &UnitRayCastPoint>(),
    TargetFunction<"Transport", "ifffi", M, &calls::Transport>(),
    TargetFunction<"SetTarget", "iif|fff", M, &MapInterface::SetTargetObject>(),
    TargetFunction<"StopMoveReOrientate", "ii", M, &MapInterface::StopMoveReOrientate>(),
    TargetFunction<"StopMoveReOrientate2", "iff", M, &calls::StopMoveReOrientate2>(),
    TargetFunction<"MockSetOrientation", "if", M, &calls::MockSetOrientation>(),
    TargetFunction<"IsTurning", "i", M, &MapInterface::IsTurning>(),
    TargetFunction<"GetTurningStatus", "i", M, &calls::GetTurningStatus>(),
    TargetFunction<"GetCurrentUnitCommand", "i", M, &calls::GetCurrentUnitCommand>(),
    TargetFunction<"SetDynamicObstacleGroup", "ii", M, &MapInterface::SetDynamicObstacleGroup>(),
    TargetFunction<"GetDynamicObstacleGroup", "i", M, &MapInterface::GetDynamicObstacleGroup>(),
    TargetFunction<"Aggregate", "fffffii", M, &calls::Aggregate<&MapInterface::Aggregate>>(),
    TargetFunction<"SetFlying", "ib", M, &MapInterface::SetFlying>(),
    TargetFunction<"Translate", "iffi", M, &calls::Translate>(),
    TargetFunction<"RemoveUnit", "i", M, &MapInterface::RemoveUnit>(),
    TargetFunction<"GetHeight", "ff", M, &calls::GetHeight>(),
    TargetFunction<"SetHeight", "if", M, &MapInterface::SetHeight>(),
    TargetFunction<"IsObstacle", "ff", M, &calls::IsObstacle>(),
    TargetFunction<"IsNotReachable", "ffff", M, &calls::IsNotReachable>(),
    TargetFunction<"IsNotWalkable", "ffff", M, &calls::IsNotWalkable>(),
    TargetFunction<"GetUnitPos", "i", M, &calls::GetUnitPos>(),
    TargetFunction<"AddGadgets", "O", M, &calls::AddGadgets<RecordCaller::kType>>(),
    TargetFunction<"RemoveGadgets", "i", M, &MapInterface::RemoveGadgets>(),
    TargetFunction<"EnableGadgets", "ib", M, &MapInterface::EnableGadgets>(),
    TargetFunction<"GetUnitInGadget", "i", M, &GetUnitInGadget>(),
    TargetFunction<"AddRegion", "O", M, &calls::AddRegion<RecordCaller::kType>>(),
    TargetFunction<"RemoveRegion", "i", M, &MapInterface::RemoveRegion>(),
    TargetFunction<"GetRegionID", "ff", M, &calls::GetRegionID>(),
    TargetFunction<"UpdateTrigger", "", M, &calls::UpdateTrigger>(),
    TargetFunction<"SetNoObstacle", "ib", M, &MapInterface::SetNoObstacle>(),
    UnparsedTargetFunction<"GetMemoryUsed", M, &GetMemoryUsed>(),
    TargetFunctionRaising<"SaveRegion", "s", M, &SaveRegion, RaiseOnMismatch<&PyExc_TypeError, kWrongSaveRegion>>(),
    UnparsedTargetFunction<"GetMapSize", M, &MapInterface::GetMapSize>(),
    TargetFunction<"GetAllUnitsID", "", M, &GetAllUnitsID>(),
    TargetFunction<"SetSteeringSpeed", "if", M, &MapInterface::SetSteeringSpeed>(),
    TargetFunction<"SetFrameRate", "i", M, &MapInterface::SetFrameRate>(),
    kEndOfTable,
};

}  // namespace

// The table has static storage because the type object keeps pointing into it for as long as the
// type exists.
PyMethodDef* MapperObjectMethods() { return g_methods; }

}  // namespace zubo::mapper
