#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_system.h"

namespace winapi {
namespace {

// Thread messages (no window) need no display: each test runs on a thread of its own so that
// it starts with an empty queue.
template <typename Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(MessageQueueTest, MessagesComeInOrderAndQuitComesLast) {
    OnFreshThread([] {
        PostQuitMessage(7);
        PostMessageA(nullptr, WM_USER + 1, 10, 0);
        PostMessageA(nullptr, WM_USER + 2, 20, 0);
        MSG message{};
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
        EXPECT_EQ(message.message, WM_USER + 1);
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
        EXPECT_EQ(message.message, WM_USER + 2);
        EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
        EXPECT_EQ(message.message, WM_QUIT);
        EXPECT_EQ(message.wParam, 7u);
        EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0) << "quit is taken once";
    });
}

TEST(MessageQueueTest, PeekFiltersByRangeAndCanLeaveTheMessage) {
    OnFreshThread([] {
        PostMessageA(nullptr, WM_USER + 5, 0, 0);
        PostMessageA(nullptr, WM_USER + 9, 0, 0);
        MSG message{};
        ASSERT_EQ(PeekMessageA(&message, nullptr, WM_USER + 8, WM_USER + 10, PM_NOREMOVE), 1);
        EXPECT_EQ(message.message, WM_USER + 9);
        ASSERT_EQ(PeekMessageA(&message, nullptr, WM_USER + 8, WM_USER + 10, PM_REMOVE), 1);
        EXPECT_EQ(message.message, WM_USER + 9);
        ASSERT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 1);
        EXPECT_EQ(message.message, WM_USER + 5);
        EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0);
    });
}

TEST(MessageQueueTest, TakenKeyMessagesMoveTheKeyState) {
    OnFreshThread([] {
        const LPARAM rightShift = 1 | (0x36 << 16);
        const LPARAM rightControl = 1 | (0x1D << 16) | KF_EXTENDED_BIT;
        PostMessageA(nullptr, WM_KEYDOWN, VK_SHIFT, rightShift);
        PostMessageA(nullptr, WM_KEYDOWN, VK_CONTROL, rightControl);
        PostMessageA(nullptr, WM_KEYDOWN, VK_CAPITAL, 1 | (0x3A << 16));
        PostMessageA(nullptr, WM_KEYUP, VK_CAPITAL, 1 | (0x3A << 16) | KF_REPEAT_BIT | KF_UP_BIT);
        MSG message{};
        const bool capsWasOn = (GetKeyState(VK_CAPITAL) & 1) != 0;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        }
        EXPECT_NE(GetKeyState(VK_RSHIFT) & 0x8000, 0);
        EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
        EXPECT_EQ(GetKeyState(VK_LSHIFT) & 0x8000, 0);
        EXPECT_NE(GetKeyState(VK_RCONTROL) & 0x8000, 0);
        EXPECT_EQ(GetKeyState(VK_LCONTROL) & 0x8000, 0);
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x8000, 0);
        EXPECT_NE((GetKeyState(VK_CAPITAL) & 1) != 0, capsWasOn) << "a press toggles the lock";
        PostMessageA(nullptr, WM_KEYUP, VK_SHIFT, rightShift | KF_REPEAT_BIT | KF_UP_BIT);
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
        EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    });
}

TEST(MessageQueueTest, TranslateMessagePostsControlCharactersFirst) {
    OnFreshThread([] {
        PostMessageA(nullptr, WM_USER, 0, 0);
        const MSG enter{nullptr, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        EXPECT_EQ(TranslateMessage(&enter), 1);
        const MSG letter{nullptr, WM_KEYDOWN, 'A', 1, 0, {}};
        EXPECT_EQ(TranslateMessage(&letter), 0) << "letters come from the text input";
        MSG message{};
        ASSERT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 1);
        EXPECT_EQ(message.message, WM_CHAR);
        EXPECT_EQ(message.wParam, static_cast<WPARAM>('\r'));
    });
}

}  // namespace
}  // namespace winapi
