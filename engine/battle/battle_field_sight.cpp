// The battlefield's sight, grass and tile-grid rows: each forwards to the component.
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/battle_random.h"
#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/sight_blocker_iterator.h"
#include "engine/battle/tiling.h"

namespace zubo::game {
namespace {

// Passes sight, grass and tile-grid calls on to the vision, tiling and strategy components, each
// of which may be absent. Without its component a call does nothing or returns a fixed default,
// and that default differs between queries. The methods also bound some faction numbers, convert
// integers to the types the components take, and write a trace line for some calls. The daylight
// flag is the one piece of state stored here directly.
constexpr int32_t kLastFaction = 3;

const char* TruthText(bool value) { return value ? "true" : "false"; }

}  // namespace

// The namespace qualifier is required: without it the name would resolve to this method and call
// itself forever.
void BattleField::InitRandomSeed(int32_t seed) { game::InitRandomSeed(seed); }

bool BattleField::SwitchFactionSightSharing(int32_t faction, bool sharing) {
    // Traced before the checks, so refused calls show up in the log too.
    BattleLog(kBattleLogTrace, "SwitchFactionSightSharing faction=%d, sharing=%s", faction, TruthText(sharing));
    if (faction > kLastFaction || !vision) {
        return false;
    }
    vision->SwitchFactionSightSharing(faction, sharing);
    return true;
}

// Only b is compared with the last faction, and unlike SetSightSharingBetweenFactions this call
// writes no trace line.
bool BattleField::SetSightSharing(int32_t a, int32_t b, bool on) {
    if (b > kLastFaction || !vision) {
        return false;
    }
    vision->SetSightSharing(a, b, on);
    return true;
}

bool BattleField::SetSightSharingBetweenFactions(int32_t a, int32_t b, bool on) {
    BattleLog(kBattleLogTrace, "SetSightSharingBetweenFactions faction=(%d, %d), sharing=%s", a, b, TruthText(on));
    if (a > kLastFaction || b > kLastFaction || !vision) {
        return false;
    }
    vision->SetSightSharingBetweenFactions(a, b, on);
    return true;
}

bool BattleField::AddSightSpot2(int32_t x, int32_t y, int32_t faction, int32_t radius, bool unobstructed,
                                int32_t duration, int32_t id) {
    if (!vision) {
        return false;
    }
    // The component takes the radius before the faction, the reverse of this method's order; both
    // are numbers, so a swap would still compile.
    return vision->AddSightSpot({static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(radius), faction,
                                false, unobstructed, true, false, static_cast<uint32_t>(duration), id);
}

void BattleField::RemoveSightSpot(int32_t id) {
    if (vision) {
        vision->RemoveSightSpot(id);
    }
}

void BattleField::AddGlobalSightMask(int32_t faction) {
    BattleLog(kBattleLogTrace, "AddGlobalSightMask faction = %d", faction);
    if (vision) {
        vision->AddGlobalSightMask(faction);
    }
}

void BattleField::SwitchDayNightVision(bool day) {
    // The flag is stored even without a vision, because IsInSightOf reads it to choose between day
    // and night range. An existing vision is then marked as changed.
    daylight = day;
    if (vision) {
        vision->MarkChanged();
    }
}

void BattleField::SwitchTerrainVision(bool on) {
    if (vision) {
        vision->SwitchTerrainVision(on ? kTerrainVisionAlternate : kTerrainVisionPlain);
    }
}

void BattleField::SwitchGrass(int32_t mode) {
    if (vision) {
        vision->SwitchGrass(mode);
    }
}

bool BattleField::TempRemoveGrass(int32_t grassId, bool remove) {
    // The id is narrowed to 16 bits, so 65537 would address grass 1.
    return vision && vision->TempRemoveGrass(static_cast<uint16_t>(grassId), remove);
}

// Needs both the vision and the terrain and gives null if either is absent, so callers must check.
// The caller owns the iterator.
std::unique_ptr<SightBlockerIterator> BattleField::CreateSightBlockerIterator() const {
    if (!vision || !terrain) {
        return nullptr;
    }
    return std::make_unique<SightBlockerIterator>(*vision, *terrain);
}

void BattleField::Optimize() {
    if (tiling) {
        // Recomputes the coarse labels, which area searches read to filter objects by region.
        tiling->ComputeCoarseRegions();
    }
}

bool BattleField::IsNotReachable(const Vector2& a, const Vector2& b) const {
    // Without a tiling everything counts as not reachable, so IsSameRegion then answers false even
    // for two equal points.
    return !tiling || tiling->IsNotReachable(a, b);
}

bool BattleField::IsNotWalkable(const Vector2& a, const Vector2& b) const {
    return !tiling || tiling->IsNotWalkable(a, b);
}

bool BattleField::IsObstacle(const Vector2& position) {
    // The default is the opposite of the two checks above: without a tiling nothing is an
    // obstacle.
    if (!tiling) {
        return false;
    }
    // Must come before the flags are read; selecting a layer acts on the tiling, so a later query
    // that needs another layer has to select it itself.
    tiling->SelectLayer(-1);
    constexpr uint8_t kBlocksEveryWalker = kCellBorder | kCellMapObstacle | kCellObstacleSecond | kCellObstacleFirst;
    // One of the four flags is enough to make the cell an obstacle.
    return (tiling->GetCellFlags(position) & kBlocksEveryWalker) != 0;
}

bool BattleField::IsSameRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    return !IsNotReachable({static_cast<float>(x1), static_cast<float>(y1)},
                           {static_cast<float>(x2), static_cast<float>(y2)});
}

float BattleField::GetIntersection(const Vector2& position, float radius) {
    return tiling ? tiling->BlockedRatio(position, radius) : 0.0f;
}

int32_t BattleField::GetStrategyMapType(const Vector2& position) const {
    // Without a strategy map the answer is 0, which a caller cannot tell from a cell that holds 0.
    return strategy ? strategy->GetCell(position) : 0;
}

}  // namespace zubo::game
