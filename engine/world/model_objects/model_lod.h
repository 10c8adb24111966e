#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// Told the new level each time a model's level of detail changes.
class IModelLODCallback {
public:
    virtual ~IModelLODCallback() = default;
    // The holder is done with the callback: it destroys itself (back to its pool, or deleted).
    virtual void Release() = 0;
    virtual void OnLodChanged(int32_t level) = 0;
};

struct ReleaseLodCallback {
    void operator()(IModelLODCallback* callback) const { callback->Release(); }
};
using LodCallbackPtr = std::unique_ptr<IModelLODCallback, ReleaseLodCallback>;

// One level's model as its level of detail drives it: shown or hidden, and faded through its material
// group's alpha.
class ILodLevel {
public:
    // Fades start only on a level whose model has finished loading.
    virtual bool IsLoaded() const = 0;
    virtual bool IsShown() const = 0;
    virtual void Show(bool on) = 0;
    virtual void SetFadeAlpha(uint8_t alpha) = 0;
    virtual void ResetFadeAlpha() = 0;

protected:
    ~ILodLevel() = default;
};

// The model a level of detail belongs to: its levels (0 the model itself, 1 and 2 the models on its
// "LOD2" and "LOD3" nodes), where it stands, its node's scene flags, and the switch that shows one level
// and hides the others.
class ILodHost {
public:
    // Null for a level without a model.
    virtual ILodLevel* GetLevel(int32_t level) = 0;
    virtual Vector3 GetPosition() = 0;
    virtual int32_t GetSceneFlag() = 0;
    virtual void SwitchLod(int32_t level) = 0;

protected:
    ~ILodHost() = default;
};

// A model's level of detail: four distance thresholds (threshold i is where level i gives way to level
// i + 1; a negative one ends the list), the highest threshold index in use, the current and target
// levels, and the fade between levels through the material groups' alpha, by the world-wide type, scales
// and skipped level. Owned by its model. Main thread.
class ModelLod {
public:
    static constexpr int32_t kNoLevel = -1;
    // Node flags: hidden without the world's scene detail, and promoted from level 0 for selected objects.
    static constexpr int32_t kDetailNodeFlag = 0x400;
    static constexpr int32_t kSelectedNodeFlag = 0x8;
    static constexpr int32_t kFadeStepFactor = 12;

    explicit ModelLod(ILodHost& host) : host(host) {}

    void SetThresholds(const std::array<float, 4>& values) { thresholds = values; }
    const std::array<float, 4>& GetThresholds() const { return thresholds; }
    void SetCallback(LodCallbackPtr value) { callback = std::move(value); }
    // The highest index whose scaled threshold is in use and whose level has a model, worked out anew.
    void UpdateFarthestLodLevel();
    // A level model about to go ends the fade that runs on it.
    void OnLevelRemoved(int32_t level);
    // The group's update.
    void Update(const Vector3& viewer, int32_t fadeSpeed, bool recompute);

    int32_t GetCurrentLevel() const { return current; }
    int32_t GetHighestIndex() const { return highest; }
    int32_t GetFadeStep() const { return fadeStep; }
    int32_t GetFadeAlpha() const { return fadeAlpha; }
    float GetLastDistance() const { return lastDistance; }
    // The threshold times the world's level-of-detail factor of its index.
    float Scaled(int32_t index) const;

private:
    void ComputeLevel(const Vector3& viewer, int32_t step);
    void AdvanceFade();
    void EndFade();

    ILodHost& host;
    std::array<float, 4> thresholds{-1.0f, -1.0f, -1.0f, -1.0f};
    int32_t fadeAlpha = -1;
    int32_t highest = 0;
    int32_t current = kNoLevel;
    int32_t target = kNoLevel;
    int32_t fadingLevel = kNoLevel;
    float lastDistance = 0.0f;
    int32_t fadeStep = 0;
    LodCallbackPtr callback;
};

}  // namespace zubo::world
