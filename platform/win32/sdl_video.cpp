#include "platform/win32/sdl_video.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/win32/x11_watch.h"

namespace winapi::detail {

namespace {

struct VideoState {
    std::mutex mutex;
    bool tried = false;
    bool started = false;
    std::thread::id thread;
    std::atomic<uint32_t> wakeType{0};
};

VideoState& SharedVideoState() {
    static VideoState state;
    return state;
}

}  // namespace

bool StartVideo() {
    VideoState& state = SharedVideoState();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!state.tried) {
        state.tried = true;
        // The host decides when the program ends, not the last window; a click that
        // focuses a window is also a click.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "win32 layer: no video system: %s\n", SDL_GetError());
            return false;
        }
        // Without a display SDL2 falls back to windows nobody sees; only a driver asked for by
        // name (SDL_VIDEODRIVER) may be one of those.
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            std::fprintf(stderr, "win32 layer: no display to show windows on\n");
            return false;
        }
        state.started = true;
        state.thread = std::this_thread::get_id();
        state.wakeType = SDL_RegisterEvents(1);
        SDL_StartTextInput();
        WatchX11();
    }
    return state.started;
}

bool EnsureVideo() { return StartVideo() && IsVideoThread(); }

bool IsVideoThread() {
    VideoState& state = SharedVideoState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.started && state.thread == std::this_thread::get_id();
}

void WakeVideoThread() {
    const uint32_t type = SharedVideoState().wakeType.load();
    if (type == 0 || type == static_cast<uint32_t>(-1)) {
        return;
    }
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

}  // namespace winapi::detail
