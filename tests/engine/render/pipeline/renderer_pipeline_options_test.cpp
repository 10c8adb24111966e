// The renderer's start options that reach the post-process pipeline, and the pipeline's targets as the
// renderer's scene contexts and techniques find them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/i_post_process_target.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target_surface.h"
#include "engine/render/scene_context.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "pipeline_rig.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/recording_log.h"

namespace zubo::render::pipeline_test {
namespace {

using Strings = std::vector<std::string>;

// Loads the section `render` given, then the options' built-in values back however the test ends.
class RenderSection {
public:
    explicit RenderSection(const std::string& attributes) { Load(attributes); }
    ~RenderSection() { Load("EnableBlendBuffer='False' RedirectBackbuffer='False'"); }

private:
    static void Load(const std::string& attributes) {
        utils::XmlDocHandle config;
        const std::string text = "<zubo><render " + attributes + "/></zubo>";
        ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
        utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    }
};

// A frame of the renderer with the scene drawn by the main step into the back buffer.
void Frame(Renderer& renderer, ISceneContext& scene) {
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.AddRenderStep(0, kBackBufferTargetId, &scene, nullptr);
    ASSERT_TRUE(renderer.RenderFrame());
    renderer.EndFrame();
}

struct OptionCase {
    const char* attributes;
    int32_t multisample;
    bool blendBuffer;
    bool forcedRedirect;
    uint32_t redirectSamples;
    Strings drawn;
};

TEST(RendererPipelineOptions, EachOptionChangesThePipelineAsSaid) {
    const OptionCase cases[] = {
        {"EnableBlendBuffer='False' RedirectBackbuffer='False'", 0, false, false, 0, {}},
        {"EnableBlendBuffer='True'", 0, true, false, 0, {}},
        {"RedirectBackbuffer='True'", 0, false, true, 0, {"backbuffer<-Redirect"}},
        // A multisampled mode redirects whatever the option says, into a resolved multisampled target.
        {"RedirectBackbuffer='False'", 4, false, true, 4, {"backbuffer<-Redirect"}},
        // Text that is no boolean leaves the built-in value.
        {"EnableBlendBuffer='maybe' RedirectBackbuffer='12x'", 0, false, false, 0, {}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " multisample " + std::to_string(c.multisample));
        testing::EngineWideLog log;
        RenderSection section(c.attributes);
        PipelineRig rig(true, c.multisample);
        rig.facts.multisampleRedirect = true;
        PostProcessPipeline& pipeline = rig.Make(Description(CopyStage("a")));
        rig.renderer->SetPostProcessPipeline(&pipeline);
        ASSERT_TRUE(pipeline.Init());
        EXPECT_EQ(pipeline.Targets().Find("[BlendBuffer]") != nullptr, c.blendBuffer);
        EXPECT_EQ(rig.renderer->GetRenderTargetByName("[BlendBuffer]") != nullptr, c.blendBuffer);
        EXPECT_EQ(pipeline.IsForcedRedirect(), c.forcedRedirect);

        SceneContext scene;
        Frame(*rig.renderer, scene);
        rig.drawn.clear();
        Frame(*rig.renderer, scene);
        EXPECT_EQ(rig.DrawnTargets(), c.drawn);
        auto* samples = dynamic_cast<RenderTargetSurface*>(pipeline.Targets().Find("Redirect")->multisampleTarget);
        EXPECT_EQ(samples != nullptr ? samples->GetMultisample() : 0u, c.redirectSamples);
        for (const auto& line : log.Lines()) {
            EXPECT_NE(line.level, common::kLogLevelError) << line.text;
        }
        rig.renderer->SetPostProcessPipeline(nullptr);
    }
}

// A container target and the blend buffer collect the items routed to them; the main scene keeps the rest.
TEST(RendererPipelineOptions, ItemsReachContainerTargetsAndTheBlendBufferThroughTheRenderer) {
    RenderSection section("EnableBlendBuffer='True'");
    PipelineRig rig(true);
    Renderer& renderer = *rig.renderer;
    PostProcessPipeline& pipeline = rig.Make(Description(
        CopyStage("glow", "Base", 1, "bind_rt='Glow'") + CopyStage("blend", "Base", 1, "bind_rt='[BlendBuffer]'"),
        "<T id='Glow' container='true'/><T id='Plain'/>"));
    renderer.SetPostProcessPipeline(&pipeline);
    ASSERT_TRUE(pipeline.Init());

    std::shared_ptr<IPostProcessTarget> glow = renderer.GetRenderTargetByName("Glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->GetSceneContext(), nullptr);
    ASSERT_NE(renderer.GetRenderTargetByName("Plain"), nullptr);
    EXPECT_EQ(renderer.GetRenderTargetByName("Plain")->GetSceneContext(), nullptr) << "not a container";
    EXPECT_EQ(renderer.GetRenderTargetByName("Nowhere"), nullptr);

    stand_in::StandInTechnique bound;
    bound.target = glow;
    stand_in::StandInTechnique plain;
    stand_in::StandInMaterial boundMaterial(&bound);
    stand_in::StandInMaterial plainMaterial(&plain);
    plainMaterial.blendBuffer = true;
    stand_in::StandInMaterial opaqueMaterial(&plain);
    RenderContext* toGlow = renderer.CreateRenderContext();
    toGlow->SetMaterial(&boundMaterial);
    RenderContext* toBlend = renderer.CreateRenderContext();
    toBlend->SetMaterial(&plainMaterial);
    RenderContext* toScene = renderer.CloneRenderContext(toBlend);
    ASSERT_EQ(toScene->GetMaterial(), &plainMaterial);
    RenderContext* opaque = renderer.CreateRenderContext();
    opaque->SetMaterial(&opaqueMaterial);

    ISceneContext* scene = renderer.CreateSceneContext();
    scene->AddRenderContext(toGlow);
    scene->AddRenderContext(toBlend);
    scene->AddRenderContextEx(toScene, 0, true);
    scene->AddRenderContext(opaque);
    EXPECT_TRUE(glow->GetSceneContext()->ContainsRenderContext(toGlow));
    SceneContext* blend = pipeline.Targets().Find("[BlendBuffer]")->Container();
    EXPECT_TRUE(blend->ContainsRenderContext(toBlend));
    EXPECT_FALSE(scene->ContainsRenderContext(toBlend));
    EXPECT_TRUE(scene->ContainsRenderContext(toScene)) << "the Ex form never goes to the blend buffer";
    EXPECT_TRUE(scene->ContainsRenderContext(opaque)) << "its material keeps out of the blend buffer";

    Frame(renderer, *scene);
    EXPECT_EQ(pipeline.GetActiveStages(), (Strings{"glow", "blend"}));
    EXPECT_TRUE(glow->GetSceneContext()->IsEmpty()) << "emptied once drawn";
    EXPECT_TRUE(blend->IsEmpty());

    // A reloaded description leaves the old target's holders a target that collects nothing.
    renderer.ReloadPostProcess();
    EXPECT_EQ(glow->GetSceneContext(), nullptr);
    scene->Clear();
    scene->AddRenderContext(toGlow);
    EXPECT_FALSE(scene->ContainsRenderContext(toGlow)) << "dropped";

    scene->Release();
    for (RenderContext* item : {toGlow, toBlend, toScene, opaque}) {
        EXPECT_TRUE(renderer.ReleaseRenderContext(item));
    }
    renderer.SetPostProcessPipeline(nullptr);
}

// The renderer with a pipeline of one container target, "Glow", that other threads reach while the main
// thread reloads the description.
class PipelineTargetLookupThreads : public ::testing::Test {
protected:
    void SetUp() override {
        renderer.SetPostProcessPipeline(&pipeline);
        ASSERT_TRUE(pipeline.Init());
    }
    void TearDown() override { renderer.SetPostProcessPipeline(nullptr); }

    RenderSection section{"EnableBlendBuffer='True'"};
    PipelineRig rig{true};
    Renderer& renderer = *rig.renderer;
    PostProcessPipeline& pipeline = rig.Make(Description(CopyStage("a"), "<T id='Glow' container='true'/>"));
};

// Techniques load on the loader's workers and look targets up there while the main thread reloads the
// description: every answer is a target of one description or the other, never a half-made one.
TEST_F(PipelineTargetLookupThreads, LoaderThreadsFindTargetsWhileTheDescriptionIsReloaded) {
    std::atomic<bool> done{false};
    std::atomic<int> found{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 3; ++i) {
        loaders.emplace_back([&] {
            while (!done.load()) {
                for (const char* name : {"Glow", "[BlendBuffer]", "Redirect", "Nowhere"}) {
                    if (std::shared_ptr<IPostProcessTarget> target = renderer.GetRenderTargetByName(name)) {
                        // A detached target answers null; an attached one its scene.
                        target->GetSceneContext();
                        found.fetch_add(1);
                    }
                }
            }
        });
    }
    for (int reload = 0; reload < 50; ++reload) {
        renderer.ReloadPostProcess();
    }
    done = true;
    for (std::thread& loader : loaders) {
        loader.join();
    }
    EXPECT_GT(found.load(), 0);
    EXPECT_NE(renderer.GetRenderTargetByName("Glow")->GetSceneContext(), nullptr);
}

// Items routed into a container target on other threads while the main thread reloads the description: the
// target's detach empties its scene only between two inserts, and later items are dropped.
TEST_F(PipelineTargetLookupThreads, ItemsRoutedIntoATargetOnOtherThreadsMeetItsDetachInTurn) {
    stand_in::StandInTechnique bound;
    bound.target = renderer.GetRenderTargetByName("Glow");
    ASSERT_NE(bound.target, nullptr);
    stand_in::StandInMaterial material(&bound);
    constexpr int kThreads = 3;
    std::vector<RenderContext*> items;
    std::vector<ISceneContext*> scenes;
    for (int i = 0; i < kThreads; ++i) {
        items.push_back(renderer.CreateRenderContext());
        items.back()->SetMaterial(&material);
        scenes.push_back(renderer.CreateSceneContext());
    }
    std::atomic<bool> done{false};
    std::atomic<int> inserts{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < kThreads; ++i) {
        workers.emplace_back([&, i] {
            while (!done.load()) {
                scenes[i]->AddRenderContext(items[i]);
                inserts.fetch_add(1);
            }
        });
    }
    while (inserts.load() < 100) {
        std::this_thread::yield();
    }
    for (int reload = 0; reload < 5; ++reload) {
        renderer.ReloadPostProcess();
    }
    done = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(bound.target->GetSceneContext(), nullptr) << "the first reload took the target away";
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_FALSE(scenes[i]->ContainsRenderContext(items[i])) << "routed to the target, never kept here";
        scenes[i]->Release();
        EXPECT_TRUE(renderer.ReleaseRenderContext(items[i]));
    }
}

}  // namespace
}  // namespace zubo::render::pipeline_test
