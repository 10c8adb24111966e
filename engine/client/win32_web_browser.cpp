/*
 * Runs at most one showing web page at a time, each on its own thread, over a parent window that
 * is set first. Open records the page in the shared State and starts a thread that blocks in the
 * page's Run; Close takes the page out of State and ends it. The mutex in State guards all its
 * fields, and the slow calls on pages and windows are made with it released.
 */
#include "engine/client/win32_web_browser.h"

#include <mutex>
#include <system_error>

#include "platform/gtk/web_page_window.h"
#include "platform/win32/x11_window.h"

namespace zubo::toolkit {

// Shared with the page threads.
struct Win32WebBrowser::State {
    mutable std::mutex mutex;
    winapi::HWND parent = nullptr;
    std::string address;
    bool showing = false;
    // The page showing now, or about to.
    std::shared_ptr<gtkhost::WebPageWindow> page;
};

Win32WebBrowser& Win32WebBrowser::Instance() {
    // Never deleted, so the destructor does not run for this instance and its threads are joined
    // only through EndPages.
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
    std::shared_ptr<gtkhost::WebPageWindow> page;
    winapi::HWND parent = nullptr;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->parent == nullptr || state->showing) {
            return;
        }
        state->address = address;
        // Set under the same lock as the test above, so a second Open cannot slip in before the
        // thread starts.
        state->showing = true;
        state->page = page = std::make_shared<gtkhost::WebPageWindow>();
        parent = state->parent;
    }
    // The window's X11 id and display are read here, on the thread that owns the window.
    winapi::X11WindowRef x11{};
    const bool onX11 = winapi::GetX11Window(parent, &x11);
    const std::string display = onX11 ? winapi::GetX11DisplayName(parent) : std::string();
    const unsigned long window = onX11 ? x11.window : 0;
    // The thread holds its own reference to State, not a pointer to the browser.
    auto run = [shared = state, page, address, display, window, onX11] {
        if (onX11) {
            page->Run(address, display, window);
        }
        std::lock_guard<std::mutex> guard(shared->mutex);
        // Close followed by Open may have put a newer page here; the old thread must not clear
        // that one.
        if (shared->page == page) {
            shared->page.reset();
            shared->showing = false;
        }
    };
    try {
        pages.Start(run);
    } catch (const std::system_error&) {
        // No thread: no page shows.
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->page == page) {
            state->page.reset();
            state->showing = false;
        }
    }
}

void Win32WebBrowser::Close() {
    std::shared_ptr<gtkhost::WebPageWindow> page;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->parent == nullptr) {
            return;
        }
        // Taking the page out under the lock leaves the page thread nothing to clear, and lets
        // page->Close run without the lock that thread needs to finish.
        page = std::move(state->page);
        state->showing = false;
    }
    if (page) {
        page->Close();
    }
}

void Win32WebBrowser::EndPages() {
    Close();
    // Close ended the window, so each page thread is a short wait from its end.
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

}  // namespace zubo::toolkit
