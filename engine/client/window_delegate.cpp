#include "engine/client/window_delegate.h"

#include <string>

#include "engine/client/client2.h"
#include "engine/client/win32_window.h"
#include "engine/game/frame_loop.h"
#include "engine/game/game.h"
#include "engine/game/interface_mgr.h"
#include "engine/python/i_python.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::client {

namespace {

python::IPython* ScriptHost(Client2& client) {
    return static_cast<python::IPython*>(client.Registry().GetInterface(python::kPythonInterfaceName));
}

}  // namespace

void* WindowDelegate::QueryType(int32_t typeId) {
    return foundation::FaceOf<WindowDelegate, toolkit::IWindowEventListener, toolkit::IKeyEventListener,
                              toolkit::IMouseEventListener, toolkit::ITouchEventListener,
                              toolkit::IVirtualKeyboardListener, toolkit::IGestureEventListener,
                              toolkit::ICharEventListener>(this, typeId);
}

void WindowDelegate::OnUpdate(toolkit::ZuboWindow* window) {
    if (toolkit::Win32Window* gameWindow = client.GetWindow()) {
        gameWindow->ApplyPendingResize();
    }
    client.Tick();
    game::Game* game = client.GetGame();
    game::FrameLoop* frameLoop = client.GetFrameLoop();
    if (!client.IsQuitting() && game != nullptr && game->IsInitialised() && frameLoop != nullptr) {
        frameLoop->Step();
    }
}

void WindowDelegate::OnWindowResize(toolkit::ZuboWindow* window, int32_t width, int32_t height) {
    if (game::Game* game = client.GetGame()) {
        render::RenderMode mode = game->GetRenderMode();
        mode.width = width;
        mode.height = height;
        // The game switches to the back buffer's size: left at the old one, the frame would keep
        // drawing into the old corner of the window.
        mode.backBufferWidth = width;
        mode.backBufferHeight = height;
        game->SetRenderMode(mode);
    }
    common::LogInfo("OnWindowResize - %u, %u", static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (python::IPython* python = ScriptHost(client)) {
        python->CallFunction("game", "on_window_resize", "", nullptr, "(ii)", width, height);
    }
}

void WindowDelegate::OnUserMessage(toolkit::ZuboWindow* window, uintptr_t kind, std::shared_ptr<void> data) {
    if (data == nullptr) {
        return;
    }
    if (kind == kTitleMessage) {
        if (toolkit::Win32Window* gameWindow = client.GetWindow()) {
            gameWindow->SetTitle(static_cast<const std::string*>(data.get())->c_str());
        }
    } else if (kind == kGameReadyMessage && *static_cast<const bool*>(data.get())) {
        OnGameReady();
    }
}

void WindowDelegate::OnGameReady() {
    toolkit::Win32Window* window = client.GetWindow();
    game::Game* game = client.GetGame();
    if (window == nullptr || game == nullptr) {
        return;
    }
    window->CloseSplash();
    const render::RenderMode mode = game->GetRenderMode();
    const DisplayMode& display = client.Display();
    window->SetPosition(static_cast<int32_t>((static_cast<int64_t>(display.width) - mode.width) / 2),
                        static_cast<int32_t>((static_cast<int64_t>(display.height) - mode.height) / 2));
    window->SetSize(mode.width, mode.height);
}

void WindowDelegate::OnKillFocus(toolkit::ZuboWindow* window) { CallScript("on_window_kill_focus"); }

void WindowDelegate::OnSetFocus(toolkit::ZuboWindow* window) { CallScript("on_window_set_focus"); }

void WindowDelegate::CallScript(const char* function) {
    if (python::IPython* python = ScriptHost(client)) {
        python->CallFunction("game", function, "", nullptr, "()");
    }
}

}  // namespace zubo::client
