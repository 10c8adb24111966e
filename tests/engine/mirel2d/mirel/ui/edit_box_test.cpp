/*
 * Drives an edit box through its setters and through the modal dialog a tap opens, then checks the
 * box, its two labels and the events a script handler hears. A test puts a box on the stage,
 * queues an answer and taps; a player made before the touch ends answers the dialog while the tap
 * is still running. The recording script engine fills the event lists meanwhile, so they can be
 * compared once the tap returns. The last tests call the dialog directly with buffers of their
 * own, for the cuts, the multi-line control and the layout in pixels.
 */
#include "engine/mirel2d/mirel/ui/edit_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/script_event_data.h"
#include "engine/mirel2d/mirel/renderer/system_text.h"
#include "engine/mirel2d/mirel/ui/edit_box_impl_win.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "engine/mirel2d/mirel/ui/win32_input_box.h"
#include "platform/gtk/template_dialog.h"
#include "platform/win32/win32_errors.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/mirel_recording/recording_script_engine.h"
#include "tests/support/dialog_player/dialog_player.h"
#include "tests/support/x_display.h"

namespace mirel2d::ui {
namespace {

using widgettest::WidgetStage;

// Not 0, because 0 is what a box without a handler reports.
constexpr int32_t kHandler = 42;

// Text pictures 8 pixels a byte wide and 20 high.
class FixedWidthTexts : public SystemTextRenderer {
public:
    // An empty text still gets a picture one pixel wide, so the picture never has zero size. "abc"
    // gives 24 x 20 and 40 letters give 320 x 20, which lets a test work out by hand when a text
    // is wider than its box.
    Data getTextureDataForText(const std::string& text, const FontDefinition&, int, int* width, int* height,
                               bool* premultiplied) override {
        *width = std::max<int>(1, static_cast<int>(text.size()) * 8);
        *height = 20;
        *premultiplied = false;
        Data data;
        // Four bytes a pixel, all 255. The vector is a temporary that dies at the end of this
        // statement, so its bytes have to be taken within the call.
        data.copy(std::vector<unsigned char>(static_cast<size_t>(*width) * 20 * 4, 255).data(),
                  static_cast<size_t>(*width) * 20 * 4);
        return data;
    }
};

using zubo::testing::InputDialogPlayer;
using zubo::testing::InputDialogShown;

// The dialog tests need the display and a window manager that gives the dialog the keyboard.
#define ZUBO_REQUIRE_DIALOG()                               \
    do {                                                    \
        ZUBO_REQUIRE_DISPLAY();                             \
        ASSERT_TRUE(::zubo::testing::DialogDisplayReady()); \
    } while (0)

// Holds what a tap needs and what it leaves behind. The lists are not emptied between taps, so a
// test that taps more than once clears them itself.
class MirelEditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        setSystemTextRenderer(&texts);
        // Runs inside the box's own call to the script engine, so the entries stand in the order
        // in which the box sent them.
        scripts.engine().inspectEvent = [this](const ScriptEvent& event) {
            // The cast below fits only the data of a common event; other types may carry another
            // struct, so they are left out before their data is touched.
            if (event.type != ScriptEventType::kCommon) {
                return;
            }
            const auto* data = static_cast<const ScriptCommonEventData*>(event.data);
            EXPECT_EQ(data->handler, kHandler);
            heard.emplace_back(data->eventName);
            sources.push_back(data->eventSource);
        };
    }
    // Runs before the fixture's members are destroyed, so the global renderer pointer is taken
    // back while the object it points to still lives.
    void TearDown() override { setSystemTextRenderer(nullptr); }

    // A 200 x 40 box on the running root, centred on (240, 160).
    EditBox* shownBox() {
        // Centred on (240, 160), the box covers x 140 to 340 and y 140 to 180. Each call uses the
        // same place, so a test that wants a second box to get the tap removes the first one.
        EditBox* box = stage.shown(EditBox::create(Size(200, 40), "normal", Widget::TextureResType::PLIST));
        box->registerScriptEditBoxHandler(kHandler);
        return box;
    }
    // The next tap's dialog is answered so.
    void answer(bool accepted, const std::string& text) { nextAnswer = std::make_pair(accepted, text); }
    // Touches the middle of the box and lets go at the same point. The dialog runs inside the
    // release and returns only when it is closed, so the player has to be waiting before that.
    // Without a queued answer no player is made, and nobody would close a dialog that came up.
    void tap() {
        EXPECT_TRUE(stage.window.began(1, 240, 160));
        std::unique_ptr<InputDialogPlayer> player;
        if (nextAnswer) {
            player = std::make_unique<InputDialogPlayer>(nextAnswer->first, nextAnswer->second);
        }
        stage.window.ended(1, 240, 160);
        if (player) {
            // The reference points into the player, which dies with this call, so the record is
            // copied into the list. It is added only if the player met its dialog; a dialog that
            // failed to come up thus shows as an empty list.
            const InputDialogShown& shown = player->Finish();
            if (player->Played()) {
                requests.push_back(shown);
            }
        }
    }
    // The cast is unchecked: it holds as long as the box is built on the Windows implementation.
    static EditBoxImplWin* impl(EditBox* box) { return static_cast<EditBoxImplWin*>(box->getImpl()); }
    // What the label draws, which can differ from the box's text: a password "abc" reads "***"
    // here and "abc" from the box.
    static std::string shownText(EditBox* box) { return impl(box)->getTextLabel()->getString(); }

    // Declared before the stage and so destroyed after it, since members go in reverse order.
    FixedWidthTexts texts;
    WidgetStage stage;
    zubo::testing::ScopedScriptEngine scripts;
    std::vector<std::string> heard;
    // Bare pointers that keep nothing alive; compare them, but do not follow them after a box may
    // have gone.
    std::vector<Ref*> sources;
    std::vector<InputDialogShown> requests;
    // Stays set after a tap, so a later tap would get the same answer unless a new one is queued.
    std::optional<std::pair<bool, std::string>> nextAnswer;
};

TEST_F(MirelEditBoxTest, MadeWithItsDefaultsAndBackground) {
    EditBox* box = shownBox();
    EXPECT_EQ(box->getNodeKind(), EditBox::kNodeKind);
    EXPECT_EQ(box->getVisitFlags() >> 24, 0x0Bu);
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getInputFlag(), EditBox::InputFlag::INTIAL_CAPS_ALL_CHARACTERS);
    // -1 means that no size has been set on the box. The label has a size all the same, the 28
    // checked further down.
    EXPECT_EQ(box->getFontSize(), -1);
    EXPECT_EQ(box->getPlaceholderFontSize(), -1);
    EXPECT_EQ(box->getMaxLength(), 0);
    EXPECT_STREQ(box->getText(), "");
    EXPECT_TRUE(box->isTouchEnabled());
    Scale9Sprite* background = box->getBackgroundSprite();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), Size(200, 40));
    // The middle of the box: half of 200 and half of 40.
    EXPECT_EQ(background->getPosition(), Vec2(100, 20));
    Label* text = impl(box)->getTextLabel();
    EXPECT_EQ(text->getParent(), box);
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 28.0f);
    EXPECT_EQ(text->getPosition(), Vec2(5, 20));
    // Anchored at its left middle, the label starts 5 in from the left edge at half the box's
    // height. A width of 190 from there ends 5 short of the right edge.
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 0.5f));
    // Hidden in a new box even though the text is empty; setting an empty text is what brings it
    // up in a later test.
    EXPECT_FALSE(impl(box)->getPlaceHolderLabel()->isVisible());

    box->setContentSize(Size(300, 50));
    // Adapts the background at once, without waiting for a frame to be drawn; its centre moves to
    // half of 300 and half of 50.
    box->forceAdaptRenderers();
    EXPECT_EQ(background->getContentSize(), Size(300, 50));
    EXPECT_EQ(background->getPosition(), Vec2(150, 25));

    // A picture that cannot be found, or a null sprite, gives no box at all instead of one without
    // a background.
    EXPECT_EQ(EditBox::create(Size(10, 10), "no such picture.png"), nullptr);
    EXPECT_EQ(EditBox::create(Size(10, 10), nullptr), nullptr);
    EXPECT_NE(EditBox::create(Size(10, 10), Scale9Sprite::createWithSpriteFrameName("box")), nullptr);
}

// One tap on a box that holds "old": how the dialog is answered and what has to come of it.
struct Editing {
    const char* name;
    const char* placeholder;
    bool accepted;
    const char* typed;
    // The placeholder if the box has one, otherwise the general prompt "Enter value".
    const char* expectedPrompt;
    const char* expectedText;
    // "changed" belongs to OK alone; the other three come with CANCEL too.
    std::vector<std::string> expectedEvents;
};

// A tap opens the dialog on the current text; OK replaces the text, CANCEL keeps it, and the
// handler hears both ends alike.
TEST_F(MirelEditBoxTest, ATapEditsThroughTheDialog) {
    // Has to stand in the test body: a failed ASSERT leaves only the function it is written in, so
    // from a helper the test would run on without a usable display. It comes first, before a box
    // or a player exists.
    ZUBO_REQUIRE_DIALOG();
    // The third case accepts an empty answer: it still counts as a change, empties "old" and so
    // brings the placeholder back. The last sends multi-byte text in both directions, as prompt
    // and as answer.
    const std::vector<Editing> cases = {
        {"OK", "", true, "new", "Enter value", "new", {"began", "changed", "ended", "return"}},
        {"CANCEL", "", false, "ignored", "Enter value", "old", {"began", "ended", "return"}},
        {"placeholder prompts", "Your name", true, "", "Your name", "", {"began", "changed", "ended", "return"}},
        {"UTF-8 both ways",
         "\xE5\x90\x8D",
         true,
         "\xE4\xB8\x96\xE7\x95\x8C",
         "\xE5\x90\x8D",
         "\xE4\xB8\x96\xE7\x95\x8C",
         {"began", "changed", "ended", "return"}},
    };
    for (const Editing& editing : cases) {
        SCOPED_TRACE(editing.name);
        EditBox* box = shownBox();
        box->setPlaceHolder(editing.placeholder);
        box->setText("old");
        answer(editing.accepted, editing.typed);
        // The lists are the fixture's and still hold the last case's entries; cleared this late,
        // they also hold nothing from setting up the box.
        heard.clear();
        sources.clear();
        requests.clear();
        tap();
        // Stops here if no dialog was met, because the next lines read the first record.
        ASSERT_EQ(requests.size(), 1u) << "a dialog titled \"Input\"";
        EXPECT_EQ(requests[0].prompt, editing.expectedPrompt);
        EXPECT_EQ(requests[0].initialText, "old");
        EXPECT_STREQ(box->getText(), editing.expectedText);
        EXPECT_EQ(heard, editing.expectedEvents);
        // Each event has to name this box as its source, so the expected list is the box repeated
        // as often as events came.
        EXPECT_EQ(sources, std::vector<Ref*>(heard.size(), box));
        EXPECT_EQ(impl(box)->getPlaceHolderLabel()->isVisible(), std::string(editing.expectedText).empty());
        // The next box goes to the same spot, so this one has to leave before the next tap.
        box->removeFromParent();
    }
}

TEST_F(MirelEditBoxTest, WithoutAHandlerNothingIsSentAndAHandlerIsGivenBack) {
    ZUBO_REQUIRE_DIALOG();
    EditBox* box = shownBox();
    // A box has one handler: registering 7 gives the earlier 42 back to the engine first.
    box->registerScriptEditBoxHandler(7);
    EXPECT_EQ(scripts.engine().removedHandlers, std::vector<int32_t>{kHandler});
    box->unregisterScriptEditBoxHandler();
    EXPECT_EQ(scripts.engine().removedHandlers, (std::vector<int32_t>{kHandler, 7}));
    EXPECT_EQ(box->getScriptEditBoxHandler(), 0);
    answer(true, "x");
    // With no handler the dialog still opens and its answer is taken over; just the events stay
    // away.
    tap();
    EXPECT_TRUE(heard.empty());
    EXPECT_STREQ(box->getText(), "x");
    box->registerScriptEditBoxHandler(9);
    // The same handler again keeps it: nothing is given back that the box still calls.
    box->registerScriptEditBoxHandler(9);
    EXPECT_EQ(scripts.engine().removedHandlers, (std::vector<int32_t>{kHandler, 7}));
    EXPECT_EQ(box->getScriptEditBoxHandler(), 9);
    box->removeFromParent();
    stage.window.scene->root->removeAllChildren();
    // Taking the box off its parent drops only the parent's reference; the autorelease pool still
    // holds the one from its creation. Clearing the pool lets the box die, and on its way out it
    // gives back 9, the handler it still had.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(scripts.engine().removedHandlers, (std::vector<int32_t>{kHandler, 7, 9}));
}

// A script dropping the box while its dialog is up leaves the editing to finish on a live box.
TEST_F(MirelEditBoxTest, AHandlerDroppingTheBoxLeavesTheEditingWhole) {
    ZUBO_REQUIRE_DIALOG();
    EditBox* box = shownBox();
    InputDialogPlayer player(true, "typed");
    // Takes the place of the fixture's inspector, because this one has to act in the middle of the
    // editing: it removes the box during "began", before the dialog has given its answer.
    scripts.engine().inspectEvent = [this](const ScriptEvent& event) {
        if (event.type != ScriptEventType::kCommon) {
            return;
        }
        const auto* data = static_cast<const ScriptCommonEventData*>(event.data);
        heard.emplace_back(data->eventName);
        if (heard.back() == "began") {
            static_cast<Node*>(data->eventSource)->removeFromParent();
        }
    };
    // After this the parent's reference is the only one left from outside. The removal during
    // "began" would then destroy the box in the middle of its own method, unless the editing holds
    // a reference of its own.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Called directly, so that no touch handling in between can keep the box alive. The events are
    // all that is checked afterwards, because the box may be gone once this returns.
    box->touchDownAction(box, Widget::TouchEventType::ENDED);
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "changed", "ended", "return"}));
}

TEST_F(MirelEditBoxTest, PasswordsShowOneMaskACharacter) {
    // The second text has 10 bytes but 8 characters, and the last is one character of four bytes,
    // so a mask counted in bytes would be too long. The literal is split because a hex escape
    // takes in every hex digit that follows, and the "e" after \x9F is one.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"abc", "***"},
        {"Stra\xC3\x9F"
         "e \xC3\xB1",
         "********"},
        {"\xE4\xB8\x96\xE7\x95\x8C", "**"},
        {"\xF0\x9F\x98\x80", "*"},
    };
    EditBox* box = shownBox();
    // A text set before the flag is masked once the flag comes.
    box->setText("abc");
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    EXPECT_EQ(shownText(box), "***");
    for (const auto& [text, mask] : cases) {
        SCOPED_TRACE(text);
        box->setText(text);
        EXPECT_EQ(shownText(box), mask);
        // The mask is only for show; the box goes on returning the real text.
        EXPECT_STREQ(box->getText(), text);
    }
    // Takes the place of the password flag, so the text set next is shown plainly.
    box->setInputFlag(EditBox::InputFlag::SENSITIVE);
    box->setText("abc");
    EXPECT_EQ(shownText(box), "abc");
}

TEST_F(MirelEditBoxTest, TextAndPlaceholderShareTheBox) {
    EditBox* box = shownBox();
    Label* placeholder = impl(box)->getPlaceHolderLabel();
    box->setText("here");
    box->setPlaceHolder("hint");
    // The hint is stored but stays hidden while the box has a text.
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(placeholder->getString(), "hint");
    // Null changes nothing, neither the text nor the hint; emptying the box takes an empty string.
    box->setText(nullptr);
    box->setPlaceHolder(nullptr);
    EXPECT_STREQ(box->getText(), "here");
    EXPECT_STREQ(box->getPlaceHolder(), "hint");
    box->setText("");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(shownText(box), "");
    // A text wider than the box is held to its inner width.
    box->setText(std::string(40, 'W').c_str());
    // The 40 letters would be 320 pixels wide at 8 each. The label is held to 190, the box's 200
    // less 5 at either side; 20 is the height of each text picture here.
    EXPECT_EQ(impl(box)->getTextLabel()->getDimensions(), Size(190, 20));
}

// A label's font changes only when a name and a size are both there, so the order of the setters
// matters: the first of the two is stored and the second applies the pair.
TEST_F(MirelEditBoxTest, FontsPassOnOnlyOnceBothHalvesAreKnown) {
    EditBox* box = shownBox();
    Label* text = impl(box)->getTextLabel();
    Label* placeholder = impl(box)->getPlaceHolderLabel();
    const std::string firstFont = text->getSystemFontName();
    box->setFontSize(17);
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 28.0f) << "no name yet";
    box->setFontName("DejaVu Serif");
    EXPECT_EQ(text->getSystemFontName(), "DejaVu Serif");
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 17.0f);
    EXPECT_FLOAT_EQ(placeholder->getSystemFontSize(), 17.0f) << "the text's font is both labels'";
    // The placeholder has a name and size of its own that follow the same rule: a name alone
    // leaves it on the font it took from the text.
    box->setPlaceholderFontName("DejaVu Sans");
    EXPECT_EQ(placeholder->getSystemFontName(), "DejaVu Serif") << "no placeholder size yet";
    box->setPlaceholderFontSize(11);
    EXPECT_EQ(placeholder->getSystemFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(placeholder->getSystemFontSize(), 11.0f);
    // The other way round nothing is shared: the placeholder's own font leaves the text's size at
    // 17.
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 17.0f);
    // The size 30 is stored, but with a null name the pair is not passed on, so the label stays at
    // 17.
    box->setFont(nullptr, 30);
    EXPECT_EQ(box->getFontSize(), 30);
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 17.0f);
    box->setFontColor(Color3B(1, 2, 3));
    box->setPlaceholderFontColor(Color3B(4, 5, 6));
    EXPECT_EQ(text->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(placeholder->getColor(), Color3B(4, 5, 6));
    box->setMaxLength(12);
    EXPECT_EQ(box->getMaxLength(), 12);
    // The limit has to reach the implementation as well as the box.
    EXPECT_EQ(impl(box)->getMaxLength(), 12);
}

TEST_F(MirelEditBoxTest, AKeyboardOverTheBoxRaisesItByTheOverlap) {
    EditBox* box = shownBox();  // world rectangle (140, 140) to (340, 180)
    // The braces zero the fields that are not set below, so the notification holds no leftover
    // values.
    IMEKeyboardNotificationInfo below{};
    below.endX = 0;
    below.endY = 0;
    below.endWidth = 480;
    below.endHeight = 100;
    box->keyboardWillShow(below);
    // The keyboard's top at 100 is below the box's lower edge at 140, so the box stays where it
    // is.
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 0.0f);
    IMEKeyboardNotificationInfo over = below;
    over.endHeight = 150;
    box->keyboardWillShow(over);
    // The keyboard's top at 150 is 10 above the box's lower edge at 140; the box is raised by 14,
    // which leaves a gap of 4 between them.
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 14.0f);
    box->keyboardWillHide(over);
    // Moved back: a keyboard that then clears the box leaves nothing to move back on its hide.
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 0.0f);
    box->keyboardWillShow(below);
    box->keyboardWillHide(below);
    EXPECT_FLOAT_EQ(box->getAdjustHeight(), 0.0f);
}

// The dialog's answer room is 100 bytes: an answer keeps at most 99, cut between characters, and the box's
// maximum length then cuts it in characters (0, the box's default, or below sets no limit).
TEST_F(MirelEditBoxTest, TheDialogCutsAnswersTo99BytesAndTheMaxLengthByCharacters) {
    ZUBO_REQUIRE_DIALOG();
    struct Case {
        const char* name;
        std::string text;
        int32_t maxLength;
        std::string typed;
        // What the dialog shows at first: the box's text after it has gone through the same
        // 100-byte room.
        std::string expectedInitial;
        std::string expected;
    };
    // 120 bytes in all. Byte 99 is the first half of the 50th letter, so that letter goes as a
    // whole and 49 letters, 98 bytes, are left.
    std::string letters60;
    for (int i = 0; i < 60; ++i) {
        letters60 += "\xC3\xA9";  // é, two bytes
    }
    // Seven bytes; a maximum of 2 characters keeps the first six, where a count in bytes would cut
    // into the first character.
    const std::string worlds = "\xE4\xB8\x96\xE7\x95\x8C!";  // two three-byte characters and "!"
    const std::string street =
        "Stra\xC3\x9F"
        "e \xC3\xB1";  // Straße ñ
    const std::vector<Case> cases = {
        {"120 ASCII bytes", "", 0, std::string(120, 'x'), "", std::string(99, 'x')},
        {"60 two-byte letters", "", -1, letters60, "", letters60.substr(0, 98)},
        {"letters beyond the code page", "", 0, street, "", street},
        {"a long text goes in cut", std::string(150, 'y'), 0, "ok", std::string(99, 'y'), "ok"},
        {"cut to the maximum", "", 5, "abcdefgh", "", "abcde"},
        {"cut between characters", "", 2, worlds, "", worlds.substr(0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox* box = shownBox();
        // Each case gets a new box with its own limit, so a limit from one case cannot cut the
        // answer of another.
        box->setMaxLength(c.maxLength);
        box->setText(c.text.c_str());
        answer(true, c.typed);
        requests.clear();
        tap();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].initialText, c.expectedInitial);
        EXPECT_EQ(std::string(box->getText()), c.expected);
        box->removeFromParent();
    }
}

// The dialog gives its answer back in the caller's room, cut between characters, also for CANCEL; it
// refuses to write nowhere.
TEST(MirelWin32InputBoxTest, AnswersFitTheBufferWhole) {
    ZUBO_REQUIRE_DIALOG();
    struct Case {
        const char* name;
        bool accepted;
        std::string typed;
        // The room counts the closing zero: "ok" needs 3, and a room of 1 takes nothing but the
        // zero. In a room of 6, five bytes are free; "a" and one character take 4 and a second
        // would need 7, so it is dropped whole.
        uint32_t size;
        winapi::INT_PTR expectedEnd;
        // The cancelled case expects the typed text too, so a caller has to go by the returned
        // code, not by the buffer, to tell whether the answer counts.
        std::string expected;
    };
    const std::string world = "\xE4\xB8\x96";  // 世, three bytes
    const std::vector<Case> cases = {
        {"a character across the end", true, "a" + world + world, 6, Win32InputBox::kOk, "a" + world},
        {"fits", true, "ok", 3, Win32InputBox::kOk, "ok"},
        {"room for nothing", true, "ok", 1, Win32InputBox::kOk, ""},
        {"cancelled", false, "typed", 8, Win32InputBox::kCancel, "typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with zeros, so the dialog starts on an empty text.
        std::vector<char> buffer(c.size, '\0');
        InputDialogPlayer player(c.accepted, c.typed);
        EXPECT_EQ(Win32InputBox::InputBox("Input", "p", buffer.data(), c.size, false, nullptr), c.expectedEnd);
        player.Finish();
        EXPECT_EQ(std::string(buffer.data()), c.expected);
    }
    // Clears the thread's last error, so the code read afterwards has to come from the refused
    // call.
    winapi::SetLastError(0);
    // No player is waiting here: the null buffer has to be refused before a dialog opens, or
    // nobody would close it.
    EXPECT_EQ(Win32InputBox::InputBox("t", "p", nullptr, 100, false, nullptr), Win32InputBox::kFailed);
    EXPECT_EQ(winapi::GetLastError(), winapi::ERROR_INVALID_PARAMETER);
}

// A multi-line request shows its own edit in the one-line edit's place.
TEST(MirelWin32InputBoxTest, AMultiLineRequestEditsInItsOwnControl) {
    ZUBO_REQUIRE_DIALOG();
    char buffer[32] = "first";
    // Made before the dialog is asked for, because that call returns only after the dialog is
    // closed; the player finds it by its title.
    zubo::testing::DialogPlayer player("Many", [](unsigned long window) {
        // Key presses go to whichever window has the keyboard, so Escape is of use only once the
        // dialog has it.
        if (!zubo::testing::WaitForFocus(window)) {
            return false;
        }
        std::string text;
        // Control 1002 holds the starting text and 1001 stays empty, so the text went to one of
        // the two and not to both.
        EXPECT_TRUE(gtkhost::ReadShowingDialogItem(1002, &text));
        EXPECT_EQ(text, "first");
        EXPECT_TRUE(gtkhost::ReadShowingDialogItem(1001, &text));
        EXPECT_EQ(text, "");
        zubo::testing::ProgramOutput({"xdotool", "key", "Escape"});
        return true;
    });
    EXPECT_EQ(Win32InputBox::InputBox("Many", "lines", buffer, sizeof(buffer), true, nullptr), Win32InputBox::kCancel);
    player.Finish();
    // The checks above run only if the player met the dialog; a window of 0 would mean that they
    // were skipped.
    EXPECT_NE(player.Window(), 0u);
    // Escape without typing leaves the buffer with the text it came with.
    EXPECT_STREQ(buffer, "first");
}

// The dialog and its controls sit where the template's dialog units put them for its font, whose base
// units FreeType measures on the file fontconfig picks (tests/fixtures/mirel2d/dialog_base_units.py);
// the picture shows the edit line's box there.
TEST(MirelWin32InputBoxTest, TheDialogIsLaidOutInItsFontsDialogUnits) {
    ZUBO_REQUIRE_DIALOG();
    int unitX = 0;
    int unitY = 0;
    const std::string units = zubo::testing::ProgramOutput(
        {"/usr/bin/python3", ZUBO_MIREL2D_FIXTURES "/dialog_base_units.py", "MS Shell Dlg", "700", "11"});
    ASSERT_EQ(std::sscanf(units.c_str(), "%d %d", &unitX, &unitY), 2) << units;
    // A dialog unit is a quarter of the base width across and an eighth of the base height down.
    // Adding half the divisor rounds to the nearest pixel: 231 units at a base width of 7 give
    // (1617 + 2) / 4 = 404.
    auto px = [](int units, int base, int parts) { return (units * base + parts / 2) / parts; };
    const int width = px(231, unitX, 4);
    const int lineX = px(6, unitX, 4);
    const int lineY = px(37, unitY, 8);
    const int lineWidth = px(216, unitX, 4);
    const int lineHeight = px(14, unitY, 8);
    // The last 5 are pixels, not dialog units: the strip left under the edit line.
    const int height = lineY + lineHeight + 5;
    const int okX = px(171, unitX, 4);
    const int okY = px(4, unitY, 8);
    char buffer[8] = "";
    // A failed ASSERT in here leaves only this lambda, so the caller still sends the Escape that
    // closes the dialog.
    const auto check = [&](unsigned long window) {
        const std::string geometry =
            zubo::testing::ProgramOutput({"xdotool", "getwindowgeometry", std::to_string(window)});
        EXPECT_NE(geometry.find("Geometry: " + std::to_string(width) + "x" + std::to_string(height)), std::string::npos)
            << geometry;
        int pictureWidth = 0;
        int pictureHeight = 0;
        std::vector<uint8_t> pixels;
        // The first picture may come before the first frame was drawn.
        zubo::testing::WaitFor(
            [&] {
                // Polls until a point 6 pixels inside the edit line's right end is white. The
                // empty check comes first, since there is nothing to index without a picture;
                // three bytes make a pixel.
                pixels = zubo::testing::WindowPixels(window, &pictureWidth, &pictureHeight);
                return !pixels.empty() &&
                       pixels[(static_cast<size_t>(lineY + lineHeight / 2) * pictureWidth + lineX + lineWidth - 6) *
                              3] == 0xFF;
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        // The points below are worked out from the expected width, so a picture of another width
        // must not be read with them.
        ASSERT_EQ(pictureWidth, width);
        auto rgb = [&](int x, int y) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * pictureWidth + x) * 3];
            return (p[0] << 16) | (p[1] << 8) | p[2];
        };
        // Taken from the strip under the edit line, 3 pixels below it, where no control lies.
        const int background = rgb(width / 2, height - 2);
        const int middle = lineY + lineHeight / 2;
        // Pairs of points on either side of an edge hold it to within a few pixels: white 6 inside
        // the right end, background 2 beyond it.
        EXPECT_EQ(rgb(lineX + lineWidth - 6, middle), 0xFFFFFF) << "inside the edit line";
        EXPECT_EQ(rgb(lineX + lineWidth + 2, middle), background) << "right of the edit line";
        EXPECT_EQ(rgb(lineX - 2, middle), background) << "left of the edit line";
        EXPECT_NE(rgb(lineX + lineWidth / 2, lineY + 1), background) << "the edit line's top";
        EXPECT_EQ(rgb(lineX + lineWidth / 2, lineY - 3), background) << "above the edit line";
        EXPECT_EQ(rgb(okX - 3, okY + 3), background) << "left of OK";
        EXPECT_NE(rgb(okX + 3, okY + 3), background) << "OK's face";
    };
    zubo::testing::DialogPlayer player("Input", [&](unsigned long window) {
        if (!zubo::testing::WaitForFocus(window)) {
            return false;
        }
        check(window);
        // Sent whatever the checks found; the call below does not return before the dialog closes.
        zubo::testing::ProgramOutput({"xdotool", "key", "Escape"});
        return true;
    });
    EXPECT_EQ(Win32InputBox::InputBox("Input", "Where", buffer, sizeof(buffer), false, nullptr),
              Win32InputBox::kCancel);
    player.Finish();
    EXPECT_NE(player.Window(), 0u);
}

}  // namespace
}  // namespace mirel2d::ui
