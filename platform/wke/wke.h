#pragma once

// The off-screen web views the map view draws with, in the shape of the wke library's calls, over
// WebKitGTK. Every view lives on the process's GTK thread (platform/gtk), a WebKitWebView in a window of
// its own that never shows; the calls here hand their work to that thread and wait for it at most
// kViewCallBound (a paint waits for nothing). A page call that did not answer in time answers nothing.
// Call from one thread at a time per view (the map view's main thread).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace wke {

inline constexpr std::chrono::milliseconds kViewCallBound{5000};

// What a script run gave: the value's script number and, unless it was undefined or null, its text.
struct JsResult {
    double number = 0.0;
    bool hasText = false;
    std::string text;
};
using jsValue = std::shared_ptr<const JsResult>;

// A view's script state; results are read through it.
struct JsExecStateData;
using jsExecState = JsExecStateData*;

class WebView;
using wkeWebView = WebView*;

// Makes sure the GTK thread runs on the X display (empty: DISPLAY's); false without one.
bool wkeInit(const std::string& display = {});
// Views still alive keep working until they are destroyed; a later wkeInit needs nothing more.
void wkeShutdown();
// A new view of 1 x 1 pixels showing nothing; null when the GTK thread is not running.
wkeWebView wkeCreateWebView();

// The value as a script number (NaN for an undefined one); 0 for no value.
double jsToDouble(jsExecState state, const jsValue& value);
// The value's text; null for no value, an undefined or null one, or one that did not come in time.
const char* jsToString(jsExecState state, const jsValue& value);

struct ViewState;

class WebView {
public:
    // Ends the view and frees this object.
    void destroy();
    void setTransparent(bool transparent);
    // Loads the page file (UTF-8 path, relative to the working folder or absolute); does not wait.
    void loadFile(const char* path);
    void resize(int32_t width, int32_t height);
    // The newest picture of the page, 32-bit pixels (bytes blue, green, red, alpha), rows top first pitch
    // bytes apart, the view's size in pixels; and the next picture is asked for, unless one is on its way.
    // Pictures are made on the GTK thread and never waited for: false, with nothing written, before the
    // first one came.
    bool paint(void* bits, int32_t pitch);
    // How many pictures the page gave so far.
    uint64_t pictures() const;
    // A Win32 mouse message (0x200 to 0x209) at a point of the view, with its MK_ flags.
    void mouseEvent(uint32_t message, int32_t x, int32_t y, uint32_t flags);
    // A wheel turn of delta (120 a notch, positive away from the player) at a point of the view.
    void mouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t flags);
    // Runs UTF-8 script text in the page and waits for its value.
    jsValue runJS(const char* script);
    jsExecState globalExec();

    int32_t width() const;
    int32_t height() const;

private:
    friend wkeWebView wkeCreateWebView();
    explicit WebView(std::shared_ptr<ViewState> state);
    ~WebView();

    std::shared_ptr<ViewState> state;
};

}  // namespace wke
