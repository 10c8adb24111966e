#include <string>
#include <vector>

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

uint64_t GetMemoryUsed(BattleField& field) { return field.GetMemoryUsed(); }

std::vector<UnitIdRecord> GetAllUnitsID(BattleField& field) {
    std::vector<int32_t> ids;
    field.GetAllUnitsID(ids);
    return {ids.begin(), ids.end()};
}

PyMethodDef g_methods[] = {
    TargetFunctionRaising<"AddUnit", "O", M, &calls::AddUnit<RecordCaller::kType>,
                          RaiseOnMismatch<&PyExc_TypeError, kCheckAddUnit>>(),
    TargetFunctionRaising<"GetPredPos", "i", M, &calls::GetPredPos,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetPredPos>>(),
    TargetFunctionRaising<"GetNextPos", "i", M, &calls::GetNextPos,
                          RaiseOnMismatch<&PyExc_RuntimeError, kWrongGetNextPos>>(),
    TargetFunction<"SetSpeed", "ii", M, &BattleField::SetSpeed>(),
    TargetFunction<"SetTranslateSpeed", "ii", M, &BattleField::SetTranslateSpeed>(),
    TargetFunction<"ShoveOut", "i", M, &BattleField::ShoveOut>(),
    TargetFunction<"Update", "f", M, &BattleField::Update>(),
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
