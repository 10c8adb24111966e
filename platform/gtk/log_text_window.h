#pragma once

#include <functional>
#include <string>

// The log's run-time debug window drawn with GTK on the GTK thread: a read-only text of light blue
// on black over a command line of 80 pixels, in a window of 640 by 512 at the screen origin. The
// handlers run on the GTK thread; the functions below hand their work over without waiting, so a
// logging thread never waits for the window.
namespace gtkhost {

struct LogTextWindowHandlers {
    // Enter in the command line, with its text (the line is then all selected).
    std::function<void(const std::string& text)> enter;
    // Up and down arrows released in the command line: the entry to show, false for none.
    std::function<bool(bool up, std::string* entry)> history;
    // Ctrl + wheel: the new font size, 0 when it stays.
    std::function<int(bool forward)> ctrlWheel;
    // The close box: the window is not destroyed; the handler decides whether it hides.
    std::function<void()> closeRequested;
};

// Makes the window on first use (starting the GTK thread on DISPLAY's display) and shows it; false
// when the GTK thread cannot run.
bool ShowLogTextWindow(const std::string& title, int fontSize, LogTextWindowHandlers handlers);
void HideLogTextWindow();
// Appends to the shown text (scrolled to the end unless the reader has a selection), or replaces it.
void AddLogText(std::string text, bool replace);
void SetLogTextFontSize(int size);

// For tests, waiting for the GTK thread: the shown text and whether the window shows.
std::string LogTextWindowText();
bool LogTextWindowShown();

}  // namespace gtkhost
