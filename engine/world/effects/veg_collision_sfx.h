#pragma once

#include <cstdint>

#include "engine/world/effects/sfx_base.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

class VegHitter;

// An invisible effect (kind 5) that pushes plants aside: while it is in a scene it keeps a vegetation
// hitter at its position, whose radius follows the scale curve over the effect's life.
class VegCollisionSfx final : public SfxBase {
public:
    VegCollisionSfx() : SfxBase(5) {}

    void OnEnterScene(INodeScene* scene) override;
    void OnLeaveScene(INodeScene* scene) override;
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;
    void ReleaseResources() override;
    void UpdateFrame() override;

    VegHitter* GetHitter() const { return hitter; }

private:
    ~VegCollisionSfx() override = default;

    // Kept from the first entry into a scene until the release.
    VegHitter* hitter = nullptr;
    math3d::Curve scale;
};

}  // namespace zubo::world
