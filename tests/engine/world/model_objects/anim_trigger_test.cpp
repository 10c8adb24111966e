// Animation triggers on a skinned model's sockets, the per-frame event dispatch, the effects scripts
// register on events, and bound objects loaded in the background by the real asynchronous loader.
#include <gtest/gtest.h>

#include <murmurhash.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/game/async_data.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/audio_replacement.h"
#include "engine/world/model_objects/anim_event_dispatch.h"
#include "engine/world/model_objects/anim_trigger.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/model_objects/load_bound_object_task.h"
#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/space_node.h"
#include "engine/world/model_objects/trigger_ex.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_object_maker.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/anim_trigger_sets.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::world::testing {
namespace {

class TriggerSpeaker final : public SpaceObject<ISpeaker> {
public:
    explicit TriggerSpeaker(Journal& journal) : journal(journal) {}
    int32_t GetType() const override { return kSpeakerObject; }
    bool LoadSound(int32_t, const char*, int32_t, int32_t) override { return true; }
    bool LoadCue(int32_t, const char*) override { return true; }
    const char* GetResourceName(int32_t, bool*) override { return ""; }
    void Play() override { journal.push_back("speaker play"); }
    void Stop() override { journal.push_back("speaker stop"); }
    void SetPaused(bool paused) override { journal.push_back(paused ? "speaker pause" : "speaker resume"); }
    void SetEventParameter(const char* name, float value) override {
        journal.push_back(std::string("speaker ") + name + "=" + std::to_string(value));
    }
    void SetVolume(float volume) override { journal.push_back("speaker volume " + std::to_string(volume)); }
    void SetActive(bool) override {}
    bool IsActive() const override { return true; }
    void RefreshOrientation() override {}
    bool HasArea() const override { return false; }
    bool AreaContains(const Vector3&) const override { return false; }
    void FadeOutTo(ISpeaker*) override {}
    void FadeInFrom(ISpeaker*) override {}

    Journal& journal;
};

// A socket effect that notes the volume it was given.
class SoundingEffect final : public SfxBase {
public:
    SoundingEffect() : SfxBase(14) {}
    void SetVolume(float value) override { volume = value; }

    float volume = -1.0f;
};

// A background creation the test finishes: progress 1 until done.
class HeldTask final : public common::AsyncData {
public:
    int32_t GetProgress() override { return GetState() == kLoaded || GetState() == kFailed ? 0 : 1; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override { delete this; }
};

// Loaded data of a bound object, counting its releases.
class CountedData final : public common::AsyncData {
public:
    explicit CountedData(std::atomic<int>& released) : released(released) { SetState(kLoaded); }
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override {
        released.fetch_add(1);
        delete this;
    }

    std::atomic<int>& released;
};

// Effects are sounding effects, ".gim" files skinned models of the fixtures, sound events speakers.
// With `background` the objects load as held tasks; with `gate` a bound object's load on the worker
// waits until the test opens it, as a load that calls scripts waits for the interpreter.
class StandInObjectMaker final : public IModelObjectMaker {
public:
    StandInObjectMaker() { SetModelObjectMaker(this); }
    ~StandInObjectMaker() override { SetModelObjectMaker(nullptr); }

    ISpaceObject* CreateObject(const char* path, common::AsyncData*, bool visible) override {
        const std::string name(path);
        if (name.find(".sfx") != std::string::npos) {
            auto* effect = new SoundingEffect;
            effect->SetFileName(name);
            ++made;
            return effect;
        }
        if (name.find(".fev:") != std::string::npos)
            return new TriggerSpeaker(journal);
        Model* model = ModelFactory::Instance().CreateModelFromFile(path, false);
        if (model != nullptr)
            model->SetVisible(visible, false, false);
        return model;
    }
    // An effect's data, loaded once the gate is open.
    common::AsyncData* LoadTemplate(const char* path) override {
        if (std::string(path).find(".sfx") == std::string::npos)
            return nullptr;
        std::unique_lock<std::mutex> hold(gateLock);
        ++creating;
        gateChanged.notify_all();
        gateChanged.wait(hold, [this] { return !gate; });
        loaded.fetch_add(1);
        return new CountedData(released);
    }
    void PlaySpeaker(ISpaceObject&, bool) override {}
    common::AsyncData* StartObject(const char* path, common::AsyncData*, bool) override {
        if (!background)
            return nullptr;
        started.push_back(new HeldTask);
        startedPaths.push_back(path);
        return started.back();
    }
    ISpaceObject* TakeObject(common::AsyncData& task) override {
        for (size_t i = 0; i < started.size(); ++i) {
            if (started[i] == &task)
                return CreateObject(startedPaths[i].c_str(), nullptr, true);
        }
        return nullptr;
    }
    void OpenGate() {
        std::lock_guard<std::mutex> hold(gateLock);
        gate = false;
        gateChanged.notify_all();
    }
    void WaitUntilCreating() {
        std::unique_lock<std::mutex> hold(gateLock);
        gateChanged.wait(hold, [this] { return creating > 0; });
    }

    Journal journal;
    bool background = false;
    std::vector<common::AsyncData*> started;
    std::vector<std::string> startedPaths;
    // Made on the main thread; loaded on the loader's worker, released on either.
    int made = 0;
    std::atomic<int> loaded{0};
    std::atomic<int> released{0};
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool gate = false;
    int creating = 0;
};

// skin_trig.gim: sockets "fx" (on the foot, an effect), "voice" (the sound event
// "sound/steps.fev:event/step") and "gear" (the skinned skin_body.gim), and an effect trigger on
// Walk's "hit", which its music document moves to 300 ms of Walk's 600.
class AnimTriggerTest : public ModelTest {
protected:
    static constexpr uint16_t kFx = 0;
    static constexpr uint16_t kVoice = 1;
    static constexpr uint16_t kGear = 2;

    void SetUp() override {
        saved = GetWorldSwitches();
        RegisterSkelAnimsData();
        RegisterSkeletalMeshData();
        FrameTimeControl::Instance().SetFixedFrameTime(50.0f);
        GetWorldServices().game = &game;
        SetEngineInterface(EngineInterface::kAudio, &audio);
    }
    void TearDown() override {
        game.queue.RemoveAllEvents();
        ModelTest::TearDown();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        GetWorldServices().game = nullptr;
        SetEngineInterface(EngineInterface::kAudio, nullptr);
        GetWorldSwitches() = saved;
    }

    // One frame of the game: the model steps once in each.
    void Step(ModelSkeletal& model) {
        ++game.frames;
        model.Update();
    }
    ModelSkeletal* Make() {
        auto* model = dynamic_cast<ModelSkeletal*>(Create("skin_trig.gim"));
        EXPECT_NE(model, nullptr);
        if (model != nullptr && model->GetSpaceNode() == nullptr)
            SpaceNode::Create("trig")->AttachObject(model);
        return model;
    }
    static std::unique_ptr<AnimTrigger> Trigger(uint8_t type, uint16_t socket, uint8_t spark) {
        AnimTriggerAction action;
        action.type = type;
        action.socket = socket;
        action.object = 0;
        action.spark = spark;
        return CreateTrigger(action);
    }
    static SfxBase* EffectOn(ModelSkeletal& model, uint16_t socket) {
        return dynamic_cast<SfxBase*>(model.GetSocketObj(socket, 0, true, nullptr));
    }
    static void Play(ModelSkeletal& model, const char* name) {
        AnimationComponent& animation = *model.GetAnimation();
        ASSERT_TRUE(animation.PlayAnimation(animation.FindAnimation(name), 0.0f, 0, 0.0f, 2, 1.0f, 1));
    }

    WorldSwitches saved;
    QueueGame game;
    Journal audioJournal;
    zubo::testing::RecordingAudio audio{&audioJournal};
    StandInObjectMaker maker;
};

// The mesh's trigger sets and the dispatch's table are keyed by libmurmurhash's MurmurHash3 of the
// animation and event names with the engine's seed.
TEST_F(AnimTriggerTest, TriggerTableKeysAreMurmurHash3OfTheNames) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    const auto hash = [](const char* text) {
        uint32_t out[1] = {};
        lmmh_x86_32(text, static_cast<unsigned>(std::strlen(text)), common::kNameHashSeed, out);
        return out[0];
    };
    const auto& sets = model->GetMainSkeletalData()->GetTriggerSets().GetSets();
    ASSERT_EQ(sets.count({hash("Walk"), hash("hit")}), 1u);
    const std::vector<AnimTrigger*>* triggers = model->GetAnimEvents().FindTriggers("Walk", "hit");
    ASSERT_NE(triggers, nullptr);
    ASSERT_EQ(triggers->size(), 1u);
    EXPECT_EQ((*triggers)[0]->kind, AnimTrigger::kSfx);
    EXPECT_EQ((*triggers)[0]->socket, kFx);
}

// The kinds of the definitions, and none for a type outside 1 to 5.
TEST_F(AnimTriggerTest, CreateTriggerMakesTheKindOfTheType) {
    EXPECT_EQ(Trigger(0, 0, 1), nullptr);
    EXPECT_EQ(Trigger(6, 0, 1), nullptr);
    EXPECT_NE(dynamic_cast<SfxTrigger*>(Trigger(2, 0, 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<SpeakerTrigger*>(Trigger(3, 0, 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<ModelTrigger*>(Trigger(4, 0, 1).get()), nullptr);
    EXPECT_NE(dynamic_cast<BoneTrigger*>(Trigger(5, 0, 1).get()), nullptr);
    EXPECT_EQ(Trigger(1, 0, 1)->kind, AnimTrigger::kMorph);
}

// Start restarts a stopped effect on its socket, shows it and gives it the model's volume; a playing
// one is left; Stop shuts it down at once; a Spark other than Start or Stop does nothing. The game
// counts every first-person effect a trigger handles.
TEST_F(AnimTriggerTest, EffectTriggerStartsAndStops) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    auto other = Trigger(2, kFx, 255);
    other->Fire(*model);
    EXPECT_EQ(model->GetSocketObj(kFx, 0, false, nullptr), nullptr) << "spark 255 touches nothing";
    SfxBase* effect = EffectOn(*model, kFx);
    ASSERT_NE(effect, nullptr);
    effect->Shutdown(false);
    effect->SetVisible(false, false, false);
    model->SetVolume(0.25f);
    Trigger(2, kFx, AnimTrigger::kSparkStart)->Fire(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kInactive) << "restarted";
    EXPECT_TRUE(effect->IsVisible());
    EXPECT_EQ(effect->GetShutdownListener(), &SfxShutDownListener::Instance());
    EXPECT_EQ(dynamic_cast<SoundingEffect*>(effect)->volume, 0.25f) << "the model's sound volume";
    EXPECT_EQ(game.GetSfxTriggerCount(), 1) << "a first-person effect counts";
    effect->SetState(ISfxBase::kActive);
    Trigger(2, kFx, AnimTrigger::kSparkStart)->Fire(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kActive) << "a playing effect goes on";
    Trigger(2, kFx, AnimTrigger::kSparkStop)->Fire(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
    EXPECT_FALSE(effect->IsVisible());
    EXPECT_EQ(game.GetSfxTriggerCount(), 3) << "starts and stops count alike";
    effect->SetFirstPerson(false);
    Trigger(2, kFx, AnimTrigger::kSparkStop)->Fire(*model);
    EXPECT_EQ(game.GetSfxTriggerCount(), 3) << "an effect that is not first-person does not";
    // The speaker's socket holds no effect.
    Trigger(2, kVoice, AnimTrigger::kSparkStart)->Fire(*model);
    EXPECT_TRUE(files.log.Contains("skin_trig.gim has invalid sfx trigger!"));
}

// A smooth stop lets a playing effect shut down, and the listener returns it to its socket; an effect
// that does not play is left alone.
TEST_F(AnimTriggerTest, SmoothStopGoesThroughTheShutDownListener) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    auto stop = Trigger(2, kFx, AnimTrigger::kSparkStop);
    stop->SetSmooth(true);
    SfxBase* effect = EffectOn(*model, kFx);
    ASSERT_NE(effect, nullptr);
    stop->Fire(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kInactive) << "not playing: left alone";
    effect->SetState(ISfxBase::kActive);
    stop->Fire(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown);
    EXPECT_EQ(model->FindSocketChild(kFx, 0), effect->GetSpaceNode());
    SfxShutDownListener::Instance().OnShutDown(effect);
    EXPECT_EQ(model->FindSocketChild(kFx, 0), nullptr);
    EXPECT_EQ(model->GetParkedSocketObjectCount(), 1u);
    EXPECT_EQ(EffectOn(*model, kFx), effect) << "taken back from its socket";
}

// The respond flags decide what an animation change or stop undoes; AnimStoppedInhertNoSpace leaves
// the effect where it was in the world instead of following the model.
TEST_F(AnimTriggerTest, RespondFlagsAndTheKeptWorldTransform) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    model->GetSpaceNode()->SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    SfxBase* effect = EffectOn(*model, kFx);
    ASSERT_NE(effect, nullptr);
    auto trigger = Trigger(2, kFx, AnimTrigger::kSparkStart);
    trigger->animChangedRespond = false;
    trigger->OnAnimationChanged(*model);
    EXPECT_NE(effect->GetState(), ISfxBase::kShutdown) << "no change respond";
    trigger->OnAnimationStopped(*model);
    EXPECT_NE(effect->GetState(), ISfxBase::kShutdown) << "no stop respond by default";
    trigger->animStoppedRespond = true;
    trigger->animStoppedInheritNoSpace = true;
    const Vector3 before = effect->GetSpaceNode()->GetWorldPosition();
    trigger->OnAnimationStopped(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(effect->GetSpaceNode()->GetInheritFlag() & 7u, 0u);
    model->GetSpaceNode()->SetPosition(Vector3(50.0f, 0.0f, 0.0f));
    const Vector3 after = effect->GetSpaceNode()->GetWorldPosition();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
}

// With CreateNew the event after the colon plays anew at the model with "3rd" and the parameter;
// a parameter past 34 characters is cut. Without it the socket's speaker plays again; a socket whose
// object is no speaker is refused.
TEST_F(AnimTriggerTest, SpeakerTriggerPlaysTheSoundEvent) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    model->SetFirstPerson(true);
    model->SetVolume(0.5f);
    AnimTriggerAction action;
    action.type = AnimTrigger::kSpeaker;
    action.socket = kVoice;
    action.object = 0;
    action.spark = AnimTrigger::kSparkStart;
    action.param = "pitch:0.25";
    auto speaker = CreateTrigger(action);
    audioJournal.clear();
    speaker->Fire(*model);
    EXPECT_EQ(audioJournal,
              (Journal{"PlayEvent event/step 1 (0,0,0) out -1 none", "IAudioEvent::SetParameter event/step 3rd 1",
                       "IAudioEvent::SetParameter event/step pitch 0.25",
                       "IAudioEvent::Set3DAttributes event/step (0,0,0) (0,0,0)", "IAudioEvent::Release event/step"}));
    audioJournal.clear();
    speaker->OnAnimationChanged(*model);
    EXPECT_TRUE(maker.journal.empty()) << "a new sound is not stopped by a change";

    action.param = std::string(40, 'p') + ":1";
    auto cut = CreateTrigger(action);
    EXPECT_EQ(std::strlen(static_cast<SpeakerTrigger*>(cut.get())->param), 34u);

    action.createNew = false;
    action.param = "pitch:2";
    auto socketSpeaker = CreateTrigger(action);
    socketSpeaker->Fire(*model);
    EXPECT_EQ(maker.journal, (Journal{"speaker stop", "speaker play", "speaker 3rd=1.000000", "speaker pitch=2.000000",
                                      "speaker volume 0.500000"}));
    maker.journal.clear();
    socketSpeaker->OnAnimationChanged(*model);
    EXPECT_EQ(maker.journal, (Journal{"speaker stop"}));
    EXPECT_EQ(model->FindSocketChild(kVoice, 0), nullptr) << "returned to its socket";

    // The gear socket's file has a point but no colon after it: nothing.
    action.socket = kGear;
    action.createNew = true;
    CreateTrigger(action)->Fire(*model);
    EXPECT_TRUE(audioJournal.empty());
}

// A model trigger plays the socket model's animation 0 and shows it; stop hides it and returns it.
// The world's own maker makes the socket model, as in the running program. A bone trigger's stop
// sends the bone a million units away in model space.
TEST_F(AnimTriggerTest, ModelAndBoneTriggers) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    WorldObjectMaker world;
    SetModelObjectMaker(&world);
    Trigger(4, kGear, AnimTrigger::kSparkStart)->Fire(*model);
    SetModelObjectMaker(&maker);
    auto* gear = dynamic_cast<ModelSkeletal*>(model->GetSocketObj(kGear, 0, false, nullptr));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->GetAnimation()->GetCurrentAnimation(), 0);
    EXPECT_TRUE(gear->IsVisible());
    Trigger(4, kGear, AnimTrigger::kSparkStop)->Fire(*model);
    EXPECT_FALSE(gear->IsVisible());
    EXPECT_EQ(model->FindSocketChild(kGear, 0), nullptr);

    AnimTriggerAction action;
    action.type = AnimTrigger::kBone;
    action.bone = 2;
    action.spark = AnimTrigger::kSparkStop;
    CreateTrigger(action)->Fire(*model);
    Matrix bone;
    ASSERT_TRUE(model->GetAnimation()->GetBoneMatrix(2, bone, AnimationComponent::kSpaceLocal, -1.0f));
    EXPECT_FLOAT_EQ(bone.GetTranslation().x, BoneTrigger::kFarAway);
    EXPECT_FLOAT_EQ(bone.GetTranslation().z, BoneTrigger::kFarAway);
    EXPECT_TRUE(model->GetAnimation()->GetAnimator().IsBoneDisconnected(2));
    action.spark = AnimTrigger::kSparkStart;
    CreateTrigger(action)->Fire(*model);
    EXPECT_FALSE(model->GetAnimation()->GetAnimator().IsBoneDisconnected(2));
}

// An object still loading is waited for on the game's queue; the event fires the trigger once the
// load is done. A newer creation cancels the older, a stop before arrival cancels it, and a model
// that goes takes its waiting events with it.
TEST_F(AnimTriggerTest, BackgroundCreationFiresTheTriggerOnArrival) {
    maker.background = true;
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    auto start = Trigger(2, kFx, AnimTrigger::kSparkStart);
    start->Fire(*model);
    ASSERT_EQ(maker.started.size(), 1u);
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
    start->Fire(*model);
    EXPECT_EQ(game.queue.GetEventCount(), 1u) << "the newer creation replaced the older";
    game.queue.ProcessEvents();
    EXPECT_EQ(game.queue.GetEventCount(), 1u) << "still loading";
    maker.started[0]->SetState(common::AsyncData::kLoaded);
    game.queue.ProcessEvents();
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
    SfxBase* effect = dynamic_cast<SfxBase*>(model->GetSocketObj(kFx, 0, false, nullptr));
    ASSERT_NE(effect, nullptr) << "arrived and started";
    EXPECT_EQ(effect->GetShutdownListener(), &SfxShutDownListener::Instance());
    EXPECT_EQ(model->TakeSocketObjectValue(kFx, 0), 0u);

    ModelSkeletal* second = Make();
    start->Fire(*second);
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
    Trigger(2, kFx, AnimTrigger::kSparkStop)->Fire(*second);
    EXPECT_EQ(game.queue.GetEventCount(), 0u) << "stopped before it arrived";
    start->Fire(*second);
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
    second->GetSpaceNode()->Release();
    EXPECT_EQ(game.queue.GetEventCount(), 0u) << "the model took its event";
    model->GetSpaceNode()->Release();
}

// A creation waiting for the model's own trigger goes when the tables are made again or emptied:
// the trigger it would fire goes with them.
TEST_F(AnimTriggerTest, WaitingCreationsGoWithTheirTriggers) {
    maker.background = true;
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimEventDispatch& events = model->GetAnimEvents();
    const std::function<void()> drops[] = {[&] { events.RebuildTables(); }, [&] { events.ResetAll(); }};
    for (const std::function<void()>& drop : drops) {
        events.RebuildTables();
        const std::vector<AnimTrigger*>* hit = events.FindTriggers("Walk", "hit");
        ASSERT_TRUE(hit != nullptr && !hit->empty());
        hit->front()->Fire(*model);
        ASSERT_EQ(game.queue.GetEventCount(), 1u);
        drop();
        EXPECT_EQ(game.queue.GetEventCount(), 0u);
    }
    maker.started.back()->SetState(common::AsyncData::kLoaded);
    game.queue.ProcessEvents();
    model->GetSpaceNode()->Release();
}

// Walk's "hit" fires the model's effect trigger in the late update of the frame that passes it; a
// trigger kind the model ignores is skipped; a clip that does not loop tells its triggers it stopped
// once per late update at its end.
TEST_F(AnimTriggerTest, TheDispatchFiresTheTriggersOfTheFramesEvents) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    SfxBase* effect = EffectOn(*model, kFx);
    ASSERT_NE(effect, nullptr);
    effect->Shutdown(false);
    model->SetIgnoredTriggerKinds({AnimTrigger::kSfx});
    Play(*model, "Walk");
    for (int i = 0; i < 8; ++i)
        Step(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown) << "ignored kind";
    model->SetIgnoredTriggerKinds({});
    Play(*model, "Stand");
    Play(*model, "Walk");
    for (int i = 0; i < 8; ++i)
        Step(*model);
    EXPECT_EQ(effect->GetState(), ISfxBase::kInactive) << "restarted by the trigger";

    // A stop-responding trigger on the clip that ended: each late update at the end stops it again.
    Animator& animator = model->GetAnimation()->GetAnimator();
    animator.current.clock.SetLoop(false);
    const_cast<std::vector<AnimTrigger*>*>(model->GetAnimEvents().FindTriggers("Walk", "hit"))
        ->front()
        ->animStoppedRespond = true;
    for (int i = 0; i < 20; ++i)
        Step(*model);
    ASSERT_EQ(animator.current.clock.Event(), utils::kTimeLineEnded);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
    effect->Restart();
    model->GetAnimation()->LateUpdate();
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown) << "again at the end";
    model->GetSpaceNode()->Release();
}

// Under the model's replace index a trigger's sound plays the table's replacement; other indices, other
// names and a model without an index play their own.
TEST_F(AnimTriggerTest, TheReplaceIndexPlaysTheReplacementSound) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    // The table's keys are libmurmurhash's MurmurHash3 of the names with the engine's seed.
    const auto hash = [](const char* text) {
        uint32_t out[1] = {};
        lmmh_x86_32(text, static_cast<unsigned>(std::strlen(text)), common::kNameHashSeed, out);
        return out[0];
    };
    AudioReplacement& table = AudioReplacement::Instance();
    table.Set(3, {hash("event/step"), hash("sound/steps.fev:event/hit")}, {"event/quiet", "sound/soft.fev:event/hit"});
    table.Set(4, {hash("event/step")}, {"event/loud"});
    AnimTriggerAction action;
    action.type = AnimTrigger::kSpeaker;
    action.socket = kVoice;
    action.object = 0;
    action.spark = AnimTrigger::kSparkStart;
    auto speaker = CreateTrigger(action);
    AnimEventDispatch& events = model->GetAnimEvents();
    const uint16_t walk = model->GetAnimation()->FindAnimation("Walk");
    ASSERT_TRUE(events.AddEventEffect("sound/steps.fev:event/hit", walk, "hit", 4, TriggerEx::kSound, 0));
    TriggerEx* sound = events.FindEventEffect(walk, "hit", 4);
    ASSERT_NE(sound, nullptr);
    const auto played = [&]() {
        audioJournal.clear();
        speaker->Fire(*model);
        sound->Spawn();
        Journal plays;
        for (const std::string& entry : audioJournal) {
            if (entry.starts_with("PlayEvent "))
                plays.push_back(entry.substr(0, entry.find(' ', 10)));
        }
        return plays;
    };
    EXPECT_EQ(played(), (Journal{"PlayEvent event/step", "PlayEvent sound\\steps.fev:event\\hit"})) << "no index";
    model->SetAudioReplaceIndex(3, true);
    EXPECT_EQ(played(), (Journal{"PlayEvent event/quiet", "PlayEvent sound/soft.fev:event/hit"}));
    model->SetAudioReplaceIndex(4, true);
    EXPECT_EQ(played(), (Journal{"PlayEvent event/loud", "PlayEvent sound\\steps.fev:event\\hit"}));
    model->SetAudioReplaceIndex(4, false);
    EXPECT_EQ(played(), (Journal{"PlayEvent event/step", "PlayEvent sound\\steps.fev:event\\hit"}));
    table.Clear();
    model->GetSpaceNode()->Release();
}

// Registered effects: empty or overlong paths are refused; a second registration of one animation,
// event and bone replaces the first's settings; a play-once effect is gone once it started; the forms
// of clearing.
TEST_F(AnimTriggerTest, RegisteredEventEffects) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimEventDispatch& events = model->GetAnimEvents();
    const uint16_t walk = model->GetAnimation()->FindAnimation("Walk");
    EXPECT_FALSE(events.AddEventEffect("", walk, "hit", AnimEventDispatch::kNoBone, 1, 7));
    EXPECT_FALSE(events.AddEventEffect("fx/a.sfx", walk, "", AnimEventDispatch::kNoBone, 1, 7));
    const std::string longest = "fx/" + std::string(AnimEventDispatch::kMaxEffectPath - 7, 'a') + ".sfx";
    EXPECT_TRUE(events.AddEventEffect(longest.c_str(), walk, "miss", AnimEventDispatch::kNoBone, 1, 7));
    EXPECT_FALSE(events.AddEventEffect((longest + "x").c_str(), walk, "miss", 3, 1, 7)) << "260 characters";
    EXPECT_EQ(events.GetEventEffectCount(), 1u);

    Journal preloads;
    SfxCache::Instance().SetPreloadMaker([&preloads](const char* name) -> ISfxPreloadTask* {
        preloads.push_back(name);
        return nullptr;
    });
    ASSERT_TRUE(events.AddEventEffect("fx/a.sfx", walk, "hit", AnimEventDispatch::kNoBone, 1, 7));
    EXPECT_TRUE(events.AddEventEffect("sound/a", walk, "other", AnimEventDispatch::kNoBone, TriggerEx::kSound, 0));
    SfxCache::Instance().SetPreloadMaker(nullptr);
    EXPECT_EQ(preloads, Journal{"fx\\a.sfx"}) << "the effect's description is preloaded, the sound's is not";
    events.ClearEventEffects(walk, "other", -1);
    TriggerEx* first = events.FindEventEffect(walk, "hit", AnimEventDispatch::kNoBone);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "fx\\a.sfx");
    ASSERT_TRUE(events.AddEventEffect("fx/b.sfx", walk, "hit", AnimEventDispatch::kNoBone,
                                      TriggerEx::kSpawn | TriggerEx::kPlayOnce, 1));
    EXPECT_EQ(events.FindEventEffect(walk, "hit", AnimEventDispatch::kNoBone), first) << "replaced, not added";
    EXPECT_EQ(first->GetName(), "fx\\b.sfx");
    EXPECT_EQ(first->GetBindFlags() & 0x107u, 1u);
    EXPECT_EQ(events.GetEventEffectCount(), 2u);

    // A sound plays each time "hit" passes; a play-once sound leaves the registry when it played.
    ASSERT_TRUE(events.AddEventEffect("sound/steps.fev:event/hit", walk, "hit", 4, TriggerEx::kSound, 0));
    ASSERT_TRUE(events.AddEventEffect("sound/once", walk, "hit", 5, TriggerEx::kSound | TriggerEx::kPlayOnce, 0));
    const auto plays = [&](const char* entry) { return std::count(audioJournal.begin(), audioJournal.end(), entry); };
    for (int round = 0; round < 2; ++round) {
        Play(*model, "Stand");
        Play(*model, "Walk");
        for (int i = 0; i < 8; ++i)
            Step(*model);
    }
    EXPECT_EQ(plays("PlayEvent sound\\steps.fev:event\\hit 1 (0,0,0) - -1 none"), 2);
    EXPECT_EQ(plays("PlayEvent sound\\once 1 (0,0,0) - -1 none"), 1);
    EXPECT_EQ(events.FindEventEffect(walk, "hit", 5), nullptr);
    EXPECT_EQ(events.GetEventEffectCount(), 3u);

    events.ClearEventEffects(walk, "hit", 4);
    EXPECT_EQ(events.GetEventEffectCount(), 2u);
    events.ClearEventEffects(walk, "hit", -1);
    EXPECT_EQ(events.GetEventEffectCount(), 1u);
    events.ClearEventEffects(walk, "", -1);
    EXPECT_EQ(events.GetEventEffectCount(), 0u);
    ASSERT_TRUE(events.AddEventEffect("fx/a.sfx", walk, "hit", AnimEventDispatch::kNoBone, 1, 7));
    events.ClearAllEventEffects();
    EXPECT_EQ(events.GetEventEffectCount(), 0u);
    model->GetSpaceNode()->Release();
}

// Stopping every playing effect, as leaving an animation does, lets each registration start its effect
// again the next time the event passes; clearing all stops the playing ones and gives every one back.
TEST_F(AnimTriggerTest, StoppedEventEffectsStartAgainAndClearingAllGivesThemBack) {
    RenderStandIn renderer;
    auto scene = std::make_unique<Scene>(1, 2, 3);
    auto* model = dynamic_cast<ModelSkeletal*>(Create("skin_trig.gim"));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    SfxFilesFolder folder;
    // Put back even when an assertion ends the test early.
    const KeptWorldState kept;
    World::Instance().SetUnits(World::DefaultUnits());
    AnimEventDispatch& events = model->GetAnimEvents();
    const uint16_t walk = model->GetAnimation()->FindAnimation("Walk");
    ASSERT_TRUE(events.AddEventEffect("fx/plain.sfx", walk, "hit", AnimEventDispatch::kNoBone, TriggerEx::kSpawn, 7));
    ASSERT_TRUE(events.AddEventEffect("fx/plain.sfx", walk, "hit", kFx, TriggerEx::kSpawn, 7));
    ASSERT_TRUE(
        events.AddEventEffect("fx/plain.sfx", walk, "hit", kVoice, TriggerEx::kSpawn | TriggerEx::kPlayOnce, 7));
    // The most effects playing at once while Walk passes "hit".
    const auto walkPastHit = [&] {
        Play(*model, "Walk");
        size_t most = 0;
        for (int i = 0; i < 8; ++i) {
            Step(*model);
            most = std::max(most, events.GetActiveEffectCount());
        }
        return most;
    };
    EXPECT_EQ(walkPastHit(), 3u);
    EXPECT_EQ(events.GetEventEffectCount(), 2u) << "the play-once registration went when it started";
    Play(*model, "Stand");
    EXPECT_EQ(events.GetActiveEffectCount(), 0u);
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 3u) << "the registrations keep theirs";
    EXPECT_EQ(SfxCache::Instance().GetCount(), 1u) << "the play-once effect waits in the effect cache";
    EXPECT_EQ(walkPastHit(), 2u) << "both registrations started their effects again";
    // Restarted after their shutdown they play on: the model is in a scene, which an effect group's
    // restart needs.
    for (int i = 0; i < 4; ++i)
        Step(*model);
    EXPECT_EQ(events.GetActiveEffectCount(), 2u) << "the restarted effects still play";
    SfxBase* restarted = EffectOn(*model, kFx);
    ASSERT_NE(restarted, nullptr);
    EXPECT_NE(restarted->GetState(), ISfxBase::kShutdown);
    EXPECT_TRUE(restarted->IsRenderable()) << "the restarted effect draws";
    // Cleared while they play.
    Play(*model, "Walk");
    for (int i = 0; i < 8 && events.GetActiveEffectCount() == 0; ++i)
        Step(*model);
    ASSERT_EQ(events.GetActiveEffectCount(), 2u);
    events.ClearAllEventEffects();
    EXPECT_EQ(events.GetActiveEffectCount(), 0u);
    EXPECT_EQ(events.GetEventEffectCount(), 0u);
    EXPECT_EQ(SfxCache::Instance().GetCount(), 3u) << "cleared, the effects wait for their next trigger";
    SfxCache::Instance().Clear();
    EXPECT_EQ(SfxFactory::Instance().GetLiveCount(), 0u);
    scene.reset();
    SfxDataMgr::Instance().DeleteAll();
}

// pause_sound reaches every trigger: the socket speaker of a speaker trigger pauses and resumes.
TEST_F(AnimTriggerTest, PauseSoundReachesTheSpeakers) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimTriggerAction action;
    action.type = AnimTrigger::kSpeaker;
    action.socket = kVoice;
    action.object = 0;
    action.spark = AnimTrigger::kSparkStart;
    action.createNew = false;
    auto trigger = CreateTrigger(action);
    trigger->PauseSound(*model, true);
    trigger->PauseSound(*model, false);
    EXPECT_EQ(maker.journal, (Journal{"speaker pause", "speaker resume"}));
    model->GetSpaceNode()->Release();
}

// Bound objects over the real asynchronous loader with OnDemandBoundObject on: caching Walk loads its
// trigger's object once; it reaches its socket on the main thread; after 10 s without use below level
// 1 it goes at the next request, but not while its animation is cached at level 1.
class BoundObjectTest : public AnimTriggerTest {
protected:
    void SetUp() override {
        AnimTriggerTest::SetUp();
        GetWorldSwitches().onDemandBoundObject = true;
        loader.Start(nullptr);
        GetWorldServices().asyncLoader = &loader;
    }
    void TearDown() override {
        maker.OpenGate();
        loader.Stop();
        GetWorldServices().asyncLoader = nullptr;
        AnimTriggerTest::TearDown();
    }
    // Runs the game's events until the queue is empty.
    void Drain() {
        for (int i = 0; i < 2000 && game.queue.GetEventCount() > 0; ++i) {
            game.queue.ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(game.queue.GetEventCount(), 0u);
    }

    game::AsyncLoader loader;
};

TEST_F(BoundObjectTest, OnDemandBoundObjectsLoadOnceAndUnloadWhenIdle) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimEventDispatch& events = model->GetAnimEvents();
    model->GetAnimation()->CacheAnimation("Walk", 2);
    EXPECT_EQ(events.GetPendingLoadCount(), 1u);
    events.RequestBoundObjects(model->GetAnimation()->FindAnimation("Walk"));
    EXPECT_EQ(events.GetPendingLoadCount(), 1u) << "one load per socket object at a time";
    Drain();
    EXPECT_EQ(events.GetPendingLoadCount(), 0u);
    EXPECT_EQ(maker.loaded.load(), 1);
    EXPECT_EQ(maker.made, 1) << "made on the main thread of what loaded";
    EXPECT_EQ(maker.released.load(), 1) << "the data goes once the object is made";
    SfxBase* effect = dynamic_cast<SfxBase*>(model->GetSocketObj(kFx, 0, false, nullptr));
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsVisible()) << "loaded, not started";

    Trigger(2, kFx, AnimTrigger::kSparkStart)->Fire(*model);
    int32_t level = 0;
    double lastUse = 0.0;
    ASSERT_TRUE(events.GetBoundObjectUse(kFx, 0, level, lastUse));
    EXPECT_EQ(level, 2);
    EXPECT_EQ(lastUse, 1000.0);
    game.ticks = 20000;
    events.RequestBoundObjects(model->GetAnimation()->FindAnimation("Walk"));
    EXPECT_NE(model->GetSocketObj(kFx, 0, false, nullptr), nullptr) << "kept for the cached animation";

    ModelSkeletal* idle = Make();
    Trigger(2, kFx, AnimTrigger::kSparkStart)->Fire(*idle);
    EXPECT_EQ(idle->GetSocketObj(kFx, 0, false, nullptr), nullptr) << "nothing made at once on demand";
    Play(*idle, "Walk");
    EXPECT_EQ(idle->GetAnimEvents().GetPendingLoadCount(), 1u) << "a play asks for its objects";
    Drain();
    ASSERT_NE(idle->GetSocketObj(kFx, 0, false, nullptr), nullptr);
    Trigger(2, kFx, AnimTrigger::kSparkStart)->Fire(*idle);
    game.ticks = 31001;
    idle->GetAnimEvents().RequestBoundObjects(idle->GetAnimation()->FindAnimation("Walk"));
    EXPECT_EQ(idle->GetSocketObj(kFx, 0, false, nullptr), nullptr) << "idle for over 10 s at level 0";
    idle->GetSpaceNode()->Release();
    model->GetSpaceNode()->Release();
}

// A finished load whose event the game dropped unrun (a script's cancel_all_delay_exec empties the
// queue) is asked for again by the next request; the dropped load's data goes.
TEST_F(BoundObjectTest, ALoadWhoseEventWasDroppedIsAskedForAgain) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimEventDispatch& events = model->GetAnimEvents();
    model->GetAnimation()->CacheAnimation("Walk", 2);
    LoadBoundObjectTask* dropped = events.FindPendingLoad(kFx, 0);
    ASSERT_NE(dropped, nullptr);
    for (int i = 0; i < 2000 && dropped->GetProgress() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(dropped->GetProgress(), 0);
    game.queue.RemoveAllEvents();
    events.RequestBoundObjects(model->GetAnimation()->FindAnimation("Walk"));
    ASSERT_EQ(events.GetPendingLoadCount(), 1u) << "a new load";
    Drain();
    EXPECT_NE(model->GetSocketObj(kFx, 0, false, nullptr), nullptr);
    EXPECT_EQ(maker.loaded.load(), 2);
    EXPECT_EQ(maker.released.load(), 2) << "the dropped load's data goes too";
    model->GetSpaceNode()->Release();
}

// With the world's own maker a bound object's mesh data loads on the loader's worker and its model is
// made of it on the main thread.
TEST_F(BoundObjectTest, TheWorldsMakerLoadsOnTheWorkerAndMakesOnTheMainThread) {
    WorldObjectMaker world;
    SetModelObjectMaker(&world);
    auto* task = new LoadBoundObjectTask;
    task->Fill("skin_body.gim", kGear, 0);
    task->Start();
    for (int i = 0; i < 2000 && task->GetProgress() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(task->GetProgress(), 0);
    EXPECT_TRUE(task->HasResult());
    ISpaceObject* made = task->MakeObject();
    SetModelObjectMaker(&maker);
    auto* gear = dynamic_cast<ModelSkeletal*>(made);
    ASSERT_NE(gear, nullptr);
    EXPECT_FALSE(gear->IsVisible());
    EXPECT_FALSE(task->HasResult());
    task->Release();
    gear->Release();
}

// The world sets and clears the maker on the main thread while loads on the worker ask for it.
TEST_F(BoundObjectTest, TheMakerChangesWhileLoadsAskForIt) {
    std::vector<LoadBoundObjectTask*> tasks;
    for (int i = 0; i < 50; ++i) {
        auto* task = new LoadBoundObjectTask;
        task->Fill("fx/a.sfx", kFx, 0);
        task->Start();
        tasks.push_back(task);
        SetModelObjectMaker(i % 2 == 0 ? nullptr : &maker);
    }
    SetModelObjectMaker(&maker);
    for (LoadBoundObjectTask* task : tasks) {
        for (int i = 0; i < 2000 && task->GetProgress() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_LE(task->GetProgress(), 0);
        task->DropResult();
        task->Release();
    }
    EXPECT_EQ(maker.loaded.load(), maker.released.load()) << "every loaded template goes";
}

// With the option off nothing preloads and nothing unloads; triggers make their objects at once.
TEST_F(BoundObjectTest, WithTheOptionOffNothingPreloadsOrUnloads) {
    GetWorldSwitches().onDemandBoundObject = false;
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimEventDispatch& events = model->GetAnimEvents();
    events.RequestBoundObjects(model->GetAnimation()->FindAnimation("Walk"));
    EXPECT_EQ(events.GetPendingLoadCount(), 0u);
    Trigger(2, kFx, AnimTrigger::kSparkStart)->Fire(*model);
    ASSERT_NE(model->GetSocketObj(kFx, 0, false, nullptr), nullptr);
    game.ticks = 100000;
    events.UnloadIdleBoundObjects();
    EXPECT_NE(model->GetSocketObj(kFx, 0, false, nullptr), nullptr);
    model->GetSpaceNode()->Release();
}

// ResetAll while the worker loads the object's data, with the main thread holding what the load waits
// for (as a load calling scripts waits for the interpreter lock): it returns at once, and the load's
// event later drops what was loaded and makes nothing of it. A queued load is taken out unrun; a model that goes with a
// load pending leaves an event that touches only its task.
TEST_F(BoundObjectTest, ResetAllCancelsLoadsWithoutWaiting) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    AnimEventDispatch& events = model->GetAnimEvents();
    {
        std::lock_guard<std::mutex> hold(maker.gateLock);
        maker.gate = true;
    }
    model->GetAnimation()->CacheAnimation("Walk", 1);
    ASSERT_EQ(events.GetPendingLoadCount(), 1u);
    // Held here as the loader's worker may hold it last.
    LoadBoundObjectTask* cancelled = events.FindPendingLoad(kFx, 0);
    cancelled->AddRef();
    maker.WaitUntilCreating();
    events.ResetAll();
    EXPECT_EQ(events.GetPendingLoadCount(), 0u);
    maker.OpenGate();
    Drain();
    EXPECT_EQ(maker.loaded.load(), 1);
    EXPECT_EQ(maker.made, 0) << "nothing is made of a cancelled load";
    EXPECT_EQ(model->GetSocketObj(kFx, 0, false, nullptr), nullptr);
    EXPECT_FALSE(cancelled->HasResult()) << "dropped by its event, on the main thread";
    EXPECT_EQ(maker.released.load(), 1);
    cancelled->Release();

    // The worker busy elsewhere: the next load waits in the queue and is removed unrun.
    {
        std::lock_guard<std::mutex> hold(maker.gateLock);
        maker.gate = true;
        maker.creating = 0;
    }
    ModelSkeletal* busy = Make();
    busy->GetAnimEvents().RequestBoundObjects(busy->GetAnimation()->FindAnimation("Walk"));
    maker.WaitUntilCreating();
    events.RebuildTables();
    events.RequestBoundObjects(model->GetAnimation()->FindAnimation("Walk"));
    ASSERT_EQ(events.GetPendingLoadCount(), 1u);
    events.ResetAll();
    // The busy model goes while its load runs: its event stays and touches only the task.
    busy->GetSpaceNode()->Release();
    maker.OpenGate();
    Drain();
    EXPECT_EQ(maker.loaded.load(), 2) << "the queued load never ran";
    EXPECT_EQ(maker.made, 0);
    EXPECT_EQ(maker.released.load(), 2);
    model->GetSpaceNode()->Release();
}

// Holds the loader's worker until the test opens it, so that what is submitted after it stays queued.
class WorkerGate final : public common::AsyncData {
public:
    int32_t GetProgress() override { return done.load() ? 0 : 1; }
    void Start() override {}
    int32_t Load() override {
        std::unique_lock<std::mutex> hold(lock);
        running = true;
        changed.notify_all();
        changed.wait(hold, [this] { return open; });
        done.store(true);
        return 0;
    }
    void Release() override {}
    void WaitUntilRunning() {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return running; });
    }
    void Open() {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        changed.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool running = false;
    bool open = false;
    std::atomic<bool> done{false};
};

// The world's maker with the game's queue on this thread: a model made with its bound objects posts
// one creation task per socket entry, and the loader's worker makes them; their events attach them on
// the main thread in socket order.
class SocketChildTaskTest : public BoundObjectTest {
protected:
    void SetUp() override {
        BoundObjectTest::SetUp();
        GetWorldSwitches().onDemandBoundObject = false;
        GetWorldServices().gameThread = std::this_thread::get_id();
        SetModelObjectMaker(&world);
    }
    void TearDown() override {
        gate.Open();
        Drain();
        SetModelObjectMaker(&maker);
        GetWorldServices().gameThread = std::thread::id();
        common::AsyncRecordTask::SetProgressTraced(-1);
        BoundObjectTest::TearDown();
    }
    Model* MakeGeared() {
        Model* model = ModelFactory::Instance().CreateModelFromFile("geared.gim", true);
        EXPECT_NE(model, nullptr);
        if (model != nullptr)
            SpaceNode::Create("geared")->AttachObject(model);
        return model;
    }
    static std::string FileOf(Model& model, uint16_t socket) {
        ISpaceNode* child = model.FindSocketChild(socket, 0);
        auto* made = child != nullptr ? dynamic_cast<Model*>(child->GetObject()) : nullptr;
        return made != nullptr ? made->GetFilename() : "";
    }

    WorldObjectMaker world;
    WorkerGate gate;
};

TEST_F(SocketChildTaskTest, SocketObjectsArriveThroughTasksInSocketOrder) {
    common::AsyncRecordTask::SetProgressTraced(1);
    Model* model = MakeGeared();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetPendingSocketChildCount(), 2u);
    EXPECT_EQ(model->FindSocketChild(0, 0), nullptr) << "nothing made on the main thread";
    EXPECT_TRUE(files.log.Has(-10, "Start Execute. record_async_id:-1, m_record_data_type:1 jobname:head.gim"));
    EXPECT_TRUE(files.log.Has(-10, "Start Execute. record_async_id:-1, m_record_data_type:1 jobname:labelled.gim"));
    Drain();
    EXPECT_EQ(model->GetPendingSocketChildCount(), 0u);
    EXPECT_EQ(FileOf(*model, 0), "head.gim");
    EXPECT_EQ(FileOf(*model, 1), "labelled.gim");
    ISpaceNode* node = model->GetSpaceNode();
    ASSERT_EQ(node->GetChildCount(), 2);
    uint16_t first = 0xFFFF;
    uint16_t second = 0xFFFF;
    node->GetChild(0)->GetBindInfo(&first, nullptr, nullptr, nullptr);
    node->GetChild(1)->GetBindInfo(&second, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(uint16_t{0}, uint16_t{1})) << "attached in socket order";
    EXPECT_TRUE(files.log.Has(-10, "GetProgress: Name: head.gim Progress:0"));
    node->Release();
}

// Gone before the events ran: tasks still queued are cancelled and make nothing; objects the worker
// made already are released by their events, never attached. No model outlives the test's.
TEST_F(SocketChildTaskTest, AModelDestroyedWithTasksPendingReleasesThem) {
    const int32_t before = ModelFactory::Instance().GetLiveCount();
    loader.Submit(&gate, 10);
    gate.WaitUntilRunning();
    Model* queued = MakeGeared();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->GetPendingSocketChildCount(), 2u);
    queued->GetSpaceNode()->Release();
    gate.Open();
    Drain();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), before);

    Model* made = MakeGeared();
    ASSERT_NE(made, nullptr);
    for (int i = 0; i < 2000 && loader.GetQueueSize() + (loader.GetRunningTask() != nullptr ? 1 : 0) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 2000 && ModelFactory::Instance().GetLiveCount() < before + 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), before + 3) << "the two socket models are made";
    made->GetSpaceNode()->Release();
    Drain();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), before) << "released by their events";
}

// A caller that needs a socket object at once takes its creation off the loader's queue and makes it.
TEST_F(SocketChildTaskTest, AskingForAPendingSocketObjectMakesItAtOnce) {
    loader.Submit(&gate, 10);
    gate.WaitUntilRunning();
    Model* model = MakeGeared();
    ASSERT_NE(model, nullptr);
    auto* sword = dynamic_cast<Model*>(model->GetSocketObj(0, 0, true, nullptr));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetFilename(), "head.gim");
    EXPECT_EQ(model->GetPendingSocketChildCount(), 1u);
    gate.Open();
    Drain();
    EXPECT_EQ(FileOf(*model, 0), "head.gim");
    EXPECT_EQ(FileOf(*model, 1), "labelled.gim");
    EXPECT_EQ(model->GetSpaceNode()->GetChildCount(), 2) << "the dropped task's event attaches nothing more";
    model->GetSpaceNode()->Release();
}

// A model trigger whose socket object is not there starts its creation on the loader's worker through
// the world's maker, waits, and fires once the object is in: the skinned gear plays.
TEST_F(SocketChildTaskTest, ATriggerWaitingForALoadingObjectFiresOnceItIsIn) {
    ModelSkeletal* model = Make();
    ASSERT_NE(model, nullptr);
    // Kept while its waiting event lives, as the model's tables keep theirs.
    auto trigger = Trigger(AnimTrigger::kModel, kGear, AnimTrigger::kSparkStart);
    trigger->Fire(*model);
    EXPECT_EQ(model->GetSocketObj(kGear, 0, false, nullptr), nullptr);
    common::AsyncData* task = nullptr;
    model->GetSocketObj(kGear, 0, false, &task);
    ASSERT_NE(dynamic_cast<SpaceObjectCreationTask*>(task), nullptr) << "the world's creation task";
    Drain();
    auto* gear = dynamic_cast<ModelSkeletal*>(model->GetSocketObj(kGear, 0, false, nullptr));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(model->GetLoadingSocketObjectCount(), 0u);
    EXPECT_TRUE(gear->GetAnimation()->GetAnimator().current.IsPlaying()) << "the trigger fired on arrival";
    model->GetSpaceNode()->Release();
}

}  // namespace
}  // namespace zubo::world::testing
