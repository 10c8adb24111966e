// render.material through the embedded interpreter over recording materials, in a scratch "render"
// module (the render module itself comes later).
#include <Python.h>
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_technique.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/shared_object_type.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using render::material_test::RecordingMaterial;
using render::material_test::RecordingRenderer;
using render::material_test::RecordingTexture;

// Debian's libmurmurhash with the engine's seed stands behind the ids computed from names.
std::string MurmurIdText(const char* name) {
    uint32_t id = 0;
    lmmh_x86_32(name, static_cast<unsigned int>(std::strlen(name)), 0x9747b28cu, &id);
    return std::to_string(id);
}

// Release does nothing because the object is a fixture member: the script object that wraps it
// must not free it.
class LoadedResource final : public common::AsyncData {
public:
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override {}
};

class ScriptMaterialTest : public ::testing::Test {
protected:
    ScriptMaterialTest() {
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        EXPECT_TRUE(harness.Start());
        PyGILState_STATE lock = PyGILState_Ensure();
        PyObject* module = Py_InitModule3("render", nullptr, "scratch render module");
        EXPECT_TRUE(AddTechniqueType(module));
        EXPECT_TRUE(AddMaterialType(module));
        PyGILState_Release(lock);
        EXPECT_TRUE(Exec("import render"));
    }
    // The interpreter goes down here, in the body, before the members are destroyed, so objects
    // still held by scripts can give back their engine references.
    ~ScriptMaterialTest() override { harness.Shutdown(); }

    // Hands the engine object to the scripts as a global name, through the C-level function.
    void PublishMaterial(const char* name, render::IMaterial* material) { Publish(name, NewScriptMaterial(material)); }
    void PublishTexture(const char* name, render::ITexture* texture) { Publish(name, NewScriptTexture(texture)); }
    // Takes over the new reference in made: the dictionary adds its own and this one is dropped,
    // so deleting the name in a script can free the object.
    void Publish(const char* name, PyObject* made) {
        PyGILState_STATE lock = PyGILState_Ensure();
        ASSERT_NE(made, nullptr);
        PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name, made);
        Py_DECREF(made);
        PyGILState_Release(lock);
    }
    // A material for the scripts as "m", its journal lines from here on.
    RecordingMaterial& ScriptMaterial() {
        // The name mat starts the journal lines of this material. Clearing comes after publishing,
        // so a test can compare the whole journal with its own calls.
        RecordingMaterial& material = renderer.NewMaterial("mat");
        PublishMaterial("m", &material);
        renderer.journal.Clear();
        return material;
    }

    RecordingRenderer renderer;
    // Outlives the scripts' shared objects.
    LoadedResource resource;
    HostHarness harness;
};

TEST_F(ScriptMaterialTest, EachKindOfSourceMakesItsMaterial) {
    Publish("resource", NewSharedObject(&resource));
    ASSERT_TRUE(
        Exec("a = render.material('mtl\\\\a.mtl')\n"
             "b = render.material(resource)\n"
             "c = render.material(render.technique(render.TECH_TYPE_EFFECT, 'e.fx', 'Main'))\n"
             "d = render.material(a)"));
    // Four materials give five lines, because making the technique for c is recorded too.
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{
                  "renderer LoadMaterial mtl\\a.mtl", "renderer CreateMaterialFromResource resource",
                  "renderer CreateTechnique e.fx Main null 0 []", "renderer CreateMaterialFromTechnique e.fx::Main",
                  "renderer CloneMaterial file:mtl\\a.mtl"}));
    EXPECT_EQ(Eval("str(a), repr(b), str(c), str(d)"),
              "('file:mtl\\\\a.mtl', 'resource', 'tech:e.fx::Main', "
              "'clone:file:mtl\\\\a.mtl')");
    EXPECT_EQ(Eval("c.get_technique_name(), a.get_technique_name()"), "('e.fx::Main', '')");
    RecordingMaterial& loaded = renderer.materials.front();
    // The first material made belongs to a. The 1 shows that d, being a clone, holds no reference
    // to its source, so none is left after the del.
    EXPECT_EQ(loaded.references, 1);
    ASSERT_TRUE(Exec("del a, d"));
    EXPECT_EQ(loaded.references, 0);
}

TEST_F(ScriptMaterialTest, AnythingElseAndEveryNullResultRaise) {
    renderer.missingFiles.insert("gone.mtl");
    const std::string error = "<error: exceptions.ValueError: Material create error!>";
    Publish("empty_shared", NewEngineScriptObject(EngineScriptType::kSharedObject));
    // A missing file, a wrong type, a shared object without data and a material object without a
    // material all end in the same error. Only the missing file gets as far as the renderer, as
    // the single journal line below shows.
    for (const char* expression :
         {"render.material('gone.mtl')", "render.material(3)", "render.material(None)", "render.material(empty_shared)",
          "render.material(render.material.__new__(render.material))"}) {
        EXPECT_EQ(Eval(expression), error) << expression;
    }
    EXPECT_EQ(Eval("render.material()"), "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>");
    EXPECT_EQ(renderer.journal.Lines(), (std::vector<std::string>{"renderer LoadMaterial gone.mtl"}));
}

TEST_F(ScriptMaterialTest, TheCLevelFunctionsAndThePlugInTableAgree) {
    PyGILState_STATE lock = PyGILState_Ensure();
    PyObject* made = render_material_New();
    EXPECT_TRUE(render_material_Check(made));
    EXPECT_TRUE(IsEngineScriptObject(EngineScriptType::kMaterial, made));
    EXPECT_EQ(GetScriptMaterial(made), nullptr);
    RecordingMaterial& material = renderer.NewMaterial("given");
    // The object takes over the reference it is given instead of adding one: when it dies below,
    // the count falls to 0.
    SetScriptMaterial(made, &material);
    EXPECT_EQ(GetScriptMaterial(made), &material);
    PyObject* text = PyObject_Str(made);
    EXPECT_STREQ(PyString_AsString(text), "given");
    Py_DECREF(text);
    PyObject* table = NewEngineScriptObject(EngineScriptType::kMaterial);
    EXPECT_TRUE(render_material_Check(table));
    // Null and None both answer false, so a caller can check an object pointer without testing it
    // for null first.
    EXPECT_FALSE(render_material_Check(nullptr));
    EXPECT_FALSE(render_material_Check(Py_None));
    Py_DECREF(table);
    Py_DECREF(made);
    PyGILState_Release(lock);
    EXPECT_EQ(material.references, 0);
    // A script subclass without its own __init__ goes through the inherited constructor and gets a
    // real material.
    ASSERT_TRUE(Exec("class Mine(render.material): pass\nmine = Mine('x.mtl')"));
    EXPECT_EQ(Eval("str(mine)"), "'file:x.mtl'");
}

TEST_F(ScriptMaterialTest, SetVarPicksTheSetterByTheKindOfValue) {
    ScriptMaterial();
    RecordingTexture& texture = renderer.textures.emplace_back("tex\\a.png");
    PublishTexture("t", &texture);
    const std::string diffuse = MurmurIdText("Diffuse");
    struct Case {
        const char* value;
        std::string call;
    };
    // In Python a bool is also an int, so bool has to be recognised first or True would go to
    // SetVarInt. A long is cut to 32 bits and read as signed, which turns 4294967295 into -1. For
    // a tuple the first item decides: (1.5, 2) is a float array, and the 2 is converted.
    for (const Case& c : {
             Case{"True", "SetVarBool " + diffuse + " 1 Diffuse"},
             Case{"False", "SetVarBool " + diffuse + " 0 Diffuse"},
             Case{"-7", "SetVarInt " + diffuse + " -7 Diffuse"},
             Case{"4294967295L", "SetVarInt " + diffuse + " -1 Diffuse"},
             Case{"0.5", "SetVarFloat " + diffuse + " 0.500000 Diffuse"},
             Case{"(1.0, 2.0, 3.0)", "SetFloatArray " + diffuse + " 1.000000,2.000000,3.000000, 3 Diffuse"},
             Case{"(1.5, 2)", "SetFloatArray " + diffuse + " 1.500000,2.000000, 2 Diffuse"},
             Case{"t", "SetTexture " + diffuse + " tex\\a.png Diffuse"},
         }) {
        renderer.journal.Clear();
        EXPECT_EQ(Eval(std::string("m.set_var('Diffuse', ") + c.value + ")"), "None") << c.value;
        EXPECT_EQ(renderer.journal.Lines(), std::vector<std::string>{"mat " + c.call}) << c.value;
    }
    renderer.journal.Clear();
    // A number in front is used as the id as it stands, with no hashing of the name.
    EXPECT_EQ(Eval("m.set_var(12, 'Diffuse', 2.0)"), "None");
    EXPECT_EQ(renderer.journal.Lines(), std::vector<std::string>{"mat SetVarFloat 12 2.000000 Diffuse"});
    renderer.journal.Clear();
    const std::string unsupported = "<error: exceptions.TypeError: Materail var type unsupported!>";
    // (1, 2, 3) is refused because its first item is an int, and the empty tuple because it has no
    // first item to decide by.
    for (const char* value : {"(1, 2, 3)", "()", "'abc'", "None", "[1.0]"}) {
        EXPECT_EQ(Eval(std::string("m.set_var('Diffuse', ") + value + ")"), unsupported) << value;
    }
    // The first item is a float, so this counts as a float array and fails only while converting
    // 'x'. The empty journal shows that no partly filled array was handed on.
    EXPECT_EQ(Eval("m.set_var('Diffuse', (1.0, 'x'))"), "<error: exceptions.TypeError: a float is required>");
    EXPECT_TRUE(renderer.journal.Lines().empty());
}

TEST_F(ScriptMaterialTest, GetVarReadsTheKindsScriptsKnow) {
    RecordingMaterial& material = ScriptMaterial();
    RecordingTexture& texture = renderer.textures.emplace_back("tex\\b.png");
    // The first number is the kind: 1 is a bool, 5 a float, 7 four floats and 9 a texture. Ids 5
    // to 8 read as None for different reasons: kind 2 is not converted, id 6 carries a false flag,
    // id 7 has no texture and id 8 was never added.
    material.vars[1] = {1, {1.0f}};
    material.vars[2] = {5, {0.25f}};
    material.vars[3] = {7, {1.0f, 2.0f, 3.0f, 4.0f}};
    material.vars[4] = {9, {}};
    material.textures[4] = &texture;
    material.vars[5] = {2, {3.0f}};
    material.vars[6] = {5, {}, false};
    material.vars[7] = {9, {}};
    EXPECT_EQ(Eval("[m.get_var(i, 'v') for i in range(1, 9)]"),
              "[True, 0.25, (1.0, 2.0, 3.0, 4.0), tex\\b.png, None, None, None, None]");
    // The list above is gone, and the texture object in it has given back its reference. An object
    // that a script keeps holds one until it is deleted.
    EXPECT_EQ(texture.references, 1);
    EXPECT_EQ(Eval("type(m.get_var(4, 'v')).__name__"), "'texture'");
    ASSERT_TRUE(Exec("kept = m.get_var(4, 'v')"));
    EXPECT_EQ(texture.references, 2);
    ASSERT_TRUE(Exec("del kept"));
    EXPECT_EQ(texture.references, 1);
    // With a name alone, get_var looks under the engine's own hash of it, so the entry has to be
    // stored under that value.
    material.vars[common::HashString("Gloss")] = {5, {0.5f}};
    EXPECT_EQ(Eval("m.get_var('Gloss')"), "0.5");
}

TEST_F(ScriptMaterialTest, TexturesBindByTextureOrPath) {
    RecordingMaterial& material = ScriptMaterial();
    RecordingTexture& texture = renderer.textures.emplace_back("tex\\c.png");
    PublishTexture("t", &texture);
    // A texture object and a path go to different setters. The optional 1 at the end is accepted
    // but leaves no trace in the journal line.
    ASSERT_TRUE(Exec("m.set_texture('Tex0', t)\nm.set_texture(9, 'Tex1', 'tex\\\\d.png', 1)"));
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{"mat SetTexture " + MurmurIdText("Tex0") + " tex\\c.png Tex0",
                                        "mat SetTextureFile 9 tex\\d.png Tex1"}));
    EXPECT_EQ(Eval("m.get_texture('Tex0'), m.get_texture(9, 'Tex1'), m.get_texture('None')"),
              "('tex\\\\c.png', 'tex\\\\d.png', None)");
    EXPECT_EQ(Eval("m.set_texture('Tex0', 3)"),
              "<error: exceptions.TypeError: a string or render.texture is required!>");
    // Still the two entries from above, so the refused 3 added nothing.
    EXPECT_EQ(material.textures.size(), 2u);
}

TEST_F(ScriptMaterialTest, AlphaAndTheOtherSettings) {
    RecordingMaterial& material = ScriptMaterial();
    ASSERT_TRUE(Exec("m.alpha = 0.5\nm.alpha_ref = 40\nm.transparent_mode = 3"));
    // 0.5 times 255 is 127.5 and is truncated to 127, so reading gives 127/255, about 0.498, and
    // not the 0.5 that was written.
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{"mat SetAlpha 127", "mat SetAlphaRef 40", "mat SetTransparentMode 3"}));
    EXPECT_EQ(Eval("m.alpha == 127 / 255.0, m.alpha_ref, m.transparent_mode"), "(True, 40, 3)");
    // Both ends of the range are allowed. The 0 set last is what the check after the refusals
    // expects to find.
    ASSERT_TRUE(Exec("m.alpha = 1\nm.alpha = 0"));
    struct Case {
        const char* change;
        const char* error;
    };
    // Comparisons of NaN with 0 or 1 by less or greater are false, so a plain test for below 0 or
    // above 1 would let it pass; the range check has to be one that NaN fails. Deleting an
    // attribute gets the same message as a value of the wrong type.
    for (const Case& c : {
             Case{"setattr(m, 'alpha', 1.5)", "TypeError: alpha should between [0, 1]"},
             Case{"setattr(m, 'alpha', -0.01)", "TypeError: alpha should between [0, 1]"},
             Case{"setattr(m, 'alpha', float('nan'))", "TypeError: alpha should between [0, 1]"},
             Case{"setattr(m, 'alpha', '1')", "TypeError: a float is required!"},
             Case{"setattr(m, 'alpha_ref', 1.0)", "TypeError: a int is required!"},
             Case{"setattr(m, 'transparent_mode', None)", "TypeError: a int is required!"},
             Case{"delattr(m, 'transparent_mode')", "TypeError: a int is required!"},
         }) {
        EXPECT_EQ(Eval(c.change), std::string("<error: exceptions.") + c.error + ">") << c.change;
    }
    EXPECT_EQ(material.alpha, 0);
    material.hasAlpha = false;
    material.hasAlphaRef = false;
    EXPECT_EQ(Eval("m.alpha, m.alpha_ref"), "(None, None)");
}

TEST_F(ScriptMaterialTest, TechniquesAndStaticMacros) {
    RecordingMaterial& material = ScriptMaterial();
    material.refusedTechniques.insert("bad.fx::Main");
    material.refusedMacros.insert("LOCKED");
    // get_macro answers with a bool here, true only for the text TRUE, so ONE with the value 1
    // reads as False, just like a macro that is not defined.
    material.macros = {{"ON", "TRUE"}, {"ONE", "1"}};
    EXPECT_EQ(Eval("m.set_technique(render.TECH_TYPE_EFFECT, 'e.fx::Main'), m.set_technique(1, 'bad.fx::Main')"),
              "(True, False)");
    EXPECT_EQ(Eval("m.get_macro('ON'), m.get_macro('ONE'), m.get_macro('UNDEFINED')"), "(True, False, False)");
    EXPECT_EQ(Eval("m.set_macro('FOG', 'TRUE'), m.set_macro('LOCKED', 'TRUE'), m.del_macro('ON')"),
              "(True, False, True)");
    ASSERT_TRUE(Exec("m.rebuild_tech()\nm.force_rebuild_tech()\nm.force_rebuild_tech()"));
    const std::vector<std::string> lines = renderer.journal.Lines();
    // Two technique calls, two SetMacro, one UndoMacro and one rebuild make six; each forced
    // rebuild adds a macro and a rebuild, which makes ten. Reading macros leaves no line.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"mat SetTechniqueByName 1 e.fx::Main", "mat SetTechniqueByName 1 bad.fx::Main",
                                        "mat SetMacro FOG TRUE", "mat SetMacro LOCKED TRUE", "mat UndoMacro ON",
                                        "mat RebuildTechniques"}));
    // rfind from position 0 can match only at the start, so this checks a prefix. The rest of the
    // name has to differ between the two forced rebuilds, as comparing entries 6 and 8 shows:
    // setting the same macro to 1 again would leave the macro set as it was.
    EXPECT_EQ(lines[6].rfind("mat SetMacro MY_CUSTOM_DEBUG_REBUILD_", 0), 0u);
    EXPECT_EQ(lines[6].substr(lines[6].size() - 2), " 1");
    EXPECT_NE(lines[6], lines[8]);
    EXPECT_EQ(lines[7], "mat RebuildTechniques");
    // Without a macro set the answer is None, which a script can tell from the False of an
    // undefined macro.
    material.hasMacroSet = false;
    EXPECT_EQ(Eval("m.get_macro('ON')"), "None");
}

TEST_F(ScriptMaterialTest, AnAsynchronousRebuildCallsBackWithItsData) {
    RecordingMaterial& material = ScriptMaterial();
    ASSERT_TRUE(Exec("heard = []\nm.rebuild_tech_asyn(heard.append, 'done')\nm.rebuild_tech_asyn(heard.append, 2)"));
    // Nothing is heard until the material finishes its rebuilds, so the callback and its data have
    // to stay alive in between. They are then called in the order of the requests.
    EXPECT_EQ(Eval("heard"), "[]");
    material.FinishRebuilds();
    EXPECT_EQ(Eval("heard"), "['done', 2]");
    // None is allowed as the callback, and finishing that rebuild must not try to call it.
    ASSERT_TRUE(Exec("m.rebuild_tech_asyn(None, 3)"));
    material.FinishRebuilds();
    EXPECT_EQ(Eval("m.rebuild_tech_asyn(heard.append)"),
              "<error: exceptions.TypeError: function takes exactly 2 arguments (1 given)>");
}

TEST_F(ScriptMaterialTest, AnObjectWithoutMaterialAnswersNone) {
    // __new__ without __init__ gives an object with no material. Its getters answer None or an
    // empty string, set_var quietly does nothing and set_macro reports False, so a script gets no
    // exception and the renderer sees no call.
    ASSERT_TRUE(Exec("e = render.material.__new__(render.material)"));
    EXPECT_EQ(Eval("e.get_var('a'), e.set_var('a', 1), e.get_texture('a'), e.get_technique_name(), str(e)"),
              "(None, None, None, '', '')");
    EXPECT_EQ(Eval("e.alpha, e.set_macro('A', 'B'), e.get_macro('A')"), "(None, False, None)");
    EXPECT_TRUE(renderer.journal.Lines().empty());
}

}  // namespace
}  // namespace zubo::python::testing
