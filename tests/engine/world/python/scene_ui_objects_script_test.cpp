// world.textobject, world.simuiobject and world.primitives in the embedded interpreter, over the scene's own
// objects and a renderer of real primitives (without device buffers) and a recording font; the records the
// builders write equal numpy's structured arrays of the same tuples (prim_records_reference.py).
#include <Python.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/python/py_primitives.h"
#include "engine/world/python/py_sim_ui_object.h"
#include "engine/world/python/py_text_object.h"
#include "engine/world/python/py_world_module.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/world/objects/sim_ui_factory.h"
#include "engine/world/objects/text_object.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/space/i_prim_object.h"
#include "engine/world/space/i_sim_ui_object.h"
#include "engine/world/space/i_text_object.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world::scene_ui_objects {
namespace {

using testing::CountedTexture;
using testing::DrawItemRenderer;
using testing::RecordingFont;

// Runs short Python snippets against the world module and compares the repr of each result, or its
// error text, with an expected string. The fixture puts a scene and a wrapped texture into
// __main__; tests create objects there by script, then fetch the C++ object behind a global to
// check state directly. For primitives, the vertex bytes are also compared with those an external
// numpy script writes from the same input. The interpreter is shared by the tests, so every global
// a test makes has to be deleted before the fixture's font, renderer and texture go away.
struct ShownCase {
    const char* code;
    const char* shown;
};

// Returns a borrowed reference, so callers must not release it, and it holds only while __main__
// keeps the name. A missing name gives null without setting a Python error.
PyObject* MainGlobal(const char* name) {
    return PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name);
}

// Members are built before SetUp and destroyed after TearDown, in reverse order of declaration.
// font stands before renderer because the renderer keeps a pointer to it.
class SceneUiObjectsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer.font = &font;
        // Another test in the same process may have started the interpreter already. It is not
        // shut down here, which is why TearDown has to clean __main__.
        if (!Py_IsInitialized())
            Py_Initialize();
        // Both modules have to be set up before the script below can import them.
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        PyObject* wrapped = python::NewScriptTexture(&texture);
        ASSERT_NE(wrapped, nullptr);
        PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "tex", wrapped);
        // PyDict_SetItemString takes its own reference instead of stealing this one. After the
        // release __main__ is the owner, so deleting the global tex in TearDown lets go of the
        // wrapper while the texture member still exists.
        Py_DECREF(wrapped);
        ASSERT_TRUE(Run("import world, math3d\nscene = world.scene()\n"));
    }
    void TearDown() override {
        // The names are copied into a list first, because a dictionary must not change size while
        // it is iterated. The copy is made before the loop binds name, so the loop does not delete
        // its own variable and the last line can.
        ASSERT_TRUE(
            Run("for name in list(globals().keys()):\n"
                "    if not name.startswith('__') and name not in ('world', 'math3d'):\n"
                "        del globals()[name]\n"
                "del name\n"));
        // The registry is cleared once the script names are gone and before the counts are read,
        // so a count above zero means that something still holds an object.
        SceneRegistry::Instance().Clear();
        EXPECT_EQ(TextObjectFactory::Instance().GetLiveCount(), 0u);
        EXPECT_EQ(SimUiObjectFactory::Instance().GetLiveCount(), 0u);
    }

    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    // Rows run in order and share the script's state, so a setattr row changes what later rows
    // read. setattr is used because Eval takes an expression and an assignment is a statement. The
    // checks are not fatal: a failing row is named by its code and the rest still run.
    static void ExpectShown(const std::vector<ShownCase>& cases) {
        for (const ShownCase& item : cases)
            EXPECT_EQ(python::testing::Eval(item.code), item.shown) << item.code;
    }

    zubo::testing::EngineWideLog log;
    RecordingFont font{"plate"};
    DrawItemRenderer renderer;
    CountedTexture texture{64, 32};
};

TEST_F(SceneUiObjectsScriptTest, TextObjectsTakeTheirColourScaleAndSceneAsScriptsWriteThem) {
    // t names its scene and free leaves the argument out, which gives None from get_scene. Passing
    // None explicitly is an error for a textobject, unlike for a simuiobject.
    ASSERT_TRUE(Run("t = world.textobject('hello', 'plate', scene)\nfree = world.textobject('hi', 'plate')\n"));
    ITextObject* text = TextObjectOfScript(MainGlobal("t"));
    ASSERT_NE(text, nullptr);
    // Gives the rows a known start: 0x80 is the alpha 128, and 0x10, 0x20, 0x30 read back as (16,
    // 32, 48). The expected width of 30 is five letters at 6 each in the recording font.
    text->SetColor(0x80102030);
    ExpectShown({
        {"t.get_scene() is scene", "True"},
        {"free.get_scene()", "None"},
        {"world.textobject('x', 'plate', None)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"world.textobject('x', 'plate', 5)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"isinstance(t, world.visibleobject)", "True"},
        {"(t.width, t.height)", "(30.0, 10.0)"},
        {"t.color", "(16, 32, 48)"},
        // Red, green and blue come from the script; the alpha the text had stays.
        {"setattr(t, 'color', (255, 0, 0))", "None"},
        {"t.color", "(255, 0, 0)"},
        {"t.alpha", "128"},
        {"setattr(t, 'color', 0x0000FF00)", "None"},
        {"(t.color, t.alpha)", "((0, 255, 0), 128)"},
        {"setattr(t, 'color', (1, 2))", "<error: exceptions.ValueError: tuple size must be 3!>"},
        {"setattr(t, 'color', 'red')", "<error: exceptions.TypeError: a dword or tuple is required!>"},
        {"setattr(t, 'alpha', 0x1FF)", "None"},
        {"(t.alpha, t.color)", "(255, (0, 255, 0))"},
        {"setattr(t, 'alpha', [1])",
         "<error: exceptions.TypeError: int() argument must be a string or a number, not 'list'>"},
        {"setattr(t, 'scale', (2, 3.5))", "None"},
        {"t.scale", "(2.0, 3.5)"},
        {"setattr(t, 'scale', [1, 2])", "<error: exceptions.TypeError: a tuple is required!>"},
        {"setattr(t, 'scale', (1,))", "<error: exceptions.ValueError: tuple size must be 2!>"},
        {"setattr(t, 'bgn_scale', (0.5, 0.25))", "None"},
        {"t.bgn_scale", "(0.5, 0.25)"},
        {"t.set_bgn_texture(tex)", "None"},
        {"t.set_bgn_texture(None)", "None"},
        {"t.set_bgn_texture(3)", "<error: exceptions.TypeError: a render.texture is required!>"},
        {"setattr(t, 'width', 5)",
         "<error: exceptions.AttributeError: attribute 'width' of 'world.textobject' objects is not writable>"},
        {"str(t) == t.name", "True"},
    });
    // The last colour written was green and the last alpha 0x1FF, which read back as 255, so the
    // packed value is 0xFF00FF00.
    EXPECT_EQ(text->GetColor(), 0xFF00FF00u);
    // The Python wrapper stays bound to t after its object is destroyed. Reading, calling and even
    // repr then raise, and the C++ pointer text is not used past this point.
    ASSERT_TRUE(Run("t.destroy()\n"));
    ExpectShown({
        {"t.color", "<error: exceptions.RuntimeError: Invalid textobject which has been destroyed!>"},
        {"t.set_bgn_texture(None)", "<error: exceptions.RuntimeError: Invalid textobject which has been destroyed!>"},
        {"repr(t)", "<error: exceptions.RuntimeError: Invalid textobject which has been destroyed!>"},
    });
}

TEST_F(SceneUiObjectsScriptTest, SimUiObjectsAddImagesAndTextsAndReadThemBack) {
    // The third argument is the depth that the first row reads back.
    ASSERT_TRUE(Run("ui = world.simuiobject(tex, scene, 3)\n"));
    ISimUiObject* ui = SimUiObjectOfScript(MainGlobal("ui"));
    ASSERT_NE(ui, nullptr);
    // Element ids start at 1 and the rows depend on them: the image gets 1, the failed clip
    // returns -1 without using up an id, and the text gets 2. Unknown ids raise nothing; getters
    // answer (0.0, 0.0) and setters False. screen_pos can be read only after space_type is set to
    // SIMUI_SPACE_SCREEN. rotate_z insists on a float, while scale and screen_pos accept ints.
    ExpectShown({
        {"ui.depth", "3"},
        {"ui.get_scene() is scene", "True"},
        {"world.simuiobject(tex).get_scene()", "None"},
        {"world.simuiobject(tex, None).get_scene()", "None"},
        {"world.simuiobject(5)", "<error: exceptions.TypeError: Invalid argument 0,not a texture or texture group!>"},
        {"world.simuiobject(tex, 5)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"ui.add_image_ui(0, 0, 16, 8, 10.0, 20.0)", "1"},
        {"ui.get_ui_size(1)", "(16.0, 8.0)"},
        {"ui.get_ui_pos(1)", "(10.0, 20.0)"},
        // A texture without a group has no clips.
        {"ui.add_image_ui('clip', 1.0, 2.0)", "-1"},
        {"ui.add_image_ui('clip', 1.0)", "<error: exceptions.TypeError: incorrect argument count!>"},
        {"ui.add_text_ui('abc', 'plate', 5.0, 6.0)", "2"},
        {"ui.get_ui_size(2)", "(18.0, 10.0)"},
        {"ui.set_text(2, 'abcd')", "True"},
        {"ui.get_ui_size(2)", "(24.0, 10.0)"},
        {"ui.get_ui_size(99)", "(0.0, 0.0)"},
        {"ui.get_ui_pos(99)", "(0.0, 0.0)"},
        {"ui.set_ui_pos(99, 1, 2)", "False"},
        {"ui.set_ui_color(1, (255, 255, 0, 0))", "True"},
        {"ui.set_ui_color(1, (255, 0, 0))", "<error: exceptions.ValueError: tuple size must be 4!>"},
        {"ui.set_ui_color(1, 'red')", "<error: exceptions.TypeError: a dword or tuple is required!>"},
        {"ui.set_ui_alpha(1, 0x180)", "True"},
        {"ui.set_ui_align(1, 0.5, 1.0)", "True"},
        {"ui.get_ui_align(1)", "(0.5, 1.0)"},
        {"ui.remove_ui(1)", "True"},
        {"ui.remove_ui(1)", "False"},
        {"setattr(ui, 'space_type', 2)", "<error: exceptions.ValueError: incorrect coordinate system type!>"},
        {"setattr(ui, 'space_type', 1.0)", "<error: exceptions.TypeError: an int is required!>"},
        {"ui.screen_pos", "<error: exceptions.Exception: the coordinate system type is not SIMUI_SPACE_SCREEN!>"},
        {"setattr(ui, 'space_type', world.SIMUI_SPACE_SCREEN)", "None"},
        {"setattr(ui, 'screen_pos', (100, 50))", "None"},
        {"ui.screen_pos", "(100.0, 50.0)"},
        {"setattr(ui, 'rotate_z', 1)", "<error: exceptions.TypeError: a float is required!>"},
        {"setattr(ui, 'rotate_z', 0.5)", "None"},
        {"ui.rotate_z", "0.5"},
        {"setattr(ui, 'scale', (2, 2))", "None"},
        {"ui.scale", "(2.0, 2.0)"},
    });
    uint32_t color = 0;
    // Element 1 was removed by the rows above, so the C++ lookup reports failure as well.
    EXPECT_FALSE(ui->GetUiColor(1, &color));
    ASSERT_TRUE(
        Run("i = ui.add_image_ui(0, 0, 4, 4, 0.0, 0.0, 1)\nui.set_ui_color(i, 0xFFFF0000)\n"
            "ui.set_ui_alpha(i, 0x180)\n"));
    // The new image has id 3: the removed id 1 is not handed out again.
    ASSERT_TRUE(ui->GetUiColor(3, &color));
    // The alpha keeps just the low byte of 0x180, which is 0x80, and replaces the top byte of
    // 0xFFFF0000; clamping would have given 0xFF.
    EXPECT_EQ(color, 0x80FF0000u);
    ASSERT_TRUE(Run("ui.destroy()\n"));
    ExpectShown({
        {"ui.depth", "<error: exceptions.RuntimeError: Invalid simuiobject which has been destroyed!>"},
        {"ui.remove_ui(1)", "<error: exceptions.RuntimeError: Invalid simuiobject which has been destroyed!>"},
    });
}

TEST_F(SceneUiObjectsScriptTest, TheKindsRefuseAScenesHandleWhoseSceneIsGone) {
    // gone is a real scene object whose scene no longer exists, so it passes as the right type but
    // is refused with "invalid scene !". That text differs from the "Invalid scene!" given for a
    // value that is no scene at all.
    ASSERT_TRUE(Run("gone = world.scene()\ngone.destroy()\n"));
    ExpectShown({
        {"world.primitives(gone)", "<error: exceptions.TypeError: invalid scene !>"},
        {"world.textobject('x', 'plate', gone)", "<error: exceptions.TypeError: invalid scene !>"},
        {"world.simuiobject(tex, gone)", "<error: exceptions.TypeError: invalid scene !>"},
    });
}

// The vertex records of the object's first stream.
std::string StreamBytes(PyObject* wrapper) {
    IPrimObject* object = PrimObjectOfScript(wrapper);
    if (object == nullptr)
        return {};
    render::IPrimitives& mesh = *object->GetPrimitives();
    void* data = nullptr;
    mesh.GetStreamData(0, &data);
    // The count is found by asking for vertices until one is null, so this relies on GetVertex
    // returning null for the first index past the end.
    size_t count = 0;
    while (mesh.GetVertex(static_cast<uint32_t>(count)) != nullptr)
        ++count;
    // The length is passed explicitly because the records contain zero bytes, which would end a
    // plain C string early. No data gives an empty string.
    return data != nullptr ? std::string(static_cast<const char*>(data), count * mesh.GetStreamStride(0))
                           : std::string();
}

// One builder call: transformed and color are set on the object beforehand, list is the Python
// source of the argument, and layout is the stream layout code expected afterwards.
struct RecordCase {
    const char* builder;
    bool transformed;
    uint32_t color;
    const char* list;
    uint32_t layout;
};

// A vertex tuple is read by its length: three values are the position, four add a colour, five add
// texture coordinates and six add both. In the first case the first vertex keeps its own
// 0xFF00FF00 while the other two take the primitive's 0xFFFF0000.
TEST_F(SceneUiObjectsScriptTest, EveryBuilderWritesTheRecordsNumpyBuildsFromTheSameTuples) {
    const RecordCase cases[] = {
        // The primitive tuple's colour goes to the vertices given without one.
        {"create_poly3", false, 0, "[((0, 0, 0, 0xFF00FF00), (1, 0, 0), (0, 1.5, 0), 0xFFFF0000)]", 0x42},
        {"create_poly4", false, 0,
         "[((0, 0, 0, 1, 0.5), (1, 0, 0, 0.25, 0), (1, 1, 0, 1, 1), (0, 1, 0, 0, 1), 0x80FFFFFF)]", 0x142},
        {"create_line", true, 0, "[((10, 20, 0), (30, 40, 0.5), 0xFFFFFFFF), ((1, 2, 3), (4, 5, 6), 7)]", 0x44},
        {"create_poly3", true, 0, "[((1, 2, 3, 0.5, 0.5), (4, 5, 6, 0xFF123456, 1, 1), (7, 8, 9), 0xFFFFFFFF)]", 0x144},
        // Strip vertices without a colour take set_color's.
        {"create_triangle_strip", false, 0x11223344,
         "[(0, 0, 0, 0, 0), (1, 0, 0, 1, 0), (0, 1, 0, 0, 1), (1, 1, 0, 1, 1)]", 0x142},
        {"create_point", true, 0xFF000000, "[(1, 2, 3, 0xFF0000FF, 0.5, 0.5), (4, 5, 6, 0.25, 0.75)]", 0x144},
        {"create_line_strip", false, 0, "[(0, 0, 0), (1, 1, 1, 0xFFABCDEF), (2, 0, 2)]", 0x42},
        {"create_triangle_fan", true, 0x7F7F7F7F, "[(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0, 0x01020304)]", 0x44},
    };
    int index = 0;
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.list);
        // A new object for each case keeps settings from leaking into the next. transformed and
        // set_color come before the builder, because the builder writes them into the records.
        ASSERT_TRUE(Run(std::string("p = world.primitives(scene)\np.transformed = ") +
                        (c.transformed ? "True" : "False") + "\np.set_color(" + std::to_string(c.color) + ")\np." +
                        c.builder + "(" + c.list + ")\n"));
        IPrimObject* object = PrimObjectOfScript(MainGlobal("p"));
        ASSERT_NE(object, nullptr);
        // The layout holds for the whole stream: in this table transformed cases have 0x4 where
        // the others have 0x2, and 0x100 is added once a vertex has texture coordinates. In the
        // fourth case (7, 8, 9) has none, and the layout is still 0x144.
        EXPECT_EQ(object->GetPrimitives()->GetStreamLayout(0), c.layout);
        const std::string inputs = zubo::testing::TempPath("prim_records_" + std::to_string(index) + ".txt");
        const std::string expected = zubo::testing::TempPath("prim_records_" + std::to_string(index) + ".bin");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the command below reads it. It holds the builder, the flag, the colour
        // and the list, one per line.
        std::ofstream(inputs) << c.builder << "\n" << (c.transformed ? 1 : 0) << "\n" << c.color << "\n" << c.list;
        // numpy runs in a separate Python process, given the input and output paths. Its printed
        // output is ignored; the result is the binary file.
        zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_PRIM_RECORDS_REFERENCE + " " + inputs +
                                     " " + expected);
        std::ifstream in(expected, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string numpy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // StreamBytes also returns an empty string when it finds no data, so without this check
        // two failures could compare as equal.
        EXPECT_FALSE(numpy.empty());
        EXPECT_EQ(StreamBytes(MainGlobal("p")), numpy);
        ++index;
    }
}

TEST_F(SceneUiObjectsScriptTest, PrimitivesCheckWhatTheBuildersAreGiven) {
    // v is used below both as a bare vertex and inside a one-element tuple.
    ASSERT_TRUE(Run("p = world.primitives(scene)\nv = math3d.vector(1, 2, 3)\n"));
    // The create_poly3 rows go inwards one level at a time: the list, its items, the number of
    // vertices, each vertex's type and length, and then the single numbers. A missing primitive
    // colour appears as an IndexError because the entry after the third vertex is read when a
    // vertex has no colour. 0x100000000 is one more than 32 bits can hold. Flags accept only True
    // or False, so 1 and 0 are refused.
    ExpectShown({
        {"world.primitives(None)", "<error: exceptions.TypeError: Invalid scene!>"},
        {"isinstance(p, world.visibleobject)", "True"},
        {"p.transformed", "False"},
        {"p.create_poly3(((0, 0, 0), (1, 0, 0), (0, 1, 0), 1))",
         "<error: exceptions.TypeError: The value must be a list!>"},
        {"p.create_poly3([[(0, 0, 0), (1, 0, 0), (0, 1, 0), 1]])",
         "<error: exceptions.TypeError: The item must be a tuple!>"},
        {"p.create_poly3([((0, 0, 0), (1, 0, 0))])", "<error: exceptions.TypeError: The vert count is not correct!>"},
        {"p.create_poly3([((0, 0, 0), 5, (0, 1, 0), 1)])",
         "<error: exceptions.TypeError: The item must be a tuple or math3d.vector!>"},
        {"p.create_poly3([((0, 0), (1, 0, 0), (0, 1, 0), 1)])",
         "<error: exceptions.TypeError: The items count must greater than 3!>"},
        {"p.create_poly3([((0, 'a', 0), (1, 0, 0), (0, 1, 0), 1)])",
         "<error: exceptions.TypeError: a float or int is required!>"},
        // Vertices without a colour need the primitive's.
        {"p.create_poly3([((0, 0, 0), (1, 0, 0), (0, 1, 0))])",
         "<error: exceptions.IndexError: tuple index out of range>"},
        {"p.create_line([((v,), (v,), 0xFFFFFFFF)])", "None"},
        {"p.create_line([(v, v, 0xFFFFFFFF)])", "None"},
        {"p.create_point([])", "None"},
        {"p.create_point((1,))", "<error: exceptions.TypeError: The value must be a list!>"},
        {"p.create_point([(v, 0x100000000)])", "<error: exceptions.OverflowError: long int too large to convert>"},
        {"p.set_vert(0, 1, 2)", "<error: exceptions.TypeError: The vert count is not correct!>"},
        {"p.set_texture(0, 5)", "<error: exceptions.TypeError: a render.texture is required!>"},
        {"p.set_texture(0, tex)", "None"},
        {"p.set_technique(5)", "<error: exceptions.TypeError: a render.technique is required!>"},
        {"setattr(p, 'transformed', 1)", "<error: exceptions.TypeError: a bool is required!>"},
        {"setattr(p, 'top_most', True)", "None"},
        {"p.top_most", "True"},
        {"setattr(p, 'top_most', 0)", "<error: exceptions.TypeError: a bool is required!>"},
        {"p.set_depth_state(True, 1)", "<error: exceptions.TypeError: a bool is required!>"},
        {"p.render()", "None"},
    });
    // A bare vector is a vertex: two white end points of one line.
    IPrimObject* object = PrimObjectOfScript(MainGlobal("p"));
    ASSERT_NE(object, nullptr);
    render::IPrimitives& mesh = *object->GetPrimitives();
    // A fresh object is used so that no earlier builder call has given it a layout.
    ASSERT_TRUE(Run("empty = world.primitives(scene)\nempty.create_poly3([])\n"));
    EXPECT_EQ(PrimObjectOfScript(MainGlobal("empty"))->GetPrimitives()->GetStreamLayout(0), 0u)
        << "an empty list only commits";
    // Starts at zero so that white can only come from GetColor.
    uint32_t color = 0;
    // The line is built again because rows in the table called create_point on p after their own
    // lines. mesh was fetched before this call and is read after it, so the builder has to refill
    // the same mesh.
    ASSERT_TRUE(Run("p.create_line([(v, v, 0xFFFFFFFF)])\n"));
    mesh.GetColor(&color, 1);
    EXPECT_EQ(color, 0xFFFFFFFFu);
}

TEST_F(SceneUiObjectsScriptTest, SetVertRewritesOneVertexInTheObjectsOwnLayout) {
    // Three vertices are built, so 0 to 2 are the valid indices and 3 is the first one refused.
    ASSERT_TRUE(
        Run("p = world.primitives(scene)\np.set_color(0xFF112233)\n"
            "p.create_triangle_strip([(0, 0, 0, 0, 0), (1, 0, 0, 1, 0), (0, 1, 0, 0, 1)])\n"));
    IPrimObject* object = PrimObjectOfScript(MainGlobal("p"));
    ASSERT_NE(object, nullptr);
    render::IPrimitives& mesh = *object->GetPrimitives();
    ExpectShown({
        {"p.set_vert(3, 1, 2, 3)", "<error: exceptions.ValueError: The vert index is out of range!>"},
        {"p.set_vert(1, 5, 6, 7, 0.25, 0.75)", "None"},
        {"p.set_vert(2, 5, 6, 7, 0xFF00FF00, 0.5, 0.5, 0, 1, 0)", "None"},
    });
    // The 0x142 records: a vertex given without a colour takes set_color's; no normal field is written.
    const auto* one = static_cast<const float*>(mesh.GetVertex(1));
    EXPECT_EQ(one[0], 5.0f);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(one)[3], 0xFF112233u);
    EXPECT_EQ(one[4], 0.25f);
    EXPECT_EQ(one[5], 0.75f);
    const auto* two = static_cast<const float*>(mesh.GetVertex(2));
    // Vertex 2 was given its own colour, which wins over the 0xFF112233 from set_color.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(two)[3], 0xFF00FF00u);
    EXPECT_EQ(two[4], 0.5f);
    // Six fields of 4 bytes make 24. The trailing 0, 1, 0 passed for vertex 2 has no place in this
    // layout, and the stride has not grown to make room for it.
    EXPECT_EQ(mesh.GetStreamStride(0), 24u);
}

TEST_F(SceneUiObjectsScriptTest, DepthStatesKeepTheirMiddleWordAndDestroyedPrimitivesRaise) {
    ASSERT_TRUE(Run("p = world.primitives(scene)\np.create_point([(0, 0, 0)])\n"));
    IPrimObject* object = PrimObjectOfScript(MainGlobal("p"));
    ASSERT_NE(object, nullptr);
    render::IPrimitives& mesh = *object->GetPrimitives();
    // The middle word is 7 so that it cannot be mistaken for a flag of 0 or 1.
    // set_depth_state(False, True) writes the outer words, turning {1, 7, 1} into {0, 7, 1}.
    const uint32_t words[3] = {1, 7, 1};
    mesh.SetDepthDesc(words);
    ASSERT_TRUE(Run("p.set_depth_state(False, True)\n"));
    const uint32_t* depth = mesh.GetDepthDesc();
    EXPECT_EQ(depth[0], 0u);
    EXPECT_EQ(depth[1], 7u);
    EXPECT_EQ(depth[2], 1u);
    // After destroy the error depends on the way in: methods raise TypeError, attributes raise
    // AttributeError and repr raises RuntimeError. mesh and depth are not touched again.
    ASSERT_TRUE(Run("p.destroy()\n"));
    ExpectShown({
        {"p.create_point([])", "<error: exceptions.TypeError: Access violation to primitives!>"},
        {"p.render()", "<error: exceptions.TypeError: Access violation to primitives!>"},
        {"p.transformed", "<error: exceptions.AttributeError: Access violation to primitives!>"},
        {"setattr(p, 'top_most', True)", "<error: exceptions.AttributeError: Access violation to primitives!>"},
        {"repr(p)", "<error: exceptions.RuntimeError: Invalid primitives which has been destroyed!>"},
    });
}

}  // namespace
}  // namespace zubo::world::scene_ui_objects
