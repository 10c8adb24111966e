/*
 * Exercises TextField together with the label that holds its text and receives the input. Typing
 * is simulated by calling the label's insertText and deleteBackward directly, and the field only
 * reports what happened when update runs. The fixture's frame() therefore clears the list, runs
 * one update and returns what was heard. Each event shows up twice, as a name from the field's own
 * listener and then as a number from the generic one: attach 0, detach 1, insert 2, delete 3.
 */
#include "engine/mirel2d/mirel/ui/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/ui/uicc_text_field.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirel2d::ui {
namespace {

using widgettest::kDejaVu;
using widgettest::WidgetStage;
using EventType = TextField::EventType;

const char* Name(EventType type) {
    switch (type) {
        case EventType::ATTACH_WITH_IME:
            return "attach";
        case EventType::DETACH_WITH_IME:
            return "detach";
        case EventType::INSERT_TEXT:
            return "insert";
        case EventType::DELETE_BACKWARD:
            return "delete";
    }
    // Reached only by a value outside the four cases above; it shows up in a failed comparison as
    // a name no test expects.
    return "?";
}

class MirelTextFieldWidgetTest : public ::testing::Test {
protected:
    // A field in the running scene, its events and the generic callback's numbers in one list.
    TextField* shownField() {
        TextField* field = stage.shown(TextField::create("name", kDejaVu, 20));
        field->addEventListener([this](Ref*, EventType type) { heard.emplace_back(Name(type)); });
        field->addEditorEventListener([this](Ref*, int32_t type) { heard.push_back(std::to_string(type)); });
        return field;
    }
    // What one frame reports.
    std::vector<std::string> frame(TextField* field) {
        // Cleared first, so the result holds this update's events and nothing from an earlier one.
        heard.clear();
        field->update(1.0f / 60.0f);
        return heard;
    }
    // What the label shows (the mask in password mode).
    static std::string shown(TextField* field) { return field->getTextFieldRenderer()->Label::getString(); }

    // The delegate attached to the input is the field's label, not the widget, so tests compare
    // this with getTextFieldRenderer().
    static IMEDelegate* attached() { return TextInputDispatcher::getInstance()->getAttachedDelegate(); }

    WidgetStage stage;
    std::vector<std::string> heard;
};

TEST_F(MirelTextFieldWidgetTest, ANewFieldTakesTouchesAndShowsItsPlaceholder) {
    TextField* field = TextField::create();
    EXPECT_EQ(field->getDescription(), "TextField");
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_EQ(field->getPlaceHolder(), "input words here");
    EXPECT_EQ(field->getFontSize(), 10);
    EXPECT_EQ(field->getFontType(), TextField::FontType::SYSTEM);
    // The defaults differ: the widget reports a font size of 10 while its label is drawn at 20.
    EXPECT_EQ(field->getTextFieldRenderer()->getSystemFontSize(), 20.0f);
    EXPECT_EQ(field->getVirtualRenderer(), field->getTextFieldRenderer());

    TextField* named = TextField::create("who", kDejaVu, 18);
    EXPECT_EQ(named->getFontType(), TextField::FontType::TTF);
    EXPECT_EQ(named->getFontName(), kDejaVu);
    EXPECT_EQ(named->getTextFieldRenderer()->getTTFConfig().fontSize, 18);
    EXPECT_EQ(named->getContentSize(), named->getTextFieldRenderer()->getContentSize()) << "sized to the label";
    // "Serif" names no font file, so the field changes from TTF to a system font.
    named->setFontName("Serif");
    EXPECT_EQ(named->getFontType(), TextField::FontType::SYSTEM);
    EXPECT_EQ(named->getTextFieldRenderer()->getSystemFontName(), "Serif");
}

// Character counts of the texts (Python: len(text.decode("utf-8"))): "abcdefg" 7, five CJK
// characters in 15 bytes 5, "日本語ab" 5.
TEST_F(MirelTextFieldWidgetTest, TheMaximumLengthCountsCharacters) {
    // The strings in typed are inserted one after another before any update runs. Only the first
    // entry of frames is compared; the updates after it must be silent.
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::string text;
        std::vector<std::vector<std::string>> frames;
    };
    // The limit of 5 counts characters, not bytes. In the last case "ab" leaves room for three
    // more, so the first three CJK characters go in whole, 9 bytes of them, and the other two are
    // dropped.
    const std::vector<Case> cases = {
        {"seven letters into five", {"abcdefg"}, "abcde", {{"insert", "2"}}},
        {"typing on when full", {"abcde", "f", "g"}, "abcde", {{"insert", "2"}}},
        {"five CJK characters", {"日本語の字", "x"}, "日本語の字", {{"insert", "2"}}},
        {"a CJK text cut by characters", {"ab", "日本語の字"}, "ab日本語", {{"insert", "2"}}},
    };
    for (const Case& test : cases) {
        TextField* field = shownField();
        field->setMaxLengthEnabled(true);
        field->setMaxLength(5);
        for (const std::string& text : test.typed) {
            field->getTextFieldRenderer()->insertText(text.data(), text.size());
        }
        EXPECT_EQ(field->getString(), test.text) << test.name;
        EXPECT_EQ(frame(field), test.frames[0]) << test.name;
        EXPECT_TRUE(frame(field).empty()) << test.name << ": reported once";
        // The field already holds five characters, so nothing is inserted and no event is raised.
        field->getTextFieldRenderer()->insertText("z", 1);
        EXPECT_TRUE(frame(field).empty()) << test.name << ": a full field reports nothing";
    }

    TextField* field = shownField();
    // Set before the limit is on, so all eight characters go in; setMaxLength(3) then cuts the
    // stored text itself.
    field->setString("abcdefgh");
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    EXPECT_EQ(field->getString(), "abc") << "a new length cuts the text";
    EXPECT_EQ(field->getMaxLength(), 3);
}

TEST_F(MirelTextFieldWidgetTest, PasswordsShowOneMaskCharacterEach) {
    TextField* field = shownField();
    field->setPasswordEnabled(true);
    field->getTextFieldRenderer()->insertText("abc", 3);
    // shown() reads the string of the Label base class, which holds the mask, while getString() on
    // the field gives the real text.
    EXPECT_EQ(shown(field), "***");
    EXPECT_EQ(field->getString(), "abc");
    // Two characters, a space, an empty string, the DEL control character and a two-byte character
    // are each refused by the label, which stays with "*".
    for (const char* refused : {"ab", " ", "", "\x7f", "\xc3\xa9"}) {
        field->setPasswordStyleText(refused);
        EXPECT_EQ(field->getTextFieldRenderer()->getPasswordStyleText(), "*") << refused;
        EXPECT_EQ(shown(field), "***") << refused;
    }
    // Widget and label disagree after a refusal: the widget's getter returns the last string
    // passed in, even though the label does not use it.
    EXPECT_EQ(field->getPasswordStyleText(), "\xc3\xa9") << "the widget keeps what it was given";
    field->setPasswordStyleText("#");
    EXPECT_EQ(shown(field), "###");
    field->getTextFieldRenderer()->insertText("é", 2);
    EXPECT_EQ(shown(field), "####") << "one mask per character, not per byte";
    // Removes the whole two-byte character. Taking a single byte would leave a broken sequence
    // behind "abc".
    field->getTextFieldRenderer()->deleteBackward();
    EXPECT_EQ(shown(field), "###");
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(MirelTextFieldWidgetTest, SetStringReportsAnInsertOnlyOnPasswordFields) {
    TextField* plain = shownField();
    plain->setString("secret");
    EXPECT_EQ(plain->getString(), "secret");
    EXPECT_TRUE(frame(plain).empty());

    TextField* password = shownField();
    password->setPasswordEnabled(true);
    // The same call that is silent on a plain field raises an insert on a password field.
    password->setString("secret");
    EXPECT_EQ(password->getString(), "secret");
    EXPECT_EQ(shown(password), "******");
    EXPECT_EQ(frame(password), (std::vector<std::string>{"insert", "2"}));
}

TEST_F(MirelTextFieldWidgetTest, EnterIsNotRefusedAndRaisesNoInsert) {
    TextField* field = shownField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(2);
    field->getTextFieldRenderer()->insertText("ab", 2);
    // Uses up the pending insert, and the update after attachWithIME uses up the attach, so the
    // last check sees only what Enter causes.
    frame(field);
    field->attachWithIME();
    frame(field);
    // The newline is not added to the text; it closes the input, even though the limit of 2 is
    // already reached.
    field->getTextFieldRenderer()->insertText("\n", 1);
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(frame(field), (std::vector<std::string>{"detach", "1"})) << "a full field still ends the input";
}

TEST_F(MirelTextFieldWidgetTest, AFramesEventsComeOnceEachInTheirOrder) {
    TextField* field = shownField();
    UICCTextField* label = field->getTextFieldRenderer();
    // The actions run as insert, delete, attach, insert, detach, but the update reports them in
    // the fixed order detach, attach, insert, delete. The two inserts become one event.
    label->insertText("ab", 2);
    label->deleteBackward();
    field->attachWithIME();
    label->insertText("c", 1);
    // Closes the input, which raises the detach.
    field->didNotSelectSelf();
    EXPECT_EQ(field->getString(), "ac");
    EXPECT_EQ(frame(field), (std::vector<std::string>{"detach", "1", "attach", "0", "insert", "2", "delete", "3"}));
    EXPECT_TRUE(frame(field).empty());
    // All four flags are down again after being reported; a flag left up would repeat its event on
    // the next update.
    EXPECT_FALSE(field->getAttachWithIME() || field->getDetachWithIME() || field->getInsertText() ||
                 field->getDeleteBackward());
}

// The field sits at (240, 160) with anchor (0.5, 0.5): its own origin is its lower-left corner.
TEST_F(MirelTextFieldWidgetTest, TheTouchAreaIsAroundTheOrigin) {
    TextField* field = shownField();
    field->setString("a long text, far wider than the area");
    // The area is centred on the origin, so it reaches 50 to each side and 20 up and down, edges
    // included: (50, 20) hits while (-50.5, 0) misses.
    field->setTouchSize(Size(100, 40));
    field->setTouchAreaEnabled(true);
    EXPECT_EQ(field->getTouchSize(), Size(100, 40));
    const Vec2 origin = field->convertToWorldSpace(Vec2::ZERO);
    struct Case {
        float x, y;
        bool hit;
    };
    for (const Case& test : std::vector<Case>{
             {-50, -20, true}, {50, 20, true}, {0, 0, true}, {-50.5f, 0, false}, {0, 20.5f, false}, {60, 10, false}}) {
        EXPECT_EQ(field->hitTest(origin + Vec2(test.x, test.y)), test.hit) << test.x << ", " << test.y;
    }
    // With the area off the widget's own bounds count again. (60, 10) was outside the area but
    // lies within the wide text.
    field->setTouchAreaEnabled(false);
    EXPECT_TRUE(field->hitTest(origin + Vec2(60, 10))) << "the content size again";

    // A touch on it opens the input; one elsewhere closes it.
    stage.window.began(1, 240, 160);
    stage.window.ended(1, 240, 160);
    EXPECT_EQ(attached(), field->getTextFieldRenderer());
    stage.window.began(2, 5, 5);
    stage.window.ended(2, 5, 5);
    EXPECT_EQ(attached(), nullptr);
    // The attach came first, but no update ran between the two touches, so both are reported
    // together with the detach in front.
    EXPECT_EQ(frame(field), (std::vector<std::string>{"detach", "1", "attach", "0"}));
}

TEST_F(MirelTextFieldWidgetTest, ClonesKeepTheInputSettings) {
    TextField* field = shownField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    field->setPasswordEnabled(true);
    field->setPasswordStyleText("#");
    // Cut to "abcd" by the limit of 4, and that shortened text is what the copy receives.
    field->setString("abcdef");
    field->setPlaceHolder("who");
    auto* copy = dynamic_cast<TextField*>(field->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPlaceHolder(), "who");
    EXPECT_EQ(copy->getFontName(), kDejaVu);
    EXPECT_EQ(copy->getFontSize(), 20);
    EXPECT_TRUE(copy->isMaxLengthEnabled());
    EXPECT_EQ(copy->getMaxLength(), 4);
    EXPECT_TRUE(copy->isPasswordEnabled());
    EXPECT_EQ(copy->getPasswordStyleText(), "#");
    EXPECT_EQ(copy->getString(), "abcd");
    heard.clear();
    // Giving a password field its text raises an insert, so the copy has one waiting for its first
    // update. The copied listeners still write to this fixture's list.
    copy->update(0.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"insert", "2"})) << "the callbacks come along";
}

TEST_F(MirelTextFieldWidgetTest, TheAutoRenderSizeIsTheUnwrappedText) {
    TextField* field = shownField();
    field->setString("a text");
    // The size of the text on one line, before any width is imposed on the label.
    const Size own = field->getTextFieldRenderer()->getContentSize();
    EXPECT_EQ(field->getAutoRenderSize(), own);
    field->ignoreContentAdaptWithSize(false);
    // Narrower than the text, so the label now has to lay it out within 30 x 80.
    field->setContentSize(Size(30, 80));
    field->forceAdaptRenderers();
    EXPECT_EQ(field->getTextFieldRenderer()->getDimensions(), Size(30, 80));
    // Measuring must ignore the imposed size, yet leave it in force afterwards; otherwise asking
    // for the size would change how the text is laid out.
    EXPECT_EQ(field->getAutoRenderSize(), own);
    EXPECT_EQ(field->getTextFieldRenderer()->getDimensions(), Size(30, 80)) << "given back";
    EXPECT_EQ(field->getTextFieldRenderer()->getAnchorPoint(), Vec2::ZERO);
}

}  // namespace
}  // namespace mirel2d::ui
