/*
 * Picks a model's level from the viewer's distance and runs the alpha fade at the last threshold.
 * Update is the entry: it handles hidden and unused cases, lets ComputeLevel choose a target,
 * advances the fade by one step and then makes the target current. The host switches models at
 * once, except on a fade-out, where the old level stays visible until its alpha runs out.
 * UpdateFarthestLodLevel must have run after a change of thresholds or level models, since the
 * choice relies on the highest index.
 */
#include "engine/world/model_objects/model_lod.h"

#include <algorithm>

#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// With this type ComputeLevel skips the distance walk and stays at level 0.
constexpr int32_t kKeepLevelZero = 2;
constexpr int32_t kFading = 0;
constexpr int32_t kLevelCount = 3;

}  // namespace

float ModelLod::Scaled(int32_t index) const { return thresholds[index] * GetWorldSwitches().lodScales[index]; }

void ModelLod::UpdateFarthestLodLevel() {
    // Recomputed from what still qualifies: a level that lost its model is not kept in use.
    float best = Scaled(0);
    highest = 0;
    for (int32_t i = 1; i < 4; ++i) {
        const float scaled = Scaled(i);
        // The first negative threshold or missing level ends the walk. Thresholds {50, 100, -1,
        // -1} with a "LOD2" model give 1.
        if (scaled < 0.0f || host.GetLevel(i) == nullptr)
            break;
        if (scaled > best) {
            best = scaled;
            highest = i;
        }
    }
}

void ModelLod::OnLevelRemoved(int32_t level) {
    if (fadeStep != 0 && fadingLevel == level)
        EndFade();
}

void ModelLod::Update(const Vector3& viewer, int32_t fadeSpeed, bool recompute) {
    const int32_t flags = host.GetSceneFlag();
    if (flags < 0)
        return;
    if ((flags & kDetailNodeFlag) != 0 && !GetWorldSwitches().showSceneDetail) {
        for (int32_t level = 0; level < kLevelCount; ++level) {
            if (ILodLevel* model = host.GetLevel(level); model != nullptr && model->IsShown())
                model->Show(false);
        }
        return;
    }
    // No threshold is in use, so the model goes back to level 0 without a word to the callback.
    if (Scaled(highest) < 0.0f) {
        if (current != 0) {
            host.SwitchLod(0);
            current = target = 0;
        }
        return;
    }
    if (recompute)
        ComputeLevel(viewer, fadeSpeed * kFadeStepFactor);
    AdvanceFade();
    if (target != current) {
        // The callback runs while current still holds the old level.
        if (callback != nullptr)
            callback->OnLodChanged(target);
        current = target;
    }
}

void ModelLod::ComputeLevel(const Vector3& viewer, int32_t step) {
    const WorldSwitches& world = GetWorldSwitches();
    const float distance = (host.GetPosition() - viewer).Length();
    lastDistance = distance;
    int32_t level = 0;
    if (world.lodType != kKeepLevelZero) {
        // With thresholds 50, 100 and 200 in use, a distance of 120 gives level 2. At 250 the
        // result is 3, one past the last model, and everything is hidden. A distance equal to a
        // threshold already counts as past it.
        while (level <= highest) {
            const float scaled = Scaled(level);
            if (scaled < 0.0f || scaled > distance)
                break;
            ++level;
        }
        if (level == 0 && world.selectedObjectsSkipLod0 && (host.GetSceneFlag() & kSelectedNodeFlag) != 0)
            level = 1;
        if (level == world.lodSkippedLevel && level < highest)
            ++level;
    }
    if (current != kNoLevel) {
        if (world.lodType != kFading && fadeStep != 0)
            EndFade();
        if (level == current)
            return;
        if (world.lodType == kFading) {
            const float last = Scaled(highest);
            const bool wasRunning = fadeStep != 0;
            const int32_t wasFading = fadingLevel;
            bool started = false;
            bool fadingOut = false;
            ILodLevel* coming = host.GetLevel(level);
            ILodLevel* going = host.GetLevel(current);
            // A fade-in happens only on return from beyond the last threshold. It goes on from the
            // alpha of a running fade, or starts at 0.
            if (distance < last && current > highest && coming != nullptr && coming->IsLoaded()) {
                fadingLevel = level;
                fadeAlpha = std::max(fadeAlpha, 0);
                fadeStep = step;
                // Made transparent before SwitchLod shows it, so it does not flash at full alpha.
                coming->SetFadeAlpha(0);
                started = true;
            } else if (distance >= last && going != nullptr && going->IsLoaded()) {
                fadingLevel = current;
                if (fadeAlpha < 0)
                    fadeAlpha = 255;
                fadeStep = -step;
                started = fadingOut = true;
            }
            if (wasRunning && wasFading != level && wasFading != fadingLevel) {
                if (ILodLevel* previous = host.GetLevel(wasFading))
                    previous->ResetFadeAlpha();
            }
            // A change between two nearer levels does not fade and switches at once.
            if (!started) {
                fadeAlpha = -1;
                fadeStep = 0;
            }
            if (fadingOut) {
                // The level changes now; its models go when the fade has run out.
                target = level;
                return;
            }
        }
    }
    host.SwitchLod(level);
    target = level;
}

void ModelLod::AdvanceFade() {
    if (fadeStep == 0)
        return;
    if (ILodLevel* model = host.GetLevel(fadingLevel))
        model->SetFadeAlpha(static_cast<uint8_t>(std::clamp(fadeAlpha, 0, 255)));
    // With a step of -24, a fade-out applies 255, 231 and so on down to 15, then reaches -9 and
    // ends after eleven updates.
    fadeAlpha += fadeStep;
    if (fadeAlpha < 0) {
        // The old level is hidden before EndFade restores its alpha, or it would show at full
        // strength again.
        host.SwitchLod(current);
        EndFade();
    } else if (fadeAlpha >= 256) {
        EndFade();
    }
}

void ModelLod::EndFade() {
    if (ILodLevel* model = host.GetLevel(fadingLevel))
        model->ResetFadeAlpha();
    fadeStep = 0;
    fadeAlpha = -1;
}

}  // namespace zubo::world
