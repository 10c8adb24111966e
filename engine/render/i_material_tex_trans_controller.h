#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterialTexTrans;

// The texture transforms of one material instance: up to 16 stages, advanced once per frame
// while enabled. Per-stage calls on a stage that does not exist do nothing and return false.
class IMaterialTexTransController {
public:
    virtual ~IMaterialTexTransController() = default;
    // Null for a stage not made yet or an index of 16 or more.
    virtual IMaterialTexTrans* GetStage(uint32_t index) = 0;
    // Enabling makes all 16 stages.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool SetUSpeed(uint32_t stage, float speed) = 0;
    virtual bool SetVSpeed(uint32_t stage, float speed) = 0;
    virtual bool SetRotateSpeed(uint32_t stage, float speed) = 0;
    virtual bool SetRotation(uint32_t stage, float angle, const float center[2]) = 0;
    virtual bool SetOffset(uint32_t stage, float u, float v) = 0;
    virtual bool SetMirrorRepeat(uint32_t stage, uint8_t bits) = 0;
    virtual bool SetScale(uint32_t stage, float u, float v) = 0;
    virtual bool GetOffset(uint32_t stage, float& u, float& v) const = 0;
    virtual bool GetUSpeed(uint32_t stage, float& speed) const = 0;
    virtual bool GetVSpeed(uint32_t stage, float& speed) const = 0;
    virtual bool GetRotateSpeed(uint32_t stage, float& speed) const = 0;
    virtual bool GetRotation(uint32_t stage, float& angle, float center[2]) const = 0;
    virtual bool GetMirrorRepeat(uint32_t stage, uint8_t& bits) const = 0;
    virtual bool GetScale(uint32_t stage, float& u, float& v) const = 0;
    // Once per frame: rebuilds the active list after a change, then advances the active stages'
    // clocks that have a speed.
    virtual void Update() = 0;
    virtual void Restart() = 0;
};

// Told when a controller is switched on or off: the material manager's list of animated
// materials is then stale.
class IAnimatedListHook {
public:
    virtual void MarkAnimatedListStale() = 0;

protected:
    ~IAnimatedListHook() = default;
};

}  // namespace zubo::render
