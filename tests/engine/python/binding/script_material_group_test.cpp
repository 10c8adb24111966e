// render.material_group and render.material_group_data through the embedded interpreter, over the
// real material groups and group data with recording materials, in a scratch "render" module.
#include <Python.h>
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/material/material_group.h"
#include "engine/material/material_group_data.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_material_group.h"
#include "engine/python/binding/script_material_group_data.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/engine_script_types.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using render::MaterialGroup;
using render::MaterialGroupData;
using render::material_test::RecordingMaterial;
using render::material_test::RecordingRenderer;
using render::material_test::RecordingShaderParam;

// Debian's libmurmurhash with the engine's seed stands behind the ids computed from names.
uint32_t MurmurId(const char* name) {
    uint32_t id = 0;
    lmmh_x86_32(name, static_cast<unsigned int>(std::strlen(name)), 0x9747b28cu, &id);
    return id;
}

// Each test starts with a group of two instances made from one group data: i0 from skin and i1
// from hair. Scripts see the group as g and its data as d, while the test keeps the engine objects
// at hand to check what arrived in them.
class ScriptMaterialGroupTest : public ::testing::Test {
protected:
    ScriptMaterialGroupTest() : data(new MaterialGroupData("g.mtg", renderer)), group(new MaterialGroup(renderer)) {
        for (const char* name : {"skin", "hair"}) {
            RecordingMaterial& material = renderer.NewMaterial(name);
            data->AddMaterial(&material);
            // The data keeps the material alive from here on, so the reference that came with
            // NewMaterial is given up.
            material.Release();
        }
        group->AddData(data);
        // Both loading and cloning group data end up here, and the pointer is kept so that a test
        // can look at what was made.
        renderer.groupDataMaker = [this](const std::string& name) {
            made.push_back(new MaterialGroupData(name.c_str(), renderer));
            return made.back();
        };
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        EXPECT_TRUE(harness.Start());
        PyGILState_STATE lock = PyGILState_Ensure();
        PyObject* module = Py_InitModule3("render", nullptr, "scratch render module");
        EXPECT_TRUE(AddMaterialType(module));
        EXPECT_TRUE(AddMaterialGroupType(module));
        EXPECT_TRUE(AddMaterialGroupDataType(module));
        PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
        for (auto [name, object] :
             {std::pair{"g", NewScriptMaterialGroup(group)}, std::pair{"d", NewScriptMaterialGroupData(data)}}) {
            // The dictionary takes its own reference, so the one returned by the New function is
            // dropped right after; without that, g and d would never be freed when their names go.
            PyDict_SetItemString(globals, name, object);
            Py_DECREF(object);
        }
        PyGILState_Release(lock);
        EXPECT_TRUE(Exec("import render"));
        // Cleared last, so that lines written while setting up do not count in a test.
        renderer.journal.Clear();
    }
    ~ScriptMaterialGroupTest() override {
        // The interpreter goes down first, while the group and data that its objects refer to
        // still exist. Only then are the references from the two new expressions released.
        harness.Shutdown();
        group->Release();
        data->Release();
    }
    // The downcast holds because the group's materials come from the recording renderer. The index
    // has to be one that the group has, since the result is dereferenced without a check.
    RecordingMaterial& Instance(uint32_t index) { return *static_cast<RecordingMaterial*>(group->GetMaterial(index)); }

    // Has to stay above data and group: members are built in the order of their declaration, and
    // both constructors take the renderer.
    RecordingRenderer renderer;
    MaterialGroupData* data;
    MaterialGroup* group;
    // Plain pointers without ownership: once the scripts drop the data, the entries point at
    // destroyed objects and must not be read.
    std::vector<MaterialGroupData*> made;
    HostHarness harness;
};

TEST_F(ScriptMaterialGroupTest, ScriptsCannotMakeAGroupAndSeeItsMaterials) {
    EXPECT_EQ(Eval("render.material_group()"),
              "<error: exceptions.TypeError: material_group can not be instanced alone!>");
    EXPECT_EQ(Eval("str(g), repr(g), g.count"), "('material_group', 'material_group', 2)");
    // A negative index does not count from the end as it would in a Python list; like one past the
    // end, it gives None.
    EXPECT_EQ(Eval("str(g.get_at(0)), str(g.get_at(1)), g.get_at(2), g.get_at(-1)"), "('i0', 'i1', None, None)");
    EXPECT_EQ(Eval("g.enable_copy()"), "None");
    EXPECT_EQ(Eval("g.alpha_ref"),
              "<error: exceptions.AttributeError: attribute 'alpha_ref' of "
              "'render.material_group' objects is not readable>");
    PyGILState_STATE lock = PyGILState_Ensure();
    // An object made through the type table passes the type check but has no group yet, so callers
    // of GetScriptMaterialGroup have to expect null.
    PyObject* empty = NewEngineScriptObject(EngineScriptType::kMaterialGroup);
    EXPECT_TRUE(render_material_group_Check(empty));
    EXPECT_EQ(GetScriptMaterialGroup(empty), nullptr);
    Py_DECREF(empty);
    PyGILState_Release(lock);
}

TEST_F(ScriptMaterialGroupTest, SetVarGoesThroughTheScriptControlAndNamesARefusal) {
    // The first number is the kind of the variable: 5 takes a float, 1 a bool and 2 an int. Shine
    // is known to the first instance only, Glow and Count to the second only, and that is enough
    // for the group to accept them. Array is declared by neither, yet a tuple of floats is
    // accepted for it.
    Instance(0).vars[MurmurId("Shine")] = {5, {0.0f}};
    Instance(1).vars[MurmurId("Glow")] = {1, {0.0f}};
    Instance(1).vars[MurmurId("Count")] = {2, {0.0f}};
    EXPECT_EQ(Eval("g.set_var('Shine', 0.5), g.set_var('Glow', True), g.set_var('Count', 3), "
                   "g.set_var('Count', 7L), g.set_var('Array', (1.0, 2.0))"),
              "(None, None, None, None, None)");
    // The values land in controller 1, the one that script calls write to; controller 2 must stay
    // untouched.
    render::IMaterialController* control = group->GetController(1);
    EXPECT_FLOAT_EQ(control->GetParam(MurmurId("Shine"))->GetFloat(), 0.5f);
    EXPECT_EQ(static_cast<RecordingShaderParam*>(control->GetParam(MurmurId("Array")))->values,
              (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(group->GetController(2)->GetParam(MurmurId("Shine")), nullptr);
    struct Case {
        const char* call;
        const char* error;
    };
    // The value's type has to match the declared kind exactly: even 1 is refused for the float
    // Shine. The type named in the message follows the value, so True reports bool and not int. A
    // tuple of ints counts as an unsupported type rather than a mismatch.
    for (const Case& c : {
             Case{"g.set_var('Shine', 1)",
                  "SetMaterialCtrlVar error, input  type(int) mismatched,or name(var_value) not right!"},
             Case{"g.set_var('Shine', True)",
                  "SetMaterialCtrlVar error, input type(bool) mismatched,or name(var_value) not right!"},
             Case{"g.set_var('Shine', 1L)",
                  "SetMaterialCtrlVar error, input  type(long) mismatched,or name(var_value) not right!"},
             Case{"g.set_var('Missing', 1.0)",
                  "SetMaterialCtrlVar error, input  type(float) mismatched,or name(var_value) not right!"},
             Case{"g.set_var('Shine', 'abc')", "Materail var type unsupported!"},
             Case{"g.set_var('Shine', (1, 2))", "Materail var type unsupported!"},
         }) {
        EXPECT_EQ(Eval(c.call), std::string("<error: exceptions.TypeError: ") + c.error + ">") << c.call;
    }
    // With a number in front, that number is the id and the name follows it; given the hash of
    // Shine, the call reaches the same parameter.
    EXPECT_EQ(Eval("g.set_var(" + std::to_string(MurmurId("Shine")) + ", 'Shine', 0.25)"), "None");
    EXPECT_FLOAT_EQ(control->GetParam(MurmurId("Shine"))->GetFloat(), 0.25f);
}

TEST_F(ScriptMaterialGroupTest, GetVarReadsBoolsFloatsAndTexturesAndLogsTheRest) {
    Instance(0).vars[MurmurId("Shine")] = {5, {0.0f}};
    Instance(0).vars[MurmurId("Glow")] = {1, {0.0f}};
    ASSERT_TRUE(
        Exec("g.set_var('Shine', 0.5)\ng.set_var('Glow', True)\ng.set_var('Tint', (1.0, 2.0, 3.0, 4.0))\n"
             "g.set_texture('Tex0', 'tex\\\\a.png')"));
    render::IMaterialController* control = group->GetController(1);
    // Turns the stored array into kind 7, which the group does not convert to a script value, so
    // get_var gives None and logs. The log count of 1 below also shows that the unknown name
    // Nothing gave None without this message.
    static_cast<RecordingShaderParam*>(control->GetParam(MurmurId("Tint")))->type = 7;
    EXPECT_EQ(Eval("g.get_var('Shine'), g.get_var('Glow'), str(g.get_var('Tex0')), g.get_var('Nothing')"),
              "(0.5, True, 'tex\\\\a.png', None)");
    EXPECT_EQ(Eval("g.get_var('Tint')"), "None");
    EXPECT_EQ(harness.log.Count("not support the param type, contact the developer"), 1u);
}

TEST_F(ScriptMaterialGroupTest, AlphaModesMacrosAndTechniquesGoThroughTheScriptControl) {
    ASSERT_TRUE(Exec("g.alpha = 128\ng.transparent_mode = 3\ng.alpha_ref = 9"));
    EXPECT_EQ(Eval("g.alpha, g.transparent_mode"), "(128, 3)");
    // Scripts give alpha as a whole number out of 255 and the controller keeps a fraction, so 128
    // is stored as about 0.502 and has to come back as 128.
    EXPECT_FLOAT_EQ(group->GetController(1)->GetAlpha(), 128 / 255.0f);
    EXPECT_EQ(group->GetController(1)->GetTransparentMode(), 3);
    EXPECT_EQ(Instance(0).alphaRef, 9);
    for (const char* change :
         {"setattr(g, 'alpha', 1.0)", "setattr(g, 'transparent_mode', '3')", "setattr(g, 'alpha_ref', None)"}) {
        EXPECT_EQ(Eval(change), "<error: exceptions.TypeError: a int is required!>") << change;
    }
    ASSERT_TRUE(Exec("g.set_macro('FOG', '1')"));
    EXPECT_EQ(Eval("g.has_macro('FOG'), g.get_macro('FOG'), g.has_macro('RAIN'), g.get_macro('RAIN')"),
              "(True, '1', False, None)");
    EXPECT_EQ(Eval("g.set_technique(1, 'e.fx::Main')"), "True");
    EXPECT_EQ(group->GetController(1)->GetMacro("FOG"), std::string("1"));
    renderer.journal.Clear();
    ASSERT_TRUE(Exec("g.rebuild_tech()\ng.force_rebuild_tech()"));
    EXPECT_FALSE(renderer.journal.Of("i0 RebuildTechniques").empty());
}

TEST_F(ScriptMaterialGroupTest, ResetClearsTheScriptControlOrGoesBackToTheData) {
    ASSERT_TRUE(Exec("g.set_macro('FOG', '1')"));
    group->GetController(2)->SetMacro("RAIN", "1");
    // With False and True the macros of both controllers stay, but the instances are made anew
    // from the data: i0 and i1 are taken, so the new copy of skin is i2.
    ASSERT_TRUE(Exec("g.reset(False, True)"));
    EXPECT_EQ(group->GetController(1)->GetMacro("FOG"), std::string("1"));
    EXPECT_EQ(group->GetController(2)->GetMacro("RAIN"), std::string("1"));
    EXPECT_FALSE(renderer.journal.Of("i2 of skin").empty());
    // Without arguments only controller 1 is cleared, so RAIN in controller 2 stays; reset(True)
    // below clears both.
    ASSERT_TRUE(Exec("g.reset()"));
    EXPECT_EQ(group->GetController(1)->GetMacro("FOG"), nullptr);
    EXPECT_EQ(group->GetController(2)->GetMacro("RAIN"), std::string("1"));
    ASSERT_TRUE(Exec("g.set_macro('FOG', '1')\ng.reset(True)"));
    EXPECT_EQ(group->GetController(1)->GetMacro("FOG"), nullptr);
    EXPECT_EQ(group->GetController(2)->GetMacro("RAIN"), nullptr);
}

TEST_F(ScriptMaterialGroupTest, TexturesAndRenderTargetsBindThroughTheScriptControl) {
    renderer.renderTargets["Scene"] = std::make_unique<render::material_test::RecordingRenderTarget>("rt:Scene");
    // Backslashes pass through two layers of escaping: four in the C++ source are two in the
    // script and one in the name.
    ASSERT_TRUE(
        Exec("g.set_texture('Tex0', 'tex\\\\b.png')\ng.set_rendertarget_texture('Tex1', 'Scene')\n"
             "g.set_rendertarget_texture(5, 'Tex2', 'Scene', 0)"));
    render::IMaterialController* control = group->GetController(1);
    EXPECT_STREQ(control->GetParam(MurmurId("Tex0"))->GetTexture()->GetName(), "tex\\b.png");
    EXPECT_STREQ(control->GetParam(MurmurId("Tex1"))->GetTexture()->GetName(), "rt:Scene");
    EXPECT_STREQ(control->GetParam(5)->GetTexture()->GetName(), "rt:Scene");
    EXPECT_FALSE(renderer.renderTargets["Scene"]->flag);
    EXPECT_EQ(Eval("g.set_texture('Tex0', 1)"),
              "<error: exceptions.TypeError: a string or render.texture is required!>");
}

TEST_F(ScriptMaterialGroupTest, GroupDataListsAndReplacesItsMaterials) {
    EXPECT_EQ(Eval("d.count, str(d.get(0)), str(d.get('hair')), d.get(5), d.get('none'), d.get(-1)"),
              "(2, 'skin', 'hair', None, None, None)");
    EXPECT_EQ(Eval("d.get(2.5)"), "<error: exceptions.TypeError: an int or string is required!>");
    EXPECT_EQ(Eval("d.set(0, 'x')"), "<error: exceptions.TypeError: a render.material is required!>");
    // Slot 1 held hair until now; afterwards both slots name skin.
    ASSERT_TRUE(Exec("d.set(1, d.get(0))"));
    EXPECT_STREQ(data->GetMaterial(1)->GetName(), "skin");
    EXPECT_EQ(Eval("str(d)"), "'" + std::string(data->GetName()) + "'");
}

TEST_F(ScriptMaterialGroupTest, GroupDataComesFromAPathOrOtherData) {
    // A string is a path to load, while an existing group data is cloned; the journal shows one
    // renderer call for each.
    ASSERT_TRUE(Exec("a = render.material_group_data('m\\\\x.mtg')\nb = render.material_group_data(d)"));
    EXPECT_EQ(renderer.journal.Lines(), (std::vector<std::string>{"renderer LoadMaterialGroupData m\\x.mtg",
                                                                  "renderer CloneMaterialGroupData g.mtg"}));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_STREQ(made[1]->GetFileName(), "clone:g.mtg");
    renderer.missingFiles.insert("gone.mtg");
    EXPECT_EQ(Eval("render.material_group_data('gone.mtg')"),
              "<error: exceptions.ValueError: MaterialGroupData create error!>");
    EXPECT_EQ(Eval("render.material_group_data(3)"),
              "<error: exceptions.TypeError: a path or a material_group_data is required!>");
    ASSERT_TRUE(Exec("del a, b"));
    // Each script object held the last reference to its data. The count of exactly 2 also shows
    // that the two refused calls destroyed nothing.
    EXPECT_EQ(renderer.destroyedData, 2);
}

}  // namespace
}  // namespace zubo::python::testing
