#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/battle/grid_occupants.h"
#include "engine/battle/registration_records.h"
#include "engine/battle/unit_base.h"
#include "engine/battle/unit_path.h"

namespace zubo::game {

class IShapeQuery;
struct MovingUnitSnapshot;

// Movement states; 3 and above count as moving.
enum UnitState : int32_t {
    kStateStop = 0,
    kStatePending = 1,
    kStateSpining = 2,
    kStateWaiting = 3,
    kStateMoving = 4,
    kStatePursuing = 5,
    kStateFollowing = 6,
    kStateFleeing = 7,
    kStateTranslate = 8,
    kStateSteering = 9,
    kStateLatching = 10,
    kStateSpiral = 11,
};

// Movement result codes.
inline constexpr int32_t kResultArrived = 100;
inline constexpr int32_t kResultBlocked = 101;
inline constexpr int32_t kResultInProgress = 102;
inline constexpr int32_t kResultNoPath = 103;

// Road options of MainRoadTo and of the unit's record.
inline constexpr int32_t kRoadFindingMainRoad = 1;
inline constexpr int32_t kRoadMovingNoStop = 1;
inline constexpr int32_t kRoadMovingPredict = 2;
inline constexpr int32_t kRoadPathRandom = 1;
inline constexpr int32_t kRoadOptimiseCut = 1;

// Command record kinds.
inline constexpr int32_t kCommandNone = 0;
inline constexpr int32_t kCommandTarget = 1;
inline constexpr int32_t kCommandMoveXY = 2;
inline constexpr int32_t kCommandFollowing = 3;
inline constexpr int32_t kCommandTurning = 4;
inline constexpr int32_t kCommandSpv = 5;

// Distance per second a unit walks at most.
inline constexpr int32_t kUnitSpeedLimit = 2000;
// SpiralMove's Archimedean mode; other modes orbit.
inline constexpr int32_t kSpiralArchimedean = 21;
// The temporary obstacle BlockAhead plans around; scripts must not use this gadget id.
inline constexpr int32_t kBlockAheadGadgetId = 1073741824;

struct UnitCommand {
    int32_t kind = kCommandNone;
    int32_t a = -1;
    int32_t b = -1;
    int32_t result = kResultArrived;
};

const char* StateName(int32_t state);

// A moving circle on the tile grid, stepped once a frame through its movement state. Speeds are
// per frame. The battlefield owns it and must outlive it.
class Unit final : public MovableUnit {
public:
    Unit(const UnitRegistrationInfo& record, BattleField& battlefield);
    ~Unit() override;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    std::string Describe() const override;
    uint64_t GetMemoryUsed() const override;
    // Kind 1 (the "god" word): the switch "on" turns teleports on far moves on or off.
    bool OnDebugOptions(int32_t kind, const std::vector<DebugOption>& options) override;
    IShapeQuery& GetShapeQuery() override;
    int32_t MovementStateNumber() const override { return state; }
    Unit* AsUnit() override { return this; }
    const Unit* AsUnit() const override { return this; }

    // Properties.
    bool SetDynamicObstacleGroup(int32_t group);
    uint8_t GetDynamicObstacleGroup() const { return group; }
    bool SetFlying(bool flying);
    void SetNoObstacle(bool on);
    void SetSendClientMessage(bool on);
    // Keeps the radius class computed with the old priority.
    void SetPriority(int32_t value) { priority = value; }
    void SetRadius(int32_t value);
    void SetSpeed(int32_t perSecond);
    void SetTranslateSpeed(int32_t perSecond);
    void SetSteeringSpeed(float perSecond);
    void MockSetOrientation(float angle);
    // A teleport without messages.
    void SetPosition(const Vector2& point);
    void RescaleForFrameRate(int32_t oldRate, int32_t newRate);
    void SetTeleportOnFarMoves(bool on);

    // The command record.
    void SetCommand(int32_t kind, int32_t a, int32_t b);
    std::array<int32_t, 3> GetCurrentCommand() const { return {command.kind, command.a, command.b}; }
    const UnitCommand& Command() const { return command; }
    bool IsSameCommandInProgress(int32_t kind, int32_t a, int32_t b) const;
    int32_t GetCommandResult(int32_t kind, int32_t a, int32_t b) const;
    std::string CommandText() const;

    // Requests to the message scheduler.
    void ReportMovementChange();
    void SendSync();
    void SendFrameSync(bool start);
    void SendTeleport();

    // Commands.
    void MoveTo(const Vector2& goal);
    void SetTarget(Unit& target, float range);
    // A building or tree as the target: its position, range widened by its radius.
    void PursuePoint(const Vector2& point, float range);
    void SetTargetObject(Unit& target, float range, float nearDistance, float farDistance, float minimumSpeed);
    void PathFollowing(Unit& target, float range);
    void PathFollowingWithOffset(Unit& target, const Vector2& offset);
    void FleeTo(float angle, float distance);
    void Translate(const Vector2& point);
    void SpiralMove(const Vector2& centre, float angularSpeed, float value, int32_t mode);
    void Spinning(float spinSpeed);
    void Latching(Unit& target, float range);
    // Answers whether the unit turns.
    bool StopMoveReOrientate(const Vector2& point);
    Vector2 MoveStraight(float angle, float frames, bool check);
    Vector2 MoveOneStep(float angle, float frames);

    // Road movement: plans a route through the road network and walks it point by point (a
    // plain MoveTo without road data, or with the fallback when only the goal is left).
    void MainRoadTo(const Vector2& goal, int32_t pathType, int32_t optimisation, bool fallback);
    // Fills the road path; a route that cannot be made leaves the goal alone.
    void PlanRoad(const Vector2& goal, int32_t pathType, int32_t optimisation);
    // Slides the carrot along the road; answers the distance it moved.
    float AdvanceAlongRoad(float distance);
    // The remaining walk (false below MOVING or above priority 1), and the walk, the road points
    // and the last leg's grid path (false only for such units, with all three empty).
    bool GetRemainingPath(std::vector<Vector2>& out);
    bool GetWayPoints(std::vector<Vector2>& walk, std::vector<Vector2>& road, std::vector<Vector2>& lastLeg);
    UnitPath& RoadPath() { return *roadPath; }
    bool RoadActive() const { return roadActive; }
    Vector2 RoadPoint() const { return roadPoint; }

    // One frame of the current state.
    void Update();
    void FinishMove(int32_t result, bool quiet);
    // For the path finder: a new plan in MOVING, PURSUING and FOLLOWING.
    bool Replan();
    // The target unit is leaving the battlefield.
    void OnTargetRemoved();

    // Collisions.
    bool TryMoveTo(const Vector2& point, Unit** blocker = nullptr);
    bool StepTo(const Vector2& point);
    bool BlockAhead();
    bool DogHunt();
    bool TeleportFarMove(const Vector2& goal);
    bool ShoveOut();

    // What the grid and the path search read.
    UnitFootprint Footprint() const;
    uint8_t WalkMask() const;
    uint8_t SearchMask() const;
    // The target unit's position turned by the offset, or the goal.
    Vector2 TargetPoint() const;
    void SetGoal(const Vector2& point) { goal = point; }
    void ClearTargetUnit() { target = nullptr; }
    UnitPath& Path() { return *path; }
    void CountBlock();

    int32_t State() const { return state; }
    int32_t ResumeState() const { return resumeState; }
    int32_t LastResult() const { return lastResult; }
    int32_t Priority() const { return priority; }
    int32_t RadiusClass() const { return radiusClass; }
    int32_t BlockedCounter() const { return blockedCounter; }
    int32_t FrameCounter() const { return frameCounter; }
    int32_t SubMode() const { return subMode; }
    float Speed() const { return speed; }
    float SecondarySpeed() const { return secondarySpeed; }
    float SteeringSpeed() const { return steeringSpeed; }
    float WalkableAngle() const { return walkableAngle; }
    float CommandRange() const { return commandRange; }
    Vector2 Velocity() const { return velocity; }
    Vector2 SecondaryVelocity() const { return secondaryVelocity; }
    Vector2 StepTarget() const { return stepTarget; }
    Vector2 Goal() const { return goal; }
    const Unit* Target() const { return target; }
    const IShapeQuery& ArrivalQuery() const { return *arrival; }
    IShapeQuery& ArrivalQuery() { return *arrival; }
    float HeroRadius() const { return heroRadius; }
    bool DogHuntingEnabled() const { return dogHunting; }
    int32_t DogHuntingDistanceSquared() const { return dogHuntingDistanceSquared; }
    int32_t DogHuntingPredictSquared() const { return dogHuntingPredictSquared; }
    int32_t RoadPathFindingType() const { return roadPathFindingType; }
    // Which factions saw the unit (bit f, and f + 4 although invisible) and when each last did.
    uint8_t& SeenMask() { return sightFactions; }
    std::array<uint32_t, 4>& SeenTimes() { return sightTimes; }
    int32_t RoadMovingType() const { return roadMovingType; }

private:
    // The per-frame handlers.
    void UpdatePendingOrWaiting();
    void UpdateSpining();
    void UpdateMoving();
    void UpdatePursuing();
    void UpdateFollowing();
    void UpdateFleeing();
    void UpdateTranslate();
    void UpdateSteering();
    void UpdateLatching();
    void UpdateSpiral();
    void UpdateRoadPredict();
    // MOVING's frame within one step of the step target; the no-stop road type walks on.
    void ArriveAtStepTarget(float distance);
    // Farther than one step from the step target: the look-ahead or one step; answers whether it
    // was, with the distance.
    bool StepWhileFar(float& distance);
    // A MOVING walk to the point (also each road leg): arrived, no speed, or a plan.
    void StartWalk(const Vector2& point);
    // The walk's points as the route reports give them.
    void AppendWalk(std::vector<Vector2>& out);

    void SetState(int32_t next);
    void BeginCommand(Unit* targetUnit, const Vector2& goalPoint, float range, int32_t next);
    void SteerTo(const Vector2& point, bool turn);
    void Turn();
    void AdvanceWaypoint(bool reset, bool replanNow);
    void Wait(int32_t frames, int32_t next);
    void LiftForMove();
    void ReplaceArrival(std::unique_ptr<IShapeQuery> query);
    void WidenFollowingCircle();
    bool Arrived() const;
    // The blocked counter makes turns three times as fast, within pi a frame.
    float EffectiveTurnRate() const;
    void ResumeAfterSteering();
    void StepByRest(float rest);
    Vector2 PredictedPoint() const;
    // "%d Unit blocked!" for the traced unit.
    void TraceBlocked() const;
    void SendStop();
    // What the movement records take of the unit now.
    MovingUnitSnapshot Snapshot() const;
    // A request to the message scheduler; only stops make a record.
    void Request(int32_t code, int32_t value);
    float FrameRate() const;

    Unit* target = nullptr;
    Vector2 stepTarget{0.0f, 0.0f};
    Vector2 goal{0.0f, 0.0f};
    Vector2 velocity{0.0f, 0.0f};
    Vector2 secondaryVelocity{0.0f, 0.0f};
    float heroRadius = 0.0f;
    float speed = 0.0f;
    float secondarySpeed = 0.0f;
    float steeringSpeed = 0.0f;
    float commandRange = 0.0f;
    float walkableAngle = 0.0f;
    int32_t radiusClass = 0;
    int32_t priority = 0;
    int32_t blockedCounter = 0;
    uint32_t blockedTime = 0;
    int32_t frameCounter = 0;
    int32_t state = kStateStop;
    int32_t resumeState = kStateStop;
    int32_t subMode = 0;
    Vector2 offset{0.0f, 0.0f};
    std::unique_ptr<IShapeQuery> arrival;
    UnitCommand command;
    int32_t lastResult = kResultArrived;
    uint8_t sightFactions = 0;
    std::array<uint32_t, 4> sightTimes{};
    std::unique_ptr<UnitPath> path;
    bool dogHunting = false;
    int32_t dogHuntingDistanceSquared = 0;
    int32_t dogHuntingPredictSquared = 0;
    float slowNear = 0.0f;
    float slowFar = 0.0f;
    float slowMinimumSpeed = 0.0f;
    bool slowDown = false;
    int32_t roadPathFindingType = 0;
    int32_t roadMovingType = 0;
    Vector2 roadPoint{0.0f, 0.0f};
    Vector2 segmentStart{0.0f, 0.0f};
    float roadCovered = 0.0f;
    bool roadActive = false;
    std::unique_ptr<UnitPath> roadPath;
};

}  // namespace zubo::game
