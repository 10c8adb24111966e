/*
 * Drives whole renderer frames against a recording device and checks the order of what comes out.
 * Two records are compared: the device log holds clears, target binds and frame begins and ends,
 * while a journal of strings collects what scenes, steps, passes and managers were asked to do.
 * Most tests take a fixture that has already started the renderer at 640 by 480, queue steps
 * between BeginFrame and RenderSteps or RenderFrame, and then compare the records. A full frame
 * runs BeginFrame, the steps, FlipFrameIndex, RenderFrame, EndFrame and Present in that order.
 * Helpers are handed over as raw pointers or registered globally, so a test detaches them or lets
 * them unregister before the fixture goes.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_render_data.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/stereo_renderer.h"
#include "engine/render/i_ext_technique_lookup.h"
#include "engine/render/i_fog_of_war_update.h"
#include "engine/render/i_renderer_effect_caches.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_scene_frame_passes.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_operation_pool.h"
#include "engine/render/render_operations.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/utils/frame_timer.h"
#include "engine/zbimage/pixel_format.h"
#include "recording_back_ends.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"
#include "tests/support/null_scene_context.h"

namespace zubo::render {
namespace {

using testing::RecordingDevice;

// A scene whose answers are set through public fields and whose calls go to a shared journal. It
// keeps a reference to the journal, so several scenes can write into one list and their relative
// order stays visible; the journal must outlive them.
class RecordingScene : public zubo::testing::NullSceneContext {
public:
    explicit RecordingScene(std::vector<std::string>& journal) : journal(journal) {}
    bool IsEmpty() override { return empty; }
    void AddRenderContext(RenderContext*) override { journal.push_back("add"); }
    void PrepareQueues() override { journal.push_back("prepare"); }
    // Reports items for queue 0x80 alone, which the journal shows as "draw 128". With overlay off,
    // that line is therefore missing from the expected lists, while the other queues are drawn
    // without their answer here mattering.
    bool QueueHasItems(uint32_t queue) override { return queue == 0x80 && overlay; }
    void DrawQueue(uint32_t queue) override { journal.push_back("draw " + std::to_string(queue)); }
    // A null result means the scene has no colour of its own, and the frame is then cleared with
    // 0xFF000000, logged as 4278190080.
    const math3d::Color32* GetBackgroundColor() override { return background ? &color : nullptr; }
    void SetCamera(ICameraBase* given) override { camera = given; }
    ICameraBase* GetCamera() override { return camera; }

    bool empty = false;
    bool overlay = false;
    bool background = false;
    math3d::Color32 color{0xFF102030};
    ICameraBase* camera = nullptr;

private:
    std::vector<std::string>& journal;
};

class RecordingCustom : public ICustomStep {
public:
    explicit RecordingCustom(std::vector<std::string>& journal) : journal(journal) {}
    void Render() override { journal.push_back("custom"); }

private:
    std::vector<std::string>& journal;
};

RenderMode FrameMode(int width, int height) {
    RenderMode mode;
    mode.width = width;
    mode.height = height;
    mode.colorDepth = 32;
    return mode;
}

// Owns a started renderer and what it depends on. Member order matters: the tracker is built on
// the scratch ring, the targets on the device owner, and the renderer on all three, so reverse
// destruction removes the renderer before anything it refers to.
struct FrameFixture {
    explicit FrameFixture(bool stereo = false) {
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        // The shared list of devices is copied out before the back ends are moved into the device
        // owner; afterwards it is the fixture's way to reach the recording device.
        devices = ends->devices;
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::move(ends));
        targets = std::make_unique<RenderTargetMgr>(*owner);
        if (stereo) {
            renderer = std::make_unique<StereoRenderer>(*owner, *targets, tracker);
        } else {
            renderer = std::make_unique<Renderer>(*owner, *targets, tracker);
        }
        EXPECT_TRUE(renderer->Init(nullptr, FrameMode(640, 480)));
        // Setting the mode that is already in use must succeed too, and the log is cleared after
        // it so that tests see nothing of the start-up calls.
        EXPECT_EQ(renderer->SetRenderMode(FrameMode(640, 480)), 0);
        Device().log->Clear();
    }
    // The device made last is the current one. It is looked up on each call instead of being kept,
    // so a newly added device is picked up.
    RecordingDevice& Device() { return *devices->back(); }
    // The device calls of the kinds a frame makes, in order.
    std::vector<std::string> FrameCalls() {
        std::vector<std::string> out;
        for (const auto& call : Device().log->Calls()) {
            // Clears keep their arguments because the tests compare flags and colour. The other
            // calls are reduced to their names, since a bound target is logged as an address that
            // changes from run to run.
            if (call.name == "Clear" || call.name == "DoSetRenderTarget" || call.name == "DoBeginFrame" ||
                call.name == "DoEndFrame") {
                out.push_back(call.name == "Clear" ? "Clear(" + call.args + ")" : call.name);
            }
        }
        return out;
    }

    std::shared_ptr<std::vector<RecordingDevice*>> devices;
    device::FrameScratchRing scratch{4096};
    FrameTracker tracker{scratch};
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::string> journal;
};

// The basic full frame, which the later tests vary. The steps must be queued before
// FlipFrameIndex, and RenderFrame then draws what was queued.
TEST(Renderer, AFrameBeginsDrawsItsStepsAndPresents) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    fixture.renderer->FlipFrameIndex();
    ASSERT_TRUE(fixture.renderer->RenderFrame());
    fixture.renderer->EndFrame();
    fixture.renderer->Present();
    // The bind after the clear comes from work that follows the steps: tests that stop at
    // RenderSteps while drawing into the frame's own target do not see it.
    EXPECT_EQ(fixture.FrameCalls(), (std::vector<std::string>{"DoBeginFrame", "Clear(7, 4278190080, 1, 0)",
                                                              "DoSetRenderTarget", "DoEndFrame"}));
    // The queues are not drawn in numeric order: 48 comes before 32. Queue 128 is absent because
    // the scene's overlay flag is off.
    EXPECT_EQ(fixture.journal, (std::vector<std::string>{"prepare", "draw 16", "draw 48", "draw 32", "draw 64",
                                                         "draw 80", "draw 96", "draw 112", "draw 144"}));
    EXPECT_FALSE(fixture.owner->IsBeginFramePending());
}

// Render data queued during a frame are prepared once, in queue order, when the next frame begins; data
// forgotten before that are not.
TEST(Renderer, QueuedRenderDataArePreparedWhenTheNextFrameBegins) {
    // Writes to its own list and not to the fixture's journal, so the comparison holds nothing but
    // the preparations.
    class NotedData final : public IRenderData {
    public:
        NotedData(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
        void Prepare() override { journal.push_back("prepare " + name); }
        std::vector<std::string>& journal;
        std::string name;
    };
    FrameFixture fixture;
    std::vector<std::string> prepared;
    NotedData road(prepared, "road"), shared(prepared, "shared"), dropped(prepared, "dropped");
    // Four requests for three objects: shared, road, shared, dropped. The repeated request keeps
    // the first position and adds no entry, and forgetting dropped leaves two, so the result is
    // shared and then road.
    for (IRenderData* data : {static_cast<IRenderData*>(&shared), static_cast<IRenderData*>(&road),
                              static_cast<IRenderData*>(&shared), static_cast<IRenderData*>(&dropped)})
        fixture.renderer->PrepareRenderData(data);
    fixture.renderer->ForgetRenderData(&dropped);
    EXPECT_EQ(fixture.renderer->GetQueuedRenderDataCount(), 2u);
    // Queuing must not prepare anything on the spot; the work waits for BeginFrame, which also
    // empties the queue.
    EXPECT_TRUE(prepared.empty());
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    EXPECT_EQ(prepared, (std::vector<std::string>{"prepare shared", "prepare road"}));
    EXPECT_EQ(fixture.renderer->GetQueuedRenderDataCount(), 0u);
}

// A step that writes what it is asked to do, with the scene it was given.
class RecordingStep final : public RenderStep {
public:
    explicit RecordingStep(std::vector<std::string>& journal) : journal(journal) {}
    // The suffix shows whether the step already had a scene when it was called, so an owner that
    // forwards the call before handing over its scene would produce "sky prepare" without it.
    void PrepareFrame() override { journal.push_back(std::string("sky prepare") + (sceneContext ? " scene" : "")); }
    void Render(D3DDevice&) override { journal.push_back(std::string("sky") + (sceneContext ? " scene" : "")); }

private:
    std::vector<std::string>& journal;
};

class RecordingFog final : public IFogOfWarUpdate {
public:
    explicit RecordingFog(std::vector<std::string>& journal) : journal(journal) {}
    void Update() override { journal.push_back("fog"); }

private:
    std::vector<std::string>& journal;
};

// The main scene: before drawing, the sky takes the scene and prepares, then the fog of war updates;
// drawing, the sky comes after the opaque queues, only for the back buffer, and the overlay keeps
// the scene's depth.
TEST(SceneForwardPipeline, TheSkyComesAfterTheOpaqueQueuesForTheBackBufferOnly) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    scene.overlay = true;
    RecordingStep sky(fixture.journal);
    RecordingFog fog(fixture.journal);
    SceneForwardPipeline step;
    step.SetSky(&sky);
    step.SetFogOfWar(&fog);
    step.sceneContext = &scene;
    // The pipeline is driven directly here, without the renderer, so preparation and drawing can
    // be checked apart from each other.
    step.PrepareFrame();
    EXPECT_EQ(fixture.journal, (std::vector<std::string>{"sky prepare scene", "fog"}));
    for (bool backBuffer : {true, false}) {
        fixture.journal.clear();
        step.SetDrawsBackBuffer(backBuffer);
        step.Render(*fixture.owner);
        std::vector<std::string> expected = {"prepare", "draw 16", "draw 48",  "sky scene", "draw 32", "draw 64",
                                             "draw 80", "draw 96", "draw 112", "draw 128",  "draw 144"};
        if (!backBuffer) {
            // Index 3 is the sky: "prepare", "draw 16" and "draw 48" stand before it. Without the
            // back buffer the rest of the order stays as it was.
            expected.erase(expected.begin() + 3);
        }
        EXPECT_EQ(fixture.journal, expected);
    }
    // The overlay queue holds items in this test, yet no depth clear is made. A plain step with
    // the same queue does clear the depth.
    EXPECT_EQ(fixture.Device().log->Count("Clear"), 0u);
}

// Once a frame, with the first scene drawn: a UI drawn before it leaves the preparation to it.
TEST(Renderer, TheFogOfWarUpdatesOnceAFrameBeforeTheFirstScene) {
    FrameFixture fixture;
    RecordingScene ui(fixture.journal);
    RecordingScene scene(fixture.journal);
    RecordingFog fog(fixture.journal);
    fixture.renderer->SetFogOfWar(&fog);
    // A second frame shows that the once-a-frame mark is taken back; a mark that stayed set would
    // leave the second journal without "fog".
    for (int frame = 0; frame < 2; ++frame) {
        fixture.journal.clear();
        ASSERT_TRUE(fixture.renderer->BeginFrame());
        fixture.renderer->AddRenderStep(kUIStepKind, 0, &ui, nullptr);
        fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
        // The scene is queued twice so that a second scene step in the same frame would expose a
        // repeated update.
        fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
        fixture.renderer->RenderSteps();
        fixture.renderer->EndFrame();
        EXPECT_EQ(std::count(fixture.journal.begin(), fixture.journal.end(), "fog"), 1);
        ASSERT_GE(fixture.journal.size(), 4u);
        EXPECT_EQ(fixture.journal[2], "fog") << "after the UI's two queues, before the scene";
        EXPECT_EQ(fixture.journal[3], "prepare");
    }
    // The fog is declared after the fixture and destroyed before it, so the renderer must let go
    // of the pointer first.
    fixture.renderer->SetFogOfWar(nullptr);
}

// Shadow maps that note the frame's calls.
class JournalShadowMaps final : public IShadowMapMgr {
public:
    // Construction puts this object in the global manager slot and destruction empties the slot,
    // so one such manager should exist at a time. In these tests it is created after the renderer
    // has started, which is why Start has nothing to note.
    explicit JournalShadowMaps(std::vector<std::string>& journal) : journal(journal) { SetShadowMapMgr(this); }
    ~JournalShadowMaps() override { SetShadowMapMgr(nullptr); }
    IShadowMap* CreateShadowMap(uint32_t, LightBase*) override { return nullptr; }
    void RenderShadowMaps() override { journal.push_back("shadow maps"); }
    void SetRenderSkip(bool on) override { journal.push_back(on ? "skip" : "no skip"); }
    void EnableShadowMap(bool, bool, bool) override {}
    void Start(bool, bool, bool) override {}
    std::vector<std::string>& journal;
};

TEST(Renderer, TheMainScenePreparesTheShadowMapsOnceAFrameAndTheSkipReachesThem) {
    FrameFixture fixture;
    JournalShadowMaps shadows(fixture.journal);
    RecordingScene scene(fixture.journal);
    RecordingScene second(fixture.journal);
    // Set before the frame begins, so "skip" has to be the first journal line. The skip does not
    // stop the renderer from calling RenderShadowMaps; it is passed on, and the manager is still
    // called once.
    fixture.renderer->SetShadowMapRenderSkip(true);
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    fixture.renderer->AddRenderStep(kSceneStepKind, 0, &second, nullptr);
    fixture.renderer->FlipFrameIndex();
    ASSERT_TRUE(fixture.renderer->RenderFrame());
    fixture.renderer->EndFrame();
    fixture.renderer->Present();
    ASSERT_GE(fixture.journal.size(), 3u);
    EXPECT_EQ(fixture.journal[0], "skip");
    EXPECT_EQ(fixture.journal[1], "shadow maps") << "before the first scene draws";
    // Two scene steps are queued, so a count of one shows that the second does not repeat the
    // preparation.
    EXPECT_EQ(std::count(fixture.journal.begin(), fixture.journal.end(), "shadow maps"), 1);
}

// The passes the render module installs, noting the scene each was given.
class JournalFramePasses final : public ISceneFramePasses {
public:
    explicit JournalFramePasses(std::vector<std::string>& journal) : journal(journal) {}
    // Skinning and water are given a scene and mirrors are not, so one round of passes adds three
    // journal lines but two entries to scenes.
    void RunSkinning(ISceneContext& scene) override { Note("skin", scene); }
    // Declines the job, and leaves no note, so an offer of one would not disturb the compared
    // order.
    bool QueueSkinJob(const ISceneContext&, RenderContext*, const float*, uint32_t) override { return false; }
    void RenderWater(ISceneContext& scene) override { Note("water", scene); }
    void RenderMirrors() override { journal.push_back("mirrors"); }
    std::vector<ISceneContext*> scenes;

private:
    void Note(const char* pass, ISceneContext& scene) {
        journal.push_back(pass);
        scenes.push_back(&scene);
    }
    std::vector<std::string>& journal;
};

TEST(SceneForwardPipeline, PreparesSkinningWaterSkyMirrorsShadowMapsAndFogInThatOrder) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    RecordingStep sky(fixture.journal);
    RecordingFog fog(fixture.journal);
    JournalFramePasses passes(fixture.journal);
    JournalShadowMaps shadows(fixture.journal);
    // With all helpers attached, one PrepareFrame call gives the complete order. Drawing is not
    // started, so no queue lines mix in.
    SceneForwardPipeline step;
    step.SetSky(&sky);
    step.SetFogOfWar(&fog);
    step.SetFramePasses(&passes);
    step.sceneContext = &scene;
    step.PrepareFrame();
    EXPECT_EQ(fixture.journal,
              (std::vector<std::string>{"skin", "water", "sky prepare scene", "mirrors", "shadow maps", "fog"}));
    // Both entries must be the step's own scene: the first comes from skinning, the second from
    // water.
    EXPECT_EQ(passes.scenes, (std::vector<ISceneContext*>{&scene, &scene}));
}

// Each pass once a frame, with the first scene drawn and before it draws; a UI drawn first prepares nothing.
TEST(Renderer, TheSceneFramePassesRunOnceAFrameWithTheFirstScene) {
    FrameFixture fixture;
    RecordingScene ui(fixture.journal);
    RecordingScene scene(fixture.journal);
    RecordingScene second(fixture.journal);
    JournalFramePasses passes(fixture.journal);
    fixture.renderer->SetSceneFramePasses(&passes);
    for (int frame = 0; frame < 2; ++frame) {
        // Both records are emptied at the start of each round, so the counts below are per frame
        // and not a running total.
        fixture.journal.clear();
        passes.scenes.clear();
        ASSERT_TRUE(fixture.renderer->BeginFrame());
        fixture.renderer->AddRenderStep(kUIStepKind, 0, &ui, nullptr);
        fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
        fixture.renderer->AddRenderStep(kSceneStepKind, 0, &second, nullptr);
        fixture.renderer->FlipFrameIndex();
        ASSERT_TRUE(fixture.renderer->RenderFrame());
        fixture.renderer->EndFrame();
        fixture.renderer->Present();
        for (const char* pass : {"skin", "water", "mirrors"}) {
            EXPECT_EQ(std::count(fixture.journal.begin(), fixture.journal.end(), pass), 1) << pass;
        }
        // A UI step journals no "prepare", so the first one found belongs to the first main scene
        // even though the UI was queued ahead of it.
        const auto prepared = std::find(fixture.journal.begin(), fixture.journal.end(), "prepare");
        // If the mirrors had not run, find would return the end of the journal and the comparison
        // would fail as well.
        EXPECT_LT(std::find(fixture.journal.begin(), fixture.journal.end(), "mirrors"), prepared)
            << "before the scene sorts its queues";
        // The second scene appears nowhere in the list: skinning and water both ran with the first
        // one.
        EXPECT_EQ(passes.scenes, (std::vector<ISceneContext*>{&scene, &scene}));
    }
    fixture.renderer->SetSceneFramePasses(nullptr);
}

// Technique extensions that note each pass and the scene it drew.
class JournalExtPasses final : public IExtTechniqueLookup {
public:
    // Every DrawPass call adds one line to the journal and one pointer to scenes. The nth "ext"
    // line about a pass therefore belongs to the nth scene, which lets a test check both together
    // by index.
    explicit JournalExtPasses(std::vector<std::string>& journal) : journal(journal) {}
    void RegisterAll() override {}
    IExtTechnique* Get(uint32_t, int32_t) override { return nullptr; }
    void SetPlaneShadowBlend(bool) override {}
    void SetSmoothOutlineDepthTest(bool on) override {
        journal.push_back(on ? "outline depth on" : "outline depth off");
    }
    void DrawPass(ExtPass pass, ISceneContext& scene) override {
        // Indexed by the numeric value of ExtPass, so the names must stay in the enum's order and
        // a new pass needs a name here.
        static const char* const kNames[] = {"pre-pass",  "x-ray",         "after opaque",
                                             "emphasize", "glow and halo", "targets"};
        journal.push_back(std::string("ext ") + kNames[static_cast<int>(pass)]);
        scenes.push_back(&scene);
    }
    std::vector<ISceneContext*> scenes;

private:
    std::vector<std::string>& journal;
};

// The main scene draws the extensions' passes between its queues, the glow and halo only for the back
// buffer.
TEST(SceneForwardPipeline, TheExtensionPassesRunBetweenTheQueues) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    JournalExtPasses passes(fixture.journal);
    // No sky is set and the overlay is empty, so neither a sky line nor "draw 128" appears among
    // the passes.
    SceneForwardPipeline step;
    step.SetExtTechniques(&passes);
    step.sceneContext = &scene;
    for (bool backBuffer : {true, false}) {
        fixture.journal.clear();
        step.SetDrawsBackBuffer(backBuffer);
        step.Render(*fixture.owner);
        std::vector<std::string> expected = {"prepare",  "ext pre-pass",  "draw 16",  "draw 48",          "draw 32",
                                             "draw 64",  "ext x-ray",     "draw 80",  "ext after opaque", "draw 96",
                                             "draw 112", "ext emphasize", "draw 144", "ext glow and halo"};
        if (!backBuffer) {
            // The glow and halo pass is the last entry, after queue 144, so dropping the tail
            // gives the list for other targets.
            expected.pop_back();
        }
        EXPECT_EQ(fixture.journal, expected);
    }
}

// Every step of the frame is followed by the passes into the post-process targets, with its scene.
TEST(Renderer, ThePostProcessTargetKindsDrawAfterEachStep) {
    FrameFixture fixture;
    RecordingScene ui(fixture.journal);
    RecordingScene scene(fixture.journal);
    RecordingScene plain(fixture.journal);
    JournalExtPasses passes(fixture.journal);
    fixture.renderer->SetExtTechniques(&passes);
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(kUIStepKind, 0, &ui, nullptr);
    fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    fixture.renderer->AddRenderStep(kPlainStepKind, 0, &plain, nullptr);
    fixture.renderer->RenderSteps();
    fixture.renderer->EndFrame();
    std::vector<std::string> extPasses;
    // rfind with position 0 can match at the start of the line alone, which makes it a prefix test
    // that does not search the rest of the string.
    std::copy_if(fixture.journal.begin(), fixture.journal.end(), std::back_inserter(extPasses),
                 [](const std::string& line) { return line.rfind("ext ", 0) == 0; });
    // Eight passes for three steps: the UI adds its targets pass, the main scene adds five of its
    // own plus targets, and the plain step adds targets.
    EXPECT_EQ(extPasses,
              (std::vector<std::string>{"ext targets", "ext pre-pass", "ext x-ray", "ext after opaque", "ext emphasize",
                                        "ext glow and halo", "ext targets", "ext targets"}));
    EXPECT_EQ(passes.scenes.front(), &ui);
    // Index 0 is the UI's targets pass and indexes 1 to 5 are the passes inside the main scene, so
    // index 6 is the targets pass that follows it.
    EXPECT_EQ(passes.scenes[6], &scene);
    EXPECT_EQ(passes.scenes.back(), &plain);
    EXPECT_EQ(fixture.journal.back(), "ext targets") << "after the plain step's last queue";
    // The scripts' switch of the smooth outline's depth reaches the extensions too.
    fixture.renderer->SetSmoothOutlineDepthTest(false);
    EXPECT_EQ(fixture.journal.back(), "outline depth off");
    fixture.renderer->SetExtTechniques(nullptr);
}

// SetRenderTarget picks where steps queued for target 0 go. The choice lasts until the steps have
// run and then falls back to 0xFF, the back buffer.
TEST(Renderer, TheDefaultTargetHoldsUntilTheStepsRun) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    // Five targets make ids up to 5 usable, although they share one name. Id 9 names none of them
    // and is refused.
    for (int i = 0; i < 5; ++i) {
        fixture.targets->CreateTarget("t", nullptr, nullptr, {}, 0);
    }
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    EXPECT_FALSE(fixture.renderer->SetRenderTarget(9));
    EXPECT_TRUE(fixture.renderer->SetRenderTarget(5));
    EXPECT_EQ(fixture.renderer->GetDefaultTargetId(), 5);
    // Target 0 stands for the current default and so lands on 5, while the next step names target
    // 2 itself. Target 1, which nobody asked for, must stay untouched.
    fixture.renderer->AddRenderStep(kPlainStepKind, 0, &scene, nullptr);
    fixture.renderer->AddRenderStep(kPlainStepKind, 2, &scene, nullptr);
    fixture.renderer->RenderSteps();
    EXPECT_EQ(fixture.renderer->GetDefaultTargetId(), 0xFF);
    EXPECT_TRUE(fixture.targets->GetTarget(5)->WasAppliedThisFrame());
    EXPECT_TRUE(fixture.targets->GetTarget(2)->WasAppliedThisFrame());
    EXPECT_FALSE(fixture.targets->GetTarget(1)->WasAppliedThisFrame());
}

// A step whose scene is empty is normally dropped. It still runs when the back buffer has not been
// cleared in this frame, since otherwise the previous picture could remain.
TEST(Renderer, EmptyEntriesOnlyClearATargetNotYetCleared) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    scene.empty = true;
    RenderTarget* quiet = fixture.targets->CreateTarget("quiet", nullptr, nullptr, {}, 0);
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(kPlainStepKind, quiet->GetId(), &scene, nullptr);
    fixture.renderer->AddRenderStep(kPlainStepKind, 0xFF, &scene, nullptr);
    // Three empty entries, one run: the step for the quiet target is dropped without binding it,
    // the first back buffer step clears and prepares, and the second finds the clearing done.
    fixture.renderer->AddRenderStep(kPlainStepKind, 0xFF, &scene, nullptr);
    fixture.renderer->RenderSteps();
    EXPECT_FALSE(quiet->WasAppliedThisFrame());
    EXPECT_EQ(fixture.Device().log->Count("Clear"), 1u);
    EXPECT_EQ(std::count(fixture.journal.begin(), fixture.journal.end(), "prepare"), 1);
}

// The background flag is on here as well, so the frame clears with the scene's 0xFF102030, logged
// as 4279246896, instead of the default colour.
TEST(Renderer, TheOverlayQueueGetsADepthClearOnlyWhenItHoldsItems) {
    for (bool overlay : {false, true}) {
        FrameFixture fixture;
        RecordingScene scene(fixture.journal);
        scene.overlay = overlay;
        scene.background = true;
        ASSERT_TRUE(fixture.renderer->BeginFrame());
        fixture.renderer->AddRenderStep(kPlainStepKind, 0, &scene, nullptr);
        fixture.renderer->RenderSteps();
        std::vector<std::string> expected = {"DoBeginFrame", "Clear(7, 4279246896, 1, 0)"};
        if (overlay) {
            // The extra clear has flag 2 alone: the depth is reset for the overlay, and the
            // colours already drawn stay.
            expected.push_back("Clear(2, 0, 1, 0)");
        }
        EXPECT_EQ(fixture.FrameCalls(), expected);
    }
}

// Steps can carry a list of operations. A clear in that list takes the place of the frame's usual
// first clear instead of being added to it.
TEST(Renderer, AClearOperationReplacesTheTargetsClear) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    RenderOperationList* list = RenderOperationPool::Instance().AcquireList();
    // The cast is unchecked, so the kind passed to AcquireOp has to match the type it is cast to.
    auto* clear = static_cast<ClearRenderTargetOp*>(RenderOperationPool::Instance().AcquireOp(kClearRenderTargetOp));
    clear->flags = 1;
    clear->color = 0xFFFFFFFF;
    list->push_back(clear);
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(kSceneStepKind, 0, &scene, list);
    fixture.renderer->RenderSteps();
    // Flag 1 and white arrive as given. No depth clear was set on the operation, so the depth
    // value is logged as 0 and the usual flags 7 do not appear.
    EXPECT_EQ(fixture.FrameCalls(), (std::vector<std::string>{"DoBeginFrame", "Clear(1, 4294967295, 0, 0)"}));
    // Running the step empties the list, but the list itself still belongs to the test, which
    // returns it to the pool.
    EXPECT_TRUE(list->empty());
    RenderOperationPool::Instance().ReleaseList(list);
}

// A scene step into a view of the frame that clears its own area runs though its scene holds nothing:
// its viewport and clear reach the device, after the frame's own clear.
TEST(Renderer, AnEmptyEntryThatClearsItsOwnAreaStillRuns) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    scene.empty = true;
    // The view's id must differ from 0, because a step given 0 would draw into the default target.
    const uint8_t view = fixture.renderer->CreateScreenView();
    ASSERT_NE(view, 0);
    RenderOperationPool& pool = RenderOperationPool::Instance();
    RenderOperationList* list = pool.AcquireList();
    auto* viewport = static_cast<ViewportOp*>(pool.AcquireOp(kViewportOp));
    viewport->right = 32;
    viewport->bottom = 16;
    viewport->maxDepth = 1.0f;
    auto* clear = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
    clear->flags = 1;
    clear->color = 0xFF00C800;
    // Setting a depth clear adds flag 2 to the flags: 1 becomes 3, which is the value the device
    // log shows below.
    clear->SetDepthClear(true, 1.0f);
    list->push_back(viewport);
    list->push_back(clear);
    RenderOperationList* plain = pool.AcquireList();
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(kPlainStepKind, 0xFF, &scene, nullptr);
    // The same empty scene and view with an empty list serves as the counter-example: this step
    // leaves no call in the log, so it is the clear operation that keeps the next one alive.
    fixture.renderer->AddRenderStep(kSceneStepKind, view, &scene, plain);
    fixture.renderer->AddRenderStep(kSceneStepKind, view, &scene, list);
    fixture.renderer->RenderSteps();
    EXPECT_EQ(fixture.FrameCalls(), (std::vector<std::string>{"DoBeginFrame", "Clear(7, 4278190080, 1, 0)",
                                                              "DoSetRenderTarget", "Clear(3, 4278241280, 1, 0)"}));
    // The first twelve characters are exactly "0, 0, 32, 16", the edges of the area; the depth
    // range after them is not compared.
    EXPECT_EQ(fixture.Device().log->CallsOf("SetViewPort").back().args.substr(0, 12), "0, 0, 32, 16");
    EXPECT_TRUE(list->empty());
    pool.ReleaseList(list);
    pool.ReleaseList(plain);
}

// Custom steps have no scene to give a background or report emptiness, yet the first one still
// gets a cleared back buffer. The second shares it, hence two runs and one clear.
TEST(Renderer, CustomStepsBindAndClearTheBackBuffer) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddCustomStep(std::make_shared<RecordingCustom>(fixture.journal));
    fixture.renderer->AddCustomStep(std::make_shared<RecordingCustom>(fixture.journal));
    fixture.renderer->RenderSteps();
    EXPECT_EQ(fixture.journal, (std::vector<std::string>{"custom", "custom"}));
    EXPECT_EQ(fixture.Device().log->Count("Clear"), 1u);
}

// With no step added, there is nothing for a draw item to join. The call logs an error and
// returns, and the null item does not matter because the missing step is what gets reported.
TEST(Renderer, DrawItemsWithoutAStepAreDropped) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    FrameFixture fixture;
    fixture.renderer->AddRenderContext(nullptr);
    EXPECT_TRUE(log.Contains("Current RenderStep is NULL!"));
    common::SetEngineLog(nullptr);
}

// An object given to DeferRelease must stay alive while earlier frames may still use it. The weak
// pointer shows when the last reference goes without holding one itself.
TEST(Renderer, DeferredObjectsOutliveTwoFramesOfSteps) {
    FrameFixture fixture;
    auto object = std::make_shared<int>(7);
    std::weak_ptr<int> watch = object;
    auto frame = [&](bool draw) {
        // A failing ASSERT leaves just this lambda, not the test, so the expectations after the
        // call would still be evaluated.
        ASSERT_TRUE(fixture.renderer->BeginFrame());
        if (object) {
            // The move empties object, so the condition above holds in the first frame alone and
            // the renderer has the last strong reference from then on.
            fixture.renderer->DeferRelease(std::move(object));
        }
        if (draw) {
            fixture.renderer->FlipFrameIndex();
            ASSERT_TRUE(fixture.renderer->RenderFrame());
        }
        fixture.renderer->EndFrame();
        if (draw) {
            fixture.renderer->Present();
        }
    };
    frame(true);
    EXPECT_FALSE(watch.expired());
    // A frame that is begun and ended without drawing. The object outlives its own frame, this one
    // and the next drawn one, and is gone after the fourth call.
    frame(false);
    EXPECT_FALSE(watch.expired());
    frame(true);
    EXPECT_FALSE(watch.expired());
    frame(true);
    EXPECT_TRUE(watch.expired());
    // Four frames were begun but one was not drawn, and that one sends no end of frame to the
    // device.
    EXPECT_EQ(fixture.Device().log->Count("DoEndFrame"), 3u);
}

// When the device refuses a new mode, SetRenderMode returns -1 and tries the old mode again. The
// rows cover a second attempt that works and one that fails too.
TEST(Renderer, AFailedModeChangeRestoresTheOldMode) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    FrameFixture fixture;
    struct Row {
        int failures;
        bool restoredMessage;
    } rows[] = {{1, true}, {2, false}};
    for (const Row& row : rows) {
        log.Clear();
        int calls = 0;
        // The hook runs inside each reset and picks that reset's answer. With failures at 1, the
        // first call fails and the second, for the old mode, succeeds; with 2, both fail and the
        // message about the old mode must be missing.
        fixture.Device().log->HoldInside("ResetDevice", [&] {
            fixture.Device().answers.resetState =
                ++calls <= row.failures ? device::DeviceState::DriverError : device::DeviceState::Ok;
        });
        fixture.Device().answers.resetState = device::DeviceState::DriverError;
        // The result is -1 in both rows: getting the old mode back does not make the requested
        // change a success.
        EXPECT_EQ(fixture.renderer->SetRenderMode(FrameMode(800, 600)), -1);
        EXPECT_EQ(log.Contains("Auto set render mode to old mode: 640 480 32 1 0 "), row.restoredMessage);
        // The hook refers to calls, which lives for one round of the loop, so it has to be removed
        // before the round ends.
        fixture.Device().log->HoldInside("ResetDevice", {});
        fixture.Device().answers.resetState = device::DeviceState::Ok;
        // Failed resets can leave the device lost, so it is brought back before the next row
        // relies on it.
        fixture.owner->CheckDevice();
        if (fixture.owner->IsLost()) {
            fixture.owner->Reset();
        }
    }
    EXPECT_EQ(fixture.renderer->SetRenderMode(FrameMode(1024, 768)), 0);
    // After the failures a mode change works again, and the back buffer's viewport follows the new
    // size.
    EXPECT_EQ(fixture.targets->GetTarget(0xFF)->GetViewport(), (Viewport{0, 0, 1024, 768, 0.0f, 1.0f}));
    common::SetEngineLog(nullptr);
}

// BeginFrame itself repairs a device that reports NotReset. Surfaces have to be released before
// the reset and created again after it, and the test looks at both moments.
TEST(Renderer, LossAndResetDropAndRemakeTheTargets) {
    FrameFixture fixture;
    RenderTarget* surface =
        fixture.targets->CreateSurfaceTarget("s", nullptr, 32, 32, image::PixelFormat{}, image::PixelFormat{}, 1, 0);
    ASSERT_EQ(surface->GetSurfaces().size(), 1u);
    fixture.Device().answers.deviceState = device::DeviceState::NotReset;
    fixture.Device().log->HoldInside("ResetDevice", [&] {
        // Runs in the middle of the reset, the one point where the released state can be seen; by
        // the time BeginFrame returns the surface is back.
        EXPECT_TRUE(surface->GetSurfaces().empty());
        // The device answers Ok from here on, as it would after a completed reset; otherwise the
        // frame would still find it in need of one.
        fixture.Device().answers.deviceState = device::DeviceState::Ok;
    });
    EXPECT_TRUE(fixture.renderer->BeginFrame());
    EXPECT_EQ(surface->GetSurfaces().size(), 1u);
    fixture.Device().log->HoldInside("ResetDevice", {});
}

// If a target remembered being bound from one frame to the next, the second frame would skip the
// bind and draw elsewhere. Two identical frames bring that out.
TEST(Renderer, TheTargetOfTheLastFrameIsBoundAgainAfterPresent) {
    FrameFixture fixture;
    RecordingScene scene(fixture.journal);
    RenderTarget* target = fixture.targets->CreateSurfaceTarget("s", nullptr, 16, 16, {}, {}, 1, 0);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(fixture.renderer->BeginFrame());
        fixture.renderer->AddRenderStep(kPlainStepKind, target->GetId(), &scene, nullptr);
        fixture.renderer->FlipFrameIndex();
        ASSERT_TRUE(fixture.renderer->RenderFrame());
        // Checked before EndFrame and Present, while the step's target is still expected to be the
        // bound one.
        EXPECT_EQ(fixture.Device().GetRenderTarget(), target->GetDeviceTarget().Get());
        fixture.renderer->EndFrame();
        fixture.renderer->Present();
    }
}

// With the device lost, BeginFrame and RenderFrame return false and Present has nothing to show.
// The calls may still be made in their usual order, and Shutdown works in this state too.
TEST(Renderer, ALostDeviceSkipsTheFrame) {
    FrameFixture fixture;
    fixture.Device().answers.deviceState = device::DeviceState::Lost;
    EXPECT_FALSE(fixture.renderer->BeginFrame());
    EXPECT_FALSE(fixture.renderer->RenderFrame());
    fixture.renderer->Present();
    EXPECT_EQ(fixture.Device().log->Count("DoEndFrame"), 0u);
    fixture.renderer->Shutdown();
    EXPECT_EQ(fixture.owner->GetDevice(), nullptr);
}

// Notes each call as "<hook> <role number>".
class RecordingManager : public IRenderManager {
public:
    // The role number is part of the line, so one journal can show the order across managers as
    // well as which hook was called.
    RecordingManager(std::vector<std::string>& journal, int role) : journal(journal), role(role) {}
    void Update() override { Note("update"); }
    void OnFrameStart() override { Note("start"); }
    void OnFrameEnd() override { Note("end"); }
    void FlushFrameData() override { Note("flush"); }
    void OnStepsDone() override { Note("done"); }
    void OnDeviceLost() override { Note("lost"); }
    void OnDeviceReset() override { Note("reset"); }
    void Shutdown() override { Note("shutdown"); }

private:
    void Note(const char* hook) { journal.push_back(std::string(hook) + " " + std::to_string(role)); }
    std::vector<std::string>& journal;
    int role;
};

// Every role but the render targets (which the renderer fills in) gets a recording manager.
std::vector<std::unique_ptr<RecordingManager>> RecordAllManagers(Renderer& renderer,
                                                                 std::vector<std::string>& journal) {
    // The renderer's table gets plain pointers, so the caller must keep the returned vector for as
    // long as the renderer may call the managers.
    std::vector<std::unique_ptr<RecordingManager>> made;
    for (int role = 0; role < static_cast<int>(RenderManagerRole::Count); ++role) {
        if (role != static_cast<int>(RenderManagerRole::RenderTargets)) {
            made.push_back(std::make_unique<RecordingManager>(journal, role));
            renderer.GetManagers().Set(static_cast<RenderManagerRole>(role), made.back().get());
        }
    }
    return made;
}

// Spells out the expected journal for one hook: "flush" with roles 8 and 12 gives "flush 8" and
// "flush 12".
std::vector<std::string> Calls(const char* hook, std::vector<int> roles) {
    std::vector<std::string> out;
    for (int role : roles) {
        out.push_back(std::string(hook) + " " + std::to_string(role));
    }
    return out;
}

// Roles by number: 0 post-process pipeline, 2 text drawer, 3 texture manager, 4 effect manager,
// 5 depth-buffer step, 6 sky box, 7 primitives, 8 vertex buffers, 9 technique extensions,
// 10 shadow maps, 11 planar mirrors, 12 instance data, 13 instance info, 14 GPU skin cache,
// 15 material groups, 16 materials, 17 techniques, 18 texture-size cache.
TEST(Renderer, ManagersAreCalledInTheUpdateFrameLossResetAndShutDownOrders) {
    // The lists are compared whole, so a role missing from one of them must not get that call. The
    // journal is emptied between phases to keep their calls apart.
    FrameFixture fixture;
    std::vector<std::string> journal;
    const auto managers = RecordAllManagers(*fixture.renderer, journal);
    fixture.renderer->Update();
    EXPECT_EQ(journal, Calls("update", {3, 16, 6}));
    journal.clear();
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    EXPECT_EQ(journal, Calls("start", {2, 0, 8, 12, 13, 14}));
    journal.clear();
    fixture.renderer->FlipFrameIndex();
    ASSERT_TRUE(fixture.renderer->RenderFrame());
    // RenderFrame has two phases: buffered frame data is flushed before the steps are reported
    // done, and the two lists are joined in that order.
    std::vector<std::string> expected = Calls("flush", {8, 12});
    for (const auto& call : Calls("done", {9, 0})) {
        expected.push_back(call);
    }
    EXPECT_EQ(journal, expected);
    journal.clear();
    fixture.renderer->EndFrame();
    EXPECT_EQ(journal, Calls("end", {2}));
    fixture.renderer->Present();

    journal.clear();
    ASSERT_TRUE(fixture.owner->Reset());
    // Reset is not the mirror image of loss. Roles 2, 4 and 8 are told about the loss and get no
    // reset call, and the others come back in an order of their own.
    expected = Calls("lost", {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    for (const auto& call : Calls("reset", {5, 7, 3, 0, 6, 9, 11, 10})) {
        expected.push_back(call);
    }
    EXPECT_EQ(journal, expected);

    journal.clear();
    fixture.renderer->Shutdown();
    // Shutdown again has its own order: materials and techniques go before the effect manager, and
    // the texture manager follows that.
    EXPECT_EQ(journal, Calls("shutdown", {6, 0, 13, 9, 15, 16, 17, 4, 5, 3, 18, 8}));
}

// Counts cancellations; the rest of the interface is filled with answers that do nothing.
class CancelCounter final : public IRendererEffectCaches {
public:
    bool PreloadEffectCache(const EffectCacheEntry*, uint32_t) override { return false; }
    void GetPreloadEffectCacheProgress(uint32_t*, uint32_t*) override {}
    void CreateEffectCacheFromFile(const char*, const char*, const char*, int32_t) override {}
    void CreateEffectCache(const ShaderMacroSet&, const char*, const char*, int32_t) override {}
    float GetCreateEffectCacheProgress() override { return 0.0f; }
    void CancelEffectCacheBuild() override { ++cancels; }
    void SetSeparateCacheFile(const char*) override {}
    void CacheShaderSeparate(int32_t) override {}
    void SaveCachedShaders(const char*) override {}

    int cancels = 0;
};

TEST(Renderer, ALostDeviceCancelsTheEffectCacheBuildUnlessTurnedOff) {
    FrameFixture fixture;
    CancelCounter caches;
    fixture.renderer->SetEffectCaches(&caches);
    // Resetting the device passes through the loss notice, which is where the renderer cancels the
    // build.
    ASSERT_TRUE(fixture.owner->Reset());
    EXPECT_EQ(caches.cancels, 1);
    fixture.renderer->SetCancelEffectCacheTasksOnLost(false);
    ASSERT_TRUE(fixture.owner->Reset());
    // The second reset happens with the switch off, so the count stays at 1 instead of reaching 2.
    EXPECT_EQ(caches.cancels, 1);
    fixture.renderer->SetEffectCaches(nullptr);
}

// A texture that owns a device texture through a counted reference, unlike its base, which stands
// in for a texture with nothing on the device.
class DeviceTextureHolder final : public testing::NullTexture {
public:
    explicit DeviceTextureHolder(device::DeviceTexture* texture) : deviceTexture(texture) {}
    device::DeviceTexture* GetDeviceTexture() override { return deviceTexture.Get(); }
    RefPtr<device::DeviceTexture> deviceTexture;
};

// The back buffer is copied whichever target a step has bound, and that target stays bound.
TEST(Renderer, TheScreenIsCopiedIntoATextureFromTheBackBuffer) {
    FrameFixture fixture;
    DeviceTextureHolder texture(
        fixture.Device().CreateTexture(1, 64, 64, 1, false, image::PixelFormat::A8R8G8B8, true));
    testing::NullTexture withoutDeviceTexture;
    // Both ways of having no destination are refused: no texture at all, and a texture without a
    // device texture behind it.
    EXPECT_FALSE(fixture.renderer->SaveScreenToTexture(nullptr));
    EXPECT_FALSE(fixture.renderer->SaveScreenToTexture(&withoutDeviceTexture));
    RenderTarget* back = fixture.targets->GetTarget(0xFF);
    RenderTarget* other = fixture.targets->CreateSurfaceTarget("s", nullptr, 16, 16, {}, {}, 1, 0);
    const std::string copy = "DoCopyTargetToTexture(0, 0, 0, 0, 0, " +
                             testing::FormatArgs(static_cast<const void*>(texture.deviceTexture.Get())) +
                             ", 0, 0, false)";
    for (RenderTarget* bound : {back, other}) {
        ASSERT_TRUE(bound->Apply());
        ASSERT_EQ(fixture.Device().GetRenderTarget(), bound->GetDeviceTarget().Get());
        // Cleared after the bind, so the list below holds just the calls made by the copy itself.
        fixture.Device().log->Clear();
        ASSERT_TRUE(fixture.renderer->SaveScreenToTexture(&texture));
        std::vector<std::string> calls;
        for (const auto& call : fixture.Device().log->Calls()) {
            calls.push_back(call.name + "(" + call.args + ")");
        }
        const std::string bindBack =
            "DoSetRenderTarget(" + testing::FormatArgs(static_cast<const void*>(back->GetDeviceTarget().Get())) + ")";
        const std::string bindOther =
            "DoSetRenderTarget(" + testing::FormatArgs(static_cast<const void*>(other->GetDeviceTarget().Get())) + ")";
        // With the back buffer already bound, one copy call is enough. Otherwise the back buffer
        // is bound, copied, and the earlier target bound again, which makes three.
        const std::vector<std::string> expected =
            bound == back ? std::vector<std::string>{copy} : std::vector<std::string>{bindBack, copy, bindOther};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(fixture.Device().GetRenderTarget(), bound->GetDeviceTarget().Get());
    }
}

// Notes the x of the camera's view translation each time its queues are prepared.
class EyeScene : public RecordingScene {
public:
    using RecordingScene::RecordingScene;
    // The cast needs the scene's camera to be a CameraBase, and a camera must be set. It reads
    // whatever camera the renderer has put in place at that moment, so two calls per frame give
    // one value per eye.
    void PrepareQueues() override {
        eyes.push_back(static_cast<CameraBase*>(GetCamera())->GetViewMatrix().GetTranslation().x);
    }
    std::vector<float> eyes;
};

// The steps run once per eye, each in its half of the back buffer and with its eye's camera; the
// back buffer is cleared before the left eye only.
TEST(StereoRenderer, EachEyeDrawsItsHalfWithItsCamera) {
    FrameFixture fixture(true);
    EyeScene scene(fixture.journal);
    CameraBase centre(DepthRange::ZeroToOne);
    centre.SetPerspective(60.0f, 2.0f, 1.0f, 100.0f);
    centre.SetViewMatrix(Matrix::MakeTranslation(10.0f, 0.0f, 0.0f));
    scene.SetCamera(&centre);
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->AddRenderStep(0, 0, &scene, nullptr);
    // Drops the calls made by BeginFrame, so the list starts with RenderFrame.
    fixture.Device().log->Clear();
    ASSERT_TRUE(fixture.renderer->RenderFrame());
    // The centre camera sits at 10 and each eye is moved by 1.5 to its side: 8.5 is drawn first,
    // then 11.5.
    EXPECT_EQ(scene.eyes, (std::vector<float>{8.5f, 11.5f}));
    // The eye cameras are put into the scene for the length of the drawing, and the scene must get
    // its own camera back.
    EXPECT_EQ(scene.GetCamera(), &centre);
    // Viewport changes and clears, in order: nothing clears once the right eye has begun.
    std::vector<std::string> calls;
    for (const auto& call : fixture.Device().log->Calls()) {
        const std::string text = call.name == "Clear" ? "Clear" : call.args;
        // An entry equal to the one before it is left out, so setting the same viewport twice does
        // not make the test fail. Clears are noted by name, without their arguments.
        if ((call.name == "SetViewPort" || call.name == "Clear") && (calls.empty() || calls.back() != text)) {
            calls.push_back(text);
        }
    }
    // Half of 640 is 320, so the left eye covers 0 to 320 and the right eye 320 to 640. The full
    // viewport comes back at the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"0, 0, 640, 480, 0, 1", "Clear", "0, 0, 320, 480, 0, 1", "Clear",
                                               "320, 0, 640, 480, 0, 1", "0, 0, 640, 480, 0, 1"}));
    EXPECT_EQ(fixture.owner->GetViewport(), (Viewport{0, 0, 640, 480, 0.0f, 1.0f}));
}

// The game object's display step, through the renderer interface and the game's names.
TEST(Renderer, TheGameDrivesTheFrameByItsOwnNames) {
    FrameFixture fixture;
    // All calls go through the interface, so this covers the names the game uses while the device
    // sees an ordinary frame.
    IRenderer& game = *fixture.renderer;
    RecordingScene scene(fixture.journal);
    ASSERT_TRUE(game.CheckDevice());
    EXPECT_EQ(game.SetFrameValue(7), 7);
    EXPECT_EQ(game.GetFrameValue(), 7);
    game.AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    // No target was created in this test, so 5 names nothing and is refused, while the back
    // buffer's id is accepted.
    EXPECT_FALSE(game.SetStage(5));
    EXPECT_TRUE(game.SetStage(kBackBufferTargetId));
    EXPECT_EQ(game.PostProcess(), 0);
    game.FlipFrameParity();
    EXPECT_EQ(game.FinishFrame(), 1);
    game.EndFrame();
    game.Present();
    // The same list as for a frame driven by BeginFrame, RenderFrame and the rest, so both sets of
    // names lead to the same device calls.
    EXPECT_EQ(fixture.FrameCalls(), (std::vector<std::string>{"DoBeginFrame", "Clear(7, 4278190080, 1, 0)",
                                                              "DoSetRenderTarget", "DoEndFrame"}));
    EXPECT_EQ(game.GetDeviceType(), IRenderer::kDeviceGL);
    EXPECT_FALSE(game.NeedsContextRebind());
}

// Without a render thread each presented frame is handed over and consumed at once; a frame whose
// drawing was skipped, or whose device was lost, hands nothing over.
TEST(Renderer, EachPresentedFrameIsTrackedOnce) {
    FrameFixture fixture;
    bool freed = false;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(fixture.renderer->BeginFrame());
        if (frame == 0) {
            // The free is requested during the first frame and must have run by the time that
            // frame's Present returns, because the frame is consumed there.
            fixture.tracker.DeferFree([&freed] { freed = true; });
            fixture.tracker.AddAllocatedBytes(100);
        }
        fixture.renderer->FlipFrameIndex();
        ASSERT_TRUE(fixture.renderer->RenderFrame());
        fixture.renderer->EndFrame();
        fixture.renderer->Present();
        EXPECT_TRUE(freed);
    }
    // A fourth frame that is begun and ended without drawing; the counters below must stay at 3.
    ASSERT_TRUE(fixture.renderer->BeginFrame());
    fixture.renderer->EndFrame();
    EXPECT_EQ(fixture.tracker.GetProducedFrames(), 3u);
    EXPECT_EQ(fixture.tracker.GetConsumedFrames(), 3u);
    // Bytes were added in the first frame only, so the total stays 100 and is not counted again by
    // later frames.
    EXPECT_EQ(fixture.tracker.GetConsumedBytes(), 100u);

    fixture.Device().answers.deviceState = device::DeviceState::Lost;
    EXPECT_FALSE(fixture.renderer->CheckDevice());
    // With the device lost, the frame reports 0 and the Present after it must not raise the count
    // of produced frames.
    EXPECT_EQ(fixture.renderer->FinishFrame(), 0);
    fixture.renderer->Present();
    EXPECT_EQ(fixture.tracker.GetProducedFrames(), 3u);
}

TEST(Renderer, EachRefillOfTheGlobalParametersGetsANewStamp) {
    FrameFixture fixture;
    device::ZuboDevice* device = fixture.owner->GetDevice();
    // The device has uploaded nothing yet under stamp 0; the first refill must differ from it.
    EXPECT_EQ(device->globalParamStamp, -1);
    fixture.renderer->StampGlobalParameters();
    const int32_t first = device->globalParamStamp;
    // Comparing with 0 rules out both the starting value -1 and the stamp 0.
    EXPECT_GT(first, 0);
    fixture.renderer->StampGlobalParameters();
    EXPECT_EQ(device->globalParamStamp, first + 1);
}

TEST(Renderer, RedirectScaleAndQualityAreKept) {
    FrameFixture fixture;
    zubo::testing::EngineWideLog log;
    fixture.renderer->SetRedirectScale(0.5f, true);
    EXPECT_FLOAT_EQ(fixture.renderer->GetRedirectScale(), 0.5f);
    // The message shows the old value as well, which also proves that the scale starts at 1.
    EXPECT_TRUE(log.Contains("!!!!!!!!!!!! set redirect scale from 1.000000 to 0.500000"));
    fixture.renderer->SetRenderQuality(3);
    EXPECT_EQ(fixture.renderer->GetRenderQuality(), 3);
}

// The clock is handed over as a plain function, which cannot capture anything, so its time lives
// in a variable outside the test.
double g_gameTimeMs = 0.0;
double FakeGameTime() { return g_gameTimeMs; }

// Only the game's time between updates counts, wherever the game clock started.
TEST(Renderer, TheFrameTimeAddsUpTheGameTimeOfEachUpdate) {
    // The clock is set and installed before the fixture builds the renderer, so the renderer
    // starts at 5000 and the frame time still reads 0.
    g_gameTimeMs = 5000.0;
    utils::SetGameTimeFunction(FakeGameTime);
    FrameFixture fixture;
    EXPECT_DOUBLE_EQ(fixture.renderer->GetFrameTime(), 0.0);
    g_gameTimeMs += 16.5;
    fixture.renderer->Update();
    EXPECT_DOUBLE_EQ(fixture.renderer->GetFrameTime(), 16.5);
    g_gameTimeMs += 33.25;
    fixture.renderer->Update();
    // No time passes before this update, so it adds nothing: 16.5 plus 33.25 gives 49.75.
    fixture.renderer->Update();
    EXPECT_DOUBLE_EQ(fixture.renderer->GetFrameTime(), 49.75);
    // The function is process-wide, so it is taken out again for the tests that follow.
    utils::SetGameTimeFunction(nullptr);
}

}  // namespace
}  // namespace zubo::render
