// world.env_effect and the environment-effect functions of world in the embedded interpreter, over the
// process's effect registry.
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/game/i_event.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/python/binding/script_texture.h"
#include "engine/render/per_frame_semantic_mgr.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/effects/weather_apply_effect.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/game/recording_async_loader.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/recording_units.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/null_game.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Keeps the events posted to it.
class CapturingGame final : public zubo::testing::NullGame {
public:
    // Stores the event without running it, so a test chooses when a load ends.
    void PostEvent(common::IEvent* event) override { events.push_back(event); }
    // The events still here need a Destroy call: FinishLoad gives it to the one it takes out,
    // TearDown to those left over.
    std::vector<common::IEvent*> events;
};

// A model that remembers whether it was last shown or hidden and has no bones or sockets to offer.
class ShownModel final : public IModel {
public:
    void Show(bool visible, bool, bool) override { shown = visible; }
    bool GetBoneMatrix(uint16_t, Matrix&) override { return false; }
    bool GetSocketMatrix(uint16_t, Matrix&) override { return false; }
    bool shown = false;
};

class EnvEffectScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        // Held in an optional so that it is built here, after InitWorldModule, and not together
        // with the other members.
        noSceneHandles.emplace(nullptr);
        WorldUnits assembled = units.Units();
        // Puts the process's registry among the recorded units, so the effects scripts create are
        // the ones the tests look up in C++.
        assembled.environmentEffects = &EnvironmentEffectMgr::Instance();
        World::Instance().SetUnits(assembled);
        // Any path but rain.gim finds no model, which is how the tests bring about a load that
        // ends empty-handed.
        units.models.pathModel = [this](const std::string& path) { return path == "rain.gim" ? &model : nullptr; };
        GetWorldServices().game = &game;
        GetWorldSwitches().hardwareInstancing = true;
        ASSERT_TRUE(Run("import world\n"));
    }
    void TearDown() override {
        // Unbinds the script's handles and the callback list before the effects they refer to are
        // cleared.
        ASSERT_TRUE(Run("for name in ('e', 'f', 'tex', 'calls', 'values'):\n    globals().pop(name, None)\n"));
        EnvironmentEffectMgr::Instance().Clear();
        // The switch is global, so the value saved when the fixture was built goes back for later
        // tests.
        GetWorldSwitches().hardwareInstancing = instancing;
        World::Instance().SetUnits({});
        GetWorldServices().game = nullptr;
        // Covers tests that started a load and did not finish it.
        for (common::IEvent* event : game.events)
            event->Destroy();
    }
    // The loader's run of the posted load, then its event, as the game would.
    void FinishLoad() {
        // Insists on exactly one pending event, so a call that was refused but still posted a load
        // would be caught here.
        ASSERT_EQ(game.events.size(), 1u);
        common::IEvent* event = game.events.back();
        // Taken out before it runs, so that TearDown does not destroy it a second time and the
        // next FinishLoad again finds one event.
        game.events.clear();
        // The event becomes ready through the load below, not by being posted.
        EXPECT_FALSE(event->IsReady());
        ASSERT_EQ(loader.submitted.size(), 1u);
        loader.submitted.front()->Load();
        loader.submitted.front()->Release();
        loader.submitted.clear();
        ASSERT_TRUE(event->IsReady());
        // Runs the end of the load, where the effect gets its model and the script's callback is
        // called.
        event->Execute();
        event->Destroy();
    }
    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    static std::string Eval(const std::string& code) { return python::testing::Eval(code); }
    // The decimal text of the name's hash, ready to be pasted into a script call that takes an id.
    static std::string Id(const char* name) { return std::to_string(common::HashString(name)); }

    // Members are destroyed in reverse order, so this one, declared first, goes last.
    const testing::KeptWorldState kept;
    std::optional<testing::KeptSceneScriptMaker> noSceneHandles;
    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    CapturingGame game;
    game::testing::RecordingAsyncLoader loader;
    ShownModel model;
    // Outlives the handles and effects that hold it.
    zubo::testing::NullTexture texture;
    // Has to stand before units, which is built with a reference to it.
    testing::Journal journal;
    testing::RecordingUnits units{journal};
    // Read while the fixture is constructed, before SetUp turns the switch on.
    bool instancing = GetWorldSwitches().hardwareInstancing;
};

TEST_F(EnvEffectScriptTest, ParameterEffectsTakeTheirValuesAsBytes) {
    ASSERT_TRUE(Run("e = world.create_weather_params_effect('wet', 'WetFactor', 0.5)\n"));
    EXPECT_EQ(Eval("type(e).__name__"), "'enveffect'");
    EXPECT_EQ(Eval("e.get_effect_name()"), "'wet'");
    // The id arrives in Python as a long, whose repr ends in L.
    EXPECT_EQ(Eval("e.get_effect_id()"), Id("wet") + "L");
    EXPECT_EQ(Eval("str(e)"), "'wet'");
    // The cast also checks the kind: an effect of another class would give null and stop the test.
    auto* data =
        dynamic_cast<WeatherApplyDataEffect*>(EnvironmentEffectMgr::Instance().Find(common::HashString("wet")));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetSize(), 4u);
    struct Case {
        const char* value;
        uint32_t size;
    };
    // The size follows the type of the value: a bool takes one byte, three floats take 3 * 4 = 12,
    // and an int takes 4. 2**40 does not fit in 32 bits and still takes 4. The last row leaves the
    // size at 4, which the refusal below relies on.
    for (const Case& c : {Case{"True", 1}, Case{"(1.0, 2.0, 3.0)", 12}, Case{"7", 4}, Case{"2**40", 4}}) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Run(std::string("e.weather_params_set_var(") + c.value + ")\n"));
        EXPECT_EQ(data->GetSize(), c.size);
    }
    // Two numbers are not an accepted value. The call logs and returns without an error, and the
    // size stays that of the last row.
    ASSERT_TRUE(Run("e.weather_params_set_var((1, 2.0))\n"));
    EXPECT_TRUE(log.Contains("WeatherParamsSetVar: params incorrect"));
    EXPECT_EQ(data->GetSize(), 4u) << "a refused value changes nothing";
    ASSERT_TRUE(Run("e.enable('on')\n"));
    EXPECT_TRUE(log.Contains("Invalid params for env_effect.enable"));
    ASSERT_TRUE(Run("e.enable(1)\n"));
    EXPECT_TRUE(data->IsEnabled());
    // Asking a parameter effect for a model is answered with None and a log line, not with an
    // exception.
    EXPECT_EQ(Eval("e.weather_particle_effect_get_model()"), "None");
    EXPECT_TRUE(log.Contains("A weather particle effect is needed."));
    // At creation a list raises an error, unlike the refused values above, which are merely
    // logged.
    EXPECT_NE(Eval("world.create_weather_params_effect('x', 'X', [1])").find("Var type unsupported!"),
              std::string::npos);
    EXPECT_NE(Eval("world.env_effect()").find("Environment effect should be instantiated by"), std::string::npos);
}

// Each parameter name holds one of the renderer's ten per-frame ids while an effect feeds it; an
// eleventh name gets none, and a refused or removed effect gives its hold back.
TEST_F(EnvEffectScriptTest, ParameterEffectsHoldTheirParametersPerFrameIds) {
    render::PerFrameSemanticMgr& semantics = render::PerFrameSemanticMgr::Instance();
    // Counted at run time, since the ids belong to a process-wide manager; later counts are
    // relative to this one.
    const size_t freeBefore = semantics.GetFreeIds().size();
    ASSERT_TRUE(Run("e = world.create_weather_params_effect('wet', 'WetFactor', 1)\n"));
    auto* wet = dynamic_cast<WeatherApplyDataEffect*>(EnvironmentEffectMgr::Instance().Find(common::HashString("wet")));
    ASSERT_NE(wet, nullptr);
    const uint32_t id = wet->GetRegistration();
    EXPECT_NE(id, 0u) << "the id comes with the effect";
    // A second effect under another name but with the same parameter shares the id and uses up no
    // further one.
    ASSERT_TRUE(Run("f = world.create_weather_params_effect('damp', 'WetFactor', 2)\n"));
    auto* damp =
        dynamic_cast<WeatherApplyDataEffect*>(EnvironmentEffectMgr::Instance().Find(common::HashString("damp")));
    ASSERT_NE(damp, nullptr);
    EXPECT_EQ(damp->GetRegistration(), id) << "one parameter, one id";
    // Refused because the effect name wet is taken, although the parameter name is new. The count
    // below shows that Other holds no id afterwards.
    EXPECT_EQ(Eval("world.create_weather_params_effect('wet', 'Other', 2)"), "None");
    EXPECT_NE(Eval("world.create_weather_params_effect('bad', 'Other', [1])").find("Var type unsupported!"),
              std::string::npos);
    EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore - 1) << "refused effects give their ids back";
    // Two effects fed WetFactor, so removing one must not free the id that the other still uses.
    ASSERT_TRUE(Run("world.remove_env_effect(" + Id("damp") + ")\n"));
    EXPECT_EQ(wet->GetRegistration(), id);
    EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore - 1) << "the other holder keeps the id";

    // Starts at 1 because WetFactor already holds an id: with ten free at first, P1 to P9 take the
    // remaining nine.
    for (size_t i = 1; i < freeBefore; ++i)
        ASSERT_TRUE(Run("world.create_weather_params_effect('p" + std::to_string(i) + "', 'P" + std::to_string(i) +
                        "', 1.0)\n"));
    EXPECT_TRUE(semantics.GetFreeIds().empty());
    EXPECT_EQ(Eval("world.create_weather_params_effect('late', 'Late', 1.0)"), "None");
    EXPECT_TRUE(log.Contains("CreateWeatherParamsEffect: can not alloc perframe semantic type."));
    EXPECT_EQ(EnvironmentEffectMgr::Instance().Find(common::HashString("late")), nullptr);
    // Clearing the registry destroys the effects and with them their holds, so the count returns
    // to where it began.
    EnvironmentEffectMgr::Instance().Clear();
    EXPECT_EQ(semantics.GetFreeIds().size(), freeBefore);
}

TEST_F(EnvEffectScriptTest, TextureEffectsTakeARenderTexture) {
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* wrapped = python::NewScriptTexture(&texture);
    ASSERT_NE(wrapped, nullptr);
    PyDict_SetItemString(main, "tex", wrapped);
    // The dictionary keeps its own reference, so this one is no longer needed.
    Py_DECREF(wrapped);
    ASSERT_TRUE(Run("e = world.create_weather_params_effect('ripples', 'RippleMap', tex)\n"));
    // The type of the third argument picks the class: a texture makes a texture effect where a
    // number made a data effect.
    EXPECT_NE(
        dynamic_cast<WeatherApplyTextureEffect*>(EnvironmentEffectMgr::Instance().Find(common::HashString("ripples"))),
        nullptr);
    // The kind is fixed at creation, so a number given later to a texture effect is refused with a
    // log line.
    ASSERT_TRUE(Run("e.weather_params_set_var(1.0)\n"));
    EXPECT_TRUE(log.Contains("WeatherParamsSetVar: texture incorrect"));
}

// Found and removed by id; a handle whose effect was removed raises instead of reaching it.
TEST_F(EnvEffectScriptTest, HandlesFindTheirEffectAgainAndOutliveItSafely) {
    ASSERT_TRUE(Run("e = world.create_weather_params_effect('wet', 'WetFactor', 1)\n"));
    // The name alone decides what is a repeat; the different value 2 neither replaces nor updates
    // the first effect.
    EXPECT_EQ(Eval("world.create_weather_params_effect('wet', 'WetFactor', 2)"), "None");
    EXPECT_TRUE(log.Contains("Add a repeat EnvironmentEffect wet"));
    ASSERT_TRUE(Run("f = world.get_env_effect(" + Id("wet") + ")\n"));
    EXPECT_EQ(Eval("f.get_effect_name()"), "'wet'");
    // An unknown number and a string both answer None; the log line checked below is the one for
    // an argument that is no id.
    EXPECT_EQ(Eval("world.get_env_effect(1)"), "None");
    EXPECT_EQ(Eval("world.get_env_effect('wet')"), "None");
    EXPECT_TRUE(log.Contains("GetEnvEffect: hash id is needed."));
    ASSERT_TRUE(Run("world.remove_env_effect(" + Id("wet") + ")\n"));
    EXPECT_EQ(EnvironmentEffectMgr::Instance().GetCount(), 0u);
    // Holding a handle does not keep the effect alive, so a script has to expect this error after
    // a removal.
    EXPECT_NE(Eval("e.get_effect_name()").find("Invalid EnvEffect which has been destroy!"), std::string::npos);
    // Removing the same id again is no script error; it just logs that nothing was found.
    ASSERT_TRUE(Run("world.remove_env_effect(" + Id("wet") + ")\n"));
    EXPECT_TRUE(log.Contains("RemoveWeatherRenderEffect: effect not found."));
    // A later effect of the name is another: the old handles stay stale.
    ASSERT_TRUE(Run("f = world.create_weather_params_effect('wet', 'WetFactor', 3)\n"));
    // The new effect has the same name and so the same hash, which means a handle cannot be
    // matched by id alone.
    EXPECT_NE(Eval("e.get_effect_name()").find("Invalid EnvEffect which has been destroy!"), std::string::npos);
    EXPECT_EQ(Eval("f.get_effect_name()"), "'wet'");
    ASSERT_TRUE(Run("world.remove_env_effect(" + Id("wet") + ")\n"));
    ASSERT_TRUE(Run("world.remove_env_effect(None)\n"));
    EXPECT_TRUE(log.Contains("RemoveWeatherRenderEffect: hash id is needed."));
}

// Arguments that do not parse are no script error for the weather functions: each call logs its own
// line once, answers None and registers nothing; only test_weather_particle keeps the parser's error.
TEST_F(EnvEffectScriptTest, BadArgumentsAreLoggedAndAnswerNone) {
    const struct {
        const char* call;
        const char* message;
    } rows[] = {
        {"create_weather_params_effect()", "CreateWeatherParamsEffect: params incorrect"},
        {"create_weather_params_effect('wet', 'WetFactor')", "CreateWeatherParamsEffect: params incorrect"},
        {"create_weather_params_effect(1, 'WetFactor', 0.5)", "CreateWeatherParamsEffect: params incorrect"},
        {"create_weather_params_effect('wet', None, 0.5)", "CreateWeatherParamsEffect: params incorrect"},
        {"create_weather_params_effect('wet', 'WetFactor', 0.5, 1)", "CreateWeatherParamsEffect: params incorrect"},
        {"get_env_effect()", "GetEnvEffect: hash id is needed."},
        {"get_env_effect(1.5)", "GetEnvEffect: hash id is needed."},
        {"get_env_effect(1, 2)", "GetEnvEffect: hash id is needed."},
        {"remove_env_effect()", "RemoveWeatherRenderEffect: hash id is needed."},
        {"remove_env_effect('wet')", "RemoveWeatherRenderEffect: hash id is needed."},
        {"create_weather_particle_effect_asyn('rain', 'rain.gim', 5, 2, values)",
         "CreateWeatherParticleEffect: incorrect params."},
        {"create_weather_particle_effect_asyn('rain', 'rain.gim', '5', 2, values, calls.append)",
         "CreateWeatherParticleEffect: incorrect params."},
        {"create_weather_particle_unique_model_asyn(1, 'rain.gim', calls.append)",
         "CreateWeatherParticleEffect: incorrect params."},
        {"create_weather_particle_unique_model_asyn('fog', None, calls.append)",
         "CreateWeatherParticleEffect: incorrect params."},
    };
    // Both names must exist, or the rows that use them would fail with a NameError before reaching
    // the function.
    ASSERT_TRUE(Run("calls = []\nvalues = [1.0] * 40\n"));
    for (const auto& row : rows) {
        // Several rows share one message, so the count before the call is needed to see that this
        // call added exactly one line.
        const size_t before = log.Count(row.message);
        EXPECT_EQ(Eval(std::string("world.") + row.call), "None") << row.call;
        EXPECT_EQ(log.Count(row.message), before + 1) << row.call;
        EXPECT_EQ(EnvironmentEffectMgr::Instance().GetCount(), 0u) << row.call;
    }
    // A refused call must also start no load and call no callback.
    EXPECT_TRUE(game.events.empty());
    EXPECT_EQ(Eval("calls"), "[]");
    EXPECT_NE(Eval("world.test_weather_particle(1)").find("TypeError"), std::string::npos);
    EXPECT_EQ(EnvironmentEffectMgr::Instance().GetCount(), 0u);
}

TEST_F(EnvEffectScriptTest, TheTestParticleIsAThousandCommittedInstancedBoxes) {
    ASSERT_TRUE(Run("world.test_weather_particle()\n"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "ModelFactory create model 'editor\\models\\box.gim'"),
              journal.end());
    auto* effect = dynamic_cast<WeatherParticleEffectHWInstancing*>(
        EnvironmentEffectMgr::Instance().FindRenderEffect(common::HashString("Test particle")));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsEnabled());
    EXPECT_TRUE(effect->IsCommitted());
    // Capacity is counted in floats: 1000 boxes of 8 floats each make 8000.
    ASSERT_EQ(effect->GetCapacity(), 8000u);
    const auto& bytes = static_cast<zubo::testing::RecordingVertexBuffer*>(effect->GetBuffer())->Bytes();
    float instance[8];
    // An instance is 8 floats of 4 bytes, 32 in all, so this offset is the start of the thousandth
    // and last one.
    std::memcpy(instance, bytes.data() + 32 * 999, sizeof instance);
    const float expected[8] = {0, 1001, 0, 0, 0, 0, 10, 10};
    // Exact comparison works here because whole numbers this small are held exactly in a float.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(instance[k], expected[k]) << k;
    EXPECT_EQ(Eval("world.get_env_effect(" + Id("Test particle") + ").weather_particle_effect_get_model()"), "None");
}

// 40 floats are five particles of format 2, 39 are not; the effect is registered at once and takes its
// model and values when the load's event runs, then the callback gets its handle.
TEST_F(EnvEffectScriptTest, InstancedWeatherLoadsItsModelInTheBackground) {
    // Each value equals its own index, so a float read back from the buffer tells which place it
    // came from.
    ASSERT_TRUE(Run("calls = []\nvalues = [float(i) for i in range(40)]\n"));
    struct Refusal {
        const char* arguments;
        const char* message;
    };
    // Format 2 takes 8 floats a particle, so 5 particles match the 40 values and most rows spoil
    // one argument of that good call. A list of ints is refused even at the right length. In the
    // row with values[:7], seven floats are less than one particle and so agree with a count of 0.
    const Refusal refusals[] = {
        {"'rain', 'rain.gim', 5, 2, values", "CreateWeatherParticleEffect: incorrect params."},
        {"1, 'rain.gim', 5, 2, values, calls.append", "CreateWeatherParticleEffect: incorrect params for effect name."},
        {"'', 'rain.gim', 5, 2, values, calls.append",
         "CreateWeatherParticleEffect: incorrect effect name for instance data."},
        {"'rain', None, 5, 2, values, calls.append", "CreateWeatherParticleEffect: incorrect params for model path."},
        {"'rain', 'rain.gim', 5, 2, [1] * 40, calls.append",
         "CreateWeatherParticleEffect: incorrect params for instance data."},
        {"'rain', 'rain.gim', 5, 2, values[:39], calls.append",
         "CreateWeatherParticleEffect: incorrect params size for instance data."},
        {"'rain', 'rain.gim', 0, 0, values, calls.append",
         "CreateWeatherParticleEffect: incorrect params size for instance data."},
        // Sizes that match, of effects that could never draw.
        {"'rain', 'rain.gim', 2, 5, values, calls.append",
         "CreateWeatherParticleEffect: 2 particles of instance data format 5 cannot be drawn."},
        {"'rain', 'rain.gim', 0, 2, values[:7], calls.append",
         "CreateWeatherParticleEffect: 0 particles of instance data format 2 cannot be drawn."},
        {"'rain', 'rain.gim', 65536, 4, [0.5] * (65536 * 16), calls.append",
         "CreateWeatherParticleEffect: 65536 particles of instance data format 4 cannot be drawn."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.arguments);
        // Rows share messages, so without clearing the log an earlier refusal could satisfy a
        // later check.
        log.Clear();
        EXPECT_EQ(Eval(std::string("world.create_weather_particle_effect_asyn(") + r.arguments + ")"), "None");
        EXPECT_TRUE(log.Contains(r.message));
    }
    // A callback that cannot be called raises an error, where the other bad arguments are logged.
    EXPECT_NE(Eval("world.create_weather_particle_effect_asyn('rain', 'rain.gim', 5, 2, values, 3)")
                  .find("Invalid callback!"),
              std::string::npos);
    EXPECT_EQ(EnvironmentEffectMgr::Instance().GetCount(), 0u);
    EXPECT_TRUE(game.events.empty());

    loader.keepSubmitted = true;
    ASSERT_TRUE(Run("world.create_weather_particle_effect_asyn('rain', 'rain.gim', 5, 2, values, calls.append)\n"));
    // The effect can be found before its model has loaded, which is what lets the next call see
    // that the name is taken.
    auto* effect = dynamic_cast<WeatherParticleEffectHWInstancing*>(
        EnvironmentEffectMgr::Instance().FindRenderEffect(common::HashString("rain")));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(Eval("world.create_weather_particle_effect_asyn('rain', 'rain.gim', 5, 2, values, calls.append)"),
              "None");
    EXPECT_TRUE(log.Contains("CreateWeatherParticleEffect: effect name exists."));
    // The refused call must leave the first effect in place, still waiting for its load.
    EXPECT_EQ(EnvironmentEffectMgr::Instance().FindRenderEffect(common::HashString("rain")), effect);
    FinishLoad();
    // The model is shown once the load's event has run.
    EXPECT_TRUE(model.shown);
    EXPECT_EQ(effect->GetCapacity(), 40u);
    EXPECT_TRUE(effect->IsCommitted());
    const auto& bytes = static_cast<zubo::testing::RecordingVertexBuffer*>(effect->GetBuffer())->Bytes();
    float last = 0.0f;
    // Float 39 starts at byte 39 * 4 = 156 and holds 39, so the whole list was copied in order.
    std::memcpy(&last, bytes.data() + 39 * 4, sizeof last);
    EXPECT_EQ(last, 39.0f);
    // One entry means the callback ran once, for the accepted call and not for the refused one.
    EXPECT_EQ(Eval("[e.get_effect_name() for e in calls]"), "['rain']");
}

// A script removed the effect while its model loaded and made another of the name: the old load's end
// touches only the effect that started it, whether it brings its model or none.
TEST_F(EnvEffectScriptTest, AnEndingLoadLeavesANewEffectOfItsNameAlone) {
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    loader.keepSubmitted = true;
    // The effect is removed while its load is still pending, so the posted event outlives the
    // effect that started it.
    ASSERT_TRUE(
        Run("calls = []\nvalues = [float(i) for i in range(40)]\n"
            "world.create_weather_particle_effect_asyn('rain', 'rain.gim', 5, 2, values, calls.append)\n"
            "world.remove_env_effect(" +
            Id("rain") + ")\n"));
    auto rain = std::make_unique<WeatherParticleEffectHWInstancing>("rain");
    // Three particles of format 1 make 12 floats, a size the old load's 40 values could not be
    // mistaken for.
    ASSERT_TRUE(rain->PrepareInstanceInfo(3, 1));
    ASSERT_TRUE(rain->SetInstanceFloat(0, 7.0f));
    // Taken before the move, as the unique_ptr is empty once the registry owns the effect.
    WeatherParticleEffectHWInstancing* newRain = rain.get();
    ASSERT_TRUE(registry.AddRenderEffect(std::move(rain)));
    FinishLoad();
    EXPECT_EQ(registry.FindRenderEffect(common::HashString("rain")), newRain);
    EXPECT_EQ(newRain->GetCapacity(), 12u) << "the old load's instances stayed out";
    EXPECT_FALSE(newRain->IsCommitted());
    // With its own effect gone, the old load neither shows the model nor calls the script back.
    EXPECT_FALSE(model.shown);
    EXPECT_EQ(Eval("calls"), "[]");

    // The same race with fog.gim, for which the fixture has no model, so the load ends on its
    // failure path.
    ASSERT_TRUE(
        Run("world.create_weather_particle_unique_model_asyn('fog', 'fog.gim', calls.append)\n"
            "world.remove_env_effect(" +
            Id("fog") + ")\n"));
    auto fog = std::make_unique<WeatherParticleEffectUniqueModel>("fog");
    WeatherParticleEffectUniqueModel* newFog = fog.get();
    ASSERT_TRUE(registry.AddRenderEffect(std::move(fog)));
    FinishLoad();
    EXPECT_TRUE(log.Contains("Weather particle effect model not found."));
    EXPECT_EQ(registry.FindRenderEffect(common::HashString("fog")), newFog) << "a missing model drops no other";

    // The effect that started a load without its model goes, a shader-value effect of its name stays.
    ASSERT_TRUE(
        Run("world.create_weather_particle_unique_model_asyn('hail', 'hail.gim', calls.append)\n"
            "e = world.create_weather_params_effect('hail', 'HailFactor', 1.0)\n"));
    // The load finds no model and drops the drawing effect that started it; the lookup must keep
    // to that kind, as both effects share one hash.
    FinishLoad();
    EXPECT_EQ(registry.FindRenderEffect(common::HashString("hail")), nullptr);
    EXPECT_NE(registry.FindApplyEffect(common::HashString("hail")), nullptr);
    // None of the three loads completed for an effect that was still registered and got a model,
    // so no handle was passed on.
    EXPECT_EQ(Eval("calls"), "[]");
}

// A drawing and a shader-value effect of one name: each handle reaches its own effect, and the id
// functions take the drawing one first.
TEST_F(EnvEffectScriptTest, HandlesReachTheirOwnKindUnderASharedName) {
    EnvironmentEffectMgr& registry = EnvironmentEffectMgr::Instance();
    const uint32_t id = common::HashString("rain");
    loader.keepSubmitted = true;
    ASSERT_TRUE(
        Run("calls = []\nworld.create_weather_particle_unique_model_asyn('rain', 'rain.gim', calls.append)\n"
            "e = world.create_weather_params_effect('rain', 'RainFactor', 1.0)\n"));
    FinishLoad();
    // This handle came from the load's callback and so stands for the drawing effect; e stands for
    // the shader-value one.
    ASSERT_TRUE(Run("calls[0].enable(1)\n"));
    EXPECT_TRUE(registry.FindRenderEffect(id)->IsEnabled());
    EXPECT_FALSE(registry.FindApplyEffect(id)->IsEnabled());
    ASSERT_TRUE(Run("e.enable(1)\n"));
    EXPECT_TRUE(registry.FindApplyEffect(id)->IsEnabled());
    // Emptied so that the missing line checked below can speak for these two calls.
    log.Clear();
    // None comes back without the log line about the wrong kind, which shows that the handle
    // reached the drawing effect.
    EXPECT_EQ(Eval("calls[0].weather_particle_effect_get_model()"), "None");
    EXPECT_EQ(Eval("world.get_env_effect(" + Id("rain") + ").weather_particle_effect_get_model()"), "None");
    EXPECT_FALSE(log.Contains("A weather particle effect is needed."));
    // One call removes one effect: the drawing one goes and the shader-value one stays under the
    // same id.
    ASSERT_TRUE(Run("world.remove_env_effect(" + Id("rain") + ")\n"));
    EXPECT_EQ(registry.FindRenderEffect(id), nullptr);
    EXPECT_NE(registry.FindApplyEffect(id), nullptr);
    // The handle to the remaining effect keeps working, though an effect with its name and id was
    // just removed.
    EXPECT_EQ(Eval("e.get_effect_name()"), "'rain'");
    EXPECT_NE(Eval("calls[0].get_effect_name()").find("Invalid EnvEffect which has been destroy!"), std::string::npos);
}

TEST_F(EnvEffectScriptTest, AUniqueModelEffectWithoutItsModelIsDropped) {
    // An empty name is refused before anything is registered.
    EXPECT_EQ(Eval("world.create_weather_particle_unique_model_asyn('', 'rain.gim', None)"), "None");
    EXPECT_TRUE(log.Contains("CreateWeatherParticleEffect: incorrect effect name for instance data."));
    EXPECT_EQ(Eval("world.create_weather_particle_unique_model_asyn('fog')"), "None");
    EXPECT_TRUE(log.Contains("CreateWeatherParticleEffect: incorrect params."));
    loader.keepSubmitted = true;
    ASSERT_TRUE(Run("calls = []\nworld.create_weather_particle_unique_model_asyn('fog', 'fog.gim', calls.append)\n"));
    // The effect is registered as soon as the load starts, so there is something to take away when
    // the model turns out to be missing.
    EXPECT_NE(EnvironmentEffectMgr::Instance().FindRenderEffect(common::HashString("fog")), nullptr);
    FinishLoad();
    EXPECT_TRUE(log.Contains("Weather particle effect model not found."));
    EXPECT_EQ(EnvironmentEffectMgr::Instance().GetCount(), 0u);
    // The failed load freed the name, so fog can be used again, this time with a path that has a
    // model.
    ASSERT_TRUE(Run("world.create_weather_particle_unique_model_asyn('fog', 'rain.gim', calls.append)\n"));
    FinishLoad();
    EXPECT_TRUE(model.shown);
    // A single entry shows that the load without a model did not call the callback.
    EXPECT_EQ(Eval("[e.get_effect_name() for e in calls]"), "['fog']");
}

}  // namespace
}  // namespace zubo::world
