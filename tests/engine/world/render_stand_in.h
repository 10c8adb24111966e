#pragma once

#include <cstdint>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/matrix3.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_target_viewports.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/render_viewport.h"
#include "tests/support/null_renderer.h"

namespace zubo::world::testing {

// The renderer as world cameras and lights meet it: real render cameras over a main target of the given
// size and real render lights of the light pool. Installed as the engine's renderer while it lives.
class RenderStandIn : public zubo::testing::NullRenderer, public render::ITargetViewports {
public:
    explicit RenderStandIn(render::DepthRange range = render::DepthRange::MinusOneToOne, int32_t width = 640,
                           int32_t height = 480)
        : range(range), width(width), height(height) {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this));
    }
    ~RenderStandIn() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }

    render::ICameraBase* CreateRenderCamera() override {
        ++camerasMade;
        return new render::CameraBase(range, this);
    }
    void DestroyRenderCamera(render::ICameraBase* camera) override {
        ++camerasDestroyed;
        delete camera;
    }
    bool GetMainTargetSize(int32_t* outWidth, int32_t* outHeight) override {
        *outWidth = width;
        *outHeight = height;
        return true;
    }
    render::ILightBase* CreateLight(uint32_t kind) override { return render::LightPool::Instance().CreateLight(kind); }
    bool GetTargetViewport(uint8_t id, render::Viewport& viewport) const override {
        if (id != 0xFF)
            return false;
        viewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        return true;
    }

    render::DepthRange range;
    int32_t width;
    int32_t height;
    int camerasMade = 0;
    int camerasDestroyed = 0;
};

inline math3d::Matrix3 Rows(const float (&values)[9]) {
    math3d::Matrix3 out;
    for (int i = 0; i < 9; ++i)
        out.m[i / 3][i % 3] = values[i];
    return out;
}

inline Matrix Matrix16(const float (&values)[16]) {
    Matrix out;
    for (int i = 0; i < 16; ++i)
        out.m[i / 4][i % 4] = values[i];
    return out;
}

inline Vector3 Vec(const float (&values)[3]) { return {values[0], values[1], values[2]}; }

}  // namespace zubo::world::testing
