#include "engine/client/win32_web_browser.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/win32/win32_shell.h"

namespace zubo::toolkit {

// Shared with the page threads, which may outlive the browser object.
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

void RunPage(const std::shared_ptr<Win32WebBrowser::State>& state, std::string address, uint64_t generation);

}  // namespace

Win32WebBrowser& Win32WebBrowser::Instance() {
    static Win32WebBrowser* browser = new Win32WebBrowser;
    return *browser;
}

Win32WebBrowser::Win32WebBrowser() : state(std::make_shared<State>()) {}

Win32WebBrowser::~Win32WebBrowser() { Close(); }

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
    std::thread([shared = state, address, generation] { RunPage(shared, address, generation); }).detach();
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

bool Win32WebBrowser::IsShowing() const {
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->showing;
}

std::string Win32WebBrowser::Address() const {
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->address;
}

namespace {

void RunPage(const std::shared_ptr<Win32WebBrowser::State>& state, std::string address, uint64_t generation) {
    const pid_t page = winapi::LaunchProcess({winapi::GetUrlOpenerProgram(), address});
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
        int status = 0;
        while (waitpid(page, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::lock_guard<std::mutex> guard(state->mutex);
    if (state->generation == generation) {
        state->page = -1;
        state->showing = false;
    }
}

}  // namespace

}  // namespace zubo::toolkit
