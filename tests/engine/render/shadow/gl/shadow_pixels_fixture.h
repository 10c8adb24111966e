// The shadow-map pixel suites' fixture: a device on llvmpipe with render targets and textures, a
// shadow-map manager whose maps draw every caster through the fixture technique "shadow.zfx" (of
// ZUBO_SHADOW_FIXTURES), casters of the primitives' meshes and the read-back of a target's depth.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_render_surface.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/effect.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/device/gles_render_target.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_material.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/i_shadow_variants.h"
#include "engine/render/shadow/point_light_shadow_map.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_renderer.h"

namespace zubo::render {
namespace {

using namespace gl;

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;

// The world's part: every caster's variant is a material over the fixture technique, and the
// effect's "Direction" takes what the point maps set.
class FixtureVariants final : public IShadowVariants {
public:
    explicit FixtureVariants(EffectTechnique& technique) : technique(technique), material(&technique) {}
    IMaterial* GetVariant(RenderContext&) override { return &material; }
    void SetParameter(const char* name, float value) override {
        fx::Effect& effect = *technique.GetEffect();
        if (fx::Param* param = effect.GetParam(effect.FindParam(common::HashString(name)))) {
            std::memcpy(param->value.data(), &value, sizeof value);
        }
    }
    void SetDefinedMacro(const char*, const char*) override {}

    EffectTechnique& technique;
    material_test::ParamMaterial material;
};

// Meshes of the primitives' registry; their draw items are kept for the maps' scene contexts.
class CasterRenderer final : public zubo::testing::NullRenderer {
public:
    void AddRenderContext(RenderContext* item) override { items.push_back(item); }
    std::vector<RenderContext*> items;
};

class ShadowPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWindowWidth, kWindowHeight, "shadow-pixels");
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<DeviceBackEnds>());
        RenderMode mode;
        mode.width = kWindowWidth;
        mode.height = kWindowHeight;
        mode.colorDepth = 32;
        ASSERT_TRUE(owner->Create(reinterpret_cast<void*>(window->handle()), false, mode));
        device::ZuboDevice& device = *owner->GetDevice();
        targets = std::make_unique<RenderTargetMgr>(*owner);
        textures = std::make_unique<TextureMgr>(TextureServices{&device});
        host = std::make_unique<material_test::StandInHost>(device, ZUBO_SHADOW_FIXTURES);
        host->effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"}};
        drawHost = std::make_unique<material_test::StandInDrawHost>(device);
        drawHost->glDepth = true;
        InstallRenderMethods();
        technique = material_test::LoadSemanticTechnique(*host, "shadow.zfx", "TShader");
        ASSERT_NE(technique, nullptr);
        variants = std::make_unique<FixtureVariants>(*technique);
        manager.SetServices({targets.get(), textures.get(), variants.get(), variants.get()});
        SetShadowMapMgr(&manager);
    }
    void TearDown() override {
        lights.clear();
        SetShadowMapMgr(nullptr);
        meshes.clear();
        VertexBufferMgr::Instance().ReleaseAll();
        manager.Shutdown();
        variants.reset();
        technique.reset();
        drawHost.reset();
        host.reset();
        targets.reset();
        textures.reset();
        owner.reset();
        window.reset();
    }

    // A triangle at depth z of the map's camera, its corners in world units.
    RenderContext* Caster(const std::vector<Vector3>& corners) {
        auto& mesh = *meshes.emplace_back(
            std::make_unique<Primitives>(casters, kPrimitiveTriangleList, kLayoutPosition | kLayoutDiffuse, 0));
        mesh.Create(static_cast<int32_t>(corners.size() / 3), -1, 0, false);
        for (uint32_t t = 0; t < corners.size() / 3; ++t) {
            mesh.SetTriangle(t, corners[t * 3], corners[t * 3 + 1], corners[t * 3 + 2], 0xFFFFFFFF);
        }
        mesh.SetMaterial(&variants->material);
        mesh.UploadStream(0);
        casters.items.clear();
        mesh.Draw(-1, -1);
        return casters.items.empty() ? nullptr : casters.items.back();
    }

    // The depth of the target's texels, bottom row first.
    static std::vector<float> ReadDepth(const RenderTarget& target, int width, int height) {
        GL.glBindFramebuffer(GL_FRAMEBUFFER, AsFrameBuffer(target));
        std::vector<float> depth(static_cast<size_t>(width) * height, -1.0f);
        GL.glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        return depth;
    }

    // A light of the pool with a map of quality 0 seen through an orthographic camera 20 units wide
    // at -10 on z, looking along z; the light goes when the test ends.
    ShadowMap& LightWithMap(uint32_t kind) {
        LightBase* light = LightPool::Instance().CreateLight(kind);
        lights.emplace_back(light, [](LightBase* made) { made->Release(); });
        light->SetShadowQuality(0);
        light->SetShadowActive(1);
        light->SetShadowDuplex(true);
        light->EnableShadow(true);
        auto& map = *static_cast<ShadowMap*>(light->GetShadowMap());
        map.Create();
        map.GetCamera().SetOrthographic(20.0f, 20.0f, 1.0f, 50.0f);
        Matrix eye = Matrix::Identity();
        eye.SetTranslation({0.0f, 0.0f, -10.0f});
        map.GetCamera().SetWorldMatrix(eye);
        return map;
    }
    // A quad over the whole view and beyond, tilted from z = low at x = -20 to z = high at x = 20.
    void AddQuad(ShadowMap& map, float low, float high) {
        RenderContext* caster =
            Caster({{-20, -20, low}, {20, -20, high}, {20, 20, high}, {-20, -20, low}, {20, 20, high}, {-20, 20, low}});
        ASSERT_NE(caster, nullptr);
        map.GetSceneContext().AddRenderContext(caster);
        ASSERT_FALSE(map.GetSceneContext().GetQueues().empty());
    }
    // The red channel of the target's float colour texels, bottom row first.
    static std::vector<float> ReadRed(const RenderTarget& target, int width, int height) {
        GL.glBindFramebuffer(GL_FRAMEBUFFER, AsFrameBuffer(target));
        std::vector<float> red(static_cast<size_t>(width) * height, -9.0f);
        GL.glReadPixels(0, 0, width, height, GL_RED, GL_FLOAT, red.data());
        return red;
    }
    static GLuint AsFrameBuffer(const RenderTarget& target) {
        const auto* frameBuffer = static_cast<const device::GLESRenderTarget*>(target.GetDeviceTarget().Get());
        EXPECT_TRUE(frameBuffer->IsComplete());
        return frameBuffer->GetFramebuffer();
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<TextureMgr> textures;
    std::unique_ptr<material_test::StandInHost> host;
    std::unique_ptr<material_test::StandInDrawHost> drawHost;
    std::unique_ptr<EffectTechnique> technique;
    std::unique_ptr<FixtureVariants> variants;
    ShadowMapMgr manager;
    CasterRenderer casters;
    std::vector<std::unique_ptr<Primitives>> meshes;
    std::vector<std::unique_ptr<LightBase, void (*)(LightBase*)>> lights;
};

}  // namespace
}  // namespace zubo::render
