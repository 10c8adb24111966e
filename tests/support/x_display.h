#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Helpers for tests that use the X display: a real window under Xvfb, xdotool for input,
// ImageMagick for screen pictures.
namespace zubo::testing {

// Whether DISPLAY names an X server that answers (with ZUBO_TEST_OWN_DISPLAY=1 a server of the process's
// own, started here, which DISPLAY then names for it and what it starts). The first true answer also makes this
// process the display's only test user until it ends: windows of other test processes would
// take the keyboard focus, the pointer or the screen from under it.
bool AcquireDisplay();
// Starts an X server program whose arguments ask it to report its display number on descriptor 3
// (-displayfd 3), ending with the thread that started it; its process, with the number in `number`, or
// -1 (the server stopped) when it reports none within thirty seconds.
pid_t StartReportingXServer(const char* program, std::vector<std::string> arguments, std::string* number);
// Why AcquireDisplay answers false: DISPLAY unset, or the display it names does not answer.
std::string DisplayProblem();

// Runs a program without a shell; its standard output.
std::string ProgramOutput(const std::vector<std::string>& arguments, int* exitCode = nullptr);
// The X window with exactly this title, waiting as long as WaitFor; 0 when none shows.
unsigned long FindWindowByTitle(const std::string& title);
// A window whose title begins with the prefix, as the server's tree lists it now (xwininfo), with its
// whole title in `title`; 0 when there is none. SDL's message boxes are found here: xdotool's search
// does not see them.
unsigned long FindWindowInTree(const std::string& prefix, std::string* title = nullptr);
// The same for the window a given process made, where other programs' windows share the title.
unsigned long FindWindowOfProcess(long pid, const std::string& title);
// The window's _NET_WM_ICON as the X server keeps it: width, height, then one ARGB word per
// pixel (empty when the window has none).
std::vector<uint32_t> WindowIcon(unsigned long window);
// xdotool's pointer to the window's pixel, then the first button's action there ("mousedown",
// "mouseup", "click"; none for a move only).
void PointerAt(unsigned long window, const char* action, int x, int y);
// What a window manager's close box sends: WM_DELETE_WINDOW.
void SendCloseRequest(unsigned long window);
// Red, green and blue of a screen pixel (0xRRGGBB), from a picture of the whole screen.
bool ScreenPixel(int x, int y, uint32_t* rgb);
// Puts a file's bytes on the clipboard as UTF-8 text, as another program: xclip stays behind
// to serve them until something else takes the clipboard. Succeeds once xclip owns the
// clipboard; a failure carries what xclip said.
::testing::AssertionResult ServeClipboard(const std::string& file);
// Takes the clipboard as a short-lived program that then leaves it empty: whoever served it
// stops, and the connection made for it ends.
void TakeClipboardAway();
// Puts a keysym on a key of the keyboard map that has none until it goes, so that xdotool types it
// with a key of the map. A keysym the map lacks xdotool binds to a spare key for the moment of the
// press alone: a program that reads the press only after xdotool has taken the binding back (a
// loaded machine's) finds no keysym on the key and no text.
class KeysymOnSpareKey {
public:
    explicit KeysymOnSpareKey(const char* keysymName);
    ~KeysymOnSpareKey();
    KeysymOnSpareKey(const KeysymOnSpareKey&) = delete;
    KeysymOnSpareKey& operator=(const KeysymOnSpareKey&) = delete;
    // Whether a spare key took the keysym.
    bool Holds() const { return keycode != 0; }

private:
    int keycode = 0;
};
// A window manager (openbox) on the display while it lives, unless one runs already: windows then get
// frames, focus and placement as on a desktop. Made only once AcquireDisplay answered true, so that it
// never comes under another test's windows.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    // Whether a window manager runs on the display, ours or another.
    bool Runs() const { return runs; }

private:
    long process = -1;
    bool runs = false;
};
// Waits until the window has the keyboard, activating it meanwhile: a window's title comes before it maps,
// and keys sent before it has the keyboard are lost. Whether it took the keyboard within WaitFor's time.
bool WaitForFocus(unsigned long window);
// Whether a window with exactly this title shows now, without waiting.
bool WindowShows(const std::string& title);
// A window's place in root coordinates and its size, as xwininfo reports them.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
bool ReadWindowGeometry(unsigned long window, WindowGeometry* geometry);
// A window's picture as ImageMagick's import takes it, in RGB bytes, a row after another; empty on failure.
std::vector<uint8_t> WindowPixels(unsigned long window, int* width, int* height);
// Calls step until done answers true or two minutes pass; whether done answered true.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step);

}  // namespace zubo::testing

// Skips a test that needs the display when there is none.
#define ZUBO_REQUIRE_DISPLAY()                                 \
    do {                                                       \
        if (!::zubo::testing::AcquireDisplay()) {              \
            GTEST_SKIP() << ::zubo::testing::DisplayProblem(); \
        }                                                      \
    } while (0)
