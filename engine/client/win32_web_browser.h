#pragma once

#include <memory>
#include <string>

#include "engine/utils/owned_threads.h"
#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// Shows a web page over the game window: a page window of the GTK thread (platform/gtk), titled
// with the address and lying over the parent's client area, run by a page thread of its own that
// waits for it. One page at a time; the page counts as showing until its window goes, by Close or
// by the player. The page threads are joined, at the latest when the browser goes.
class Win32WebBrowser {
public:
    static Win32WebBrowser& Instance();

    Win32WebBrowser();
    ~Win32WebBrowser();
    Win32WebBrowser(const Win32WebBrowser&) = delete;
    Win32WebBrowser& operator=(const Win32WebBrowser&) = delete;

    // Kept once: true when this call stored a non-null handle.
    bool SetParent(winapi::HWND window);
    winapi::HWND Parent() const;
    // Only with a parent and no page showing; on the main thread, which owns the parent window. Without
    // a display the page stays blank: nothing shows and the page ends at once.
    void Open(const std::string& address);
    // Only with a parent: ends the page's window when it shows.
    void Close();
    // Close, then wait for every page thread: for when the parent window goes.
    void EndPages();
    bool IsShowing() const;
    std::string Address() const;

    // What the page threads share with the browser.
    struct State;

private:
    std::shared_ptr<State> state;
    // Touched only by the thread that opens and ends pages.
    common::OwnedThreads pages;
};

}  // namespace zubo::toolkit
