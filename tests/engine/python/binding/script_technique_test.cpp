// render.technique through the embedded interpreter over a recording renderer, in a scratch
// "render" module (the render module itself comes later).
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/python/binding/script_technique.h"
#include "engine/python/engine_script_types.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using render::material_test::RecordingRenderer;

// Runs Python 2 snippets against render.technique and compares what reaches the recording
// renderer, as journal lines, with what the script sees, as text. The constructor publishes the
// renderer before the host starts, then builds a scratch render module, adds the technique type to
// it and imports it into the script's globals. Tests then drive it through Exec and Eval, and use
// OnGlobal when a C-level function needs the object itself. The journal is not cleared between
// steps, so an expectation on it covers all renderer calls since the fixture was built.
class ScriptTechniqueTest : public ::testing::Test {
protected:
    ScriptTechniqueTest() {
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        EXPECT_TRUE(harness.Start());
        // Py_InitModule3 and AddTechniqueType use the C API directly, so the interpreter lock is
        // held around them. The module pointer is borrowed, so nothing is released here.
        PyGILState_STATE lock = PyGILState_Ensure();
        EXPECT_TRUE(AddTechniqueType(Py_InitModule3("render", nullptr, "scratch render module")));
        PyGILState_Release(lock);
        EXPECT_TRUE(Exec("import render"));
    }
    ~ScriptTechniqueTest() override { harness.Shutdown(); }

    // Looks up a script global by name and hands it to ask while the interpreter lock is held. The
    // lookup yields a borrowed reference, or null if the name is not defined, so ask must not
    // release the object. The answer is stored before the lock is given back, so ask should return
    // a plain value or a pointer that something else keeps alive.
    template <typename Ask>
    auto OnGlobal(const char* name, Ask ask) {
        PyGILState_STATE lock = PyGILState_Ensure();
        auto answer = ask(PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name));
        PyGILState_Release(lock);
        return answer;
    }

    // Declared before the harness so that it is destroyed after it: the harness was given a bare
    // pointer to this renderer.
    RecordingRenderer renderer;
    HostHarness harness;
};

TEST_F(ScriptTechniqueTest, SimpleTechniquesReadTheirTwoTextsAsNumbers) {
    // With no arguments the type is simple and both numbers are 0. Texts are read up to the first
    // non-digit, so '12abc' becomes 12.
    ASSERT_TRUE(Exec("a = render.technique()\nb = render.technique(render.TECH_TYPE_SIMPLE, '3', '12abc')"));
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{"renderer CreateSimpleTechnique 0 0", "renderer CreateSimpleTechnique 3 12"}));
    EXPECT_EQ(Eval("str(a), repr(b)"), "('technique', 'technique')");
    EXPECT_TRUE(OnGlobal("a", [](PyObject* object) { return render_technique_Check(object); }));
    EXPECT_TRUE(
        OnGlobal("a", [](PyObject* object) { return IsEngineScriptObject(EngineScriptType::kTechnique, object); }));
    EXPECT_EQ(OnGlobal("b", [](PyObject* object) { return GetScriptTechnique(object); }),
              &renderer.Technique("simple:3:12"));
    // The check accepts null and answers false, so a caller need not test the pointer first. The
    // next line uses the module object as an example of a live object of another type.
    EXPECT_FALSE(render_technique_Check(nullptr));
    EXPECT_FALSE(OnGlobal("render", [](PyObject* object) { return render_technique_Check(object); }));
}

TEST_F(ScriptTechniqueTest, EffectTechniquesHoldOneReferenceWhileTheyLive) {
    // The backslash is escaped once for C++ and once for Python, so the script passes a path with
    // a single backslash, which is also what the journal literal holds.
    ASSERT_TRUE(Exec("t = render.technique(render.TECH_TYPE_EFFECT, 'shader\\\\a.fx', 'Main')"));
    EXPECT_EQ(renderer.journal.Lines(),
              (std::vector<std::string>{"renderer CreateTechnique shader\\a.fx Main null 0 []"}));
    render::material_test::RecordingTechnique& made = renderer.Technique("shader\\a.fx::Main");
    // The count is 2 while t lives, and falls to 1 with del t, because removing the last name
    // destroys the script object at once. The wrapper therefore accounts for exactly one
    // reference.
    EXPECT_EQ(made.references, 2);
    ASSERT_TRUE(Exec("del t"));
    EXPECT_EQ(made.references, 1);
}

TEST_F(ScriptTechniqueTest, BadArgumentsAndFailedCreationsRaise) {
    renderer.missingTechniques.insert("gone.fx::Main");
    struct Case {
        const char* expression;
        const char* error;
    };
    // An effect needs both texts, so one text is a ValueError. An unknown type such as 7 ends in
    // the same RuntimeError as an effect the renderer cannot make.
    for (const Case& c : {
             Case{"render.technique(1, 'a.fx')", "exceptions.ValueError: Effect Technique arguments error!"},
             Case{"render.technique(7)", "exceptions.RuntimeError: Effect Technique create error!"},
             Case{"render.technique(1, 'gone.fx', 'Main')", "exceptions.RuntimeError: Effect Technique create error!"},
             Case{"render.technique('x')", "exceptions.TypeError: an integer is required"},
             Case{"render.technique(0, 1)", "exceptions.TypeError: argument 2 must be string, not int"},
         }) {
        EXPECT_EQ(Eval(c.expression), std::string("<error: ") + c.error + ">") << c.expression;
    }
    // Five expressions ran but just one call was recorded, the one for gone.fx. The other four
    // were refused before the renderer was asked for anything.
    EXPECT_EQ(renderer.journal.Lines(), (std::vector<std::string>{"renderer CreateTechnique gone.fx Main null 0 []"}));
}

TEST_F(ScriptTechniqueTest, StateSettersCheckTheirArgumentsAndChangeNothing) {
    ASSERT_TRUE(Exec("t = render.technique()"));
    EXPECT_EQ(Eval("t.set_cull_mode(render.RS_CULL_CW), t.set_z_enable(1), t.set_sampler_filter(1, 2), t.commit()"),
              "(None, None, None, None)");
    // Calls twelve one-argument setters by name, each with 3. The number is accepted by all of
    // them alike, whatever constants belong to the setter.
    EXPECT_EQ(Eval("[getattr(t, name)(3) for name in ('set_z_buffer_mode', 'set_alpha_test_mode', 'set_alpha_ref', "
                   "'set_fill_mode', 'set_filter_mode', 'set_src_blend', 'set_dest_blend', 'set_src_blend_alpha', "
                   "'set_dest_blend_alpha', 'set_z_write_enable', 'enable_alpha_blend', "
                   "'enable_separate_alpha_blend')]"),
              "[None, None, None, None, None, None, None, None, None, None, None, None]");
    EXPECT_EQ(Eval("t.set_cull_mode('x')"), "<error: exceptions.TypeError: an integer is required>");
    // The two count errors are worded differently because they arise in different places:
    // set_sampler_filter parses its own argument tuple, while commit is declared without arguments
    // and Python itself refuses the call.
    EXPECT_EQ(Eval("t.set_sampler_filter(1)"),
              "<error: exceptions.TypeError: function takes exactly 2 arguments (1 given)>");
    EXPECT_EQ(Eval("t.commit(1)"), "<error: exceptions.TypeError: commit() takes no arguments (1 given)>");
    // The one line is the creation of t. Neither the accepted setter calls nor the refused ones
    // added to it.
    EXPECT_EQ(renderer.journal.Lines().size(), 1u);
}

TEST_F(ScriptTechniqueTest, TheRegistrationAddsTheStateConstants) {
    // Lists all names with either prefix, sorted by name, so a constant added, dropped or
    // renumbered fails here. Values are unique only within a family and even there some names are
    // aliases: RS_CULL_CW and RS_CULL_FRONT are both 1, while RS_FILL_WIREFRAME is 1 as well.
    EXPECT_EQ(Eval("sorted((k, v) for k, v in vars(render).items() if k.startswith(('TECH_', 'RS_')))"),
              "[('RS_BLEND_DESTALPHA', 7), ('RS_BLEND_DESTCOLOR', 9), ('RS_BLEND_INVDESTALPHA', 8), "
              "('RS_BLEND_INVDESTCOLOR', 10), ('RS_BLEND_INVSRCALPHA', 6), ('RS_BLEND_INVSRCCOLOR', 4), "
              "('RS_BLEND_ONE', 2), ('RS_BLEND_SRCALPHA', 5), ('RS_BLEND_SRCCOLOR', 3), ('RS_BLEND_ZERO', 1), "
              "('RS_CMP_ALWAYS', 7), ('RS_CMP_EQUAL', 2), ('RS_CMP_GREATER', 4), ('RS_CMP_GREATEREQUAL', 6), "
              "('RS_CMP_LESS', 1), ('RS_CMP_LESSEQUAL', 3), ('RS_CMP_NEVER', 0), ('RS_CMP_NOTEQUAL', 5), "
              "('RS_CULL_BACK', 2), ('RS_CULL_CCW', 2), ('RS_CULL_CW', 1), ('RS_CULL_FRONT', 1), "
              "('RS_CULL_NONE', 0), ('RS_FILL_SOLID', 2), ('RS_FILL_WIREFRAME', 1), ('RS_FOG_EXP', 2), "
              "('RS_FOG_EXP2', 3), ('RS_FOG_LINEAR', 4), ('RS_FOG_NONE', 1), ('RS_FOG_PIXEL', 2), "
              "('RS_FOG_VERTEX', 3), ('RS_NO_CULL', 0), ('RS_NO_FOG', 1), ('RS_NO_Z', 1), "
              "('RS_Z_READONLY', 3), ('RS_Z_READWRITE', 2), ('TECH_TYPE_EFFECT', 1), ('TECH_TYPE_SIMPLE', 0)]");
}

}  // namespace
}  // namespace zubo::python::testing
