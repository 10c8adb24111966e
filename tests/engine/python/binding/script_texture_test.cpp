// render.texture through the embedded interpreter over the recording renderer and textures:
// construction, attributes, methods, static creators, constants and the C-level functions.
#include <Python.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/python/binding/dyntex_module.h"
#include "engine/python/engine_script_types.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "tests/engine/python/binding/texture_script_fixture.h"

namespace zubo::python::testing {
namespace {

// Covers render.texture from construction to destruction: scripts build textures, read and write
// their attributes and call their methods, and the tests compare the renderer's journal, the
// recorded texture's fields and the resulting Python text. This helper turns a pixel format
// number, as scripts use it, into the hexadecimal text the journal prints, so expectations need
// not spell out engine format values. Reference counts are checked after script objects are
// deleted. The later tests cover load callbacks, the static creators, the constants and the
// C-level functions.
std::string FormatOf(unsigned number) { return Hex(image::FindPixelFormatEntry(number).value); }

// A provider with a fixed 320 x 240 size that never reports new data. The test that uses it cares
// only about who keeps the object alive.
class StillProvider final : public dyntex::IDataProvider {
public:
    dyntex::DataProviderTransform GetTransform() override { return {}; }
    uint32_t GetWidth() override { return 320; }
    uint32_t GetHeight() override { return 240; }
    image::PixelFormat GetPixelFormat() override { return image::PixelFormat(); }
    int GetProviderType() override { return 0; }
    bool IsDirty() override { return false; }
};

using ScriptTextureTest = TextureScriptFixture;

TEST_F(ScriptTextureTest, ConstructionLoadsWithTheArgumentsGiven) {
    const std::string a8r8g8b8 = FormatOf(2);
    struct Case {
        const char* expression;
        std::string call;
    };
    // The first three cases go to LoadTexture, where the last two numbers are the type and the
    // priority: CUBE with priority 3 gives 2 3. Asking for a format and full mipmap loading, or
    // passing the eighth positional argument, goes to LoadTextureEx instead.
    for (const Case& c : std::vector<Case>{
             {"render.texture('a.png')", "renderer LoadTexture a.png 1 0 0 task 0"},
             {"render.texture('a.png', True, True, render.TEXTURE_TYPE_CUBE, 3)",
              "renderer LoadTexture a.png -1 2 3 task 0"},
             {"render.texture(file_name='s.spr', type=render.TEXTURE_TYPE_SPRITE, async_priority=1)",
              "renderer LoadTexture s.spr 1 3 1 task 0"},
             {"render.texture('b.dds', format=render.PIXEL_FMT_A8R8G8B8, is_full_load_mipmap=True)",
              "renderer LoadTextureEx b.dds " + a8r8g8b8 + " 0 0 0 1 0 0 0 0 task 1"},
             {"render.texture('b.dds', False, True, 1, 2, None, None, 1)",
              "renderer LoadTextureEx b.dds " + FormatOf(0) + " 0 0 0 -1 1 1 0 2 task 0"},
         }) {
        // Cleared for each case so that the comparison proves the constructor made exactly one
        // renderer call.
        renderer.journal.clear();
        ASSERT_TRUE(Exec("made = " + std::string(c.expression))) << c.expression;
        EXPECT_EQ(renderer.journal, TextureJournal{c.call}) << c.expression;
    }
    EXPECT_EQ(Eval("str(made), repr(made)"), "('b.dds', 'b.dds')");
    RecordingScriptTexture& made = renderer.textures.back();
    // The script object is the sole owner of a loaded texture, so the count is 1 now and 0 after
    // del.
    EXPECT_EQ(made.references, 1);
    ASSERT_TRUE(Exec("del made"));
    EXPECT_EQ(made.references, 0);
}

TEST_F(ScriptTextureTest, FailuresRaiseTheirMessages) {
    struct Case {
        const char* expression;
        const char* error;
    };
    // These arguments are refused during parsing or by the provider check. The module render
    // serves as an arbitrary object that is not a provider.
    for (const Case& c : {
             Case{"render.texture()", "TypeError: Required argument 'file_name' (pos 1) not found"},
             Case{"render.texture(3)", "TypeError: argument 1 must be string, not int"},
             Case{"render.texture('a', data_provider=3)", "ValueError: data_provider must be dyntex.data_provider"},
             Case{"render.texture('a', data_provider=render)",
                  "ValueError: data_provider must be dyntex.data_provider"},
         }) {
        EXPECT_EQ(Eval(c.expression), "<error: exceptions." + std::string(c.error) + ">") << c.expression;
    }
    // The same renderer failure is reported in two ways: the constructor raises ValueError, while
    // the static creators return None. Scripts using a creator have to test its result.
    renderer.failCreation = true;
    EXPECT_EQ(Eval("render.texture('gone.png')"), "<error: exceptions.ValueError: create texture error!>");
    EXPECT_EQ(Eval("render.texture.create_empty(4, 4, 2), render.texture.create_color(1, 1, 0, 0),"
                   " render.texture.create_normalmap(1, 0.5, 8, 8)"),
              "(None, None, None)");
}

TEST_F(ScriptTextureTest, ADataProviderMakesADynamicTextureThatKeepsIt) {
    // The weak pointer watches the provider's lifetime without extending it. Three owners are then
    // dropped one after another: this shared pointer, the script's objects and the renderer's
    // copy.
    auto provider = std::make_shared<StillProvider>();
    std::weak_ptr<dyntex::IDataProvider> watch = provider;
    {
        PyGILState_STATE lock = PyGILState_Ensure();
        PyObject* object = NewDataProvider(provider);
        PyGILState_Release(lock);
        // The new reference goes to Publish and is not released here. The provider can only expire
        // at the end of the test because Publish has taken that reference over.
        Publish("provider", object);
    }
    provider.reset();
    // With a provider present, the file name and the other loading options are not used: the
    // journal shows CreateDynamicTexture alone, and the texture's name is 'dynamic'.
    ASSERT_TRUE(Exec("dynamic = render.texture('ignored.png', True, True, 3, 2, None, None, 1, 2, True, provider)"));
    EXPECT_EQ(renderer.journal, TextureJournal{"renderer CreateDynamicTexture"});
    EXPECT_EQ(Eval("str(dynamic)"), "'dynamic'");
    ASSERT_TRUE(Exec("del provider, dynamic"));
    // Both script names are gone, yet the provider lives on through renderer.provided. Only
    // resetting that one lets it expire.
    EXPECT_FALSE(watch.expired());
    renderer.provided.reset();
    EXPECT_TRUE(watch.expired());
    // None counts as absent.
    renderer.journal.clear();
    ASSERT_TRUE(Exec("render.texture('a.png', data_provider=None)"));
    EXPECT_EQ(renderer.journal, TextureJournal{"renderer LoadTexture a.png 1 0 0 task 0"});
    EXPECT_EQ(Eval("__import__('dyntex').__doc__"), "'zubo dyntex module'");
}

TEST_F(ScriptTextureTest, TheLoadCallbackRunsWhenTheTaskIsDoneOrAtTheNextEventPass) {
    RecordingLoadTask task;
    // The task goes to the next load only. slow.png therefore has a load to wait for, while
    // fast.png gets no task and its callback is due at the next event pass.
    renderer.nextTask = &task;
    ASSERT_TRUE(
        Exec("calls = []\n"
             "def done(*args): calls.append(tuple(str(a) for a in args))\n"
             "waiting = render.texture('slow.png', async_priority=1, async_callback=done, async_data='d')\n"
             "at_once = render.texture('fast.png', async_priority=1, async_callback=done)"));
    // Without a priority nothing is called back, and the task handed out is let go at once.
    RecordingLoadTask unwatched;
    renderer.nextTask = &unwatched;
    ASSERT_TRUE(Exec("quiet = render.texture('quiet.png', async_callback=done)"));
    EXPECT_EQ(unwatched.releases, 1);
    harness.game.Step(16.0f);
    // One step delivers fast.png, which had nothing to wait for. slow.png stays out because its
    // task is still in progress. Without async_data the callback receives the texture alone.
    EXPECT_EQ(Eval("calls"), "[('fast.png',)]");
    // A progress of 0 means the load is done. Two steps follow so that a callback delivered twice
    // would show up in the list.
    task.progress = 0;
    harness.game.Step(16.0f);
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("calls"), "[('fast.png',), ('slow.png', 'd')]");
    // Once the callback has run, the task has been released exactly once and no event remains
    // queued, so nothing polls the finished load again.
    EXPECT_EQ(task.releases, 1);
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

TEST_F(ScriptTextureTest, AttributesReadTheTexture) {
    RecordingScriptTexture& texture = ScriptTexture();
    // Stored as an engine format value and read back by the script as the number 7, so the getter
    // has to map it in the reverse direction.
    texture.format = image::FindPixelFormatEntry(7).value;
    texture.width = 100;
    texture.height = 50;
    texture.surfaceWidth = 128;
    texture.surfaceHeight = 64;
    texture.playing = true;
    // This and the other fractional values are exact in binary, so their Python text can be
    // compared without rounding.
    texture.curTime = 0.25f;
    texture.speedRate = 2.0f;
    texture.reverse = true;
    texture.timeLength = 1.5f;
    texture.atEnd = true;
    texture.frameCount = 12;
    texture.curFrame = 4;
    EXPECT_EQ(Eval("t.format, t.dimension, t.size, t.surface_size"), "(7, (100, 50), (100, 50), (128, 64))");
    // Flags are read as the ints 1 and 0, although writing them requires a real bool. retain and
    // loop were left untouched and read as 0.
    EXPECT_EQ(Eval("t.playing, t.cur_time, t.speed_rate, t.reverse, t.retain, t.loop"), "(1, 0.25, 2.0, 1, 0, 0)");
    EXPECT_EQ(Eval("t.time_length, t.is_at_end, t.frame_count, t.cur_frame"), "(1.5, 1, 12, 4)");
}

TEST_F(ScriptTextureTest, AttributeWritesReachTheTextureAndRefuseOtherKinds) {
    RecordingScriptTexture& texture = ScriptTexture("spr");
    // Writing playing calls Play or Stop depending on the value. cur_time accepts an int and
    // passes it on as a float, and cur_frame accepts an int subclass.
    ASSERT_TRUE(
        Exec("t.playing = True\nt.playing = False\nt.cur_time = 3\nt.speed_rate = 0.5\nt.reverse = True\n"
             "t.retain = True\nt.loop = False\nt.cur_frame = 7\n"
             "class Frame(int): pass\nt.cur_frame = Frame(2)"));
    EXPECT_EQ(renderer.journal, (TextureJournal{"spr Play", "spr Stop", "spr SetCurTime 3.000000",
                                                "spr SetSpeedRate 0.500000", "spr SetReverse 1", "spr SetRetain 1",
                                                "spr SetLoop 0", "spr SetCurFrame 7", "spr SetCurFrame 2"}));
    EXPECT_TRUE(texture.retain);
    struct Case {
        const char* statement;
        const char* error;
    };
    // The kinds are strict: 1 is not accepted for a bool, nor the long 1L for a float. Deleting an
    // attribute reaches the same setter without a value and gets the same type error. The writes
    // are spelled as setattr and delattr calls because Eval takes expressions, not statements.
    for (const Case& c : {
             Case{"setattr(t, 'playing', 1)", "a bool is required!"},
             Case{"setattr(t, 'reverse', None)", "a bool is required!"},
             Case{"delattr(t, 'loop')", "a bool is required!"},
             Case{"setattr(t, 'cur_time', '1')", "a float or int is required!"},
             Case{"setattr(t, 'speed_rate', 1L)", "a float or int is required!"},
             Case{"setattr(t, 'cur_frame', 1.0)", "a int is required!"},
         }) {
        EXPECT_EQ(Eval(c.statement), "<error: exceptions.TypeError: " + std::string(c.error) + ">") << c.statement;
    }
    // frame_count has a getter only, so the refusal and its wording come from Python itself.
    EXPECT_EQ(Eval("setattr(t, 'frame_count', 1)"),
              "<error: exceptions.AttributeError: attribute 'frame_count' of 'render.texture' objects is not "
              "writable>");
}

TEST_F(ScriptTextureTest, AnObjectWithoutTextureRefusesEverything) {
    // Calling __new__ directly skips __init__, which leaves a script object that holds no texture.
    ASSERT_TRUE(Exec("empty = render.texture.__new__(render.texture)"));
    for (const char* expression :
         {"empty.format", "empty.size", "empty.surface_size", "empty.playing", "empty.cur_frame", "empty.is_at_end",
          "setattr(empty, 'loop', True)", "empty.get_data()", "empty.get_pixel_color(0, 0)", "empty.generate_mipmap()",
          "empty.fill_color(0)", "empty.set_id('x')", "empty.register_on_end_event(None)"}) {
        EXPECT_EQ(Eval(expression), "<error: exceptions.AttributeError: Access violation to texture!>") << expression;
    }
    // Cleared so that the count below sees only the messages from str and repr. Those two do not
    // raise for an empty object: each returns an empty text and logs the message once.
    harness.log.Clear();
    EXPECT_EQ(Eval("str(empty), repr(empty)"), "('', '')");
    EXPECT_EQ(harness.log.Count("Access violation to texture!"), 2u);
}

TEST_F(ScriptTextureTest, MethodsReachTheTexture) {
    ScriptTexture("tex");
    // The number is the recording texture's fixed reply. The coordinates 3 and 4 are checked
    // through the journal below.
    EXPECT_EQ(Eval("hex(t.get_pixel_color(3, 4))"), "'0x123456'");
    ASSERT_TRUE(Exec("t.generate_mipmap()\nt.fill_color(0xFF00FF00)\nt.set_id('ui/icon')"));
    EXPECT_EQ(renderer.journal, (TextureJournal{"tex GetPixelColor 3 4", "tex GenerateMipmap",
                                                "tex FillColor 0xff00ff00", "tex SetId ui/icon"}));
    harness.log.Clear();
    // save needs both arguments, but with them it only logs that the call is unsupported and
    // returns None.
    EXPECT_EQ(Eval("t.save('out.png', 2)"), "None");
    EXPECT_TRUE(harness.log.Contains("Unsupported API on VezadoRarado"));
    EXPECT_EQ(Eval("t.save('out.png')"), "<error: exceptions.TypeError: function takes exactly 2 arguments (1 given)>");
}

TEST_F(ScriptTextureTest, StaticCreatorsPassTheirArgumentsOn) {
    const std::string unknown = FormatOf(0);
    struct Case {
        const char* expression;
        std::string call;
    };
    // The creators treat formats differently. For create_empty, A8R8G8B8 arrives as entry 0, just
    // like UNKNOWN, while A16B16G16R16F keeps its own entry 18. create_color cuts the colour to 32
    // bits, so 0x1FF336699 becomes 0xff336699, but passes a format as wide as 0x123456789 whole.
    // create_normalmap uses entry 2, and its last two arguments do not appear in the call.
    for (const Case& c : std::vector<Case>{
             {"render.texture.create_empty(16, 8, render.PIXEL_FMT_A8R8G8B8)",
              "renderer CreateEmptyTexture py 16 8 " + unknown + " 0 1 0 0"},
             {"render.texture.create_empty(16, 8, render.PIXEL_FMT_UNKNOWN)",
              "renderer CreateEmptyTexture py 16 8 " + unknown + " 0 1 0 0"},
             {"render.texture.create_empty(4, 2, render.PIXEL_FMT_A16B16G16R16F, True, 3)",
              "renderer CreateEmptyTexture py 4 2 " + FormatOf(18) + " 1 3 0 0"},
             {"render.texture.create_color(2, 3, 0x1FF336699, 2)",
              "renderer CreateColorTexture 2 3 0xff336699 " + unknown + " 0"},
             {"render.texture.create_color(2, 3, 0, 0x123456789, True)",
              "renderer CreateColorTexture 2 3 0x0 0x123456789 1"},
             {"render.texture.create_normalmap(7, 0.25, 32, 16, True, 4)",
              "renderer CreateNoiseTexture 7 0.250000 " + FormatOf(2) + " 32 16"},
         }) {
        renderer.journal.clear();
        EXPECT_EQ(Eval("type(" + std::string(c.expression) + ").__name__"), "'texture'") << c.expression;
        EXPECT_EQ(renderer.journal, TextureJournal{c.call}) << c.expression;
    }
    // Each texture was held only by the temporary inside its type() expression, so every count
    // must be back at 0.
    for (RecordingScriptTexture& made : renderer.textures) {
        EXPECT_EQ(made.references, 0) << made.name;
    }
}

TEST_F(ScriptTextureTest, TheConstantsHaveTheirValues) {
    EXPECT_EQ(Eval("[getattr(render, 'TEXTURE_TYPE_' + n) for n in "
                   "('UNKNOWN', 'NORMAL', 'CUBE', 'SPRITE', 'VOLUME', 'LUT')]"),
              "[0, 1, 2, 3, 5, 6]");
    // Several names share a number: DXT2 and DXT4 are 0, the same as UNKNOWN, so a script cannot
    // tell those three apart.
    EXPECT_EQ(Eval("[getattr(render, 'PIXEL_FMT_' + n) for n in "
                   "('UNKNOWN', 'A8R8G8B8', 'R11G11B10F', 'A16B16G16R16F', 'X8R8G8B8', 'R8G8B8', 'R5G6B5', "
                   "'A1R5G5B5', 'X1R5G5B5', 'A4R4G4B4', 'X4R4G4B4', 'A8L8', 'L8', 'A8', 'DXT1', 'DXT2', 'DXT3', "
                   "'DXT4', 'DXT5', 'D24S8', 'D24X8', 'D16')]"),
              "[0, 2, 17, 18, 7, 1, 3, 4, 8, 9, 10, 11, 6, 5, 28, 0, 29, 0, 30, 22, 23, 25]");
    EXPECT_EQ(Eval("[getattr(render, 'TEX_FILTER_' + n) for n in "
                   "('DEFAULT', 'NONE', 'POINT', 'LINEAR', 'TRIANGLE', 'BOX', 'DITHER')]"),
              "[0, 0, 0, 0, 0, 0, 0]");
    // The total is 6 types, 22 formats and 7 filters. A constant added to one of these families
    // has to be counted here and listed above.
    EXPECT_EQ(Eval("len([n for n in dir(render) if n.startswith(('TEXTURE_TYPE_', 'PIXEL_FMT_', 'TEX_FILTER_'))])"),
              "35");
}

TEST_F(ScriptTextureTest, TheCLevelFunctionsAndThePlugInTableAgree) {
    RecordingScriptTexture& texture = renderer.NewTexture("given");
    PyGILState_STATE lock = PyGILState_Ensure();
    // Gives a script object without a texture, so GetScriptTexture answers null until one is set.
    PyObject* made = render_texture_New();
    EXPECT_TRUE(render_texture_Check(made));
    EXPECT_TRUE(IsEngineScriptObject(EngineScriptType::kTexture, made));
    EXPECT_EQ(GetScriptTexture(made), nullptr);
    // Hands the caller's reference to the script object without adding one. Releasing made below
    // brings the texture's count to 0, so the caller must not release it again.
    SetScriptTexture(made, &texture);
    EXPECT_EQ(GetScriptTexture(made), &texture);
    // Creating through the plug-in table gives an object of the same type as render_texture_New,
    // and it is likewise a new reference to release.
    PyObject* table = NewEngineScriptObject(EngineScriptType::kTexture);
    EXPECT_TRUE(render_texture_Check(table));
    EXPECT_FALSE(render_texture_Check(nullptr));
    EXPECT_FALSE(render_texture_Check(Py_None));
    EXPECT_FALSE(render_texture_group_Check(made));
    Py_DECREF(table);
    Py_DECREF(made);
    PyGILState_Release(lock);
    EXPECT_EQ(texture.references, 0);
    ASSERT_TRUE(Exec("class Mine(render.texture): pass\nmine = Mine('x.png')"));
    // Equality goes by object, not by file: two textures made from 'x.png' are not equal.
    EXPECT_EQ(Eval("str(mine), isinstance(mine, render.texture), mine == Mine('x.png')"), "('x.png', True, False)");
}

}  // namespace
}  // namespace zubo::python::testing
