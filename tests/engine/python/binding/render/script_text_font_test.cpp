// render.text and render.font through the embedded interpreter over the recording renderer, with
// the module's font functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using ScriptTextTest = RenderModuleFixture;
using ScriptFontTest = RenderModuleFixture;

// Creates and changes render.text and render.font objects from Python and checks the records that
// the recording renderer keeps of them. A record stays after its script object is gone and is only
// marked released, which makes lifetimes visible. Fonts belong to the renderer under a name: a
// text is given a font by that name, and several Python wrappers can share one font. Eval returns
// an expression's value as text, while Run executes a statement and returns the error it raised.
TEST_F(ScriptTextTest, CreationTakesTheArgumentsWithTheirDefaults) {
    // The calls pass four arguments, none and six. The gaps show the defaults: empty text, colour
    // 0xFFFFFFFF, visible, encoding 2.
    ASSERT_TRUE(
        Exec("a = render.text('hi', 0xFF00FF00L, 3.5, 4.0)\n"
             "b = render.text()\n"
             "c = render.text('x', 1, 0, 0, False, 7)"));
    ASSERT_EQ(renderer.texts.size(), 3u);
    const RecordingText& a = renderer.texts[0];
    EXPECT_EQ(a.text, "hi");
    EXPECT_EQ(a.color, 0xFF00FF00u);
    EXPECT_EQ(a.x, 3.5f);
    EXPECT_EQ(a.y, 4.0f);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(a.encoding, 2);
    EXPECT_EQ(renderer.texts[1].text, "");
    EXPECT_EQ(renderer.texts[1].color, 0xFFFFFFFFu);
    EXPECT_TRUE(renderer.texts[1].visible);
    EXPECT_FALSE(renderer.texts[2].visible);
    EXPECT_EQ(renderer.texts[2].encoding, 7);
    EXPECT_EQ(Eval("a.visible, a.encoding, c.visible, c.encoding, repr(a), render.text.__doc__"),
              "(True, 2, False, 7, 'text', 'Zubo 3D text')");
    // CPython frees an object as soon as its last reference goes, so the release can be checked on
    // the next line.
    ASSERT_TRUE(Exec("del a"));
    EXPECT_TRUE(renderer.texts[0].released);
    EXPECT_FALSE(renderer.texts[1].released);
}

TEST_F(ScriptTextTest, MethodsAndPropertiesReachTheRecord) {
    // Coordinates may mix ints and floats: the 10 arrives as 10.0f.
    ASSERT_TRUE(
        Exec("t = render.text('a')\n"
             "t.set_text('hello', 5)\n"
             "t.set_coord((10, 20.5))\n"
             "t.set_color(0x80FF0000)\n"
             "t.visible = False"));
    const RecordingText& text = renderer.texts[0];
    EXPECT_EQ(text.text, "hello");
    EXPECT_EQ(text.encoding, 5);
    EXPECT_EQ(text.x, 10.0f);
    EXPECT_EQ(text.y, 20.5f);
    EXPECT_EQ(text.color, 0x80FF0000u);
    EXPECT_FALSE(text.visible);
    // Leaving the encoding out sets it back to 2; the 5 from the earlier call is not kept.
    ASSERT_TRUE(Exec("t.set_text('abcd')"));
    EXPECT_EQ(text.encoding, 2);
    // Without a font the text has no extent.
    EXPECT_EQ(Eval("t.size"), "(0.0, 0.0)");
    // The text finds the font by the name given to create_font, so the wrapper f is not passed.
    ASSERT_TRUE(Exec("f = render.create_font('ui', 'Sans', 12.0)\nt.set_font('ui')"));
    EXPECT_EQ(text.font, &renderer.fonts[0]);
    // The four characters measure 30, and the two in the release test measure 15. That is 7.5 each
    // and 16 high, although the fonts have sizes 12 and 20.
    EXPECT_EQ(Eval("t.size"), "(30.0, 16.0)");
    // An unknown name raises nothing; it takes the current font away.
    ASSERT_TRUE(Exec("t.set_font('nothing')"));
    EXPECT_EQ(text.font, nullptr);
}

TEST_F(ScriptTextTest, WrongValuesRaiseTheirMessages) {
    // The start values 2.0 and 3.0 differ from those in the failing calls, so a partial write
    // would be noticed at the end.
    ASSERT_TRUE(Exec("t = render.text('a', 1, 2.0, 3.0)"));
    struct Case {
        const char* statement;
        const char* error;
    };
    // visible takes a real bool only, so even 1 is refused. In (1, 'y') the first item converts
    // and the second does not.
    for (const Case& c : {
             Case{"t.visible = 1", "TypeError: a bool is required!"},
             Case{"t.visible = None", "TypeError: a bool is required!"},
             Case{"t.set_coord([1, 2])", "TypeError: a tuple is required!"},
             Case{"t.set_coord((1, 2, 3))", "ValueError: tuple size must be 2!"},
             Case{"t.set_coord((1, 'y'))", "TypeError: a float is required"},
             Case{"t.size = (1, 2)", "AttributeError: attribute 'size' of 'render.text' objects is not writable"},
             Case{"t.set_color('red')", "TypeError: an integer is required"},
             Case{"render.text(1)", "TypeError: argument 1 must be string, not int"},
         }) {
        EXPECT_EQ(Run(c.statement), "<error: exceptions." + std::string(c.error) + ">") << c.statement;
    }
    const RecordingText& text = renderer.texts[0];
    EXPECT_TRUE(text.visible);
    // Still 2.0 after the call with (1, 'y'), so both items are converted before either is stored.
    EXPECT_EQ(text.x, 2.0f);
    EXPECT_EQ(text.y, 3.0f);
}

TEST_F(ScriptFontTest, CreationArgumentsAndTheFontOfANameInUse) {
    ASSERT_TRUE(
        Exec("a = render.create_font('ui', 'DejaVu Sans', 14.0)\n"
             "b = render.create_font('big', 'DejaVu Sans', 30.5, True, 700)\n"
             "c = render.create_font_by_filename('cjk', 'wqy-microhei.ttc', 16.0)\n"
             "d = render.create_font_by_filename('cjk2', 'simsun.ttc', 16.0, True, 'SimSun')\n"
             "e = render.create_font('ui', 'Other', 9.0)"));
    // Without further arguments create_font sends 0 for anti-aliasing and 256 for the weight;
    // 'big' replaces them with 1 and 700. Fonts made from a file end with the face name in
    // brackets, empty when none was given.
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "renderer CreateFont ui DejaVu Sans 14 0 2 256",
                                    "renderer CreateFont big DejaVu Sans 30.5 1 2 700",
                                    "renderer CreateFontFromFile cjk wqy-microhei.ttc 16 0 2 []",
                                    "renderer CreateFontFromFile cjk2 simsun.ttc 16 1 2 [SimSun]",
                                    "renderer CreateFont ui Other 9 0 2 256",
                                }));
    // Five calls leave four fonts, because the second 'ui' reaches the renderer but gets the
    // existing one.
    EXPECT_EQ(renderer.fonts.size(), 4u);
    // e reports 14.0 and not the 9.0 it asked for, since it wraps the same font as a. The wrappers
    // are still separate objects, so an identity test in a script does not tell whether two fonts
    // are the same.
    EXPECT_EQ(Eval("repr(a), a.size, e.size, b.weight, a is e"), "('font', 14.0, 14.0, 700, False)");
    EXPECT_EQ(Eval("render.font()"),
              "<error: exceptions.TypeError: Font should be instantiated by render.create_font or "
              "render.create_font_by_filename!>");
}

TEST_F(ScriptFontTest, PropertiesReadAndWriteTheFont) {
    // size takes an int as well as a float, and the later 18.5 replaces the 20.
    ASSERT_TRUE(
        Exec("f = render.create_font('ui', 'Sans', 12.0)\n"
             "f.size = 20\n"
             "f.size = 18.5\n"
             "f.anti_alias = True\n"
             "f.weight = 400\n"
             "f.italic = True\n"
             "f.shadow = True\n"
             "f.shadow_color = 0xFF102030L\n"
             "f.feather = 3\n"
             "f.feather_mode = render.FFM_OUTER\n"
             "f.stroke = True\n"
             "f.stroke_color = 0x7F000001"));
    const RecordingFont& font = renderer.fonts[0];
    EXPECT_EQ(font.size, 18.5f);
    EXPECT_TRUE(font.antiAlias);
    EXPECT_EQ(font.weight, 400);
    EXPECT_TRUE(font.italic && font.shadow && font.stroke);
    // A long above 0x7FFFFFFF is an unsigned 32-bit colour.
    EXPECT_EQ(font.shadowColor, 0xFF102030u);
    EXPECT_EQ(font.feather, 3);
    // Checked on the record because scripts can set feather_mode but not read it.
    EXPECT_EQ(font.featherMode, 2);
    EXPECT_EQ(font.strokeColor, 0x7F000001u);
    // Both colours come back as longs, even the stroke colour, which was set from a plain int:
    // 0x7F000001 is 2130706433L.
    EXPECT_EQ(Eval("f.size, f.anti_alias, f.weight, f.italic, f.shadow, f.shadow_color, f.feather, f.stroke, "
                   "f.stroke_color"),
              "(18.5, True, 400, True, True, 4279246896L, 3, True, 2130706433L)");
    EXPECT_EQ(Eval("render.FFM_ALL, render.FFM_INNER, render.FFM_OUTER"), "(0, 1, 2)");
}

TEST_F(ScriptFontTest, WrongValuesRaiseAndLeaveTheFontUnchanged) {
    ASSERT_TRUE(Exec("f = render.create_font('ui', 'Sans', 12.0)"));
    // Drops the entry of the font's creation, so the comparison at the end sees only what the
    // failing statements cause.
    renderer.journal.clear();
    struct Case {
        const char* statement;
        const char* error;
    };
    // The types are strict in both directions: 0 and 1 are no bools, and 400.0 is no int. The last
    // case is a bare read, which Run executes as a statement so that the getter raises.
    for (const Case& c : {
             Case{"f.size = 'big'", "TypeError: a float or int is required!"},
             Case{"f.anti_alias = 1", "TypeError: a bool is required!"},
             Case{"f.weight = 400.0", "TypeError: an int is required!"},
             Case{"f.italic = 0", "TypeError: a bool is required!"},
             Case{"f.shadow = None", "TypeError: a bool is required!"},
             Case{"f.shadow_color = 1.0", "TypeError: a long or int is required!"},
             Case{"f.feather = '3'", "TypeError: a int is required!"},
             Case{"f.feather_mode = 1.5", "TypeError: a int is required!"},
             Case{"f.stroke = 'yes'", "TypeError: a bool is required!"},
             Case{"f.stroke_color = None", "TypeError: a long or int is required!"},
             Case{"f.feather_mode",
                  "AttributeError: attribute 'feather_mode' of 'render.font' objects is not readable"},
         }) {
        EXPECT_EQ(Run(c.statement), "<error: exceptions." + std::string(c.error) + ">") << c.statement;
    }
    EXPECT_EQ(renderer.journal, TextureJournal{});
}

TEST_F(ScriptFontTest, AReleaseEmptiesEveryWrapperOfTheFontAndTakesItFromItsTexts) {
    // a and b wrap one font, as 'ui' already exists at the second call. The second font and its
    // text are there to show what a release leaves alone.
    ASSERT_TRUE(
        Exec("a = render.create_font('ui', 'Sans', 12.0)\n"
             "b = render.create_font('ui', 'Sans', 12.0)\n"
             "other = render.create_font('title', 'Serif', 20.0)\n"
             "t = render.text('abc')\n"
             "t.set_font('ui')\n"
             "u = render.text('de')\n"
             "u.set_font('title')"));
    renderer.journal.clear();
    ASSERT_TRUE(Exec("render.release_font(a)"));
    EXPECT_EQ(renderer.journal, TextureJournal{"renderer ReleaseFont ui"});
    // The record outlives the release, so the test can still look at it.
    EXPECT_TRUE(renderer.fonts[0].released);
    for (const char* wrapper : {"a", "b"}) {
        // feather_mode is left out because reading it raises an AttributeError whether or not the
        // font is released.
        for (const char* property : {"size", "anti_alias", "weight", "italic", "shadow", "shadow_color", "feather",
                                     "stroke", "stroke_color"}) {
            const std::string expression = std::string(wrapper) + "." + property;
            EXPECT_EQ(Eval(expression), "<error: exceptions.RuntimeError: This font object has been released!>")
                << expression;
        }
        // Writing is guarded like reading, with the same error.
        EXPECT_EQ(Run(std::string(wrapper) + ".size = 3.0"),
                  "<error: exceptions.RuntimeError: This font object has been released!>");
    }
    // The text draws without the font; the other font and its text are untouched.
    EXPECT_EQ(renderer.texts[0].font, nullptr);
    // With its font gone the text measures as if it had never had one.
    EXPECT_EQ(Eval("t.size"), "(0.0, 0.0)");
    EXPECT_EQ(renderer.texts[1].font, &renderer.fonts[1]);
    EXPECT_EQ(Eval("other.size, u.size"), "(20.0, (15.0, 16.0))");
    // Releasing an emptied wrapper again reaches nothing.
    renderer.journal.clear();
    // b was emptied by the release through a, so this call succeeds and does nothing. Scripts may
    // therefore release a font through each wrapper they hold.
    ASSERT_TRUE(Exec("render.release_font(b)"));
    EXPECT_EQ(renderer.journal, TextureJournal{});
    // Another render object and None both give a ValueError, while a missing argument gives
    // Python's usual TypeError.
    EXPECT_EQ(Eval("render.release_font(t)"), "<error: exceptions.ValueError: a render.font is required!>");
    EXPECT_EQ(Eval("render.release_font(None)"), "<error: exceptions.ValueError: a render.font is required!>");
    EXPECT_EQ(Eval("render.release_font()"),
              "<error: exceptions.TypeError: release_font() takes exactly one argument (0 given)>");
}

}  // namespace
}  // namespace zubo::python::testing
