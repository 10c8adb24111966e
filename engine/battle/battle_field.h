#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/battle/debug_state.h"
#include "engine/battle/frame_clock.h"
#include "engine/battle/gadget.h"
#include "engine/battle/grid_occupants.h"
#include "engine/battle/i_object.h"
#include "engine/battle/map_header.h"
#include "engine/battle/map_interface.h"
#include "engine/battle/message_scheduler.h"
#include "engine/battle/registration_records.h"
#include "engine/battle/spatial_hash.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class Building;
class BuildingManager;
class Bullet;
class BulletManager;
class CircleQuery;
class FieldOfVision;
class GadgetManager;
class IShapeQuery;
struct SightViewer;
class MovableUnit;
class PathFinder;
class MainRoadHolder;
class RegionManager;
class SightBlockerIterator;
class StateDigest;
class StrategyMap;
class TerrainMap;
class Tiling;
class Tree;
class TreeManager;
class Trigger;
struct TriggerEvent;
class Unit;
struct UnitCommand;

// One battle on one map: the map's grids, the main roads, a fixed-step clock, the unit hash, and
// the trees and gadgets the scripts place. Battlefields copied from one another share the field of
// vision, the terrain and strategy maps and the roads; each has its own grid and objects.
// Main (script) thread only.
class BattleField : public MapInterface,
                    public IObject,
                    private IMessageClock,
                    private ILayerOccupants,
                    private IUnitPositions {
public:
    // Loads the map (a rejected map leaves the battlefield failed, Initialized() false) and the
    // road data (whose result is RoadLoaded()).
    BattleField(std::string mapName, std::span<const uint8_t> map, int32_t layerOption, std::span<const uint8_t> roads);
    // A second battlefield on the other's map, with a grid of its own and a clock of its own.
    explicit BattleField(const BattleField& source);
    BattleField& operator=(const BattleField&) = delete;
    ~BattleField() override;

    bool Initialized() const override { return loaded; }
    const std::string& map_type() const override { return mapName; }
    bool RoadLoaded() const { return roadLoaded; }
    bool GetAOIInformation(int32_t) const override { return true; }

    // Runs every step the elapsed milliseconds grant, in the default floating-point environment.
    void Update(float elapsedMs) override;
    // Units rescale their per-step speeds to the new rate.
    void SetFrameRate(int32_t rate) override;
    const FrameClock& Clock() const { return clock; }

    // Movement records: the scripts read them after an update and then drop them. A failed
    // battlefield has none.
    void CleanupMovementInfoPool() override;
    std::unique_ptr<MovementInfoIterator> CreateMovementInfoIterator(uint8_t receiverMask,
                                                                     uint8_t extra) const override;
    void GetAllMovementInfo(std::vector<MovementInfo>& out, uint8_t receiverMask, uint8_t extra) const override;
    MessageScheduler* Messages() { return messages.get(); }
    // Holds records back for the window's milliseconds of battlefield time.
    void SetHistoryWindow(uint32_t milliseconds) { historyWindow = milliseconds; }

    // Runs one debug command ("delay", "dump", "p", "sight", "trace", ...) and answers its text.
    std::string Exec(std::string_view command) override;
    DebugState* Debug() { return debug.get(); }
    // The battlefield's state as "p" prints it before the profile.
    std::string DumpText() const;
    // A version-4 map file of this battlefield's grid and heights; empty on a failed battlefield.
    std::vector<uint8_t> DumpMapFile() const;

    // Units, stepped in ascending id order. A taken id or a failed battlefield adds nothing.
    bool AddUnit(const UnitRegistrationInfo& record) override;
    // Units pursuing, following or latching onto the removed one end their movement with 103.
    bool RemoveUnit(int32_t id) override;
    Unit* FindUnit(int32_t id);
    const std::map<int32_t, std::unique_ptr<Unit>>& Units() const { return units; }
    // The unit rows: a missing unit logs "Line %d: Unit id = %d not exist" with the row's number
    // and answers false (0 or 0.0 where the row says so).
    // The point the unit heads for now, and where one more frame at its velocity takes it.
    bool GetNextPos(int32_t id, Vector2& out) override;
    bool GetPredPos(int32_t id, Vector2& out) override;
    bool GetUnitPos(int32_t id, Vector2& out) override;
    bool SetDynamicObstacleGroup(int32_t id, int32_t group) override;
    int32_t GetDynamicObstacleGroup(int32_t id) override;
    bool SetFlying(int32_t id, bool on) override;
    bool SetNoObstacle(int32_t id, bool on) override;
    bool SetSightRange(int32_t id, int32_t day, int32_t night) override;
    bool SetRadius(int32_t id, int32_t radius) override;
    bool SetSpeed(int32_t id, int32_t perSecond) override;
    bool SetTranslateSpeed(int32_t id, int32_t perSecond) override;
    bool SetSteeringSpeed(int32_t id, float perSecond) override;
    bool SetPriority(int32_t id, int32_t priority) override;
    bool SetSendClientMessage(int32_t id, bool on) override;
    bool ShoveOut(int32_t id) override;
    bool FleeTo(int32_t id, float angle, float distance) override;
    bool Spinning(int32_t id, float perSecond) override;
    // Without a log line.
    bool MockSetOrientation(int32_t id, float angle) override;
    // While set the unit searches as pathing priority 1.
    bool IncreasePathingPriority(int32_t id) override;
    float GetUnitSpeedPerSecond(int32_t id) override;
    void GetAllUnitsID(std::vector<int32_t>& out) const override;
    // The unit exists and its state is 3 or more.
    bool IsMoving(int32_t id) const override;
    // SYNC requests, which make no record.
    void UpdateSyncInfo(int32_t bound) override;
    void UpdateFrameSynchronizationInfo() override;
    // Placement words (x, z, radius, orientation) of every unit, building and bullet by id.
    void CollectObjectInfo(std::map<int32_t, std::array<uint32_t, 4>>& out) const;
    // The unit's grid path from start to goal as x, y pairs; false for a missing unit or no path.
    bool GetPath(int32_t id, const Vector2& start, const Vector2& goal, std::vector<float>& out) override;
    // The walk, the road points and the last road leg; true for any unit.
    bool GetWayPoints(int32_t id, std::vector<Vector2>& walk, std::vector<Vector2>& road,
                      std::vector<Vector2>& lastLeg) override;
    // The remaining walk of a moving unit of priority 0 or 1.
    bool GetUnitPathPoints(int32_t id, std::vector<Vector2>& out) override;
    // The terrain byte and the grass id under a unit; 0 for a missing unit or map.
    int32_t GetTerrainType(int32_t id) const override;
    int32_t GetGrassId(int32_t id) const override;
    // A unit's, else a building's, settings; false (SetFaction logs) when neither holds the id.
    bool SetFaction(int32_t id, int32_t faction) override;
    bool SetInvisible(int32_t id, bool on) override;
    bool SetTrueSight(int32_t id, bool on) override;
    bool SetUnobstructedSight(int32_t id, bool on) override;
    // A spot at a unit's (not painted) or a building's (painted) position.
    bool AddSightSpot(int32_t objectId, int32_t faction, int32_t radius, bool unobstructed, int32_t duration,
                      int32_t id) override;

    // Where units queue for paths.
    PathFinder& Paths() { return *paths; }
    // The one scratch circle of the battlefield, made on first use.
    CircleQuery& SetScratchCircle(const Vector2& centre, float radius, float squaredRadius);
    std::unique_ptr<CircleQuery>& ScratchCircleSlot() { return scratchCircle; }

    // Buildings, stepped after the units; false on a failed battlefield.
    bool AddBuilding(const BuildingRegistrationInfo& record) override;
    bool RemoveBuilding(int32_t id) override;
    Building* FindBuilding(int32_t id);
    const BuildingManager* Buildings() const { return buildings.get(); }
    // Bullets, stepped after the buildings; their status is -1 for an unknown id, 1 once arrived,
    // else 0.
    bool AddBullet(const BulletRegistrationInfo& record) override;
    bool RemoveBullet(int32_t id) override;
    int32_t GetBulletStatus(int32_t id) const override;
    Bullet* FindBullet(int32_t id);
    const BulletManager* Bullets() const { return bullets.get(); }
    const Tree* FindTree(int32_t id) const;
    // x, y, radius and orientation of the first object with the id among units, buildings,
    // bullets and trees.
    bool GetCurrentPositionInfo(int32_t id, std::array<float, 4>& out) override;

    // Queries. A missing object logs "Unit id = %d not exist" (distances, arcs) and answers -1 or
    // false.
    int32_t GetDistance(int32_t id, const Vector2& point) override;
    int32_t GetDistance2(int32_t a, int32_t b) override;
    bool IsUnitInDistance(int32_t a, int32_t b, float distance) override;
    bool IsUnitInDistance2(int32_t id, const Vector2& point, float distance) override;
    bool IsTargetLocationInAttackArc(int32_t id, const Vector2& point, float halfArc) override;
    bool IsTargetInAttackArc(int32_t id, int32_t target, float halfArc) override;
    bool GetCurrentUnitCommand(int32_t id, std::array<int32_t, 3>& out) override;
    bool IsTurning(int32_t id) override;
    // 0 when not turning, 2 turning with a positive rate, else 1.
    int32_t GetTurningStatus(int32_t id) override;
    bool IsUnitMovingState(int32_t id) override;
    // A unit stays seen for the fade time after the last test that saw it.
    bool IsInSightOf(int32_t observer, int32_t target) override;
    bool IsInSightOfByFaction(int32_t faction, int32_t target) override;
    // Units, then buildings, in the area (type: 0x0f priority limit, 0xf0 circle, rectangle,
    // sector or ring, 0x100 only the reference's faction, 0x200 all but it), nearest first.
    bool Aggregate(const Vector2& centre, float p3, float p4, float p5, int32_t reference, int32_t type,
                   std::vector<int32_t>& out) override;
    bool AggregateByFaction(const Vector2& centre, float p3, float p4, float p5, int32_t faction, int32_t type,
                            std::vector<int32_t>& out) override;
    // Point queries on the tile grid.
    bool GetRandomPoint(const Vector2& centre, float radius, Vector2& out) override;
    bool GetNextPoint(const Vector2& position, float value, Vector2& out) override;
    bool GetNearestPoint(const Vector2& position, float radius, Vector2& out) override;
    Vector2 RayCast(const Vector2& origin, float angle, float distance, float backOff) const override;
    Vector2 RayCastPoint(const Vector2& origin, float angle) const override;
    Vector2 UnitRayCastPoint(int32_t id, const Vector2& origin, float angle, float maximumDistance) override;
    // Point sets scaled and moved to the point; empty for counts or spacings of 0 or less and,
    // with a log line, for counts past the point sets' bound.
    bool GetRandomPoints(const Vector2& at, float scaleX, float scaleY, int32_t count,
                         std::vector<Vector2>& out) override;
    bool GetNearestPoints(const Vector2& at, float spacing, int32_t count, std::vector<Vector2>& out) override;
    // The second point of a probe unit's walk towards the target, or the target. A second call
    // within one step answers the target: the probe's id was served already, as peers answer.
    Vector2 CalcNextWayPoint(const Vector2& from, const Vector2& target) override;

    // Commands. A unit command skips a repeat of the command in progress and records the new one
    // before the unit starts it; a missing unit logs its row's "Line %d" and answers false.
    bool SetCommandNone(int32_t id) override;
    // Units of priority 0 take the same move again.
    bool MoveTo(int32_t id, const Vector2& goal) override;
    bool MainRoadTo(int32_t id, const Vector2& goal, int32_t pathType = 0, int32_t optimisation = 0,
                    bool fallback = true) override;
    bool Translate(int32_t id, const Vector2& point, bool unchecked) override;
    bool SpiralMove(int32_t id, const Vector2& centre, float angularSpeed, float value, int32_t mode) override;
    bool SetTarget(int32_t id, int32_t target, float range) override;
    bool SetTargetObject(int32_t id, int32_t target, float range, float nearDistance, float farDistance,
                         float minimumSpeed) override;
    bool PathFollowing(int32_t id, int32_t target, float distance) override;
    bool PathFollowingWithOffset(int32_t id, int32_t target, const Vector2& offset) override;
    bool Latching(int32_t id, int32_t target, float range) override;
    // Mode 12 places at once; 11 on the nearest walkable point; others on the free point towards it.
    bool Transport(int32_t id, const Vector2& point, float orientation, int32_t mode) override;
    bool StopMove(int32_t id, bool quiet) override;
    bool StopMoveReOrientate2(int32_t id, const Vector2& point) override;
    bool StopMoveReOrientate(int32_t id, int32_t target) override;
    // Whole frames of 1000 / frame rate ms, then the rest as a fraction; out: x, y, height.
    bool MoveOneStep(int32_t id, float angle, int32_t durationMs, std::array<float, 3>* out) override;
    bool MoveStraight(int32_t id, float angle, int32_t durationMs, bool check, std::array<float, 3>* out) override;
    bool CastMove(int32_t id, const Vector2& local, const Vector2& origin, const Vector2& direction, float speed,
                  bool check, std::array<float, 3>* out) override;
    // Group moves: at most 12 units with a spacing (in formation), 256 without (keeping shape).
    bool MoveTo2(const std::vector<int32_t>& ids, const Vector2& goal, float spacing) override;
    bool PathFollowing2(const std::vector<int32_t>& ids, int32_t target, float distance) override;
    // The attack-AI checks: -1 nothing to do, 1 handled or busy, 2 in range and stopped, 7 a move
    // or target order failed, 8 the turn order failed.
    int32_t CheckMoveLocation(int32_t id, const Vector2& point, float distance, bool noMove, bool keep) override;
    int32_t CheckMoveTarget(int32_t id, int32_t target, float distance, bool noMove, bool keep) override;
    bool StopMoveWithAI(int32_t id, bool keep) override;
    int32_t CheckProcessAttackAI(int32_t id, int32_t target, float range, bool noMove, bool keep) override;
    int32_t CheckProcessAttackAIFacingArea(int32_t id, int32_t target, bool keep, bool enabled) override;
    int32_t CheckProcessAttackAIToLocation(int32_t id, const Vector2& point, float range, float arcDegrees, bool keep,
                                           bool enabled, bool noMove) override;

    // Trees. The tree manager comes with the first tree; until then the queries answer as if
    // trees stood everywhere (true, 1) and AggregateTrees finds none. A failed battlefield takes
    // no tree.
    bool AddTree(const TreeRegistrationInfo& record) override;
    bool RemoveTree(int32_t id) override;
    bool HasTreeAround(const Vector2& position, float radius) const override;
    int32_t NumTreesAround(const Vector2& position, float radius) const override;
    // False without an out list and for a point outside the grid's inner area.
    bool AggregateTrees(const Vector2& position, float radius, std::vector<int32_t>* out) const override;
    const TreeManager* Trees() const { return trees.get(); }

    // Gadgets and regions; false on a failed battlefield.
    bool AddGadgets(const GadgetTemplate& t) override;
    bool AddRegion(const GadgetTemplate& t) override;
    bool RemoveGadgets(int32_t id) override;
    bool RemoveRegion(int32_t id) override;
    // Answers false in every case.
    bool EnableGadgets(int32_t id, bool enabled) override;
    // The ids of the units inside the gadget (only height masks find any), in ascending order.
    void GetUnitInGadget(int32_t id, std::vector<int32_t>& out) const override;
    // Sets the ground height of a height mask's cells.
    void SetHeight(int32_t id, float height) override;
    GadgetManager* Gadgets() { return gadgets.get(); }
    const GadgetManager* Gadgets() const { return gadgets.get(); }
    const RegionManager* Regions() const { return regions.get(); }
    // The smallest id of a region holding the point; 0 when none does or on a failed battlefield.
    int32_t GetRegionID(const Vector2& point) const override;
    // The triggers' reports, in the order the triggers were made; only those with a change.
    void UpdateTrigger(std::vector<TriggerEvent>& out) override;
    // Triggers join the list while they live.
    void RegisterTrigger(Trigger& trigger) { triggers.push_back(&trigger); }
    void UnregisterTrigger(Trigger& trigger) { std::erase(triggers, &trigger); }

    // The units' broad phase (1024 entries); absent on a failed battlefield.
    SpatialHash* UnitHash() { return unitHash.get(); }
    // Shoves the units whose box overlaps the circle out of blocked cells (radii of 2 and more):
    // at most 64, in the order the unit hash meets them, each through the shove hook (the
    // units' own ShoveOut unless another hook is set).
    void ShoveOutAround(const Vector2& position, float radius);
    void SetUnitShover(std::function<void(ISpatialObject& unit)> shover) { unitShover = std::move(shover); }

    // The process-wide battle generator's seed.
    void InitRandomSeed(int32_t seed) override;

    // Sight and grass, on the field of vision shared with copies. The faction switches log their
    // request and refuse factions above 3; a failed battlefield answers false or does nothing.
    bool SwitchFactionSightSharing(int32_t faction, bool sharing) override;
    bool SetSightSharing(int32_t a, int32_t b, bool on) override;
    bool SetSightSharingBetweenFactions(int32_t a, int32_t b, bool on) override;
    // A spot that is never painted: it leaves its record only.
    bool AddSightSpot2(int32_t x, int32_t y, int32_t faction, int32_t radius, bool unobstructed, int32_t duration,
                       int32_t id) override;
    void RemoveSightSpot(int32_t id) override;
    void AddGlobalSightMask(int32_t faction) override;
    // Selects the day or night sight ranges of the sight queries.
    void SwitchDayNightVision(bool day) override;
    bool Daylight() const { return daylight; }
    void SwitchTerrainVision(bool on) override;
    void SwitchGrass(int32_t mode) override;
    bool TempRemoveGrass(int32_t grassId, bool remove) override;
    // Over the current grass layer's blockers; none on a failed battlefield.
    std::unique_ptr<SightBlockerIterator> CreateSightBlockerIterator() const override;

    // The tile grid's regions and occupancy; points outside the inner area are never reachable.
    // Relabels the coarse regions from the current layer, for every grid sharing them.
    void Optimize() override;
    bool IsNotReachable(const Vector2& a, const Vector2& b) const override;
    bool IsNotWalkable(const Vector2& a, const Vector2& b) const override;
    // Whether the default layer's cell holds a wall or an obstacle, which block every walker;
    // outside the grid counts as wall, a failed battlefield answers false.
    bool IsObstacle(const Vector2& position) override;
    bool IsSameRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const override;
    // The share of the disc's cells that are blocked.
    float GetIntersection(const Vector2& position, float radius) override;
    // The strategy map's class at a position; 0 on a failed battlefield.
    int32_t GetStrategyMapType(const Vector2& position) const override;

    CommonConfig GetCommonConfiguration() const override;
    void ApplyCommonConfiguration(const CommonConfig& config) override;

    // Minimum x, maximum x, minimum y, maximum y of the map.
    std::array<int32_t, 4> GetMapSize() const override;
    // The height map's height; -10000 on a failed battlefield.
    float GetHeight(const Vector2& position) const override;
    // Rewrites the map file at path with this battlefield's region data; false, the file as it
    // was, when it cannot be read or the whole new file cannot be written.
    bool SaveRegion(const std::string& path) const override;

    const MapHeader& Header() const { return header; }
    const MainRoadHolder& Roads() const { return *roads; }
    const FieldOfVision* Vision() const { return vision.get(); }
    FieldOfVision* Vision() { return vision.get(); }
    const Tiling* Grid() const { return tiling.get(); }
    Tiling* Grid() { return tiling.get(); }
    const TerrainMap* Terrain() const { return terrain.get(); }
    const StrategyMap* Strategy() const { return strategy.get(); }

    uint64_t GetMemoryUsed() const override;
    // Clock, seed and the grid's state: what two peers stepping alike must share.
    void Digest(StateDigest& digest) const;

private:
    class VisionClock;

    // The unit of a unit row, or the row's log line and none.
    Unit* RowUnit(int32_t line, int32_t id);
    // A unit, else a building, as the object settings see it.
    MovableUnit* SettingsObject(int32_t id);
    // The shape of the first object with the id (units, buildings, bullets, trees), in the scratch
    // circle.
    IShapeQuery* ObjectShape(int32_t id);
    bool SeenBy(MovableUnit& target, const SightViewer& viewer);
    // The unit's one-frame moves over a duration.
    bool StepOver(int32_t line, int32_t id, float angle, int32_t durationMs, const bool* check,
                  std::array<float, 3>* out);
    // A command row's unit: none when it is missing (logged) or, with repeat set, when it carries
    // out that very command already (the row then answers true).
    Unit* CommandUnit(int32_t line, int32_t id, const UnitCommand& command, bool& repeat);
    bool MoveUnless(int32_t id, const Vector2& point, bool flag);
    bool TargetUnless(int32_t id, int32_t target, float range, bool flag);
    bool AggregateAround(const Vector2& centre, float p3, float p4, float p5, const Vector2& reference, int32_t faction,
                         int32_t type, std::vector<int32_t>& out);

    void LoadMap(std::span<const uint8_t> map);
    void MakeObjectHolders();
    void Step();
    uint32_t ElapsedTime() const override { return clock.ElapsedTime(); }
    uint32_t HistoryWindow() const override { return historyWindow; }
    void VisitUnits(const std::function<void(const UnitFootprint&)>& visit) const override;
    void VisitBuildings(const std::function<void(const CircleObstacle&)>& visit) const override;
    void VisitUnitPositions(const std::function<void(int32_t id, const Vector2& position)>& visit) const override;
    void ReapplyGadgets(int32_t layer) override;

    MapHeader header{};
    std::shared_ptr<VisionClock> visionClock;  // shared by the field of vision's users
    bool madeVision = false;                   // this battlefield's clock drives it
    std::shared_ptr<FieldOfVision> vision;
    std::shared_ptr<TerrainMap> terrain;
    std::shared_ptr<StrategyMap> strategy;
    std::unique_ptr<Tiling> tiling;
    // Trees and gadgets mark the grid: the destructor drops them before it.
    std::unique_ptr<SpatialHash> unitHash;
    std::unique_ptr<PathFinder> paths;
    std::map<int32_t, std::unique_ptr<Unit>> units;
    std::unique_ptr<CircleQuery> scratchCircle;
    std::unique_ptr<CircleQuery> scratchPoint;  // IsUnitInDistance2's
    std::vector<Unit*> groupScratch;            // the group commands' units
    std::vector<Trigger*> triggers;             // outlives the managers that hold them
    std::unique_ptr<BuildingManager> buildings;
    std::unique_ptr<TreeManager> trees;
    std::unique_ptr<BulletManager> bullets;
    std::unique_ptr<GadgetManager> gadgets;
    std::unique_ptr<RegionManager> regions;
    std::function<void(ISpatialObject&)> unitShover;
    std::unique_ptr<MessageScheduler> messages;
    std::unique_ptr<DebugState> debug;
    CommonConfig config;
    FrameClock clock;
    uint32_t historyWindow = 0;
    bool daylight = true;
    bool loaded = false;
    std::string mapName;
    int32_t layerOption = 0;
    bool roadLoaded = false;
    std::shared_ptr<MainRoadHolder> roads;
};

}  // namespace zubo::game
