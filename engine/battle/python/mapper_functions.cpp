/*
 * Builds the method table through which scripts drive the battlefield. Each entry ties a script
 * name to a C++ target, and most add an argument format that is parsed before the target runs.
 * Targets owned by F receive the current battlefield, looked up after parsing; those owned by
 * ModuleOwner receive its holder instead and so can run when there is no battlefield. Calls that
 * read a dict take the second way through OnHeldField, which shares ownership of the battlefield
 * before any key is read. A successful Create has to come first, since without a battlefield the
 * other calls, apart from Break, fail.
 */
#include "engine/battle/python/mapper_functions.h"

#include <memory>

#include "engine/python/bind/parsed_call.h"
#include "engine/battle/python/current_battlefield.h"
#include "engine/battle/python/field_calls.h"

namespace zubo::mapper {
namespace {

using game::MapInterface;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;
using F = CurrentFieldOwner;

// The milliseconds arrive as an int.
void Update(MapInterface& field, int milliseconds) { field.Update(static_cast<float>(milliseconds)); }

// Takes the holder and not a battlefield because it must work when none exists yet: under F, the
// lookup would find nothing and the first Create of a process could never succeed. The two strings
// belong to the script's argument objects and are valid for the length of this call, so anything
// that outlives it needs its own copy.
PyObject* Create(CurrentBattlefield& current, const char* dataPath, const char* mapType, int mapLevel) {
    // The result passes through unchanged and has three forms. True means the new battlefield is
    // ready, False means the map file was opened but the battlefield did not initialize, and null
    // means the file could not be opened. After False there is no current battlefield, so field
    // calls fail until a later Create succeeds; after null, scripts go on with the one they had
    // before.
    return current.Create(dataPath, mapType, mapLevel);
}

// Has no effect on the battlefield: its units stay, later calls keep working on it, and its memory
// is not released, which is left to the next successful opening of a map in Create. The parameter
// is unnamed because it only gives the function the shape that a ModuleOwner entry passes to its
// target.
void Break(CurrentBattlefield&) {}

// Receives the argument tuple unparsed, because the number of floats, three to five, selects the
// format in ReadRayArguments. It takes the holder for the same reason that F looks up late: the
// battlefield to use is the one that is current after the arguments were read, and here that order
// has to be kept by hand.
PyObject* RayCast(CurrentBattlefield& current, PyObject* args) {
    calls::RayArguments ray;
    // The order of the two tests matters. Converting an argument to float can run script code,
    // such as an object's __float__, and that code may call Create. A pointer fetched before the
    // parsing could then refer to a destroyed battlefield, whereas Get after it gives the one that
    // is current now. It also means that a bad argument is reported by the parser's own exception
    // even when there is no battlefield at all.
    if (!calls::ReadRayArguments(args, ray) || current.Get() == nullptr) {
        // Several causes meet here. A value the parser refuses has left its exception set, while a
        // wrong number of arguments or a missing battlefield leaves none.
        return nullptr;
    }
    // A plain pointer is enough, without the hold that OnHeldField takes: the floats are already C
    // values, so no script code runs between the null test and the cast. The battlefield is
    // finished with once it has returned the point, which is converted to a script object
    // afterwards from a value of its own.
    return calls::CastRay(*current.Get(), ray);
}

// A record's keys may run script code (a key's own comparison) that creates another battlefield:
// the one the call started on lives until the call ends.
template <auto Call>
PyObject* OnHeldField(CurrentBattlefield& current, PyObject* dict) {
    // The copy makes this call a second owner. If a key's comparison runs Create while the dict is
    // being read, the holder drops its reference, but the count falls from two to one and the old
    // battlefield lives on until this local is destroyed. The record then goes into that old
    // battlefield and disappears with it: an AddUnit caught in this way can answer True although
    // the new battlefield does not have the unit. Working through Get's plain pointer instead
    // would leave the reader's caller with a dangling reference.
    const std::shared_ptr<MapInterface> field = current.Share();
    // The test is needed here because ModuleOwner always finds the holder, so an absent
    // battlefield has not been noticed yet and the dereference below would be of null. This is the
    // case before the first Create and after one whose map was rejected. The dict is not read
    // then, so mistakes in it go unreported.
    if (field == nullptr) {
        return nullptr;
    }
    // The const above fixes which battlefield is held, not its contents, so Call still gets a
    // reference it can change. The result is complete before the local hold is released, which
    // means that Call and its conversion to a script object both run with the battlefield alive.
    // As Call is a template argument, each entry gets its own function with the signature
    // ModuleOwner needs.
    return Call(*field, dict);
}

// Each format must agree with the target's parameters after the owner, in order: i is an int, f a
// float, b an unsigned byte, s a string and O an object, and a bar starts the optional ones.
// MainRoadTo's "iff|i" thus reads id, x, z and perhaps a path mode. A new call that reads a dict
// belongs under ModuleOwner with OnHeldField; F suits plain values. New entries go before
// kEndOfTable, because Python walks the array until it meets the end entry and would ignore
// anything after it.
PyMethodDef g_functions[] = {
    TargetFunction<"AddUnit", "O", ModuleOwner, &OnHeldField<&calls::AddUnit<RecordCaller::kModule>>>(
        "function bool AddUnit(const UnitRegistrationInfo& info)"),
    TargetFunction<"AddBullet", "O", ModuleOwner, &OnHeldField<&calls::AddBullet>>(
        "function bool AddBullet(const BulletRegistrationInfo& info)"),
    TargetFunction<"AddTree", "O", ModuleOwner, &OnHeldField<&calls::AddTree>>(
        "function bool AddTree(const TreeRegistrationInfo& info)"),
    TargetFunction<"AddBuilding", "O", ModuleOwner, &OnHeldField<&calls::AddBuilding>>(
        "function bool AddBuilding(const BuildingRegistrationInfo& info)"),
    TargetFunction<"AddGadgets", "O", ModuleOwner, &OnHeldField<&calls::AddGadgets<RecordCaller::kModule>>>(
        "function bool AddGadgets(const GadgetTemplate& t)"),
    TargetFunction<"AddRegion", "O", ModuleOwner, &OnHeldField<&calls::AddRegion<RecordCaller::kModule>>>(
        "function bool AddRegion(const GadgetTemplate& t)"),
    TargetFunction<"RemoveUnit", "i", F, &MapInterface::RemoveUnit>("function bool RemoveUnit(int id)"),
    TargetFunction<"RemoveBullet", "i", F, &MapInterface::RemoveBullet>("function bool RemoveBullet(int id)"),
    TargetFunction<"RemoveTree", "i", F, &MapInterface::RemoveTree>("function bool RemoveTree(int id)"),
    TargetFunction<"RemoveBuilding", "i", F, &MapInterface::RemoveBuilding>("function bool RemoveBuilding(int id)"),
    TargetFunction<"RemoveGadgets", "i", F, &MapInterface::RemoveGadgets>("function bool RemoveGadgets(int id)"),
    TargetFunction<"RemoveRegion", "i", F, &MapInterface::RemoveRegion>("function bool RemoveRegion(int id)"),
    TargetFunction<"SetDynamicObstacleGroup", "ii", F, &MapInterface::SetDynamicObstacleGroup>(),
    TargetFunction<"GetDynamicObstacleGroup", "i", F, &MapInterface::GetDynamicObstacleGroup>(),
    TargetFunction<"SetFlying", "ib", F, &MapInterface::SetFlying>("function bool SetFlying(int idbool flying)"),
    TargetFunction<"SetInvisible", "ib", F, &MapInterface::SetInvisible>(
        "function bool SetInvisible(int idbool invisible)"),
    TargetFunction<"SetTrueSight", "ib", F, &MapInterface::SetTrueSight>(
        "function bool SetTrueSight(int idbool trueSight)"),
    TargetFunction<"SetNoObstacle", "ib", F, &MapInterface::SetNoObstacle>(
        "function bool SetNoObstacle(int idbool noObstacle)"),
    TargetFunction<"SetUnobstructedSight", "ib", F, &MapInterface::SetUnobstructedSight>(
        "function bool SetUnobstructedSight(int idbool unObstructed)"),
    TargetFunction<"SetSightRange", "iii", F, &MapInterface::SetSightRange>(
        "function bool SetSightRange(int idint sight_dayint sight_night)"),
    TargetFunction<"SetRadius", "ii", F, &MapInterface::SetRadius>("function bool SetRadius(int idint radius)"),
    TargetFunction<"SetSpeed", "ii", F, &MapInterface::SetSpeed>("function bool SetSpeed(int idint speed)"),
    TargetFunction<"SetTranslateSpeed", "ii", F, &MapInterface::SetTranslateSpeed>(
        "function bool SetTranslateSpeed(int idint speed)"),
    TargetFunction<"SetSteeringSpeed", "if", F, &MapInterface::SetSteeringSpeed>(
        "function bool SetSteeringSpeed(int idfloat speed)"),
    TargetFunction<"SetFaction", "ii", F, &MapInterface::SetFaction>("function bool SetFaction(int idint faction)"),
    TargetFunction<"SetPriority", "ii", F, &MapInterface::SetPriority>("function bool SetPriority(int idint priority)"),
    TargetFunction<"SetSendClientMessage", "ib", F, &MapInterface::SetSendClientMessage>(
        "function bool SetSendClientMessage(int idbool send)"),
    TargetFunction<"InitRandomSeed", "i", F, &MapInterface::InitRandomSeed>("function void InitRandomSeed(int seed)"),
    TargetFunction<"SwitchFactionSightSharing", "ib", F, &MapInterface::SwitchFactionSightSharing>(
        "function bool SwitchFactionSightSharing(int factionbool sharing)"),
    TargetFunction<"SetSightSharing", "iib", F, &MapInterface::SetSightSharing>(
        "function bool SetSightSharing(int idint factionbool sharing)"),
    TargetFunction<"SetSightSharingBetweenFactions", "iib", F, &MapInterface::SetSightSharingBetweenFactions>(
        "function bool SetSightSharingBetweenFactions(int faction_aint faction_bbool sharing)"),
    TargetFunction<"AddSightSpot", "iiibii", F, &MapInterface::AddSightSpot>(
        "function bool AddSightSpot(int idint factionint sightbool unObstructedint timerint spot_id)"),
    TargetFunction<"AddSightSpot2", "iiiibii", F, &MapInterface::AddSightSpot2>(
        "function bool AddSightSpot2(int xint zint factionint sightbool occlusionint timerint spot_id)"),
    TargetFunction<"RemoveSightSpot", "i", F, &MapInterface::RemoveSightSpot>(
        "function void RemoveSightSpot(int spot_id)"),
    TargetFunction<"AddGlobalSightMask", "i", F, &MapInterface::AddGlobalSightMask>(
        "function void AddGlobalSightMask(int faction)"),
    TargetFunction<"SetCommandNone", "i", F, &MapInterface::SetCommandNone>("function bool SetCommandNone(int id)"),
    TargetFunction<"ShoveOut", "i", F, &MapInterface::ShoveOut>(),
    TargetFunction<"MoveTo", "iff", F, &calls::MoveTo>("function bool MoveTo(int idfloat xfloat z)"),
    TargetFunction<"MainRoadTo", "iff|i", F, &calls::MainRoadTo>("function bool MainRoadTo(int idfloat xfloat z)"),
    TargetFunction<"MoveTo2", "Offi", F, &calls::MoveTo2>(
        "function bool MoveTo2(const list[int]& guidsfloat xfloat zint distance)"),
    TargetFunction<"MoveOneStep", "ifi", F, &calls::MoveOneStep>(
        "function Position3f MoveOneStep(int idfloat oint dt)"),
    TargetFunction<"FleeTo", "iff", F, &MapInterface::FleeTo>("function bool FleeTo(int idfloat ofloat distance)"),
    TargetFunction<"Translate", "iffi", F, &calls::Translate>("function bool Translate(int idfloat xfloat zint type)"),
    TargetFunction<"SpiralMove", "iffffi", F, &calls::SpiralMove>(
        "function bool SpiralMove(int idfloat xfloat zfloat w1float w2int type)"),
    TargetFunction<"SetTarget", "iif", F, &MapInterface::SetTarget>(
        "function bool SetTarget(int idint id_targetfloat distance)"),
    TargetFunction<"PathFollowing", "iif", F, &MapInterface::PathFollowing>(
        "function bool PathFollowing(int idint id_targetfloat distance)"),
    TargetFunction<"PathFollowingWithOffset", "iiff", F, &calls::PathFollowingWithOffset>(
        "function bool PathFollowingWithOffset(int idint id_targetfloat dxfloat dz)"),
    TargetFunction<"PathFollowing2", "Oif", F, &calls::PathFollowing2>(
        "function bool PathFollowing2(const list[int]& guidsint id_targetfloat distance)"),
    TargetFunction<"Latching", "iif", F, &MapInterface::Latching>(
        "function bool Latching(int idint id_targetfloat distance)"),
    TargetFunction<"Spinning", "if", F, &MapInterface::Spinning>("function bool Spinning(int idfloat speed)"),
    TargetFunction<"Transport", "ifffi", F, &calls::Transport>(
        "function bool Transport(int idfloat xfloat zfloat oint type)"),
    TargetFunction<"MockSetOrientation", "if", F, &calls::MockSetOrientation>(
        "function void MockSetOrientation(int idfloat o)"),
    TargetFunction<"StopMove", "i|b", F, &MapInterface::StopMove>("function bool StopMove(int idbool no_msg = false)"),
    TargetFunction<"StopMoveReOrientate", "ii", F, &MapInterface::StopMoveReOrientate>(
        "function bool StopMoveReOrientate(int idint id_target)"),
    TargetFunction<"StopMoveReOrientate2", "iff", F, &calls::StopMoveReOrientate2>(
        "function bool StopMoveReOrientate2(int idfloat target_xfloat target_y)"),
    TargetFunction<"IncreasePathingPriority", "i", F, &MapInterface::IncreasePathingPriority>(
        "function bool IncreasePathingPriority(int id)"),
    TargetFunction<"GetCommonConfiguration", "", F, &MapInterface::GetCommonConfiguration>(
        "function CommonConfig GetCommonConfiguration()"),
    TargetFunction<"ApplyCommonConfiguration", "O", ModuleOwner, &OnHeldField<&calls::ApplyCommonConfiguration>>(
        "function void ApplyCommonConfiguration(const CommonConfig& config)"),
    TargetFunction<"SwitchDayNightVision", "b", F, &MapInterface::SwitchDayNightVision>(
        "function void SwitchDayNightVision(bool day)"),
    TargetFunction<"SwitchTerrainVision", "b", F, &MapInterface::SwitchTerrainVision>(
        "function void SwitchTerrainVision(bool terrain)"),
    TargetFunction<"Update", "i", F, &Update>("function void Update(int dt)"),
    TargetFunction<"UpdateSyncInfo", "i", F, &MapInterface::UpdateSyncInfo>(
        "function void UpdateSyncInfo(int pr_level)"),
    TargetFunction<"UpdateFrameSynchronizationInfo", "", F, &MapInterface::UpdateFrameSynchronizationInfo>(
        "function void UpdateFrameSynchronizationInfo()"),
    TargetFunction<"Optimize", "", F, &MapInterface::Optimize>("function void Optimize()"),
    TargetFunction<"Exec", "s", F, &MapInterface::Exec>("function string Exec(const string& cmdline)"),
    TargetFunction<"IsObstacle", "ff", F, &calls::IsObstacle>("function bool IsObstacle(float xfloat z)"),
    TargetFunction<"GetHeight", "ff", F, &calls::GetHeight>("function float GetHeight(float xfloat z)"),
    TargetFunction<"GetUnitPos", "i", F, &calls::GetUnitPos>("function float GetUnitPos(int id)"),
    TargetFunction<"GetTerrainType", "i", F, &MapInterface::GetTerrainType>("function int GetTerrainType(int id)"),
    TargetFunction<"GetStrategyMapType", "ff", F, &calls::GetStrategyMapType>(
        "function int GetStrategyMapType(float xfloat z)"),
    TargetFunction<"GetGrassId", "i", F, &MapInterface::GetGrassId>("function int GetGrassId(int id)"),
    TargetFunction<"SwitchGrass", "i", F, &MapInterface::SwitchGrass>("function void SwitchGrass(int index)"),
    TargetFunction<"TempRemoveGrass", "ib", F, &MapInterface::TempRemoveGrass>(
        "function bool TempRemoveGrass(int grass_idbool remove)"),
    TargetFunction<"GetWayPoints", "i", F, &calls::GetWalkPoints>("function list[Position] GetWayPoints(int id)"),
    TargetFunction<"CalcNextWayPoint", "ffff", F, &calls::CalcNextWayPoint>(
        "function Position CalcNextWayPoint(float x1float z1float x2float z2)"),
    TargetFunction<"GetRandomPoint", "fff", F, &calls::FoundPoint<&MapInterface::GetRandomPoint>>(
        "function Position GetRandomPoint(float xfloat zfloat radius)"),
    TargetFunction<"GetRandomPoints", "ffffi", F, &calls::GetRandomPoints>(
        "function list[Position] GetRandomPoints(float xfloat zfloat rxfloat rzint npts)"),
    TargetFunction<"GetNearestPoint", "fff", F, &calls::FoundPoint<&MapInterface::GetNearestPoint>>(
        "function Position GetNearestPoint(float xfloat zfloat radius)"),
    TargetFunction<"GetNearestPoints", "fffi", F, &calls::GetNearestPoints>(
        "function list[Position] GetNearestPoints(float xfloat zfloat distanceint npts)"),
    UnparsedTargetFunction<"RayCast", ModuleOwner, &RayCast>("function Position RayCast(float xfloat zfloat o)"),
    TargetFunction<"GetIntersection", "fff", F, &calls::GetIntersection>(
        "function float GetIntersection(float xfloat zfloat r)"),
    TargetFunction<"GetRegionID", "ff", F, &calls::GetRegionID>("function float GetRegionType(float xfloat z)"),
    TargetFunction<"GetCurrentPositionInfo", "i", F, &calls::GetCurrentPositionInfo>(
        "function PositionInfo GetCurrentPositionInfo(int id)"),
    TargetFunction<"CleanupMovementInfoPool", "", F, &MapInterface::CleanupMovementInfoPool>(
        "function void CleanupMovementInfoPool()"),
    TargetFunction<"GetAllMovementInfo", "ib", F, &calls::GetAllMovementInfo>(
        "function list[MovementInfo] GetAllMovementInfo(uint8 factionbool unreliable)"),
    TargetFunction<"Aggregate", "fffffii", F, &calls::Aggregate<&MapInterface::Aggregate>>(
        "function list[int] Aggregate(float xfloat zfloat r1float r2float r3int sourceint type)"),
    TargetFunction<"AggregateByFaction", "fffffii", F, &calls::Aggregate<&MapInterface::AggregateByFaction>>(
        "function list[int] AggregateByFaction(float xfloat zfloat r1float r2float r3int factionint type)"),
    TargetFunction<"AggregateTrees", "fffi", F, &calls::AggregateTrees>(
        "function list[int] AggregateTrees(float xfloat zfloat rint type)"),
    TargetFunction<"HasTreeAround", "fff", F, &calls::HasTreeAround>(
        "function bool HasTreeAround(float xfloat zfloat r)"),
    TargetFunction<"NumTreesAround", "fff", F, &calls::NumTreesAround>(
        "function int NumTreesAround(float xfloat zfloat r)"),
    TargetFunction<"IsMoving", "i", F, &MapInterface::IsMoving>("function bool IsMoving(int id)"),
    TargetFunction<"IsSameRegion", "iiii", F, &MapInterface::IsSameRegion>(
        "function bool IsSameRegion(int x1int z1int x2int z2)"),
    TargetFunction<"GetBulletStatus", "i", F, &MapInterface::GetBulletStatus>("function int GetBulletStatus(int id)"),
    TargetFunction<"IsInSightOf", "ii", F, &MapInterface::IsInSightOf>("function bool IsInSightOf(int id_aint id_b)"),
    TargetFunction<"IsInSightOfByFaction", "ii", F, &MapInterface::IsInSightOfByFaction>(
        "function bool IsInSightOfByFaction(int factionint id)"),
    TargetFunction<"GetAOIInformation", "i", F, &calls::GetAOIInformation>(
        "function uint8 GetAOIInformation(int source_id)"),
    TargetFunction<"UpdateTrigger", "", F, &calls::UpdateTrigger>("function TriggerUpdateInfo UpdateTrigger()"),
    TargetFunction<"map_type", "", F, &MapInterface::map_type>("function string map_type()"),
    TargetFunction<"Initialized", "", F, &MapInterface::Initialized>("function bool Initialized()"),
    TargetFunction<"GetCurrentUnitCommand", "i", F, &calls::GetCurrentUnitCommand>(
        "function UnitCmd GetCurrentUnitCommand(int id)"),
    TargetFunction<"IsUnitInDistance", "iif", F, &MapInterface::IsUnitInDistance>(
        "function bool IsUnitInDistance(int idint id_targetfloat distance)"),
    TargetFunction<"IsUnitInDistance2", "ifff", F, &calls::IsUnitInDistance2>(
        "function bool IsUnitInDistance2(int idfloat xfloat zfloat distance)"),
    TargetFunction<"IsTargetInAttackArc", "iif", F, &MapInterface::IsTargetInAttackArc>(
        "function bool IsTargetInAttackArc(int sourceint targetfloat angle)"),
    TargetFunction<"IsTargetLocationInAttackArc", "ifff", F, &calls::IsTargetLocationInAttackArc>(
        "function bool IsTargetLocationInAttackArc(int sourcefloat xfloat zfloat angle)"),
    TargetFunction<"GetDistance", "iff", F, &calls::GetDistance>("function int GetDistance(int idfloat xfloat z)"),
    TargetFunction<"GetDistance2", "ii", F, &MapInterface::GetDistance2>("function int GetDistance2(int id_aint id_b)"),
    TargetFunction<"IsTurning", "i", F, &MapInterface::IsTurning>("function bool IsTurning(int id)"),
    TargetFunction<"GetTurningStatus", "i", F, &calls::GetTurningStatus>("function bool IsTurning(int id)"),
    TargetFunction<"IsUnitMovingState", "i", F, &MapInterface::IsUnitMovingState>(
        "function bool IsUnitMovingState(int id)"),
    TargetFunction<"CheckMoveTarget", "iifbb", F, &MapInterface::CheckMoveTarget>(
        "function int CheckMoveTarget(int sourceint targetfloat distancebool is_cannot_movebool is_force_move)"),
    TargetFunction<"StopMoveWithAI", "ib", F, &MapInterface::StopMoveWithAI>(
        "function bool StopMoveWithAI(int sourcebool is_force_move)"),
    TargetFunction<"CheckProcessAttackAI", "iifbb", F, &MapInterface::CheckProcessAttackAI>(
        "function int CheckProcessAttackAI(int sourceint targetfloat distancebool is_cannot_movebool is_force_move)"),
    TargetFunction<"CheckProcessAttackAIFacingArea", "iibb", F, &MapInterface::CheckProcessAttackAIFacingArea>(
        "function int CheckProcessAttackAIFacingArea(int sourceint targetbool is_force_movebool "
        "is_facing_target_area)"),
    TargetFunction<"CheckMoveLocation", "ifffbb", F, &calls::CheckMoveLocation>(
        "function int CheckMoveLocation(int sourcefloat posxfloat poszfloat distancebool is_cannot_movebool "
        "is_force_move)"),
    TargetFunction<"CheckProcessAttackAIToLocation", "iffffbbb", F, &calls::CheckProcessAttackAIToLocation>(
        "function int CheckProcessAttackAIToLocation(int sourcefloat posxfloat poszfloat distancefloat "
        "facing_anglebool is_force_movebool is_facing_target_areabool is_cannot_move)"),
    TargetFunction<"Create", "ssi", ModuleOwner, &Create>(
        "function bool Create(const string& game_data_pathconst string& map_typeint map_level)"),
    UnparsedTargetFunction<"Break", ModuleOwner, &Break>("function void Break()"),
    kEndOfTable,
};

}  // namespace

// Gives out the array itself and not a copy. Python's function objects keep pointing at their
// PyMethodDef entries after the module is set up, so the table must last as long as they do, which
// its static storage ensures. No length is returned; a reader has to stop at the end entry.
PyMethodDef* MapperModuleFunctions() { return g_functions; }

}  // namespace zubo::mapper
