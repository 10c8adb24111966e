#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/device/device_texture.h"
#include "engine/device/render_states.h"
#include "engine/device/zubo_device.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/math3d/color.h"
#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/pipeline/renderer_pipeline_services.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/depth_buffer_step.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_texture.h"
#include "tests/support/null_scene_context.h"

// The pipeline in the renderer's frame on a real device: the registry's target textures, a scene painted
// by scissored clears, and the pipeline's services over fixture effects of ours.
namespace zubo::render::pipeline_frame {

// An empty texture of the registry's factory, counted.
class TargetTexture final : public zubo::testing::NullTexture {
public:
    TargetTexture(device::DeviceTexture* texture, uint32_t width, uint32_t height)
        : texture(texture), width(width), height(height) {}
    void AddRef() override { ++references; }
    void Release() override {
        if (--references == 0) {
            delete this;
        }
    }
    void GetSize(uint32_t* w, uint32_t* h) override {
        *w = width;
        *h = height;
    }
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
    uint32_t width;
    uint32_t height;
    int references = 1;
};

class TargetTextures final : public ITargetTextureFactory {
public:
    explicit TargetTextures(device::ZuboDevice& device) : device(device) {}
    ITexture* CreateEmptyTexture(uint32_t width, uint32_t height, image::PixelFormat format, uint32_t,
                                 uint32_t) override {
        device::DeviceTexture* texture = device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D),
                                                              width, height, 1, false, format, true);
        if (texture == nullptr) {
            return nullptr;
        }
        texture->Init(nullptr);
        return new TargetTexture(texture, width, height);
    }

private:
    device::ZuboDevice& device;
};

// A rectangle of the scene in pixels from the top left, right and bottom excluded, and its 0xRRGGBB.
struct Patch {
    int left, top, right, bottom;
    uint32_t rgb;
};

// A scene whose queues paint their patches by scissored clears into the target applied.
class PaintedScene final : public zubo::testing::NullSceneContext {
public:
    static constexpr uint32_t kSceneQueue = 0x30;
    static constexpr uint32_t kPostSceneQueue = 208;

    PaintedScene(device::ZuboDevice& device, std::map<uint32_t, std::vector<Patch>> queues)
        : device(device), queues(std::move(queues)) {}
    bool IsEmpty() override { return false; }
    void AddRenderContext(RenderContext*) override {}
    void PrepareQueues() override {}
    bool QueueHasItems(uint32_t queue) override { return queues.count(queue) != 0; }
    void DrawQueue(uint32_t queue) override {
        auto found = queues.find(queue);
        if (found == queues.end()) {
            return;
        }
        device.ApplyRenderState(device::kRsScissorTest, 1);
        for (const Patch& patch : found->second) {
            device.SetScissorRect(math3d::_Rect<int>{patch.left, patch.top, patch.right, patch.bottom});
            device.Clear(device::kClearColor, math3d::Color32(0xFF000000u | patch.rgb), 1.0f, 0);
        }
        device.ApplyRenderState(device::kRsScissorTest, 0);
    }
    const math3d::Color32* GetBackgroundColor() override { return nullptr; }
    void SetCamera(ICameraBase*) override {}
    ICameraBase* GetCamera() override { return nullptr; }

private:
    device::ZuboDevice& device;
    std::map<uint32_t, std::vector<Patch>> queues;
};

// The renderer's pipeline services; stage effects are fixture techniques, each material a parameter
// material over one, and the renderer's default effect is the fixture's screen copy.
class FixtureServices final : public RendererPipelineServices {
public:
    FixtureServices(Renderer& renderer, D3DDevice& owner, RenderTargetMgr& targets, DepthBufferStep& depth,
                    material_test::StandInHost& host)
        : RendererPipelineServices(renderer, owner, targets, depth), host(host) {}

    IMaterial* LoadMaterial(const std::string&) override { return nullptr; }
    // The fixture materials keep no values of their own: the box is what the effect holds.
    bool GetMaterialMatrix(IMaterial*, const char*, float out[16]) override {
        std::copy(boxMatrix.begin(), boxMatrix.end(), out);
        return true;
    }
    std::array<float, 16> boxMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    IMaterial* CreateEffectMaterial(const std::string& effect) override {
        EffectTechnique* technique = Technique(effect.empty() ? "screen_copy.zfx" : effect);
        return technique != nullptr ? &materials.emplace_back(technique) : nullptr;
    }
    EffectTechnique* Technique(const std::string& file) {
        std::unique_ptr<EffectTechnique>& technique = techniques[file];
        if (!technique) {
            technique = material_test::LoadSemanticTechnique(host, file.c_str(), "TShader");
            if (technique) {
                // The materials' releases are never the last.
                technique->AddRef();
            }
        }
        return technique.get();
    }

private:
    material_test::StandInHost& host;
    std::map<std::string, std::unique_ptr<EffectTechnique>> techniques;
    std::deque<material_test::ParamMaterial> materials;
};

// The renderer on a device of the settings, the registry making its targets' textures, and the
// pipeline's services over the fixture effects; the pipeline loaded is the one the renderer and the
// registry reach.
class RendererFrame {
protected:
    // The window and mode are the renderer's Init arguments; false when it does not start.
    bool StartRenderer(const DeviceOwnerSettings& settings, void* window, const RenderMode& mode) {
        owner = std::make_unique<D3DDevice>(settings, std::make_unique<DeviceBackEnds>());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets);
        if (!renderer->Init(window, mode)) {
            return false;
        }
        device::ZuboDevice& device = *owner->GetDevice();
        textures = std::make_unique<TargetTextures>(device);
        targets->SetTextureFactory(textures.get());
        host = std::make_unique<material_test::StandInHost>(device, ZUBO_PIPELINE_GL_FIXTURES);
        drawHost = std::make_unique<material_test::StandInDrawHost>(device);
        InstallRenderMethods();
        services = std::make_unique<FixtureServices>(*renderer, *owner, *targets, depthStep, *host);
        return true;
    }
    void StopRenderer() {
        if (renderer) {
            renderer->SetPostProcessPipeline(nullptr);
            targets->SetTargetPipelines(nullptr);
            if (pipeline) {
                pipeline->Shutdown();
            }
            pipeline.reset();
            services.reset();
            drawHost.reset();
            host.reset();
            renderer->Shutdown();
        }
        renderer.reset();
        targets.reset();
        textures.reset();
        owner.reset();
    }

    PostProcessPipeline& Load(const std::string& description) {
        res.Write("common/pipeline/pipeline.xml", description, 0);
        pipeline = std::make_unique<PostProcessPipeline>(*services);
        // As the render module does: the renderer hands the pipeline its start options before it loads.
        renderer->SetPostProcessPipeline(pipeline.get());
        targets->SetTargetPipelines(pipeline.get());
        EXPECT_TRUE(pipeline->Init());
        return *pipeline;
    }

    material_test::ResFolder res;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TargetTextures> textures;
    std::unique_ptr<material_test::StandInHost> host;
    std::unique_ptr<material_test::StandInDrawHost> drawHost;
    DepthBufferStep depthStep;
    std::unique_ptr<FixtureServices> services;
    std::unique_ptr<PostProcessPipeline> pipeline;
};

// A clip-space stage of one pass from its input into its output with the effect.
inline std::string Stage(const std::string& id, const std::string& effect) {
    return "<Stage id='" + id + "'><Command command='DrawQuadVP' target='[StageOutput]' technique='" + effect +
           "'><Textures><Texture source='[StageInput]' sampler='0'/></Textures></Command></Stage>";
}

inline std::string Description(const std::string& stages, const std::string& attributes = "") {
    return "<Pipeline " + attributes + "><Setup/><CommandQueue>" + stages + "</CommandQueue></Pipeline>";
}

// A glow stage: a copy of its input, then its box.
inline const std::string kGlowStage =
    "<Stage id='glow' class='Glow'><Command command='DrawQuadVP' target='[StageOutput]' technique='copy.zfx'>"
    "<Textures><Texture source='[StageInput]' sampler='0'/></Textures></Command>"
    "<Command command='DrawGeometry' target='[StageOutput]' technique='glow_box.zfx'/></Stage>";

}  // namespace zubo::render::pipeline_frame
