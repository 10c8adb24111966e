#pragma once

#include "engine/world/effects/sfx_base.h"

namespace zubo::world {

// The base of the kinds that draw nothing and only steer something else over their life (the camera, the
// game's or a model's speed): they follow their group's clock with bare state and time updates, never
// move a node, pass a frame rate on or take part in sorting. Main thread.
class ControlSfxBase : public SfxBase {
public:
    explicit ControlSfxBase(int32_t kind) : SfxBase(kind) {}

    float GetSortDepth(const Vector3&, const Vector3&) override { return 0.0f; }
    float GetSortDistance(const Vector3&) override { return 0.0f; }
    // The state only: 1 on, 0 off.
    void SetActive(bool on) override;
    // Time 0, state 0.
    void Restart() override;
    // Stored; nothing follows it.
    void SetFrameRate(float rate) override { frameRate = rate; }
    // Active within (0, life span], inactive elsewhere.
    void SetCurTime(float seconds) override;
    // Adds an element "ControlSfx" with the effect's name, kind, visibility, state, rate and time.
    void DumpInfo(utils::IXmlDoc& parent) override;
    // The group's clock, shifted by the start offset and the group's delay; no bone, socket or node
    // follows.
    void UpdateFrame() override;

protected:
    ~ControlSfxBase() override = default;
};

}  // namespace zubo::world
