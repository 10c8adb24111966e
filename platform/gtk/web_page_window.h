#pragma once

#include <memory>
#include <string>

// A web page in a window of its own, drawn on the GTK thread over a window of another X client (the
// game window): titled with its address, without an outer border, transient for that window and
// covering its client area in root coordinates. The page runs no Java and no plug-ins, and its address
// is only ever loaded as a URI.
namespace gtkhost {

class WebPageWindow {
public:
    WebPageWindow();
    // Closes the window, if it shows.
    ~WebPageWindow();
    WebPageWindow(const WebPageWindow&) = delete;
    WebPageWindow& operator=(const WebPageWindow&) = delete;

    // Shows the page over the X window parent of the display and waits until the window is gone:
    // closed by Close, by the player, or by the GTK thread's end. False when no window showed (no display,
    // or Close came first). Once per object.
    bool Run(const std::string& address, const std::string& display, unsigned long parent);
    // From any thread: ends Run, or keeps a Run not begun yet from showing.
    void Close();

    struct Shared;

private:
    std::shared_ptr<Shared> shared;
};

}  // namespace gtkhost
