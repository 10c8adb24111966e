/*
 * Holds world-wide effect and detail settings in one shared object and passes some of them on.
 * Sprite share, effect level, and the level-of-detail and skeleton distances are limited or
 * completed here and then stored. Sampler filter and water technique are not stored but go
 * straight to the terrain module, if there is one. Two separately seeded generators supply effect
 * seeds, and Reset restarts both along with the defaults.
 */
#include "engine/world/effects/world_controller.h"

#include <algorithm>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/space/world_services.h"
#include "engine/world/effects/sfx_factory.h"

namespace zubo::world {
namespace {

constexpr uint32_t kFirstSeed = 0x12345678;
constexpr uint32_t kSecondSeed = 0x87654321;
constexpr uint32_t kEffectSeedRange = 1000000;
constexpr int32_t kHighestSfxRenderLevel = 4;
// The extension lookup's mode that falls back to a kind the device meets.
constexpr int32_t kFallBackCheck = 2;

}  // namespace

WorldController& WorldController::Instance() {
    static WorldController controller;
    return controller;
}

void WorldController::Reset() {
    // Fixed seeds make both generators start the same sequence after each reset.
    first.SetSeed(kFirstSeed);
    second.SetSeed(kSecondSeed);
    spritesPercent = 1.0f;
    // Stored directly, without the factory call that SetSfxRenderLevel can make.
    sfxRenderLevel = kHighestSfxRenderLevel;
    sfxMergeRender = true;
    shakeReceiver = {0.0f, 0.0f, 0.0f};
    shakeWorkDistance = 300.0f;
    progressHidingTime = 0;
    lodDistancesSquared = {0.0f, 0.0f, 0.0f, 0.0f};
    animSkipThresholds = {0.0f, 0.0f, 0.0f, 0.0f};
    skeletonDistancesSquared = {0.0, 0.0, 0.0, 0.0};
}

void WorldController::SetSkeletonDistances(double first, double second, double third, double fourth) {
    // The parameters first and second hide the generators of the same names inside this method.
    const double nearest = std::max(0.0, first);
    // A second distance of exactly 0 means twice the nearest: 10, 0, 40, 0 becomes 10, 20, 40, 0,
    // stored as squares 100, 400, 1600, 0.
    const std::array<double, 4> distances = {nearest, second == 0.0 ? 2.0 * nearest : second, third, fourth};
    for (size_t i = 0; i < distances.size(); ++i) {
        skeletonDistancesSquared[i] = distances[i] * distances[i];
        // Reciprocals of the plain distances, here 0.1, 0.05, 0.025 and 0; the test avoids
        // dividing by zero.
        animSkipThresholds[i] = distances[i] > 0.0 ? static_cast<float>(1.0 / distances[i]) : 0.0f;
    }
}

// The value is a fraction, not a number out of 100: 0.5 is half, and 50 is cut to 1.
void WorldController::SetSpritesPercent(float percent) { spritesPercent = std::clamp(percent, 0.0f, 1.0f); }

void WorldController::SetSfxRenderLevel(int32_t level, bool applyNow) {
    // Stored before the factory is called; a level of 7 becomes 4, and -1 becomes 0.
    sfxRenderLevel = std::clamp(level, 0, kHighestSfxRenderLevel);
    if (applyNow)
        SfxFactory::Instance().ApplyRenderLevel();
}

void WorldController::GetSfxShakeRecvPos(float& x, float& y, float& z) {
    x = shakeReceiver[0];
    y = shakeReceiver[1];
    z = shakeReceiver[2];
}

void WorldController::SetLodDistances(float a, float b, float c, float d) {
    if (a < 0.0f)
        a = 0.0f;
    if (b == 0.0f)
        b = 2.0f * a;
    // Distances 30, 0, 90, 120 are kept as 900, 3600, 8100, 14400, so they must be compared with
    // squared distances.
    lodDistancesSquared = {a * a, b * b, c * c, d * d};
}

uint32_t WorldController::DrawEffectSeed(bool fromSecond) {
    // Drawing from one generator does not advance the other, so each keeps its own sequence.
    return (fromSecond ? second : first).GetInt(0, kEffectSeedRange);
}

void WorldController::SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) {
    if (ITerrainModule* terrain = GetWorldServices().terrain)
        terrain->SetSamplerFilter(filter, maxAnisotropy);
}

void WorldController::SetWaterTechnique(int32_t techType) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // A negative type is turned away before the cast, which would make -1 into 4294967295.
    render::IExtTechnique* found = renderer != nullptr && techType >= 0
                                       ? renderer->GetExtTechnique(static_cast<uint32_t>(techType), kFallBackCheck)
                                       : nullptr;
    // Only the water kinds (the advanced one may have fallen back to the simple one) draw water.
    const uint32_t kind = found != nullptr ? found->GetType() : 0;
    if (kind != render::kExtTechSimpleWater && kind != render::kExtTechAdvancedWater)
        return;
    // The terrain receives the requested type, not the kind the lookup returned.
    if (ITerrainModule* terrain = GetWorldServices().terrain)
        terrain->SetWaterTechType(techType);
}

}  // namespace zubo::world
