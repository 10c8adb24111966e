#include "engine/client/win32_web_browser.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/win32/win32_shell.h"

namespace zubo::toolkit {

// Shared with the page threads.
struct Win32WebBrowser::State {
    mutable std::mutex mutex;
    winapi::HWND parent = nullptr;
    std::string address;
    bool showing = false;
    pid_t page = -1;
    // Tells a page thread whether the page it ran is still the current one.
    uint64_t generation = 0;
};

namespace {

// The opener is read by the caller: a page thread touches nothing but its own copies and the state.
void RunPage(const std::shared_ptr<Win32WebBrowser::State>& state, const std::string& opener,
             const std::string& address, uint64_t generation);

}  // namespace

Win32WebBrowser& Win32WebBrowser::Instance() {
    static Win32WebBrowser* browser = new Win32WebBrowser;
    return *browser;
}

Win32WebBrowser::Win32WebBrowser() : state(std::make_shared<State>()) {}

Win32WebBrowser::~Win32WebBrowser() { EndPages(); }

bool Win32WebBrowser::SetParent(winapi::HWND window) {
    std::lock_guard<std::mutex> guard(state->mutex);
    if (state->parent != nullptr || window == nullptr) {
        return false;
    }
    state->parent = window;
    return true;
}

winapi::HWND Win32WebBrowser::Parent() const {
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->parent;
}

void Win32WebBrowser::Open(const std::string& address) {
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->parent == nullptr || state->showing) {
            return;
        }
        state->address = address;
        state->showing = true;
        generation = ++state->generation;
    }
    try {
        pages.Start([shared = state, opener = winapi::GetUrlOpenerProgram(), address, generation] {
            RunPage(shared, opener, address, generation);
        });
    } catch (const std::system_error&) {
        // No thread: no page shows.
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->generation == generation) {
            state->showing = false;
        }
    }
}

void Win32WebBrowser::Close() {
    std::lock_guard<std::mutex> guard(state->mutex);
    if (state->parent == nullptr) {
        return;
    }
    if (state->page > 0) {
        kill(state->page, SIGTERM);
    }
    state->page = -1;
    state->showing = false;
    ++state->generation;
}

void Win32WebBrowser::EndPages() {
    Close();
    // Close stopped the openers, so each thread is at most a short wait from its end.
    pages.JoinAll();
}

bool Win32WebBrowser::IsShowing() const {
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->showing;
}

std::string Win32WebBrowser::Address() const {
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->address;
}

namespace {

// How long an opener may outlive its page's close before it is killed: one that ignores SIGTERM
// would otherwise hold the window's teardown, which joins this thread.
constexpr auto kOpenerGrace = std::chrono::seconds(2);

void WaitForOpener(Win32WebBrowser::State& state, pid_t page, uint64_t generation) {
    std::optional<std::chrono::steady_clock::time_point> closedAt;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(page, &status, WNOHANG);
        if (ended == page || (ended < 0 && errno != EINTR)) {
            return;
        }
        bool closed = false;
        {
            std::lock_guard<std::mutex> guard(state.mutex);
            closed = state.generation != generation;
        }
        const auto now = std::chrono::steady_clock::now();
        if (closed && !closedAt) {
            closedAt = now;
        } else if (closed && now - *closedAt > kOpenerGrace) {
            kill(page, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void RunPage(const std::shared_ptr<Win32WebBrowser::State>& state, const std::string& opener,
             const std::string& address, uint64_t generation) {
    const pid_t page = winapi::LaunchProcess({opener, address});
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->generation == generation) {
            state->page = page;
        } else if (page > 0) {
            // Closed while it started.
            kill(page, SIGTERM);
        }
    }
    if (page > 0) {
        WaitForOpener(*state, page, generation);
    }
    std::lock_guard<std::mutex> guard(state->mutex);
    if (state->generation == generation) {
        state->page = -1;
        state->showing = false;
    }
}

}  // namespace

}  // namespace zubo::toolkit
