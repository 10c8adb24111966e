#pragma once

#include "engine/world/interface/i_world_units.h"

namespace zubo::render {
class ITechnique;
}

namespace zubo::world {

// The two techniques every sim-UI batch draws with, screen positions over a texture: normal (1, 4)
// and desaturating (1, 6). Made when the world starts, released when it shuts down. Main thread.
class SimUiUnit final : public IWorldUnit {
public:
    static SimUiUnit& Instance();

    bool Start() override;
    void Shutdown() override;

    render::ITechnique* GetNormalTechnique() const { return normal; }
    render::ITechnique* GetDesaturateTechnique() const { return desaturate; }

private:
    SimUiUnit() = default;

    render::ITechnique* normal = nullptr;
    render::ITechnique* desaturate = nullptr;
};

}  // namespace zubo::world
