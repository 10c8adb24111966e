/*
 * Puts a GameWindowAdapter over a Win32Window that has no system window behind it and checks what
 * passes between them. The size and queueing mode are compared with the window's, the input
 * handler is looked up through the window's key listener, and a posted message is followed from
 * the thread's queue to the mailbox. After SetGameDriven input waits, so a queued event is handed
 * on in the adapter's Update.
 */
#include "engine/client/game_window_adapter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/client/interface/input_events.h"
#include "engine/client/user_message_mailbox.h"
#include "engine/client/win32_window.h"
#include "engine/game/input_handler2.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"

namespace zubo::client {
namespace {

TEST(GameWindowAdapterTest, TheGameSeesTheClientsWindow) {
    auto window = std::make_shared<toolkit::Win32Window>();
    toolkit::WindowDesc desc;
    desc.width = 640;
    desc.height = 480;
    ASSERT_TRUE(window->Init(desc));
    GameWindowAdapter adapter(window);

    int32_t width = 0;
    int32_t height = 0;
    adapter.GetClientSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    adapter.GetClientSize(nullptr, nullptr);
    EXPECT_EQ(adapter.GetHandle(), nullptr) << "not bound yet";

    EXPECT_FALSE(window->QueueEvents());
    adapter.SetGameDriven();
    EXPECT_TRUE(window->QueueEvents()) << "input waits for the game's logic frame";
}

TEST(GameWindowAdapterTest, TheInputHandlerTakesEveryInputKind) {
    auto window = std::make_shared<toolkit::Win32Window>();
    ASSERT_TRUE(window->Init(toolkit::WindowDesc{}));
    GameWindowAdapter adapter(window);
    auto handler = std::make_shared<game::InputHandler2>();
    adapter.SetInputHandler(handler);
    EXPECT_EQ(window->GetKeyListener().get(), static_cast<toolkit::IKeyEventListener*>(handler.get()));
    // The local pointer is the eighth owner: 1 + 7 = 8, so a kind left unregistered would show as
    // a smaller count.
    EXPECT_EQ(handler.use_count(), 8) << "held once for each of the seven kinds";
    adapter.SetGameDriven();
    // A queued event waits for the game's frame and then reaches the handler without harm.
    window->PostEvent(std::make_shared<toolkit::KeyEvent>(toolkit::KeyEvent::kPressed, 65, 0, 0));
    adapter.Update();
}

TEST(GameWindowAdapterTest, TheGamesMessagesGoThroughTheWindowsMailbox) {
    auto window = std::make_shared<toolkit::Win32Window>();
    GameWindowAdapter adapter(window);
    // Without a system window the message waits on the thread's own queue.
    adapter.PostUserMessage(16, std::make_shared<bool>(true));
    winapi::MSG message{};
    // Both filter bounds are WM_USER, so an unrelated message on this thread cannot be taken by
    // mistake.
    ASSERT_NE(winapi::PeekMessageA(&message, nullptr, winapi::WM_USER, winapi::WM_USER, winapi::PM_REMOVE), 0);
    EXPECT_EQ(message.wParam, 16u);
    // The message carries the id in wParam and a mailbox number in lParam; Take turns that number
    // back into the shared payload.
    const std::shared_ptr<void> data =
        toolkit::UserMessageMailbox::Instance().Take(static_cast<uint32_t>(message.lParam));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(*static_cast<const bool*>(data.get()));
}

}  // namespace
}  // namespace zubo::client
