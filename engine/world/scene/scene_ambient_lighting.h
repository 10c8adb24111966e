#pragma once

#include "engine/world/space/ambient_block.h"

namespace zubo::world {

struct SceneEnvironment;

// A scene's ambient lighting: its ambient colour from every direction, the same for every box (the
// scene keeps no directional ambient of its own yet).
class SceneAmbientLighting final : public IAmbientLighting {
public:
    explicit SceneAmbientLighting(const SceneEnvironment& env) : env(env) {}
    void GetDefaultBlock(AmbientBlock& out) override;
    void GetBlockForBox(const math3d::BoundingBox&, AmbientBlock& out) override { GetDefaultBlock(out); }

private:
    const SceneEnvironment& env;
};

}  // namespace zubo::world
