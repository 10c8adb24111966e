#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/matrix3.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_target_viewports.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/render_viewport.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"

namespace zubo::world::testing {

// A counted texture of the stand-in renderer; the names with "cube" in them are cube maps.
class StandInTexture final : public zubo::testing::NullTexture {
public:
    StandInTexture(std::string name, int& live) : name(std::move(name)), live(live) { ++live; }
    void AddRef() override { ++references; }
    void Release() override {
        if (--references == 0) {
            --live;
            delete this;
        }
    }
    const char* GetName() override { return name.c_str(); }
    // Loaded unless its name says otherwise.
    bool IsValid() override { return name.find("unloaded") == std::string::npos; }
    uint32_t GetTextureType() override {
        return name.find("cube") != std::string::npos ? render::kTextureTypeCube : render::kTextureTypeNormal;
    }

private:
    std::string name;
    int& live;
    int references = 1;
};

// The renderer as world cameras and lights meet it: real render cameras over a main target of the given
// size and real render lights of the light pool. Installed as the engine's renderer while it lives.
class RenderStandIn : public zubo::testing::NullRenderer, public render::ITargetViewports {
public:
    explicit RenderStandIn(render::DepthRange range = render::DepthRange::MinusOneToOne, int32_t width = 640,
                           int32_t height = 480)
        : range(range), width(width), height(height) {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this));
    }
    // What the effects' shared draw resources took from this renderer stays out of the next test.
    ~RenderStandIn() override {
        SfxRenderRes::Instance().ReleaseAll();
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }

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
    // Textures of every name without "missing" in it, noted as "name mips type".
    render::ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t, common::AsyncData**,
                                  int32_t) override {
        return Loaded(name, mipCount, type);
    }
    render::ITexture* LoadTextureEx(const char* name, uint64_t, int32_t, int32_t, int32_t, int32_t mipCount,
                                    int32_t type, int32_t, int32_t, int32_t, common::AsyncData**, bool) override {
        return Loaded(name, mipCount, type);
    }
    bool GetTargetViewport(uint8_t id, render::Viewport& viewport) const override {
        if (id != 0xFF)
            return false;
        viewport = {0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        return true;
    }

    void SetTransposeEnable(bool on) override { transpose = on; }
    bool GetTransposeEnable() override { return transpose; }

    render::DepthRange range;
    bool transpose = false;
    std::vector<std::string> texturesLoaded;
    int liveTextures = 0;
    int32_t width;
    int32_t height;
    int camerasMade = 0;
    int camerasDestroyed = 0;

private:
    render::ITexture* Loaded(const char* name, int32_t mipCount, int32_t type) {
        const std::string text = name != nullptr ? name : "";
        texturesLoaded.push_back(text + " " + std::to_string(mipCount) + " " + std::to_string(type));
        return text.find("missing") == std::string::npos ? new StandInTexture(text, liveTextures) : nullptr;
    }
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
