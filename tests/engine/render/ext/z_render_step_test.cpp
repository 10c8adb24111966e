/*
 * Runs the depth step on a recording device and checks which queues it draws, in what order and
 * after which clear. The step asks ZRenderer for its texture and target, while the test queues
 * seven quads in a scene and lends that scene to the step for one Render call. The results are
 * read from the device's recorded draws and its call log. Vertex buffers and render methods are
 * global, so the test releases them at its end, while the device still exists.
 */
#include "engine/render/ext/z_render_step.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/camera_base.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/scene_context.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/ext/ext_test_renderer.h"

namespace zubo::render {
namespace {

// Techniques of the fixture effects, a colour texture of the device and its target, quads made as
// primitives.
class ZRenderer final : public zubo::testing::NullRenderer {
public:
    // Keeps references only: the host, the target manager and the device must outlive the
    // renderer.
    ZRenderer(material_test::StandInHost& host, RenderTargetMgr& targets, device::ZuboDevice& device)
        : host(host), targets(targets), device(device) {}

    ITechnique* CreateTechnique(const char* file, const char* name, ShaderMacro*, bool, const char*) override {
        std::unique_ptr<EffectTechnique> loaded = material_test::LoadSemanticTechnique(host, file, name);
        if (loaded == nullptr) {
            return nullptr;
        }
        // One reference for the caller and one the test keeps, as it deletes them itself.
        loaded->AddRef();
        loaded->AddRef();
        // The vector owns the technique through a unique_ptr, so the raw pointer handed out stays
        // valid when the vector grows.
        return techniques.emplace_back(std::move(loaded)).get();
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        // A deque does not move its elements when it grows at the end, so the addresses handed out
        // stay valid. The same holds for the textures.
        return &materials.emplace_back(technique);
    }
    ITexture* CreateEmptyTexture(const char*, int32_t width, int32_t height, uint64_t, bool, int32_t, int32_t,
                                 int32_t) override {
        // The size is only noted for the test to compare; the texture itself is made from the
        // device alone.
        made.push_back({width, height});
        return &textures.emplace_back(device);
    }
    uint8_t RegisterRenderTarget(ITexture* texture, ITexture*, uint64_t depthFormat, uint32_t face) override {
        RenderTarget* target =
            targets.CreateTarget("z", texture, texture, image::PixelFormat(depthFormat), static_cast<uint8_t>(face));
        // Id 0 stands for failure, which is why the test first asserts that the step's target id
        // is not 0.
        return target != nullptr ? target->GetId() : 0;
    }
    IRenderTarget* GetRenderTarget(uint8_t id) override { return targets.GetTarget(id); }
    void UnregisterRenderTarget(uint8_t id) override { targets.ReleaseTarget(id); }
    // The test expects the step's texture to have just this size, 320 by 240.
    bool GetViewportSize(int32_t* width, int32_t* height) override {
        *width = 320;
        *height = 240;
        return true;
    }
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }
    void AddRenderContext(RenderContext*) override {}

    material_test::StandInHost& host;
    RenderTargetMgr& targets;
    device::ZuboDevice& device;
    std::vector<std::unique_ptr<EffectTechnique>> techniques;
    std::deque<material_test::ParamMaterial> materials;
    std::deque<material_test::DeviceBackedTexture> textures;
    std::vector<std::pair<int32_t, int32_t>> made;
};

// The queue ids include both edges of the range: 0x27 and 0x58 lie just outside it, 0x28 and 0x57
// just inside.
TEST(ZRenderStep, DrawsOnlyTheQueuesFrom0x28To0x57InIdOrderIntoItsTargetClearedWhite) {
    ext_test::KindOwner owner(6, false, 320, 240);
    ASSERT_TRUE(owner.created);
    testing::RecordingDevice& device = owner.Device();
    material_test::StandInHost host(device, ZUBO_EXT_FIXTURES);
    host.effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"}};
    material_test::StandInDrawHost drawHost(device);
    InstallRenderMethods();
    RenderTargetMgr targets(*owner.owner);
    ZRenderer renderer(host, targets, device);
    {
        // The step works through the renderer's pointer, so the block ends it while the renderer
        // and the target manager are still alive.
        ZRenderStep step(&renderer);
        ASSERT_NE(step.GetTargetId(), 0);
        EXPECT_EQ(renderer.made, (std::vector<std::pair<int32_t, int32_t>>{{320, 240}}));
        EXPECT_EQ(step.GetTexture(), &renderer.textures.front());

        ITechnique* own = renderer.CreateTechnique("item.zfx", "Main", nullptr, false, nullptr);
        material_test::ParamMaterial material(own);
        CameraBase camera(DepthRange::MinusOneToOne);
        camera.SetOrthographic(320.0f, 240.0f, 1.0f, 100.0f);
        SceneContext scene;
        scene.SetCamera(&camera);
        // Each queue's item is told apart by its number of quads.
        const uint8_t queues[] = {0x10, 0x27, 0x28, 0x40, 0x57, 0x58, 0x60};
        std::vector<IPrimitives*> quads;
        for (size_t i = 0; i < std::size(queues); ++i) {
            IPrimitives* quad = renderer.CreatePrimitives(kPrimitiveQuadList, kLayoutPosition | kLayoutDiffuse, 0);
            quads.push_back(quad);
            // The counts run from 1 to 7, so the draws would have 2 to 14 triangles and each
            // triangle count names one queue.
            const int count = static_cast<int>(i) + 1;
            quad->Create(count, -1, 0, true);
            // The shape does not matter, as only the counts are checked; the first four corners
            // are 0,0 then 1,0 then 0,1 then 1,1.
            for (int v = 0; v < 4 * count; ++v) {
                quad->SetVertexXYZColor(static_cast<uint32_t>(v), static_cast<float>(v % 2), static_cast<float>(v / 2),
                                        0.0f, 0xFFFFFFFF);
            }
            quad->UploadStream(0);
            quad->Draw(-1, -1);
            RenderContext* item = quad->GetRenderContext();
            // The items share one material that lives on the stack, so they have to let go of it
            // before the block ends.
            item->SetMaterial(&material);
            item->SetQueueId(queues[i]);
            const Matrix world = Matrix::MakeTranslation(0.0f, 0.0f, 10.0f);
            item->SetWorldMatrix(world.Data());
            scene.AddRenderContext(item);
        }
        // Forgets what the setup recorded, so that the draws and clears below come from Render
        // alone.
        device.draws.clear();
        device.log->Clear();
        step.sceneContext = &scene;
        step.Render(*owner.owner);
        // The scene is declared after the step and so is destroyed before it; taking the pointer
        // back keeps the step from holding a dead scene.
        step.sceneContext = nullptr;

        std::vector<uint32_t> drawn;
        for (const testing::RecordingDevice::DrawCall& call : device.draws) {
            drawn.push_back(call.streams.primitiveCount);
        }
        // Queues 0x28, 0x40 and 0x57: the third to fifth items, two triangles a quad.
        EXPECT_EQ(drawn, (std::vector<uint32_t>{6, 8, 10}));
        const std::vector<testing::DeviceCall> clears = device.log->CallsOf("Clear");
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(clears.empty());
        // The first 14 characters hold the flags and the colour, 4294967295 being 0xFFFFFFFF; the
        // arguments after them are not compared.
        EXPECT_EQ(clears.front().args.substr(0, 14), "3, 4294967295,") << "colour and depth, to white";
        for (IPrimitives* quad : quads) {
            // The material is detached first, then the quad is destroyed along with the render
            // context it owns.
            quad->GetRenderContext()->SetMaterial(nullptr);
            renderer.DestroyPrimitives(quad);
        }
    }
    VertexBufferMgr::Instance().ReleaseAll();
    // The methods were installed globally by InstallRenderMethods; null takes both away, so that
    // no later test in this process finds them.
    RenderMethod::Install(RenderMethod::kEffect, nullptr);
    RenderMethod::Install(RenderMethod::kDebugShader, nullptr);
}

}  // namespace
}  // namespace zubo::render
