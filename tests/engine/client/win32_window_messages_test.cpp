// The game window's handling of window messages, fed straight to it.
#include "engine/client/win32_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/client/user_message_mailbox.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_messages.h"
#include "tests/engine/client/recording_listeners.h"

namespace zubo::toolkit {
namespace {

using namespace winapi;
using testing::Journal;

// Feeds messages straight into a game window that is initialised but has no host around it, and
// compares what its listeners hear. Send calls the handler directly and returns its answer, so the
// journal can be read at once, without pumping. SetUp initialises the window before the listeners
// are attached, and the tests compare whole journals, so an extra event fails them as much as a
// missing one. Size limits are a height of 500 and an aspect from 1.3 to 1.8. State such as a
// running drag, or the first half of a character, lives in the window between messages, so the
// order of the calls matters.
class Win32WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDesc desc;
        desc.width = 800;
        desc.height = 600;
        desc.minHeight = 500;
        desc.minAspect = 1.3f;
        desc.maxAspect = 1.8f;
        ASSERT_TRUE(window.Init(desc));
        testing::ListenToEverything(window, journal);
    }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return window.HandleMessage(message, wParam, lParam); }

    // Key state comes from the messages a thread took: each such test runs on a thread of its own.
    template <typename Body>
    static void OnFreshThread(Body body) {
        std::thread thread(body);
        // Joining here lets the body use the fixture freely and makes its journal entries complete
        // before the test reads them.
        thread.join();
    }

    Win32Window window;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(Win32WindowMessagesTest, SizesDuringADragWaitForItsEnd) {
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
    EXPECT_EQ(*journal, Journal{"resize 800 600"}) << "the same size still tells the listener";
    EXPECT_TRUE(window.IsResizePending());
    // The size the drag is measured from: to 700x700 the width moves by 200 and the height by 10.
    // The width is kept, and as an aspect of 1 is below 1.3, the height becomes 700 / 1.3, cut to
    // 538.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 690));
    journal->clear();
    // Dragged to 700 by 700, the width having moved more than the height (sizes that fit any
    // work area, for the result is kept inside it).
    Send(WM_ENTERSIZEMOVE, 0, 0);
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(700, 700));
    EXPECT_TRUE(journal->empty());
    Send(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(*journal, Journal{"resize 700 538"});
    EXPECT_EQ(window.CurrentSize().height, 538);
    journal->clear();
    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    // The same message that gave "resize" above now gives "restore", because the window remembers
    // having been minimised.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(700, 538));
    // The coordinates are packed into 16 bits each, where -20 becomes 65516. They must be read
    // back as signed, or a window left of the screen would seem far to the right.
    Send(WM_MOVE, 0, MAKELPARAM(-20, 30));
    Send(WM_SETFOCUS, 0, 0);
    Send(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(*journal, (Journal{"minimize", "restore", "move -20 30", "set focus", "kill focus"}));
}

// A size stands when the end of a size move would leave it (height 500 and more, aspect 1.3 to 1.8 with
// the drag tolerance); sizes that fit any work area.
TEST_F(Win32WindowMessagesTest, OnlySizesWithinTheLimitsAreKept) {
    struct Case {
        WindowSize size;
        bool kept;
    };
    // The aspects in order are 1.33, then both limits exactly at 1.3 and 1.8, which still pass,
    // then 1.28, 0.75, 1.0, 1.28 with a height one short, and 2.0.
    const Case cases[] = {
        {{800, 600}, true},  {{650, 500}, true},  {{900, 500}, true},  {{640, 500}, false},
        {{600, 800}, false}, {{800, 800}, false}, {{640, 499}, false}, {{1000, 500}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window.KeepsClientSize(c.size), c.kept) << c.size.width << "x" << c.size.height;
    }
    EXPECT_EQ(window.CurrentSize().width, 800) << "asking changes nothing";
    EXPECT_TRUE(journal->empty());
}

TEST_F(Win32WindowMessagesTest, KeysCarryTheModifiersOfTheTakenMessages) {
    OnFreshThread([this] {
        // The lParam holds the repeat count in its low word and the scan code from bit 16 up. The
        // scan code tells left Shift from right, and for Alt the extended bit marks the right key.
        PostMessageA(nullptr, WM_KEYDOWN, VK_SHIFT, 1 | (0x2A << 16));
        PostMessageA(nullptr, WM_KEYDOWN, VK_MENU, 1 | (0x38 << 16) | KF_EXTENDED_BIT);
        MSG message{};
        // The loop has no body because taking the messages is the whole point: that is what
        // updates the thread's key state.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        }
        Send(WM_KEYDOWN, 'A', 1 | KF_REPEAT_BIT);
        Send(WM_SYSKEYUP, 18, 1);  // Alt is in the default ForbidUpKeyboards
        Send(WM_KEYUP, 121, 1);    // so is F10
        // Still carries both modifiers, since the key messages given to Send bypass the queue and
        // leave the thread's key state as it was.
        Send(WM_KEYUP, 'A', 1);
    });
    const std::string modifiers = std::to_string(kModLeftShift | kModRightAlt);
    EXPECT_EQ(*journal, (Journal{"down 65 " + modifiers + " 1", "up 65 " + modifiers}));
}

TEST_F(Win32WindowMessagesTest, GbkDoubleBytesMakeOneCharacter) {
    struct Case {
        std::vector<WPARAM> bytes;
        Journal expected;
    };
    // A lead byte gives no event until the next byte arrives: C4 waits, and with E3 it makes
    // 20320. In C4 30 the lead is dropped and 30 comes through as 48.
    const Case cases[] = {
        {{0xC4, 0xE3}, {"char 20320"}},
        {{0x41}, {"char 65"}},
        {{0xC4, 0x30}, {"char 48"}},  // a trail below 0x40 is taken alone
        {{0x80}, {"char 8364"}},      // the code page's euro sign
        {{0xCA, 0xC0, 0xBD, 0xE7}, {"char 19990", "char 30028"}},
    };
    for (const Case& c : cases) {
        // Clears the journal but not the window, so a lead byte left over from one case would
        // spoil the next.
        journal->clear();
        for (const WPARAM byte : c.bytes) {
            Send(WM_CHAR, byte, 1);
        }
        EXPECT_EQ(*journal, c.expected);
    }
}

// A character the code page lacks comes whole; asked whether it takes them, the window says yes.
TEST_F(Win32WindowMessagesTest, WholeCodePointsBecomeOneCharacter) {
    EXPECT_EQ(Send(WM_UNICHAR, UNICODE_NOCHAR, 0), 1);
    EXPECT_TRUE(journal->empty());
    // Too large for 16 bits, and still reported as one character, not as a surrogate pair. The DF
    // after it would be a lead byte in WM_CHAR but is a whole character here.
    Send(WM_UNICHAR, 0x1F600, 0);
    Send(WM_UNICHAR, 0xDF, 0);
    EXPECT_EQ(*journal, (Journal{"char 128512", "char 223"}));
}

TEST_F(Win32WindowMessagesTest, MouseMessagesBecomeMouseEvents) {
    OnFreshThread([this] {
        // With both buttons held the drag is reported for the left one. The listener's numbers are
        // 1, 2 and 4 for left, right and middle, while MK_MBUTTON itself is 16, so the flags are
        // translated and not passed on.
        Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(-5, 7));
        Send(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(1, 2));
        Send(WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(1, 2));
        Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
        Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
        // The button is already gone from the flags when it is released, so it has to be known
        // from the message itself.
        Send(WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
        Send(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(3, 4));
    });
    EXPECT_EQ(*journal, (Journal{"mouse drag 1 -5,7", "mouse drag 2 1,2", "mouse drag 4 1,2", "mouse move 0 3,4",
                                 "mouse down 2 3,4", "mouse up 2 3,4", "mouse down 4 3,4"}));
}

TEST_F(Win32WindowMessagesTest, UserMessagesTakeTheirDataOnce) {
    const uint32_t id = UserMessageMailbox::Instance().Store(std::make_shared<std::string>("hello"));
    Send(Win32Window::kUserMessage, 3, static_cast<LPARAM>(id));
    // The message carries a number, not a pointer. The first delivery took the text out of the
    // mailbox, so a repeated number, like the unknown one below, finds nothing and the listener
    // still hears of the message.
    Send(Win32Window::kUserMessage, 3, static_cast<LPARAM>(id));
    Send(Win32Window::kUserMessage, 9, 0x7FFFFFF0);
    EXPECT_EQ(*journal, (Journal{"user 3 hello", "user 3 none", "user 9 none"}));
}

TEST_F(Win32WindowMessagesTest, CopiedDataGoesToTheKeyListener) {
    char payload[] = "payload";
    // The length of 7 leaves out the terminating zero, so the receiver must go by the count. The
    // 74 in the journal is WM_COPYDATA itself, not the 1 given here.
    COPYDATASTRUCT copy{1, 7, payload};
    EXPECT_EQ(Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 1);
    EXPECT_EQ(*journal, Journal{"data 74 payload"});
}

TEST_F(Win32WindowMessagesTest, MessageBoxResultsAreTheEnginesNumbers) {
    struct Case {
        int32_t type;
        int32_t pressed;
        UINT buttons;
        int32_t result;
    };
    // Types 0 to 5 choose the button sets, and an unknown type such as 9 falls back to OK alone.
    // OK, No and no answer at all give 0, so a caller cannot tell these apart by the result.
    const Case cases[] = {
        {0, IDOK, MB_OK, 0},
        {1, IDCANCEL, MB_OKCANCEL, 1},
        {2, IDABORT, MB_ABORTRETRYIGNORE, 5},
        {2, IDIGNORE, MB_ABORTRETRYIGNORE, 6},
        {3, IDNO, MB_YESNOCANCEL, 0},
        {4, IDYES, MB_YESNO, 2},
        {4, IDNO, MB_YESNO, 0},
        {5, IDRETRY, MB_RETRYCANCEL, 4},
        {9, IDOK, MB_OK, 0},
        {4, 0, MB_YESNO, 0},
    };
    for (const Case& c : cases) {
        MessageBoxRequest seen{};
        // The hook answers in place of a real box, which would wait for a person. It refers to
        // locals of this round, so it is replaced in the next one and removed after the loop.
        SetMessageBoxHook([&](const MessageBoxRequest& request) {
            seen = request;
            return c.pressed;
        });
        EXPECT_EQ(window.ShowMessageBox("\xE4\xBD\xA0", "caption", c.type), c.result) << c.type << " " << c.pressed;
        EXPECT_EQ(seen.type, MB_ICONSTOP | MB_SYSTEMMODAL | c.buttons);
        EXPECT_EQ(seen.text, "\xE4\xBD\xA0");
    }
    SetMessageBoxHook(nullptr);
}

TEST_F(Win32WindowMessagesTest, ResultsWithoutACallbackAreDropped) {
    // No callback was registered for either result, so the message must be taken quietly: it
    // answers 0 and tells no listener.
    EXPECT_EQ(Send(Win32Window::kTextInputMessage, 1, 0), 0);
    EXPECT_EQ(Send(Win32Window::kImagePickedMessage, 0, 0), 0);
    EXPECT_TRUE(journal->empty());
}

}  // namespace
}  // namespace zubo::toolkit
