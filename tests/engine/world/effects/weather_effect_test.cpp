/*
 * Tests weather effects at three levels: particle effects that fill and commit instance buffers,
 * apply effects that register per-frame shader data, and the registry that owns and draws them.
 * Instance values are written to an effect first and reach the device buffer on a commit, which
 * drawing requires. The registry, the per-frame manager and the instancing switch are shared by
 * the whole process, so the fixture restores or clears what it changes and the tests compare
 * against starting counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/per_frame_semantic_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/effects/weather_apply_effect.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/view_test_support.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Counts references without deleting itself, so it can live on the stack and be read after its
// users are gone. The initial 1 stands for the test's own hold.
class CountedWeatherTexture final : public zubo::testing::NullTexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    int references = 1;
};

// An effect that counts its frames.
class CountingEffect final : public EnvironmentEffect<IEnvironmentRenderEffect> {
public:
    // The vector is held by reference and shared between effects, so it records the order of
    // drawing across all of them. It must outlive any drawing.
    CountingEffect(const char* name, std::vector<const char*>& order) : EnvironmentEffect(name), order(order) {}
    void Render(render::ISceneContext&) override { order.push_back(GetEffectName()); }
    std::vector<const char*>& order;
};

class WeatherEffectTest : public ::testing::Test {
protected:
    WeatherEffectTest() { GetWorldSwitches().hardwareInstancing = true; }
    ~WeatherEffectTest() override {
        GetWorldSwitches().hardwareInstancing = instancing;
        // The registry outlives each test, so its effects are dropped here, while the log and the
        // device members still exist.
        EnvironmentEffectMgr::Instance().Clear();
    }

    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    // Initialised before the constructor's body runs, so it keeps the switch's value from before
    // the fixture turns it on.
    bool instancing = GetWorldSwitches().hardwareInstancing;
};

TEST_F(WeatherEffectTest, InstanceBuffersAreSizedByTheFormatAndBounded) {
    struct Case {
        uint32_t count, format;
        bool made;
        uint32_t capacity;
    };
    // Capacity counts floats, four for each unit of format: 100 instances of format 2 need 100 * 2
    // * 4 = 800. Formats outside 1 to 4 and a count of 0 are refused and leave a capacity of 0.
    // The largest accepted count is 65535 at 64 bytes each; 65536 would fill exactly 4 MiB and is
    // refused.
    const Case cases[] = {{100, 2, true, 800},
                          {3, 1, true, 12},
                          {3, 4, true, 48},
                          {5, 0, false, 0},
                          {5, 5, false, 0},
                          {0, 2, false, 0},
                          {0xFFFFFFFFu, 4, false, 0},
                          // One instance chunk, below 4 MiB, at most.
                          {(4u << 20) / 64 - 1, 4, true, (4u << 20) / 4 - 16},
                          {(4u << 20) / 64, 4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " x " << c.format);
        // A new effect for each case, so that a refused case cannot show the capacity of an
        // earlier one.
        WeatherParticleEffectHWInstancing effect("rain");
        EXPECT_EQ(effect.PrepareInstanceInfo(c.count, c.format), c.made);
        EXPECT_EQ(effect.GetCapacity(), c.capacity);
        if (c.made) {
            ASSERT_NE(effect.GetBuffer(), nullptr);
            EXPECT_EQ(effect.GetBuffer()->GetSize(), c.capacity * 4);
        }
    }
    WeatherParticleEffectHWInstancing effect("rain");
    ASSERT_TRUE(effect.PrepareInstanceInfo(100, 2));
    // 100 instances of format 2 hold floats 0 to 799, so 799 is the last index accepted and 800 is
    // refused with a log line.
    EXPECT_TRUE(effect.SetInstanceFloat(799, 1.5f));
    EXPECT_FALSE(effect.SetInstanceFloat(800, 1.5f));
    EXPECT_TRUE(log.Contains("Weather particle instances too many"));
}

TEST_F(WeatherEffectTest, DrawingNeedsAModelPreparedAndCommittedData) {
    WeatherParticleEffectHWInstancing effect("Test particle");
    // CanRender reports the first thing missing, in the order model, instance buffer, commit. The
    // test supplies them one at a time to reach each message.
    EXPECT_FALSE(effect.CanRender());
    EXPECT_TRUE(log.Contains("Weather particle template model not found."));
    testing::RecordingHostModel model;
    effect.SetTemplateModel(&model);
    EXPECT_FALSE(effect.CanRender());
    EXPECT_TRUE(log.Contains("Weather particle instance info not prepared."));
    EXPECT_FALSE(effect.CommitInstanceData()) << "nothing to commit without a buffer";
    // Format 2 gives each instance 8 floats, or 32 bytes, which sets the index step below and the
    // byte offset used to read the buffer back.
    ASSERT_TRUE(effect.Prepare(&model, 1000, 2));
    // The test effect's instance data: 0, 2 + i, 0, 0, 0, 0, 10, 10 for instance i.
    for (uint32_t i = 0; i < 1000; ++i) {
        const float values[8] = {0, 2.0f + static_cast<float>(i), 0, 0, 0, 0, 10, 10};
        for (uint32_t k = 0; k < 8; ++k)
            ASSERT_TRUE(effect.SetInstanceFloat(8 * i + k, values[k]));
    }
    EXPECT_FALSE(effect.CanRender());
    EXPECT_TRUE(log.Contains("Weather particle instance data not commit."));
    // The template is hidden first, so that its being visible afterwards can only come from the
    // commit.
    model.SetVisible(false, true, false);
    ASSERT_TRUE(effect.CommitInstanceData());
    EXPECT_TRUE(model.IsVisible()) << "a commit shows the template";
    EXPECT_TRUE(effect.CanRender());
    EXPECT_EQ(effect.GetInstances()->GetInstancingType(), 2u);
    EXPECT_EQ(effect.GetInstances()->GetInstanceCount(), 1000u);
    const auto& bytes = static_cast<zubo::testing::RecordingVertexBuffer*>(effect.GetBuffer())->Bytes();
    float instance[8];
    // Reads the last instance, number 999, whose second float was written as 2 + 999 = 1001. This
    // shows that the whole range reached the buffer.
    std::memcpy(instance, bytes.data() + 32 * 999, sizeof instance);
    EXPECT_EQ(instance[1], 1001.0f);
    EXPECT_EQ(instance[7], 10.0f);
    // A later change waits for the next commit.
    ASSERT_TRUE(effect.SetInstanceFloat(1, 7.0f));
    EXPECT_FALSE(effect.IsCommitted());
    // The write above has already cleared the committed state. With the switch off the commit
    // still reports success, but the state stays uncommitted.
    GetWorldSwitches().hardwareInstancing = false;
    EXPECT_TRUE(effect.CommitInstanceData());
    EXPECT_FALSE(effect.IsCommitted()) << "without instancing nothing reaches the device";
}

// Each frame the registry draws its enabled particle effects: the instanced kind hands its template
// the committed instances, the unique kind draws its model's two passes; an effect without a model draws
// nothing, logged.
TEST_F(WeatherEffectTest, TheRegistryDrawsTheTemplatesOfItsEnabledEffects) {
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    testing::ViewModel rainModel("rain"), fogModel("fog");
    auto rain = std::make_unique<WeatherParticleEffectHWInstancing>("rain");
    ASSERT_TRUE(rain->Prepare(&rainModel, 10, 1));
    ASSERT_TRUE(rain->CommitInstanceData());
    rain->Enable(true);
    // Ownership moves to the registry below, so a plain pointer is kept for the later checks. It
    // holds as long as the registry keeps the effect.
    WeatherParticleEffectHWInstancing* instanced = rain.get();
    auto fog = std::make_unique<WeatherParticleEffectUniqueModel>("fog");
    fog->SetTemplateModel(&fogModel);
    fog->Enable(true);
    // Enabled but given no model, so the registry reaches it and the missing model is logged
    // without stopping the frame.
    auto bare = std::make_unique<WeatherParticleEffectUniqueModel>("bare");
    bare->Enable(true);
    ASSERT_TRUE(registry.AddRenderEffect(std::move(rain)));
    ASSERT_TRUE(registry.AddRenderEffect(std::move(fog)));
    ASSERT_TRUE(registry.AddRenderEffect(std::move(bare)));
    zubo::testing::NullSceneContext queue;
    registry.RenderEffects(queue);
    EXPECT_EQ(rainModel.journal, (std::vector<std::string>{"rain shadow refresh", "rain instanced 10"}));
    EXPECT_EQ(rainModel.lastHolder, instanced->GetInstances());
    EXPECT_EQ(fogModel.journal, (std::vector<std::string>{"fog shadow refresh", "fog pass 0", "fog pass 1"}));
    EXPECT_TRUE(log.Contains("Weather particle template model not found."));
    // The loaders' hand-over: fewer values than instances leave the rest cleared.
    const float values[3] = {1.0f, 2.0f, 3.0f};
    IWeatherParticleEffect& loaded = *instanced;
    // Ten instances of format 1 hold 40 floats and only three are given. The fourth float, read
    // back below, must therefore be 0.
    loaded.SetInstanceData(values, 3);
    loaded.FinishInstanceData();
    EXPECT_TRUE(instanced->IsCommitted());
    const auto& bytes = static_cast<zubo::testing::RecordingVertexBuffer*>(instanced->GetBuffer())->Bytes();
    float written[4];
    std::memcpy(written, bytes.data(), sizeof written);
    EXPECT_EQ(written[2], 3.0f);
    EXPECT_EQ(written[3], 0.0f);
    // A lookup needs both the name and the serial to match; either one wrong gives null.
    EXPECT_EQ(registry.FindWeatherParticle("rain", loaded.GetSerial()), &loaded);
    EXPECT_EQ(registry.FindWeatherParticle("rain", loaded.GetSerial() + 1), nullptr) << "another of the name";
    EXPECT_EQ(registry.FindWeatherParticle("snow", loaded.GetSerial()), nullptr);
}

TEST_F(WeatherEffectTest, ApplyEffectsRegisterOnceWhileEnabled) {
    render::PerFrameSemanticMgr& semantics = render::PerFrameSemanticMgr::Instance();
    // Each registration takes one id from the manager's free list, so the size of that list shows
    // whether one was made or returned.
    const size_t freeBefore = semantics.GetFreeIds().size();
    const float wet[2] = {0.25f, 0.5f};
    {
        WeatherApplyDataEffect data("wetness", "WetFactor", wet, sizeof wet);
        // A registration of 0 means that the effect is not registered.
        EXPECT_EQ(data.GetRegistration(), 0u);
        data.Enable(true);
        data.Enable(true);
        EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore - 1) << "enabled twice, registered once";
        const uint32_t id = data.GetRegistration();
        ASSERT_NE(semantics.GetEntries().count(id), 0u);
        auto* entry = static_cast<const render::PerFrameSemanticData*>(semantics.GetEntries().at(id).get());
        EXPECT_EQ(entry->GetKind(), data.GetSemanticId());
        ASSERT_EQ(entry->GetSize(), sizeof wet);
        const float more[3] = {1, 2, 3};
        data.SetData(more, 0);
        EXPECT_EQ(data.GetSize(), sizeof wet) << "size 0 is ignored";
        data.SetData(more, sizeof more);
        // The entry is fetched again by the same id, so the check does not lean on the earlier
        // pointer. New data of 12 bytes replaces the 8 under an unchanged registration.
        EXPECT_EQ(static_cast<const render::PerFrameSemanticData*>(semantics.GetEntries().at(id).get())->GetSize(),
                  sizeof more);
        data.Enable(false);
        EXPECT_EQ(data.GetRegistration(), 0u);
        EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore);
        // Left enabled on purpose, so that the end of the scope tests the destructor's own
        // removal.
        data.Enable(true);
    }
    EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore) << "destruction removes the registration";

    // Declared outside the scope so that the counts can be read after the effect is destroyed. The
    // test holds one reference, the effect adds a second and enabling adds a third.
    CountedWeatherTexture first, second;
    {
        WeatherApplyTextureEffect texture("ripples", "RippleMap", &first);
        EXPECT_EQ(first.references, 2);
        texture.Enable(true);
        EXPECT_EQ(first.references, 3) << "the effect and the manager hold it";
        // Swapping while enabled moves both holds at once: the first texture falls from 3 to 1 and
        // the second rises from 1 to 3.
        texture.SetTexture(&second);
        EXPECT_EQ(first.references, 1);
        EXPECT_EQ(second.references, 3);
    }
    EXPECT_EQ(second.references, 1);
    EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore);
}

TEST_F(WeatherEffectTest, TheRegistryFindsRemovesAndUpdatesInIdOrder) {
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    std::vector<const char*> order;
    auto rain = std::make_unique<CountingEffect>("rain", order);
    auto snow = std::make_unique<CountingEffect>("snow", order);
    rain->Enable(true);
    snow->Enable(true);
    // The ids are read before the effects are moved into the registry, as the local pointers are
    // null afterwards.
    const uint32_t rainId = rain->GetEffectId(), snowId = snow->GetEffectId();
    registry.AddRenderEffect(std::move(rain));
    registry.AddRenderEffect(std::move(snow));
    auto fog = std::make_unique<CountingEffect>("fog", order);
    // Never enabled, so it counts as registered but must not appear in the drawing order.
    registry.AddRenderEffect(std::move(fog));
    EXPECT_FALSE(registry.AddRenderEffect(std::make_unique<CountingEffect>("snow", order)));
    EXPECT_TRUE(log.Contains("Add a repeat EnvironmentEffect snow"));
    EXPECT_EQ(registry.GetCount(), 3u) << "the first of a name stays";
    zubo::testing::NullSceneContext queue;
    registry.RenderEffects(queue);
    ASSERT_EQ(order.size(), 2u) << "the disabled effect is not drawn";
    // Drawing follows the ids and not the order of adding, so the expected first name depends on
    // which id is smaller.
    EXPECT_EQ(std::string(order[0]), rainId < snowId ? "rain" : "snow");
    const float value = 1.0f;
    // An apply effect named "rain" gets the same id as the render effect of that name, so one id
    // now finds two effects. Find and Remove take the apply effect first: the first removal
    // uncovers the render effect, the second takes that too, and the third finds nothing and
    // returns false.
    registry.AddApplyEffect(std::make_unique<WeatherApplyDataEffect>("rain", "RainFactor", &value, 4));
    EXPECT_EQ(registry.Find(rainId), registry.FindApplyEffect(rainId)) << "the apply effects first";
    EXPECT_TRUE(registry.Remove(rainId));
    EXPECT_EQ(registry.Find(rainId), registry.FindRenderEffect(rainId));
    registry.Remove(rainId);
    EXPECT_EQ(registry.Find(rainId), nullptr);
    EXPECT_FALSE(registry.Remove(rainId));
    // Snow and fog are left.
    EXPECT_EQ(registry.GetCount(), 2u);
    registry.Clear();
    EXPECT_EQ(registry.Find(snowId), nullptr);
}

}  // namespace
}  // namespace zubo::world
