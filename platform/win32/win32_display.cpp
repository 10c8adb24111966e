/*
 * Lists the X display's modes and switches between them through RandR, in Win32's terms. Both
 * public calls take the lock of one shared DisplayState, read the output and its crtc into a
 * Screen and turn RandR's modes into ListedMode entries. The first real change saves the desktop's
 * configuration; Apply then sends the new one, and RestoreLocked sends the saved one back through
 * the same Apply. The saved flag steers this: while it is set, the connection stays as it is and
 * later changes start from the saved desktop, not from the mode in force.
 */
#include "platform/win32/win32_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace winapi {

namespace {

constexpr DWORD kFourBytePixelBits = 32;

struct ListedMode {
    RRMode id = None;
    DWORD width = 0;
    DWORD height = 0;
    DWORD refresh = 0;
};

// What the desktop had before the first change: put back by a restore.
struct SavedConfig {
    RRCrtc crtc = None;
    RRMode mode = None;
    int x = 0;
    int y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenWidthMm = 0;
    int screenHeightMm = 0;
    ListedMode listed;
};

struct DisplayState {
    // Timed: the crash path must not wait for ever on a thread that crashed holding it.
    std::mutex mutex;
    // Set once opening has been tried, even if it failed: display stays null then, and the next
    // try comes only when DISPLAY changes.
    bool opened = false;
    // The connection of this layer alone; kept to the process's end, for the restore at exit.
    Display* display = nullptr;
    std::string name;
    bool randr = false;
    bool saved = false;
    bool exitHookAdded = false;
    SavedConfig desktop;
};

DisplayState& SharedDisplayState() {
    static DisplayState* state = new DisplayState;
    return *state;
}

// X errors on this layer's connection are counted, not fatal; others go to the handler before.
XErrorHandler g_previousHandler = nullptr;
// These globals serve one trap at a time; traps are made only in Apply, which runs under the
// state's lock.
Display* g_watched = nullptr;
int g_errors = 0;

int CountError(Display* display, XErrorEvent* event) {
    if (display == g_watched) {
        ++g_errors;
        return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, event) : 0;
}

// Holds the error handler over a few requests and tells whether the server refused any.
class ErrorTrap {
public:
    // The sync delivers the errors of earlier requests while the former handler is still in place,
    // so they do not count against this trap.
    explicit ErrorTrap(Display* display) : display(display) {
        XSync(display, False);
        g_watched = display;
        g_errors = 0;
        g_previousHandler = XSetErrorHandler(CountError);
    }
    ~ErrorTrap() { Release(); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // X requests are queued and their errors arrive later, so the count means something only after
    // a round trip to the server.
    bool Failed() {
        XSync(display, False);
        return g_errors != 0;
    }

private:
    void Release() {
        if (display == nullptr) {
            return;
        }
        // Late errors must arrive while CountError is still installed; Xlib's default handler
        // would end the program.
        XSync(display, False);
        XSetErrorHandler(g_previousHandler);
        g_watched = nullptr;
        display = nullptr;
    }
    Display* display;
};

// The display DISPLAY names; a new name is followed while nothing waits to be restored.
bool Open(DisplayState& state) {
    const char* named = std::getenv("DISPLAY");
    const std::string name = named != nullptr ? named : "";
    // With a saved desktop the old connection stays, because the restore has to go to the server
    // that was changed.
    if (state.opened && name != state.name && !state.saved) {
        if (state.display != nullptr) {
            XCloseDisplay(state.display);
        }
        state.display = nullptr;
        state.opened = false;
    }
    if (!state.opened) {
        state.opened = true;
        state.name = name;
        state.display = XOpenDisplay(nullptr);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        // RandR 1.3 is the least that has the calls for current resources and for the primary
        // output that ReadScreen makes; an older server is handled as one without RandR.
        state.randr = state.display != nullptr && XRRQueryExtension(state.display, &event, &error) &&
                      XRRQueryVersion(state.display, &major, &minor) && (major > 1 || (major == 1 && minor >= 3));
    }
    return state.display != nullptr;
}

// Depth counts the bits in use, the pixmap format the bits stored: depth 24 kept in four bytes
// gives 32. A packed 24 is reported as 32 too, and without a matching format the depth itself is
// the answer.
DWORD BitsPerPixel(Display* display) {
    const int depth = DefaultDepth(display, DefaultScreen(display));
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    DWORD bits = static_cast<DWORD>(depth);
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) {
            bits = static_cast<DWORD>(formats[i].bits_per_pixel);
        }
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    return bits == 24 ? kFourBytePixelBits : bits;
}

// Pixel clock over pixels per frame, blanking included: 148,500,000 / (2200 x 1125) is 60.
// Rounding turns 59.94 into 60 as well, and a mode without totals gives 0.
DWORD RefreshOf(const XRRModeInfo& mode) {
    const double total = static_cast<double>(mode.hTotal) * static_cast<double>(mode.vTotal);
    return total > 0 ? static_cast<DWORD>(std::lround(static_cast<double>(mode.dotClock) / total)) : 0;
}

// The output the game's window is on: the primary one, else the first connected one that shows.
struct Screen {
    XRRScreenResources* resources = nullptr;
    XRROutputInfo* output = nullptr;
    XRRCrtcInfo* crtc = nullptr;
    RROutput outputId = None;

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() {
        if (crtc != nullptr) {
            XRRFreeCrtcInfo(crtc);
        }
        if (output != nullptr) {
            XRRFreeOutputInfo(output);
        }
        if (resources != nullptr) {
            XRRFreeScreenResources(resources);
        }
    }
};

// True means that all three pointers in screen are set; on false some may be, and Screen's
// destructor frees them. The primary output may appear twice among the candidates, which only
// repeats a failed check.
bool ReadScreen(Display* display, Screen* screen) {
    const Window root = DefaultRootWindow(display);
    screen->resources = XRRGetScreenResourcesCurrent(display, root);
    if (screen->resources == nullptr) {
        return false;
    }
    const RROutput primary = XRRGetOutputPrimary(display, root);
    std::vector<RROutput> candidates;
    if (primary != None) {
        candidates.push_back(primary);
    }
    candidates.insert(candidates.end(), screen->resources->outputs,
                      screen->resources->outputs + screen->resources->noutput);
    for (const RROutput id : candidates) {
        XRROutputInfo* info = XRRGetOutputInfo(display, screen->resources, id);
        if (info != nullptr && info->connection == RR_Connected && info->crtc != None) {
            screen->output = info;
            screen->outputId = id;
            screen->crtc = XRRGetCrtcInfo(display, screen->resources, info->crtc);
            return screen->crtc != nullptr;
        }
        if (info != nullptr) {
            XRRFreeOutputInfo(info);
        }
    }
    return false;
}

// The output names its modes by id only; sizes and timings are looked up in the resources. The
// order is the output's own, and EnumDisplaySettingsA's index counts along it. An id the resources
// lack is left out.
std::vector<ListedMode> ListedModes(const Screen& screen) {
    std::vector<ListedMode> modes;
    for (int i = 0; i < screen.output->nmode; ++i) {
        for (int j = 0; j < screen.resources->nmode; ++j) {
            const XRRModeInfo& info = screen.resources->modes[j];
            if (info.id == screen.output->modes[i]) {
                modes.push_back(ListedMode{info.id, info.width, info.height, RefreshOf(info)});
                break;
            }
        }
    }
    return modes;
}

// The root window's size as the server has it now: Xlib's own record of the screen changes only
// when the program handles the screen-change events, which this connection never reads.
void ScreenSize(Display* display, int* width, int* height) {
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth) != 0) {
        *width = static_cast<int>(w);
        *height = static_cast<int>(h);
    } else {
        *width = DisplayWidth(display, DefaultScreen(display));
        *height = DisplayHeight(display, DefaultScreen(display));
    }
}

// Without a screen, or when the crtc's mode is not in the resources, the answer is the root
// window's size with no id and a refresh of 0.
ListedMode CurrentMode(Display* display, const Screen* screen) {
    if (screen != nullptr) {
        for (int j = 0; j < screen->resources->nmode; ++j) {
            const XRRModeInfo& info = screen->resources->modes[j];
            if (info.id == screen->crtc->mode) {
                return ListedMode{info.id, info.width, info.height, RefreshOf(info)};
            }
        }
    }
    int width = 0;
    int height = 0;
    ScreenSize(display, &width, &height);
    return ListedMode{None, static_cast<DWORD>(width), static_cast<DWORD>(height), 0};
}

// Without RandR the screen's one size is its only mode.
std::vector<ListedMode> Modes(DisplayState& state, Screen* screen, bool* haveScreen) {
    *haveScreen = state.randr && ReadScreen(state.display, screen);
    if (*haveScreen) {
        return ListedModes(*screen);
    }
    return {CurrentMode(state.display, nullptr)};
}

void Fill(const ListedMode& from, DWORD bits, DEVMODEA* mode) {
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode->dmBitsPerPel = bits;
    mode->dmPelsWidth = from.width;
    mode->dmPelsHeight = from.height;
    mode->dmDisplayFrequency = from.refresh;
}

// A field not marked in dmFields matches anything. A request for only 1280 x 720 thus fits that
// size at 50 and at 60 Hz, and ChangeDisplaySettingsA takes whichever is listed first.
bool Matches(const ListedMode& listed, DWORD bits, const DEVMODEA& wanted) {
    return ((wanted.dmFields & DM_PELSWIDTH) == 0 || listed.width == wanted.dmPelsWidth) &&
           ((wanted.dmFields & DM_PELSHEIGHT) == 0 || listed.height == wanted.dmPelsHeight) &&
           ((wanted.dmFields & DM_BITSPERPEL) == 0 || bits == wanted.dmBitsPerPel) &&
           ((wanted.dmFields & DM_DISPLAYFREQUENCY) == 0 || listed.refresh == wanted.dmDisplayFrequency);
}

// Tests bits because a Rotation may also carry reflection flags.
bool Rotated(Rotation rotation) { return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

// Sets the crtc and fits the screen to every crtc that shows: grown before the crtc changes, shrunk
// after, so that no request ever leaves a crtc outside the screen.
bool Apply(Display* display, const Screen& screen, const SavedConfig& target, int widthMm, int heightMm) {
    const Window root = DefaultRootWindow(display);
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight);
    int width = 0;
    int height = 0;
    for (int i = 0; i < screen.resources->ncrtc; ++i) {
        const RRCrtc id = screen.resources->crtcs[i];
        if (id == target.crtc) {
            // A mode's size is given unrotated: 1920 x 1080 turned by 90 degrees covers 1080 x
            // 1920 of the screen.
            const int w = static_cast<int>(Rotated(target.rotation) ? target.listed.height : target.listed.width);
            const int h = static_cast<int>(Rotated(target.rotation) ? target.listed.width : target.listed.height);
            width = std::max(width, target.x + w);
            height = std::max(height, target.y + h);
            continue;
        }
        XRRCrtcInfo* other = XRRGetCrtcInfo(display, screen.resources, id);
        if (other != nullptr && other->mode != None) {
            // Other monitors keep their place: one at x 1920 and 1280 wide holds the screen at
            // 3200, even when a target at x 0 shrinks to 800.
            width = std::max(width, other->x + static_cast<int>(other->width));
            height = std::max(height, other->y + static_cast<int>(other->height));
        }
        if (other != nullptr) {
            XRRFreeCrtcInfo(other);
        }
    }
    // The upper bound is never below the lower one, which std::clamp requires.
    width = std::clamp(width, minWidth, std::max(minWidth, maxWidth));
    height = std::clamp(height, minHeight, std::max(minHeight, maxHeight));
    int currentWidth = 0;
    int currentHeight = 0;
    ScreenSize(display, &currentWidth, &currentHeight);
    ErrorTrap trap(display);
    if (width > currentWidth || height > currentHeight) {
        // Takes the larger of old and new on each side: from 1920 x 1080 to 1280 x 1440 the screen
        // is first 1920 x 1440, then cut to size after the crtc change.
        XRRSetScreenSize(display, root, std::max(width, currentWidth), std::max(height, currentHeight), widthMm,
                         heightMm);
    }
    // A new screen size makes the resources' configuration time stale: the crtc request needs fresh ones.
    XRRScreenResources* fresh = XRRGetScreenResourcesCurrent(display, root);
    if (fresh == nullptr) {
        return false;
    }
    std::vector<RROutput> outputs = target.outputs;
    const Status status =
        XRRSetCrtcConfig(display, fresh, target.crtc, CurrentTime, target.x, target.y, target.listed.id,
                         target.rotation, outputs.data(), static_cast<int>(outputs.size()));
    XRRFreeScreenResources(fresh);
    if (status != RRSetConfigSuccess) {
        return false;
    }
    if (width != currentWidth || height != currentHeight) {
        XRRSetScreenSize(display, root, width, height, widthMm, heightMm);
    }
    return !trap.Failed();
}

// Millimetres kept in the desktop's proportion, so that the screen's resolution stays as it was.
int ScaledMm(int mm, int pixels, DWORD wanted) {
    // With 508 mm for 1920 pixels, 1280 pixels give 339 mm. The result is at least 1, and without
    // a pixel count mm comes back as it is.
    return pixels > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<double>(mm) * wanted / pixels))) : mm;
}

// The caller must hold the lock. With nothing saved there is nothing to do, and that counts as
// success. The flag is cleared whatever the server answers, so a second call sends nothing.
bool RestoreLocked(DisplayState& state) {
    if (!state.saved || state.display == nullptr) {
        return true;
    }
    Screen screen;
    bool ok = ReadScreen(state.display, &screen) &&
              Apply(state.display, screen, state.desktop, state.desktop.screenWidthMm, state.desktop.screenHeightMm);
    // Waits until the server has handled the requests, which matters when the program ends right
    // after.
    XSync(state.display, False);
    state.saved = false;
    return ok;
}

void RestoreAtExit() { ChangeDisplaySettingsA(nullptr, 0); }

}  // namespace

BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode) {
    if (deviceName != nullptr || mode == nullptr) {
        return 0;
    }
    DisplayState& state = SharedDisplayState();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (!Open(state)) {
        return 0;
    }
    const DWORD bits = BitsPerPixel(state.display);
    Screen screen;
    bool haveScreen = false;
    const std::vector<ListedMode> modes = Modes(state, &screen, &haveScreen);
    if (modeNumber == ENUM_CURRENT_SETTINGS) {
        Fill(CurrentMode(state.display, haveScreen ? &screen : nullptr), bits, mode);
    } else if (modeNumber == ENUM_REGISTRY_SETTINGS) {
        Fill(state.saved ? state.desktop.listed : CurrentMode(state.display, haveScreen ? &screen : nullptr), bits,
             mode);
    } else if (modeNumber < modes.size()) {
        Fill(modes[modeNumber], bits, mode);
    } else {
        return 0;
    }
    return 1;
}

LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags) {
    DisplayState& state = SharedDisplayState();
    // At a crash the lock may be held by the thread that crashed: the restore is then given up. Tried
    // rather than waited for with a time-out, whose clock lock ThreadSanitizer does not follow.
    std::unique_lock<std::mutex> guard(state.mutex, std::defer_lock);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!guard.try_lock()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            return DISP_CHANGE_FAILED;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Comes before Open: a restore uses the connection that made the change and opens none.
    if (mode == nullptr) {
        return RestoreLocked(state) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }
    if (!Open(state)) {
        return DISP_CHANGE_FAILED;
    }
    const DWORD bits = BitsPerPixel(state.display);
    Screen screen;
    bool haveScreen = false;
    const std::vector<ListedMode> modes = Modes(state, &screen, &haveScreen);
    const ListedMode current = CurrentMode(state.display, haveScreen ? &screen : nullptr);
    const ListedMode desktop = state.saved ? state.desktop.listed : current;
    const auto listed =
        std::find_if(modes.begin(), modes.end(), [&](const ListedMode& m) { return Matches(m, bits, *mode); });
    if (listed == modes.end()) {
        // The desktop's own mode is always available, listed or not.
        if (!Matches(desktop, bits, *mode)) {
            return DISP_CHANGE_BADMODE;
        }
        if ((flags & CDS_TEST) != 0) {
            return DISP_CHANGE_SUCCESSFUL;
        }
        return RestoreLocked(state) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }
    // A test ends before anything is saved or any change is sent to the server.
    if ((flags & CDS_TEST) != 0) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    // No request is sent for the mode already in force. Without RandR both ids are None, so the
    // sizes are compared too.
    if (listed->id == current.id && listed->width == current.width && listed->height == current.height) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    // The steps below read the output and the crtc, which are set only with a screen.
    if (!haveScreen) {
        return DISP_CHANGE_FAILED;
    }
    // Only the first change saves. Going from 1920 x 1080 to 1280 x 720 and then to 800 x 600
    // keeps 1920 x 1080 as the desktop.
    if (!state.saved) {
        const int number = DefaultScreen(state.display);
        int screenWidth = 0;
        int screenHeight = 0;
        ScreenSize(state.display, &screenWidth, &screenHeight);
        state.desktop =
            SavedConfig{screen.output->crtc,
                        screen.crtc->mode,
                        screen.crtc->x,
                        screen.crtc->y,
                        screen.crtc->rotation,
                        std::vector<RROutput>(screen.crtc->outputs, screen.crtc->outputs + screen.crtc->noutput),
                        screenWidth,
                        screenHeight,
                        DisplayWidthMM(state.display, number),
                        DisplayHeightMM(state.display, number),
                        current};
        state.saved = true;
        if (!state.exitHookAdded) {
            // A program that ends without restoring leaves the X server in the game's mode.
            state.exitHookAdded = std::atexit(RestoreAtExit) == 0;
        }
    }
    // Position, rotation and outputs stay the desktop's; only listed changes, and Apply takes both
    // the mode's id and its size from there.
    SavedConfig target = state.desktop;
    target.listed = *listed;
    // Scaled from the saved desktop rather than the last mode, so rounding does not add up over
    // several changes.
    const bool ok = Apply(state.display, screen, target,
                          ScaledMm(state.desktop.screenWidthMm, state.desktop.screenWidth, listed->width),
                          ScaledMm(state.desktop.screenHeightMm, state.desktop.screenHeight, listed->height));
    // Part of the change may have gone through, such as a grown screen, so the desktop is put
    // back.
    if (!ok) {
        RestoreLocked(state);
        return DISP_CHANGE_FAILED;
    }
    // The next change then saves the desktop afresh, and Open may again follow a new DISPLAY.
    if (listed->id == state.desktop.listed.id) {
        // Back in the desktop's mode: nothing left to restore.
        state.saved = false;
    }
    return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace winapi
