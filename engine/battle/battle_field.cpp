/*
 * Builds a battlefield from a map file or from another battlefield, advances it in fixed steps and
 * passes requests on to the managers of its objects. Update gives the elapsed time to the clock
 * and runs Step for each step granted; Step serves path requests, then updates units, buildings
 * and bullets, and leaves movement records that Update flushes afterwards. A rejected map leaves
 * the grid and the managers null, which is why the methods test loaded or a pointer before they
 * use them. Digest condenses the state for comparison between peers.
 */
#include "engine/battle/battle_field.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/battle/battle_log.h"
#include "engine/battle/battle_random.h"
#include "engine/battle/building_manager.h"
#include "engine/battle/bullet_manager.h"
#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/float_environment.h"
#include "engine/battle/gadget_manager.h"
#include "engine/battle/main_road_holder.h"
#include "engine/battle/map_file.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/path_finder.h"
#include "engine/battle/region_data.h"
#include "engine/battle/regions.h"
#include "engine/battle/unit.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree_manager.h"
#include "engine/utils/elapsed_time.h"

namespace zubo::game {

// What the field of vision reads of the battlefield that made it. Battlefields copied from that
// one share it, so it lives as long as the field of vision.
class BattleField::VisionClock : public IVisionClock {
public:
    uint32_t ElapsedTime() const override { return elapsed; }
    int32_t SightHeightThreshold() const override { return heightThreshold; }

    // Both values are written only by the battlefield whose madeVision is set. The others sharing
    // the field of vision read that one's time and threshold.
    uint32_t elapsed = 0;
    int32_t heightThreshold = CommonConfig{}.sight_height_threshold;
};

namespace {

// The starting amount of GetMemoryUsed. It is a fixed number, so the total does not follow
// sizeof(BattleField).
constexpr uint64_t kBattleFieldOwnBytes = 312;
constexpr uint16_t kUnitHashCapacity = 1024;
constexpr uint32_t kUnitHashBuckets = 256;
constexpr int32_t kUnitHashCellSize = 500;
constexpr float kSmallestShoveRadius = 2.0f;
constexpr int32_t kShoveLimit = 64;
constexpr float kFailedFieldHeight = -10000.0f;

// Answers nothing when the file cannot be opened or a read fails part way, so a truncated content
// is not taken for the file. An empty file gives an empty vector instead.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + read);
    }
    // fread answers 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it has to be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

BattleField::BattleField(std::string name, std::span<const uint8_t> map, int32_t layers,
                         std::span<const uint8_t> roadBytes)
    : mapName(std::move(name)), layerOption(layers), roads(std::make_shared<MainRoadHolder>()) {
    // Lives to the end of the constructor, so the map and the roads are loaded in the same
    // floating-point environment that Update steps in.
    const DefaultFloatEnvironment environment;
    LoadMap(map);
    // The result is kept apart from loaded: a battlefield whose roads were rejected still counts
    // as initialized.
    roadLoaded = roads->LoadRoadNetwork(roadBytes);
}

// Shares the map's parts through their shared pointers but takes over no units, buildings,
// bullets, trees or gadgets. madeVision stays false, so the copy does not drive the shared field
// of vision.
BattleField::BattleField(const BattleField& source)
    : IObject(),
      IMessageClock(),
      header(source.header),
      visionClock(source.visionClock),
      vision(source.vision),
      terrain(source.terrain),
      strategy(source.strategy),
      mapName(source.mapName),
      layerOption(source.layerOption),
      roadLoaded(source.roadLoaded),
      roads(source.roads) {
    // A failed source has no grid. The copy then makes no managers either and takes over loaded as
    // false.
    if (source.tiling) {
        tiling = std::make_unique<Tiling>(header, vision.get(), *source.tiling);
        MakeObjectHolders();
        messages = std::make_unique<MessageScheduler>(static_cast<const IMessageClock&>(*this));
        debug = std::make_unique<DebugState>(common::GetElapsedTimeMs);
    }
    loaded = source.loaded;
}

// Left to the compiler, members would go in reverse order of declaration, with the messages and
// managers before the units. Here the units go first, while the managers, the unit hash, the
// messages and the grid still exist.
BattleField::~BattleField() {
    units.clear();
    buildings.reset();
    trees.reset();
    bullets.reset();
    gadgets.reset();
    regions.reset();
}

// Run by both constructors' paths once the grid exists. The tree manager is left out on purpose of
// its queries: they answer differently until AddTree makes one.
void BattleField::MakeObjectHolders() {
    unitHash = std::make_unique<SpatialHash>("UnitHash", kUnitHashCapacity, kUnitHashBuckets, kUnitHashCellSize);
    paths = std::make_unique<PathFinder>();
    unitShover = [this](ISpatialObject& object) {
        // The hash hands out its entries as ISpatialObject; an entry that is not a Unit is passed
        // over.
        if (Unit* unit = dynamic_cast<Unit*>(&object)) {
            unit->ShoveOut();
        }
    };
    buildings = std::make_unique<BuildingManager>(*this);
    bullets = std::make_unique<BulletManager>(*this);
    gadgets = std::make_unique<GadgetManager>(*this);
    regions = std::make_unique<RegionManager>(*this);
}

void BattleField::LoadMap(std::span<const uint8_t> map) {
    loaded = false;
    const std::optional<MapFile> file = ReadMapFile(map, mapName);
    if (!file) {
        // A rejected map still leaves its header when enough bytes are there, so GetMapSize and
        // Header answer from those raw bytes. Everything else stays null.
        if (map.size() >= sizeof(MapHeader)) {
            std::memcpy(&header, map.data(), sizeof(MapHeader));
        }
        return;
    }
    header = file->header;
    // The order matters: the field of vision is constructed on the clock, and the grid in turn on
    // the field of vision.
    visionClock = std::make_shared<VisionClock>();
    vision = std::make_shared<FieldOfVision>(header, file->heights, *visionClock);
    tiling = std::make_unique<Tiling>(header, file->tiles, file->regions, vision.get());
    terrain = std::make_shared<TerrainMap>(header, file->terrain);
    strategy = std::make_shared<StrategyMap>(header, file->strategy);
    madeVision = true;
    clock.SetFrameRate(FrameClock::kDefaultFrameRate);
    MakeObjectHolders();
    messages = std::make_unique<MessageScheduler>(static_cast<const IMessageClock&>(*this));
    debug = std::make_unique<DebugState>(common::GetElapsedTimeMs);
    // Set last, when all that the adding methods rely on exists. They test only loaded and then
    // use the managers without a null check.
    loaded = true;
}

void BattleField::Update(float elapsedMs) {
    const DefaultFloatEnvironment environment;
    if (debug) {
        debug->ProfileBegin();
    }
    clock.Advance(elapsedMs);
    // One update may run no step, one or several, depending on the time gathered so far. The flush
    // below happens in each case.
    while (clock.GrantStep()) {
        Step();
    }
    if (messages) {
        messages->Flush();
    }
    if (debug) {
        debug->ProfileEnd();
    }
    // The field of vision keeps the time of the battlefield that made it.
    if (madeVision) {
        // Written after the loop, so all steps of one update see the time at which the previous
        // update ended.
        visionClock->elapsed = clock.ElapsedTime();
    }
}

void BattleField::Step() {
    if (!paths) {
        return;  // a failed battlefield holds no units
    }
    // Requests come before the units, and the configured number goes to the path finder. A unit
    // still flagged as queued after this is skipped below: it is not updated and makes no record.
    paths->ServeRequests(config.num_path_finding_processing);
    // The loop holds an iterator into the map, so a unit must not be removed from inside its own
    // Update. Ascending ids give peers the same order of steps.
    for (const auto& [id, unit] : units) {
        if ((unit->FlagWord() & kUnitPathQueued) != 0) {
            continue;
        }
        // A walk record needs a state above kStateSpining both before and after the update. A unit
        // that starts or ends its movement in this very step gets none here.
        const bool wasMoving = unit->State() > kStateSpining;
        unit->Update();
        if (wasMoving && unit->State() > kStateSpining) {
            MovementInfo& record = messages->Allocate();
            record.id = id;
            record.kind = MovementInfo::kWalk;
            record.x = unit->Position().x;
            record.y = unit->Position().y;
            record.height = GetHeight(unit->Position());
            record.orientation = unit->Orientation();
        }
    }
    buildings->Update();
    bullets->Update();
}

void BattleField::SetFrameRate(int32_t rate) {
    // The old rate has to be read before the clock changes. The new one is read back from the
    // clock, so the units follow the rate it really holds.
    const int32_t old = clock.FrameRate();
    clock.SetFrameRate(rate);
    for (const auto& [id, unit] : units) {
        unit->RescaleForFrameRate(old, clock.FrameRate());
    }
}

bool BattleField::AddUnit(const UnitRegistrationInfo& record) {
    if (!loaded || units.contains(record.id)) {
        return false;
    }
    // The layer for this radius and priority is asked for before the unit is constructed and joins
    // the map. With a layer option of 0 or less none is asked for.
    if (layerOption > 0) {
        tiling->EnsureLayer(record.radius, record.priority, *this);
    }
    units.emplace(record.id, std::make_unique<Unit>(record, *this));
    return true;
}

bool BattleField::RemoveUnit(int32_t id) {
    const auto found = units.find(id);
    if (found == units.end()) {
        return false;
    }
    // The erase destroys the unit, so the path queue, the units targeting it, the buildings and
    // the bullets are told first. Erasing earlier would leave this reference and the others'
    // target pointers dangling. The managers need no null check, since a unit is only found on a
    // loaded battlefield.
    Unit& leaving = *found->second;
    paths->RemoveRequest(leaving);
    for (const auto& [otherId, other] : units) {
        if (other->Target() == &leaving) {
            other->OnTargetRemoved();
        }
    }
    buildings->OnUnitRemoved(id);
    bullets->OnUnitRemoved(id);
    units.erase(found);
    return true;
}

Unit* BattleField::FindUnit(int32_t id) {
    const auto found = units.find(id);
    return found == units.end() ? nullptr : found->second.get();
}

CircleQuery& BattleField::SetScratchCircle(const Vector2& centre, float radius, float squaredRadius) {
    return game::SetScratchCircle(scratchCircle, centre, radius, squaredRadius);
}

void BattleField::VisitUnits(const std::function<void(const UnitFootprint&)>& visit) const {
    for (const auto& [id, unit] : units) {
        visit(unit->Footprint());
    }
}

void BattleField::VisitBuildings(const std::function<void(const CircleObstacle&)>& visit) const {
    for (const auto& [id, building] : buildings->Objects()) {
        // A building without a radius covers no ground and is not shown as an obstacle.
        if (building->Radius() > 0.0f) {
            visit({building->Position(), building->Radius(), building->Blocker()});
        }
    }
}

void BattleField::ReapplyGadgets(int32_t layer) { gadgets->ReapplyAll(layer); }

void BattleField::VisitUnitPositions(const std::function<void(int32_t id, const Vector2& position)>& visit) const {
    for (const auto& [id, unit] : units) {
        visit(id, unit->Position());
    }
}

void BattleField::GetUnitInGadget(int32_t id, std::vector<int32_t>& out) const {
    // Cleared before the test, so a failed battlefield gives an empty list and not the ids of an
    // earlier call.
    out.clear();
    if (gadgets) {
        gadgets->GetUnitInGadget(id, *this, out);
    }
}

bool BattleField::AddBuilding(const BuildingRegistrationInfo& record) {
    return loaded && buildings->AddBuilding(record);
}

bool BattleField::RemoveBuilding(int32_t id) { return buildings && buildings->Remove(id); }

Building* BattleField::FindBuilding(int32_t id) { return buildings ? buildings->Find(id) : nullptr; }

bool BattleField::AddBullet(const BulletRegistrationInfo& record) { return loaded && bullets->AddBullet(record); }

bool BattleField::RemoveBullet(int32_t id) { return bullets && bullets->Remove(id); }

int32_t BattleField::GetBulletStatus(int32_t id) const {
    return bullets ? bullets->GetBulletStatus(id) : kBulletDestroyed;
}

Bullet* BattleField::FindBullet(int32_t id) { return bullets ? bullets->Find(id) : nullptr; }

const Tree* BattleField::FindTree(int32_t id) const { return trees ? trees->Find(id) : nullptr; }

bool BattleField::GetCurrentPositionInfo(int32_t id, std::array<float, 4>& out) {
    // Each lookup runs only when those before it found nothing, so an id held by both a unit and a
    // bullet answers with the unit. Trees follow in a branch of their own.
    const UnitBase* object = FindUnit(id);
    object = object != nullptr ? object : FindBuilding(id);
    object = object != nullptr ? object : FindBullet(id);
    if (object != nullptr) {
        out = {object->Position().x, object->Position().y, object->Radius(), object->Orientation()};
        return true;
    }
    if (const Tree* tree = FindTree(id)) {
        out = {tree->Position().x, tree->Position().y, tree->Radius(), tree->Orientation()};
        return true;
    }
    return false;
}

void BattleField::CleanupMovementInfoPool() {
    if (messages) {
        messages->Cleanup();
    }
}

std::unique_ptr<MovementInfoIterator> BattleField::CreateMovementInfoIterator(uint8_t receiverMask,
                                                                              uint8_t extra) const {
    // Null on a failed battlefield, so the caller has to test the iterator before using it.
    return messages ? messages->CreateMovementInfoIterator(receiverMask, extra) : nullptr;
}

void BattleField::GetAllMovementInfo(std::vector<MovementInfo>& out, uint8_t receiverMask, uint8_t extra) const {
    // On a failed battlefield the list is left as the caller passed it, not cleared.
    if (messages) {
        messages->GetAllMovementInfo(out, receiverMask, extra);
    }
}

bool BattleField::AddTree(const TreeRegistrationInfo& record) {
    if (!loaded) {
        return false;
    }
    // Once made, the manager stays, even if it refuses this record or its last tree is removed
    // later. From then on the tree queries ask it, and Digest writes 1 for it.
    if (!trees) {
        trees = std::make_unique<TreeManager>(*this);
    }
    return trees->AddTree(record);
}

bool BattleField::RemoveTree(int32_t id) { return trees && trees->Remove(id); }

bool BattleField::HasTreeAround(const Vector2& position, float radius) const {
    return !trees || trees->HasTreeAround(position, radius);
}

int32_t BattleField::NumTreesAround(const Vector2& position, float radius) const {
    return trees ? trees->NumTreesAround(position, radius) : 1;
}

bool BattleField::AggregateTrees(const Vector2& position, float radius, std::vector<int32_t>* out) const {
    // Before the first tree the answer is true even for a null out, which is not touched;
    // afterwards a null out gives false.
    if (!trees) {
        return true;
    }
    return out != nullptr && trees->AggregateTrees(position, radius, *out);
}

bool BattleField::AddGadgets(const GadgetTemplate& t) { return gadgets && gadgets->AddGadget(t); }

bool BattleField::AddRegion(const GadgetTemplate& t) { return regions && regions->AddGadget(t); }

bool BattleField::RemoveGadgets(int32_t id) { return gadgets && gadgets->RemoveGadget(id); }

bool BattleField::RemoveRegion(int32_t id) { return regions && regions->RemoveGadget(id); }

bool BattleField::EnableGadgets(int32_t id, bool enabled) { return gadgets && gadgets->EnableGadget(id, enabled); }

void BattleField::SetHeight(int32_t id, float height) {
    if (gadgets) {
        gadgets->SetHeight(id, height);
    }
}

int32_t BattleField::GetRegionID(const Vector2& point) const { return regions ? regions->RegionAt(point) : 0; }

void BattleField::UpdateTrigger(std::vector<TriggerEvent>& out) {
    out.clear();
    // One event serves the whole loop and is copied into the list. A field that a trigger does not
    // write keeps the value from the trigger before it.
    TriggerEvent event;
    for (Trigger* trigger : triggers) {
        if (trigger->Update(event)) {
            out.push_back(event);
        }
    }
}

void BattleField::ShoveOutAround(const Vector2& position, float radius) {
    // Written as a negated comparison so that a NaN radius is turned away too; a plain radius < 2
    // would let it through.
    if (!unitHash || !(radius >= kSmallestShoveRadius)) {
        return;
    }
    // The units are collected first and shoved afterwards, because a shove can move a unit while
    // the hash is still being walked. This local list hides the member of the same name.
    std::vector<ISpatialObject*> units;
    unitHash->Collect(
        position, radius,
        [&](const ISpatialObject& unit) { return InBox(unit.Position(), unit.Radius(), position, radius); }, units,
        kShoveLimit);
    // Setting an empty hook through SetUnitShover turns the shoving off.
    if (unitShover) {
        for (ISpatialObject* unit : units) {
            unitShover(*unit);
        }
    }
}

CommonConfig BattleField::GetCommonConfiguration() const { return config; }

void BattleField::ApplyCommonConfiguration(const CommonConfig& replacement) {
    config = replacement;
    // A copy keeps the new threshold in its own configuration only; the shared field of vision
    // goes on with the value of the battlefield that made it.
    if (madeVision) {
        visionClock->heightThreshold = config.sight_height_threshold;
    }
}

std::array<int32_t, 4> BattleField::GetMapSize() const { return {header.minX, header.maxX, header.minY, header.maxY}; }

float BattleField::GetHeight(const Vector2& position) const {
    return vision ? vision->GetHeight(position) : kFailedFieldHeight;
}

bool BattleField::SaveRegion(const std::string& path) const {
    if (!tiling) {
        return false;
    }
    // Held in 64 bits so the product below does not wrap: 50,000 regions need 2 * 50,000 * 50,000
    // = 5,000,000,000 bytes, more than 32 bits can hold.
    const uint64_t regionCount = tiling->Regions().RecordCount();
    const uint64_t tableBytes = 2 * regionCount * regionCount;
    if (tableBytes > kMaxSavedRouteTableBytes) {
        BattleLog(kBattleLogRejected, "SaveRegion: %llu regions need a route table of %llu bytes, more than %llu",
                  static_cast<unsigned long long>(regionCount), static_cast<unsigned long long>(tableBytes),
                  static_cast<unsigned long long>(kMaxSavedRouteTableBytes));
        return false;
    }
    // The whole old file is read before anything is written, since the new one is made from it
    // with only the region block exchanged. A file that is unreadable or shorter than a header
    // answers false without a log line.
    const std::optional<std::vector<uint8_t>> file = ReadWholeFile(path);
    if (!file || file->size() < sizeof(MapHeader)) {
        return false;
    }
    std::vector<uint8_t> regions(tiling->RegionDataSize());
    // The buffer is made as large as RegionDataSize says and then cut to the bytes SaveRegionData
    // reports.
    regions.resize(tiling->SaveRegionData(regions));
    const std::vector<uint8_t> saved = ReplaceRegionBlock(*file, regions);
    if (saved.empty()) {
        BattleLog(kBattleLogRejected, "SaveRegion: %s is not a map file", path.c_str());
        return false;
    }
    // The only step that writes; each return above it leaves the file untouched.
    if (!ReplaceFile(path, saved)) {
        BattleLog(kBattleLogRejected, "SaveRegion: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

uint64_t BattleField::GetMemoryUsed() const {
    uint64_t total = kBattleFieldOwnBytes;
    total += unitHash ? unitHash->GetMemoryUsed() : 0;
    total += buildings ? buildings->GetMemoryUsed() : 0;
    total += bullets ? bullets->GetMemoryUsed() : 0;
    for (const auto& [id, unit] : units) {
        total += unit->GetMemoryUsed();
    }
    // The field of vision, terrain and strategy maps are counted in full by each battlefield that
    // shares them, so totals of copies must not simply be added up. Messages, gadgets and regions
    // are not counted.
    for (const IObject* part : std::initializer_list<const IObject*>{trees.get(), tiling.get(), vision.get(),
                                                                     terrain.get(), strategy.get(), paths.get()}) {
        total += part != nullptr ? part->GetMemoryUsed() : 0;
    }
    return total;
}

// Peers can only compare digests when they add the same values in the same order. A value added,
// dropped or given another type here changes the digest of unchanged battles.
void BattleField::Digest(StateDigest& digest) const {
    digest.AddI32(clock.FrameRate());
    // Time gathered but not yet stepped counts as well, so two battlefields after equal steps
    // still differ when their remainders do.
    digest.AddI32(clock.Accumulator());
    digest.AddU32(clock.ElapsedTime());
    digest.AddI32(RandomSeed());
    digest.AddU8(loaded ? 1 : 0);
    digest.AddU8(daylight ? 1 : 0);
    if (messages) {
        digest.AddI32(messages->Count());
        for (int32_t position = 0; position < messages->Count(); ++position) {
            const MovementInfo& r = messages->At(static_cast<size_t>(position));
            for (const int32_t value : {r.id, r.kind, r.valueA, r.valueB, r.valueC, r.valueD, r.valueE, r.valueF}) {
                digest.AddI32(value);
            }
            for (const float value : {r.x, r.y, r.height, r.orientation}) {
                digest.AddFloat(value);
            }
            digest.AddU8(r.receiverMask);
            digest.AddU8(r.priority);
            digest.AddU32(r.timestamp);
        }
    }
    if (tiling) {
        tiling->Digest(digest);
    }
    if (unitHash) {
        unitHash->Digest(digest);
    }
    // The map goes through the units by ascending id, so the order in which they were added does
    // not show in the digest.
    for (const auto& [id, unit] : units) {
        digest.AddI32(id);
        for (const float value :
             {unit->Position().x, unit->Position().y, unit->Orientation(), unit->DesiredOrientation(), unit->TurnRate(),
              unit->Velocity().x, unit->Velocity().y, unit->Radius()}) {
            digest.AddFloat(value);
        }
        for (const int32_t value : {unit->State(), unit->ResumeState(), unit->LastResult(), unit->BlockedCounter(),
                                    unit->FrameCounter(), unit->Priority()}) {
            digest.AddI32(value);
        }
        digest.AddU32(unit->FlagWord());
    }
    // Battles without buildings and bullets keep the digests they had before those existed.
    if (buildings && (buildings->Count() > 0 || bullets->Count() > 0)) {
        buildings->Digest(digest);
        bullets->Digest(digest);
    }
    // Written even without a manager: a battlefield that never had one answers tree queries
    // differently from one whose manager is empty, so the two must not look alike.
    digest.AddU8(trees ? 1 : 0);
    if (trees) {
        trees->Digest(digest);
    }
    // Testing gadgets covers regions too, because MakeObjectHolders makes both.
    if (gadgets) {
        gadgets->Digest(digest);
        regions->Digest(digest);
    }
    if (vision) {
        vision->Digest(digest);
    }
}

}  // namespace zubo::game
