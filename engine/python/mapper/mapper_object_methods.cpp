#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/battle/main_road_holder.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/mapper/field_calls.h"
#include "engine/python/mapper/mapper_object.h"

namespace zubo::mapper {
namespace {

using game::BattleField;
using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using python::bind::UnparsedTargetFunction;
using M = MapperObjectOwner;

constexpr char kCheckAddUnit[] = "Check AddUnit input parameters, please!";
constexpr char kWrongGetPredPos[] = "Wrong argument for GetPredPos";
constexpr char kWrongGetNextPos[] = "Wrong argument for GetNextPos";
constexpr char kWrongSaveRegion[] = "wrong arguements when save region!";

void SaveRegion(BattleField& field, const char* path) { field.SaveRegion(path); }

// Takes the value over; false when it or the entry could not be made.
bool SetItem(PyObject* dict, int32_t key, PyObject* value) {
    PyObject* id = PyInt_FromLong(key);
    const bool set = id != nullptr && value != nullptr && PyDict_SetItem(dict, id, value) == 0;
    Py_XDECREF(id);
    Py_XDECREF(value);
    return set;
}

uint64_t GetMemoryUsed(BattleField& field) { return field.GetMemoryUsed(); }

std::vector<UnitIdRecord> GetAllUnitsID(BattleField& field) {
    std::vector<int32_t> ids;
    field.GetAllUnitsID(ids);
    return {ids.begin(), ids.end()};
}

// The walk, the road points and the last road leg; three empty lists for a missing unit.
std::tuple<std::vector<game::Position>, std::vector<game::Position>, std::vector<game::Position>> GetWayPoints(
    BattleField& field, int id) {
    std::vector<Vector2> walk;
    std::vector<Vector2> road;
    std::vector<Vector2> lastLeg;
    if (!field.GetWayPoints(id, walk, road, lastLeg)) {
        return {};
    }
    return {calls::ToPositions(walk), calls::ToPositions(road), calls::ToPositions(lastLeg)};
}

// The path's x, y pairs as points.
std::optional<std::vector<game::Position>> GetPath(BattleField& field, int id, float startX, float startZ, float goalX,
                                                   float goalZ) {
    std::vector<float> flat;
    if (!field.GetPath(id, {startX, startZ}, {goalX, goalZ}, flat)) {
        return std::nullopt;
    }
    std::vector<game::Position> points;
    points.reserve(flat.size() / 2);
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        points.push_back({flat[i], flat[i + 1]});
    }
    return points;
}

// ({way point id: {"x", "z"}}, {edge id: {"s": first way point, "e": second}}) of the road network.
PyObject* GetAllRoadInfos(BattleField& field) {
    PyObject* wayPoints = PyDict_New();
    PyObject* edges = PyDict_New();
    bool built = wayPoints != nullptr && edges != nullptr;
    for (const auto& [id, point] : field.Roads().WayPoints()) {
        built = built && SetItem(wayPoints, id, PositionToPython({point.x, point.y}));
    }
    for (const auto& [id, edge] : field.Roads().Edges()) {
        built = built && SetItem(edges, id, Py_BuildValue("{s:i,s:i}", "s", edge.first, "e", edge.second));
    }
    PyObject* result = built ? PyTuple_Pack(2, wayPoints, edges) : nullptr;
    Py_XDECREF(wayPoints);
    Py_XDECREF(edges);
    return result;
}

PyMethodDef g_methods[] = {
    TargetFunctionRaising<"AddUnit", "O", M, &calls::AddUnit<RecordCaller::kType>,
                          RaiseOnMismatch<&PyExc_TypeError, kCheckAddUnit>>(),
    TargetFunctionRaising<"GetPredPos", "i", M, &calls::FilledPosition<&BattleField::GetPredPos>,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetPredPos>>(),
    TargetFunctionRaising<"GetNextPos", "i", M, &calls::FilledPosition<&BattleField::GetNextPos>,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetNextPos>>(),
    TargetFunction<"SetSpeed", "ii", M, &BattleField::SetSpeed>(),
    TargetFunction<"SetTranslateSpeed", "ii", M, &BattleField::SetTranslateSpeed>(),
    TargetFunction<"ShoveOut", "i", M, &BattleField::ShoveOut>(),
    TargetFunction<"Update", "f", M, &BattleField::Update>(),
    TargetFunction<"GetWayPoints", "i", M, &GetWayPoints>(),
    UnparsedTargetFunction<"GetAllRoadInfos", M, &GetAllRoadInfos>(),
    TargetFunction<"GetPath", "iffff", M, &GetPath>(),
    TargetFunction<"GetAllMovementInfo", "ib", M, &calls::GetAllMovementInfo>(),
    TargetFunction<"CleanupMovementInfoPool", "", M, &BattleField::CleanupMovementInfoPool>(),
    TargetFunction<"MockSetOrientation", "if", M, &calls::MockSetOrientation>(),
    TargetFunction<"SetDynamicObstacleGroup", "ii", M, &BattleField::SetDynamicObstacleGroup>(),
    TargetFunction<"GetDynamicObstacleGroup", "i", M, &BattleField::GetDynamicObstacleGroup>(),
    TargetFunction<"SetFlying", "ib", M, &BattleField::SetFlying>(),
    TargetFunction<"RemoveUnit", "i", M, &BattleField::RemoveUnit>(),
    TargetFunction<"GetHeight", "ff", M, &calls::GetHeight>(),
    TargetFunction<"SetHeight", "if", M, &BattleField::SetHeight>(),
    TargetFunction<"IsNotReachable", "ffff", M, &calls::IsNotReachable>(),
    TargetFunction<"IsNotWalkable", "ffff", M, &calls::IsNotWalkable>(),
    TargetFunction<"GetUnitPos", "i", M, &calls::GetUnitPos>(),
    TargetFunction<"AddGadgets", "O", M, &calls::AddGadgets<RecordCaller::kType>>(),
    TargetFunction<"RemoveGadgets", "i", M, &BattleField::RemoveGadgets>(),
    TargetFunction<"EnableGadgets", "ib", M, &BattleField::EnableGadgets>(),
    TargetFunction<"AddRegion", "O", M, &calls::AddRegion<RecordCaller::kType>>(),
    TargetFunction<"RemoveRegion", "i", M, &BattleField::RemoveRegion>(),
    TargetFunction<"SetNoObstacle", "ib", M, &BattleField::SetNoObstacle>(),
    UnparsedTargetFunction<"GetMemoryUsed", M, &GetMemoryUsed>(),
    TargetFunctionRaising<"SaveRegion", "s", M, &SaveRegion, RaiseOnMismatch<&PyExc_TypeError, kWrongSaveRegion>>(),
    UnparsedTargetFunction<"GetMapSize", M, &BattleField::GetMapSize>(),
    TargetFunction<"GetAllUnitsID", "", M, &GetAllUnitsID>(),
    TargetFunction<"SetSteeringSpeed", "if", M, &BattleField::SetSteeringSpeed>(),
    TargetFunction<"SetFrameRate", "i", M, &BattleField::SetFrameRate>(),
    kEndOfTable,
};

}  // namespace

PyMethodDef* MapperObjectMethods() { return g_methods; }

}  // namespace zubo::mapper
