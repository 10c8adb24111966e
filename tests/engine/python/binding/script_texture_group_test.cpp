// render.texture_group through the embedded interpreter over a recording texture group.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/python/engine_script_types.h"
#include "engine/python/shared_object_type.h"
#include "tests/engine/python/binding/texture_script_fixture.h"

namespace zubo::python::testing {
namespace {

class LoadedGroup final : public common::AsyncData {
public:
    LoadedGroup() : AsyncData("ui/icons.tg") {}
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override { delete this; }
};

class ScriptTextureGroupTest : public TextureScriptFixture {
protected:
    // The order matters: index 0 is sword and index 1 is shield, both in the group and in
    // renderer.textures. The group keeps plain pointers, so the first texture must stay at its
    // address when the second is added.
    ScriptTextureGroupTest() {
        for (const char* name : {"sword", "shield"}) {
            renderer.group.clips.push_back(&renderer.NewTexture(name));
        }
    }
};

TEST_F(ScriptTextureGroupTest, APathOrASharedObjectMakesTheGroup) {
    // The wrapper owns the resource.
    Publish("resource", NewSharedObject(new LoadedGroup));
    ASSERT_TRUE(Exec("a = render.texture_group('ui\\\\icons.tg')\nb = render.texture_group(resource)"));
    // A text goes to LoadTextureGroup as written, with its backslash. A shared object goes to
    // CreateTextureGroup with the path the resource carries, hence the forward slash in the second
    // line.
    EXPECT_EQ(renderer.journal, (TextureJournal{"renderer LoadTextureGroup ui\\icons.tg -1 0 0",
                                                "renderer CreateTextureGroup ui/icons.tg"}));
    EXPECT_EQ(Eval("a.clip_count, str(a), repr(b)"), "(2, 'texture_group', 'texture_group')");
    // Both script objects wrap the same recording group and hold one reference each, so deleting
    // them takes the count from 3 to 1.
    EXPECT_EQ(renderer.group.references, 3);
    ASSERT_TRUE(Exec("del a, b"));
    EXPECT_EQ(renderer.group.references, 1);
}

TEST_F(ScriptTextureGroupTest, OtherArgumentsAndNullResultsRaise) {
    EXPECT_EQ(Eval("render.texture_group(3)"), "<error: exceptions.TypeError: a path or a shared_object is required!>");
    EXPECT_EQ(Eval("render.texture_group()"),
              "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>");
    // From here the renderer gives no group, which the constructor turns into an exception instead
    // of an object without a group.
    renderer.failCreation = true;
    EXPECT_EQ(Eval("render.texture_group('gone.tg')"), "<error: exceptions.ValueError: TextureGroup create error!>");
}

TEST_F(ScriptTextureGroupTest, ClipsComeByIndexOrNameAsTextures) {
    ASSERT_TRUE(Exec("g = render.texture_group('g.tg')\nclass Index(int): pass"));
    // An int subclass counts as an index, so Index(0) finds sword.
    EXPECT_EQ(Eval("str(g.get_clip(1)), str(g.get_clip(Index(0))), str(g.get_clip('sword'))"),
              "('shield', 'sword', 'sword')");
    ASSERT_TRUE(Exec("kept = g.get_clip('shield')"));
    // Only kept holds a script reference to shield at this point: the wrappers made inside the
    // Eval above were temporaries and have already gone.
    EXPECT_EQ(renderer.textures[1].references, 2);
    struct Case {
        const char* expression;
        const char* error;
    };
    // A value of the wrong kind is a TypeError, and a lookup that finds nothing is a ValueError.
    // With two clips, 2 is one past the end. Negative indexes do not count from the end as they do
    // in a Python list.
    for (const Case& c : {Case{"g.get_clip(1.5)", "TypeError: an int or string is required!"},
                          Case{"g.get_clip(None)", "TypeError: an int or string is required!"},
                          Case{"g.get_clip('axe')", "ValueError: TextureClip not found!"},
                          Case{"g.get_clip(2)", "ValueError: TextureClip not found!"},
                          Case{"g.get_clip(-1)", "ValueError: TextureClip not found!"}}) {
        EXPECT_EQ(Eval(c.expression), "<error: exceptions." + std::string(c.error) + ">") << c.expression;
    }
    EXPECT_EQ(Eval("isinstance(kept, render.texture), render.texture_group.__name__"), "(True, 'texture_group')");
}

TEST_F(ScriptTextureGroupTest, TheCLevelCheckAndThePlugInTableAgree) {
    // A group of a derived class must pass the checks too, so g is made from a subclass.
    ASSERT_TRUE(Exec("class Mine(render.texture_group): pass\ng = Mine('g.tg')\nt = g.get_clip(0)"));
    // Held until the release at the end because the lookups and checks use the C API directly. The
    // expectations in between are the non-fatal kind: an ASSERT that failed would return early and
    // leave the lock held.
    PyGILState_STATE lock = PyGILState_Ensure();
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* group = PyDict_GetItemString(globals, "g");
    PyObject* clip = PyDict_GetItemString(globals, "t");
    EXPECT_TRUE(render_texture_group_Check(group));
    EXPECT_TRUE(IsEngineScriptObject(EngineScriptType::kTextureGroup, group));
    EXPECT_FALSE(render_texture_group_Check(clip));
    EXPECT_FALSE(IsEngineScriptObject(EngineScriptType::kTextureGroup, clip));
    EXPECT_FALSE(render_texture_group_Check(nullptr));
    PyGILState_Release(lock);
}

}  // namespace
}  // namespace zubo::python::testing
