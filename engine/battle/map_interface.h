/*
 * Declares the calls that drive one battle: adding and removing objects, setting up units,
 * ordering moves, advancing time and asking questions about the result. It holds no state, and
 * apart from two default answers all behaviour belongs to the implementing class. Objects are
 * named by int32_t ids instead of pointers, so a caller keeps ids and passes them to later calls.
 * Many queries return a bool and write their answer through an out parameter, so the result should
 * be tested before the answer is read. Movement records leave through an iterator or as a vector
 * of copies.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/battle/common_config.h"
#include "engine/battle/gadget.h"
#include "engine/battle/message_scheduler.h"
#include "engine/battle/registration_records.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

// Both types are used here only through a unique_ptr or a reference, so a declaration is enough.
// Code that destroys the returned iterator or reads an event needs the full definition.
class SightBlockerIterator;
struct TriggerEvent;

// The operations through which the scripts drive one battle, in the order of the battlefield's
// operation table. A unit operation on a missing unit logs and answers its failure value.
class MapInterface {
public:
    // Lets an implementation be destroyed through a MapInterface pointer; without a virtual
    // destructor that would be undefined behaviour.
    virtual ~MapInterface() = default;
    // This and GetPredPos have bodies, so an implementation may leave them out. The default
    // answers false and does not touch out, which then still holds whatever the caller put there.
    virtual bool GetNextPos(int32_t /*id*/, Vector2& /*out*/) { return false; }
    virtual bool GetPredPos(int32_t /*id*/, Vector2& /*out*/) { return false; }
    virtual bool AddUnit(const UnitRegistrationInfo& record) = 0;
    virtual bool AddBullet(const BulletRegistrationInfo& record) = 0;
    virtual bool AddTree(const TreeRegistrationInfo& record) = 0;
    virtual bool AddBuilding(const BuildingRegistrationInfo& record) = 0;
    // AddGadgets and AddRegion accept the same GadgetTemplate, so the compiler cannot tell a
    // caller that the wrong one was chosen.
    virtual bool AddGadgets(const GadgetTemplate& t) = 0;
    virtual bool AddRegion(const GadgetTemplate& t) = 0;
    virtual bool RemoveUnit(int32_t id) = 0;
    // There is no success flag: the answer comes only through out.
    virtual void GetUnitInGadget(int32_t id, std::vector<int32_t>& out) const = 0;
    virtual bool RemoveBullet(int32_t id) = 0;
    virtual bool RemoveTree(int32_t id) = 0;
    virtual bool RemoveBuilding(int32_t id) = 0;
    virtual bool RemoveGadgets(int32_t id) = 0;
    virtual bool EnableGadgets(int32_t id, bool enabled) = 0;
    virtual bool RemoveRegion(int32_t id) = 0;
    virtual bool SetDynamicObstacleGroup(int32_t id, int32_t group) = 0;
    // Not const, unlike GetTerrainType or IsMoving, so it cannot be called through a const
    // MapInterface. Several other queries below are the same, GetUnitPos and IsInSightOf among
    // them.
    virtual int32_t GetDynamicObstacleGroup(int32_t id) = 0;
    virtual bool SetFlying(int32_t id, bool on) = 0;
    virtual bool SetInvisible(int32_t id, bool on) = 0;
    virtual bool SetTrueSight(int32_t id, bool on) = 0;
    virtual bool SetNoObstacle(int32_t id, bool on) = 0;
    virtual bool SetUnobstructedSight(int32_t id, bool on) = 0;
    // Both ranges are passed together, so a caller who wants to change one must supply the other
    // as well.
    virtual bool SetSightRange(int32_t id, int32_t day, int32_t night) = 0;
    virtual bool SetRadius(int32_t id, int32_t radius) = 0;
    // Takes whole numbers: a float argument of 2.9 is converted to 2. SetSteeringSpeed takes a
    // float and keeps the fraction.
    virtual bool SetSpeed(int32_t id, int32_t perSecond) = 0;
    virtual bool SetTranslateSpeed(int32_t id, int32_t perSecond) = 0;
    virtual bool SetSteeringSpeed(int32_t id, float perSecond) = 0;
    virtual bool SetFaction(int32_t id, int32_t faction) = 0;
    virtual bool SetPriority(int32_t id, int32_t priority) = 0;
    virtual bool SetSendClientMessage(int32_t id, bool on) = 0;
    virtual void InitRandomSeed(int32_t seed) = 0;
    virtual bool SwitchFactionSightSharing(int32_t faction, bool sharing) = 0;
    // Has the same parameter types as SetSightSharingBetweenFactions, so mixing up the two
    // compiles without complaint.
    virtual bool SetSightSharing(int32_t a, int32_t b, bool on) = 0;
    virtual bool SetSightSharingBetweenFactions(int32_t a, int32_t b, bool on) = 0;
    // The caller supplies the id as the last argument, since the bool result cannot hand one back;
    // keep it for RemoveSightSpot. This form takes coordinates, while AddSightSpot takes an object
    // id, and both begin with int32_t arguments.
    virtual bool AddSightSpot2(int32_t x, int32_t y, int32_t faction, int32_t radius, bool unobstructed,
                               int32_t duration, int32_t id) = 0;
    virtual bool AddSightSpot(int32_t objectId, int32_t faction, int32_t radius, bool unobstructed, int32_t duration,
                              int32_t id) = 0;
    virtual void RemoveSightSpot(int32_t id) = 0;
    // The caller owns the returned iterator.
    virtual std::unique_ptr<SightBlockerIterator> CreateSightBlockerIterator() const = 0;
    virtual void AddGlobalSightMask(int32_t faction) = 0;
    virtual bool ShoveOut(int32_t id) = 0;
    virtual bool SetCommandNone(int32_t id) = 0;
    // One bool answers for the whole list, so a failure does not say which unit caused it.
    // PathFollowing2 has the same shape.
    virtual bool MoveTo2(const std::vector<int32_t>& ids, const Vector2& goal, float spacing) = 0;
    virtual bool MoveTo(int32_t id, const Vector2& goal) = 0;
    // Default arguments come from the static type of the call, so an override does not inherit
    // them when called through its own class. To turn fallback off, all arguments must be written:
    // MainRoadTo(5, goal, 0, 0, false). MainRoadTo(5, goal, false) compiles too, but passes 0 as
    // pathType and leaves fallback true.
    virtual bool MainRoadTo(int32_t id, const Vector2& goal, int32_t pathType = 0, int32_t optimisation = 0,
                            bool fallback = true) = 0;
    virtual bool MoveOneStep(int32_t id, float angle, int32_t durationMs, std::array<float, 3>* out) = 0;
    virtual bool MoveStraight(int32_t id, float angle, int32_t durationMs, bool check, std::array<float, 3>* out) = 0;
    virtual bool CastMove(int32_t id, const Vector2& local, const Vector2& origin, const Vector2& direction,
                          float speed, bool check, std::array<float, 3>* out) = 0;
    virtual bool FleeTo(int32_t id, float angle, float distance) = 0;
    virtual bool Translate(int32_t id, const Vector2& point, bool unchecked) = 0;
    virtual bool SpiralMove(int32_t id, const Vector2& centre, float angularSpeed, float value, int32_t mode) = 0;
    virtual bool SetTargetObject(int32_t id, int32_t target, float range, float nearDistance, float farDistance,
                                 float minimumSpeed) = 0;
    virtual bool SetTarget(int32_t id, int32_t target, float range) = 0;
    virtual bool PathFollowing2(const std::vector<int32_t>& ids, int32_t target, float distance) = 0;
    virtual bool PathFollowing(int32_t id, int32_t target, float distance) = 0;
    virtual bool PathFollowingWithOffset(int32_t id, int32_t target, const Vector2& offset) = 0;
    virtual bool Latching(int32_t id, int32_t target, float range) = 0;
    virtual bool Spinning(int32_t id, float perSecond) = 0;
    virtual bool Transport(int32_t id, const Vector2& point, float orientation, int32_t mode) = 0;
    virtual bool MockSetOrientation(int32_t id, float angle) = 0;
    virtual bool StopMove(int32_t id, bool quiet) = 0;
    virtual bool StopMoveReOrientate2(int32_t id, const Vector2& point) = 0;
    virtual bool StopMoveReOrientate(int32_t id, int32_t target) = 0;
    virtual bool IncreasePathingPriority(int32_t id) = 0;
    // Returns a copy, so editing it changes nothing in the battle. To alter one setting, read the
    // configuration, change the field and pass the whole back to ApplyCommonConfiguration.
    virtual CommonConfig GetCommonConfiguration() const = 0;
    virtual void ApplyCommonConfiguration(const CommonConfig& config) = 0;
    virtual void SwitchDayNightVision(bool day) = 0;
    virtual void SwitchTerrainVision(bool on) = 0;
    virtual void Update(float elapsedMs) = 0;
    virtual void UpdateSyncInfo(int32_t bound) = 0;
    virtual void UpdateFrameSynchronizationInfo() = 0;
    virtual void Optimize() = 0;
    // A string_view need not end in a zero byte, so an implementation must use its length and must
    // not keep the view after the call.
    virtual std::string Exec(std::string_view command) = 0;
    virtual bool IsObstacle(const Vector2& position) = 0;
    // The question is put in the negative, as in IsNotWalkable: true is the answer for a pair that
    // fails the test.
    virtual bool IsNotReachable(const Vector2& a, const Vector2& b) const = 0;
    virtual bool IsNotWalkable(const Vector2& a, const Vector2& b) const = 0;
    virtual float GetHeight(const Vector2& position) const = 0;
    virtual void SetHeight(int32_t id, float height) = 0;
    virtual bool GetUnitPos(int32_t id, Vector2& out) = 0;
    // Here out is a flat list of floats, unlike the Vector2 lists below, so its size counts floats
    // and not points.
    virtual bool GetPath(int32_t id, const Vector2& start, const Vector2& goal, std::vector<float>& out) = 0;
    virtual int32_t GetTerrainType(int32_t id) const = 0;
    virtual int32_t GetStrategyMapType(const Vector2& position) const = 0;
    virtual int32_t GetGrassId(int32_t id) const = 0;
    virtual float GetUnitSpeedPerSecond(int32_t id) = 0;
    virtual void SwitchGrass(int32_t mode) = 0;
    virtual bool TempRemoveGrass(int32_t grassId, bool remove) = 0;
    // The three lists share one type, so only their order (walk, road, last leg) tells them apart.
    virtual bool GetWayPoints(int32_t id, std::vector<Vector2>& walk, std::vector<Vector2>& road,
                              std::vector<Vector2>& lastLeg) = 0;
    virtual bool GetUnitPathPoints(int32_t id, std::vector<Vector2>& out) = 0;
    // Returns the point directly and so has no way to report failure, as with the ray casts below;
    // GetRandomPoint and its neighbours return a bool for that.
    virtual Vector2 CalcNextWayPoint(const Vector2& from, const Vector2& target) = 0;
    virtual bool GetRandomPoint(const Vector2& centre, float radius, Vector2& out) = 0;
    virtual bool GetNextPoint(const Vector2& position, float value, Vector2& out) = 0;
    virtual bool GetRandomPoints(const Vector2& at, float scaleX, float scaleY, int32_t count,
                                 std::vector<Vector2>& out) = 0;
    virtual bool GetNearestPoint(const Vector2& position, float radius, Vector2& out) = 0;
    virtual bool GetNearestPoints(const Vector2& at, float spacing, int32_t count, std::vector<Vector2>& out) = 0;
    virtual Vector2 RayCast(const Vector2& origin, float angle, float distance, float backOff) const = 0;
    virtual Vector2 RayCastPoint(const Vector2& origin, float angle) const = 0;
    virtual Vector2 UnitRayCastPoint(int32_t id, const Vector2& origin, float angle, float maximumDistance) = 0;
    virtual float GetIntersection(const Vector2& position, float radius) = 0;
    virtual int32_t GetRegionID(const Vector2& point) const = 0;
    virtual void GetAllUnitsID(std::vector<int32_t>& out) const = 0;
    virtual bool GetCurrentPositionInfo(int32_t id, std::array<float, 4>& out) = 0;
    virtual void CleanupMovementInfoPool() = 0;
    // A MovementInfoIterator keeps a reference to its MessageScheduler and a position in the
    // records. It must not outlive the scheduler, and records must not be added, merged or cleaned
    // up while it is in use.
    virtual std::unique_ptr<MovementInfoIterator> CreateMovementInfoIterator(uint8_t receiverMask,
                                                                             uint8_t extra) const = 0;
    // Hands out copies, so the result stays usable after the records it came from are gone.
    virtual void GetAllMovementInfo(std::vector<MovementInfo>& out, uint8_t receiverMask, uint8_t extra) const = 0;
    // Differs from AggregateByFaction only in what the fifth argument means, a reference or a
    // faction. Both are int32_t, so check which one is being passed.
    virtual bool Aggregate(const Vector2& centre, float p3, float p4, float p5, int32_t reference, int32_t type,
                           std::vector<int32_t>& out) = 0;
    virtual bool AggregateByFaction(const Vector2& centre, float p3, float p4, float p5, int32_t faction, int32_t type,
                                    std::vector<int32_t>& out) = 0;
    virtual bool AggregateTrees(const Vector2& position, float radius, std::vector<int32_t>* out) const = 0;
    virtual bool HasTreeAround(const Vector2& position, float radius) const = 0;
    virtual int32_t NumTreesAround(const Vector2& position, float radius) const = 0;
    virtual void SetFrameRate(int32_t rate) = 0;
    virtual bool IsMoving(int32_t id) const = 0;
    // Takes whole coordinates, so a float such as 12.9 arrives as 12; GetRegionID takes a Vector2
    // and keeps the fraction.
    virtual bool IsSameRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const = 0;
    virtual int32_t GetBulletStatus(int32_t id) const = 0;
    virtual bool IsInSightOf(int32_t observer, int32_t target) = 0;
    virtual bool IsInSightOfByFaction(int32_t faction, int32_t target) = 0;
    virtual bool GetAOIInformation(int32_t) const = 0;
    virtual void UpdateTrigger(std::vector<TriggerEvent>& out) = 0;
    // Returns a reference, so an implementation must return a string it stores, not a temporary,
    // and a caller should copy it if the battle may go away.
    virtual const std::string& map_type() const = 0;
    virtual bool Initialized() const = 0;
    virtual uint64_t GetMemoryUsed() const = 0;
    virtual bool GetCurrentUnitCommand(int32_t id, std::array<int32_t, 3>& out) = 0;
    // The suffix 2 follows no single rule: here it marks the form with a point, but GetDistance2
    // is the form with two ids.
    virtual bool IsUnitInDistance2(int32_t id, const Vector2& point, float distance) = 0;
    virtual bool IsUnitInDistance(int32_t a, int32_t b, float distance) = 0;
    virtual bool IsTargetInAttackArc(int32_t id, int32_t target, float halfArc) = 0;
    virtual bool IsTargetLocationInAttackArc(int32_t id, const Vector2& point, float halfArc) = 0;
    // Whole numbers only, so 5.4 cannot be returned as such. For a limit like 5.2, ask
    // IsUnitInDistance, which takes a float.
    virtual int32_t GetDistance2(int32_t a, int32_t b) = 0;
    virtual int32_t GetDistance(int32_t id, const Vector2& point) = 0;
    virtual bool IsTurning(int32_t id) = 0;
    virtual int32_t GetTurningStatus(int32_t id) = 0;
    virtual bool IsUnitMovingState(int32_t id) = 0;
    // Answers with a number instead of a bool; testing it as true or false would merge all nonzero
    // answers.
    virtual int32_t CheckMoveTarget(int32_t id, int32_t target, float distance, bool noMove, bool keep) = 0;
    virtual bool StopMoveWithAI(int32_t id, bool keep) = 0;
    virtual int32_t CheckProcessAttackAI(int32_t id, int32_t target, float range, bool noMove, bool keep) = 0;
    virtual int32_t CheckProcessAttackAIFacingArea(int32_t id, int32_t target, bool keep, bool enabled) = 0;
    virtual int32_t CheckMoveLocation(int32_t id, const Vector2& point, float distance, bool noMove, bool keep) = 0;
    // The flags come as keep, enabled, noMove, whereas CheckProcessAttackAI takes noMove before
    // keep. All are bool, so a swapped order compiles.
    virtual int32_t CheckProcessAttackAIToLocation(int32_t id, const Vector2& point, float range, float arcDegrees,
                                                   bool keep, bool enabled, bool noMove) = 0;
    virtual bool SaveRegion(const std::string& path) const = 0;
    virtual std::array<int32_t, 4> GetMapSize() const = 0;
};

}  // namespace zubo::game
