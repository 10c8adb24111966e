/*
 * Tests level of detail and technique variables through a script's model, and the pool behind the
 * level callbacks directly from C++. The fixture's tests move the viewpoint, or assign from
 * Python, and then compare what the script heard with what the engine objects hold. The world
 * switches and the callback pool are shared by all tests in the process, so TearDown puts the
 * switches back and the pool tests compare with counts taken at their start.
 */
#include <Python.h>
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/world/python/py_model.h"
#include "engine/world/python/py_model_lod_callback.h"
#include "engine/render/i_ext_technique.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/world/model_objects/model_ext_technique.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/python/world_module_fixture.h"

namespace zubo::world {
namespace {

// world.model's level of detail (thresholds and the pooled level callbacks) and the variables of its
// extra techniques, on head.gim in the fixture's scene.
class ModelLodScriptTest : public testing::WorldModuleFixture {
protected:
    // Gives the model two thresholds and a second level, and switches level of detail on through
    // the shared lod type. The tests rely on the thresholds 10 and 20.
    void SetUp() override {
        WorldModuleFixture::SetUp();
        ASSERT_TRUE(
            Run("m = world.model('head.gim', scene)\nheard = []\nm.lod_config = (10, 20)\n"
                "m.set_lod_model('head.gim', 1)\nworld.set_lod_type(1)\n"));
        model = ModelOfScript(PyDict_GetItemString(Globals(), "m"));
        ASSERT_NE(model, nullptr);
    }
    // Both switches outlive the test. Without the reset, the scales 2 and 3 set by the config test
    // would stretch the thresholds of whichever test runs next.
    void TearDown() override {
        GetWorldSwitches().lodType = 0;
        for (float& scale : GetWorldSwitches().lodScales)
            scale = 1.0f;
        WorldModuleFixture::TearDown();
    }
    // Updates the levels as seen from (x, 0, 0). With thresholds 10 and 20, x = 15 gives level 1
    // and x = 25 gives level 2. The casts hold because the model was created in a scene.
    void ViewFrom(float x) {
        auto* scene = static_cast<Scene*>(static_cast<SpaceNode*>(model->GetSpaceNode())->GetScene());
        scene->GetLodManager().Update(Vector3(x, 0, 0), nullptr, true);
    }
    // Counts over the whole process, so tests compare it with an earlier reading and not with a
    // fixed number.
    static size_t LiveCallbacks() { return PyModelLODCallback::GetPool().GetLiveCount(); }
    Model* model = nullptr;
};

TEST_F(ModelLodScriptTest, ACallbackHearsEachChangeOnceAndAnotherAssignmentReplacesIt) {
    const size_t before = LiveCallbacks();
    ASSERT_TRUE(Run("m.lod_callback = heard.append\n"));
    EXPECT_EQ(LiveCallbacks(), before + 1);
    // 15 and 16 both lie between the thresholds, so the second view changes nothing and is not
    // heard; 25 passes the upper threshold and adds the 2.
    ViewFrom(15);
    ViewFrom(16);
    ViewFrom(25);
    ExpectShown({{"heard", "[1, 2]"}});
    // The same callable again: a second callback takes the first one's place (its level starts again).
    ASSERT_TRUE(Run("m.lod_callback = heard.append\n"));
    // Still one more than at the start: the replaced callback went back to the pool.
    EXPECT_EQ(LiveCallbacks(), before + 1);
    ViewFrom(15);
    ExpectShown({{"heard", "[1, 2, 1]"}});
    // Anything is taken; a value that cannot be called prints its error at each change and stays.
    ASSERT_TRUE(Run("m.lod_callback = 3\n"));
    ViewFrom(25);
    ViewFrom(15);
    EXPECT_EQ(LiveCallbacks(), before + 1);
    // The failed call must not leave an exception pending, or it would surface in some later,
    // unrelated Python call.
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    ExpectShown({{"heard", "[1, 2, 1]"}});
    // The model's end releases its callback.
    ASSERT_TRUE(Run("m.destroy()\ndel m\n"));
    EXPECT_EQ(LiveCallbacks(), before);
}

// The pair was stored in SetUp while the scales were 1, so reading (20.0, 60.0) shows that scaling
// happens on reading: 10 * 2 and 20 * 3. Reading it again after the refusals shows that (1, 'x')
// did not leave its valid first number behind.
TEST_F(ModelLodScriptTest, TheConfigReadsBackScaledAndRefusesWhatIsNoPairOfNumbers) {
    GetWorldSwitches().lodScales[0] = 2.0f;
    GetWorldSwitches().lodScales[1] = 3.0f;
    ExpectShown({
        {"m.lod_config", "(20.0, 60.0)"},
        {"setattr(m, 'lod_config', 5)", "<error: exceptions.TypeError: a tuple is required!>"},
        {"setattr(m, 'lod_config', (1,))", "<error: exceptions.IndexError: tuple index out of range>"},
        {"setattr(m, 'lod_config', (1, 'x'))", "<error: exceptions.TypeError: a float is required>"},
        {"m.lod_config", "(20.0, 60.0)"},
        {"setattr(m, 'lod_config', (4, 5.5, 9)), m.lod_config", "(None, (8.0, 16.5))"},
    });
    // The 9 in the three-element tuple is ignored, and the third threshold keeps its -1.
    EXPECT_EQ(model->GetLod().GetThresholds()[2], -1.0f);
}

// Fills pages until a new one holds a single callback, then releases that one and expects page
// count and bytes to fall back.
TEST(LodCallbackPoolTest, TheSixtyFifthBlockOpensAPageThatGoesWhenItEmpties) {
    // These tests have no fixture to start the interpreter, and Py_None is of use only with one
    // running.
    if (!Py_IsInitialized())
        Py_Initialize();
    PyModelLODCallback::Pool& pool = PyModelLODCallback::GetPool();
    const uint32_t pagesBefore = pool.GetCore().GetBlockCount();
    std::vector<PyModelLODCallback*> taken;
    // Fill whatever page is there, then the 64 of a fresh one, then one more.
    while (pool.GetCore().GetBlockCount() <= pagesBefore || taken.size() < 64) {
        taken.push_back(PyModelLODCallback::Make(Py_None));
        ASSERT_NE(taken.back(), nullptr);
    }
    const uint32_t pages = pool.GetCore().GetBlockCount();
    const size_t bytes = pool.GetCore().GetTotalBytes();
    PyModelLODCallback* last = PyModelLODCallback::Make(Py_None);
    // Each callback that did not open a page joins the others. When the loop ends, last is the
    // sole callback on the newest page and is not in the list, so releasing it empties that page
    // and the loop over the list does not release it twice.
    while (pool.GetCore().GetBlockCount() == pages) {
        taken.push_back(last);
        last = PyModelLODCallback::Make(Py_None);
    }
    EXPECT_EQ(pool.GetCore().GetBlockCount(), pages + 1);
    EXPECT_GT(pool.GetCore().GetTotalBytes(), bytes);
    // A new callback has not heard a level yet.
    EXPECT_EQ(last->GetLastLevel(), -1);
    last->Release();
    EXPECT_EQ(pool.GetCore().GetBlockCount(), pages) << "the page that fell empty went";
    EXPECT_EQ(pool.GetCore().GetTotalBytes(), bytes);
    for (PyModelLODCallback* callback : taken)
        callback->Release();
    EXPECT_GE(pool.GetCore().GetBlockCount(), 1u) << "the last page stays";
}

// Overwrites the word behind a live callback, expects the pool to refuse it, then repairs the word
// so that the callback can be returned normally.
TEST(LodCallbackPoolTest, ABlockWithDamagedTagsIsRefusedAndLeftAlone) {
    if (!Py_IsInitialized())
        Py_Initialize();
    zubo::testing::ResFolderFiles files{ZUBO_MODEL_FIXTURES};
    PyModelLODCallback::Pool& pool = PyModelLODCallback::GetPool();
    PyModelLODCallback* callback = PyModelLODCallback::Make(Py_None);
    ASSERT_NE(callback, nullptr);
    const size_t live = pool.GetLiveCount();
    // The first tag word follows the object.
    auto* tag = reinterpret_cast<std::byte*>(callback) + sizeof(PyModelLODCallback);
    // Copied bytewise, since the word is raw memory behind the object; the saved value is needed
    // again for the repair.
    uint32_t kept = 0;
    std::memcpy(&kept, tag, sizeof(kept));
    EXPECT_EQ(kept, 0x6F766572u);
    const uint32_t damaged = 0xDEADBEEF;
    std::memcpy(tag, &damaged, sizeof(damaged));
    EXPECT_FALSE(pool.Delete(callback));
    EXPECT_TRUE(files.log.Contains("Fatal Error! invalid memory!"));
    EXPECT_EQ(pool.GetLiveCount(), live) << "nothing destroyed, nothing reused";
    // The tag has to be whole again before the release, or the pool would refuse the block once
    // more and the live count would not drop.
    std::memcpy(tag, &kept, sizeof(kept));
    callback->Release();
    EXPECT_EQ(pool.GetLiveCount(), live - 1);
}

// Takes and returns from two threads at once, as the pool's lock allows.
TEST(LodCallbackPoolThreads, TakesAndReturnsFromTwoThreadsStayWhole) {
    // Works with New and Delete directly and passes no Python callable, so the threads exercise
    // the pool itself.
    PyModelLODCallback::Pool& pool = PyModelLODCallback::GetPool();
    const size_t live = pool.GetLiveCount();
    // Each round takes 70 blocks, more than the 64 of one page, so pages come into play as well as
    // blocks. Clearing the list keeps the next round from deleting the same pointers again.
    auto churn = [&pool] {
        std::vector<PyModelLODCallback*> held;
        for (int round = 0; round < 200; ++round) {
            for (int i = 0; i < 70; ++i)
                held.push_back(pool.New());
            for (PyModelLODCallback* callback : held)
                EXPECT_TRUE(pool.Delete(callback));
            held.clear();
        }
    };
    std::thread first(churn);
    std::thread second(churn);
    first.join();
    second.join();
    // Read after both joins, when neither thread can still hold a block.
    EXPECT_EQ(pool.GetLiveCount(), live);
}

// A technique whose table holds one variable of each kind the scripts set.
class VariablesTechnique final : public render::IExtTechnique {
public:
    // Creates the table with a reference that the destructor gives back. The variables get no
    // value here, and the test later finds Width at 0 in this table.
    VariablesTechnique() : table(render::ParamTable::Create()) {
        table->AddParam("On", 0, render::kParamBool, 1);
        table->AddParam("Count", 0, render::kParamInt, 1);
        table->AddParam("Width", 0, render::kParamFloat, 1);
        table->AddParam("Color", 0, render::kParamFloat3, 1);
    }
    ~VariablesTechnique() override { table->Release(); }
    uint32_t GetType() override { return render::kExtTechOutline; }
    const char* GetName() override { return "<Outline>"; }
    const char* GetDescription() override { return ""; }
    bool CheckCaps() override { return true; }
    render::IParamTable* GetParamTable() override { return table; }
    void OnExtContext(render::ExtContext&) override {}
    render::IMaterial* GetMaterial() override { return nullptr; }
    void ResetShaderTech(const char*, const char*) override {}
    render::ParamTable* table;
};

// Hashes the text without its terminating zero. The seed has to match the one the parameter tables
// use for their names, otherwise the lookups in the test would find nothing.
uint32_t Murmur(const char* text) {
    uint32_t out = 0;
    lmmh_x86_32(text, static_cast<unsigned>(std::strlen(text)), 0x9747b28c, &out);
    return out;
}

// The Python value decides the kind of variable: True sets a bool, 3 an int, 0.5 a float and a
// tuple of three numbers a float3.
TEST_F(ModelLodScriptTest, TechniqueVariablesGoByTheirValuesTypeUnderTheNamesHash) {
    VariablesTechnique technique;
    renderer.extTechniques[render::kExtTechOutline] = &technique;
    // Before the technique is shown, setting a variable is silently ignored and creates no entry
    // on the model.
    ExpectShown({{"m.set_ext_technique_var(3, 'Width', 0.5)", "None"}});
    EXPECT_EQ(model->GetExtTechnique(render::kExtTechOutline), nullptr) << "a technique the model was never shown with";
    ASSERT_TRUE(Run("m.show_ext_technique(3, True)\n"));
    // A tuple of the wrong length or with an element that is no number is an error, while the
    // unknown technique 9 is ignored without one.
    ExpectShown({
        {"m.set_ext_technique_var(3, 'On', True)", "None"},
        {"m.set_ext_technique_var(3, 'Count', 3)", "None"},
        {"m.set_ext_technique_var(3, 'Width', 0.5)", "None"},
        {"m.set_ext_technique_var(3, 'Color', (0.1, 0.2, 0.3))", "None"},
        {"m.set_ext_technique_var(3, 'Color', (1, 2))",
         "<error: exceptions.TypeError: Materail var type unsupported!>"},
        {"m.set_ext_technique_var(3, 'Color', 'red')", "<error: exceptions.TypeError: Materail var type unsupported!>"},
        {"m.set_ext_technique_var(3, 'Color', (0.5, 'x', 1.0))", "<error: exceptions.TypeError: a float is required>"},
        {"m.set_ext_technique_var(9, 'Width', 0.5)", "None"},
        {"m.set_ext_technique_var(3)", "<error: exceptions.TypeError: function takes exactly 3 arguments (1 given)>"},
    });
    ModelExtTechnique* variables = model->GetExtTechnique(render::kExtTechOutline);
    ASSERT_NE(variables, nullptr);
    render::IParamTable& own = variables->GetTable();
    EXPECT_NE(&own, static_cast<render::IParamTable*>(technique.table)) << "the model's own copy";
    bool on = false;
    int32_t count = 0;
    float width = 0.0f;
    float color[3] = {};
    EXPECT_TRUE(own.GetBool(Murmur("On"), on) && on);
    EXPECT_TRUE(own.GetInt(Murmur("Count"), count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(own.GetFloat(Murmur("Width"), width));
    EXPECT_EQ(width, 0.5f);
    ASSERT_TRUE(own.GetVector3(Murmur("Color"), color));
    // Still the value of the accepted row: the refused (0.5, 'x', 1.0) did not write its first
    // number.
    EXPECT_EQ(color[0], 0.1f);
    EXPECT_EQ(color[2], 0.3f);
    float base = 0.0f;
    EXPECT_TRUE(technique.table->GetFloat(Murmur("Width"), base));
    EXPECT_EQ(base, 0.0f) << "the technique's own table is left as it was";

    // A given id is used as it is, whatever the name; ints beyond 32 bits give their low word.
    ASSERT_TRUE(Run("m.set_ext_technique_var(3, " + std::to_string(Murmur("Count")) +
                    ", 'Width', (1 << 32) + 7)\n"
                    "m.set_ext_technique_var(3, 'Count', 0xFFFFFFFF)\n"));
    EXPECT_TRUE(own.GetInt(Murmur("Count"), count));
    // The second call of the snippet overwrote the 7 set by id; the low word of 0xFFFFFFFF has all
    // bits set, which is -1 as a signed int.
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(own.GetFloat(Murmur("Width"), width));
    // The name 'Width' was passed along with the id of Count, and Width keeps its value.
    EXPECT_EQ(width, 0.5f);
    // The call by id is repeated alone so that its result can be seen: the low word of (1 << 32) +
    // 7 is 7.
    ASSERT_TRUE(Run("m.set_ext_technique_var(3, " + std::to_string(Murmur("Count")) + ", 'Width', (1 << 32) + 7)\n"));
    EXPECT_TRUE(own.GetInt(Murmur("Count"), count));
    EXPECT_EQ(count, 7);
    // The technique lives on this function's stack, so the renderer must let go of the pointer
    // before the function returns.
    renderer.extTechniques.erase(render::kExtTechOutline);
}

}  // namespace
}  // namespace zubo::world
