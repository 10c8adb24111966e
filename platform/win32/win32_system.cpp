/*
 * Answers the program's questions about its module, command line, screen and mouse. Screen values
 * come from SDL's display 0, each after detail::StartVideo succeeded, and a failure there gives 0;
 * frame and icon sizes are constants that need no display. Device contexts hold no state: they are
 * a fixed value for the screen or the window handle itself, and GetDeviceCaps answers alike for
 * both.
 */
#include "platform/win32/win32_system.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/sdl_video.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_table.h"

namespace winapi {

namespace {

// The answer when SDL cannot tell the display's density.
constexpr int32_t kDefaultDotsPerInch = 96;
// The screen's device context; a window's is its handle.
const HDC kScreenDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(1));

}  // namespace

HINSTANCE GetModuleHandleA(const char* name) {
    // The program is one module: any other name is not loaded.
    static char programModule;
    // The address of the static serves as a handle that is never null and stays the same for the
    // whole run.
    return name == nullptr ? reinterpret_cast<HINSTANCE>(&programModule) : nullptr;
}

UINT GetSystemDirectoryA(char* buffer, UINT size) {
    static constexpr char kSystemFolder[] = "C:\\Windows\\System32";
    // The path has 19 characters. A buffer of 20 is filled and 19 returned; with 19 or less
    // nothing is written and 20 is returned.
    constexpr UINT length = sizeof(kSystemFolder) - 1;
    if (buffer == nullptr || size <= length)
        return length + 1;
    std::memcpy(buffer, kSystemFolder, length + 1);
    return length;
}

const char* GetCommandLineA() {
    // Built on the first call and kept until the program ends, so the pointer handed out stays
    // valid.
    static const std::string line = [] {
        // The kernel separates the arguments by zero bytes.
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The last argument ends in a zero byte too, which would turn into a trailing space.
        // "game", 0, "-w", 0 becomes "game -w". Nothing is quoted, so a space inside an argument
        // looks like a separator.
        while (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        for (char& c : text) {
            c = c == '\0' ? ' ' : c;
        }
        return text;
    }();
    return line.c_str();
}

int32_t GetSystemMetrics(int32_t index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            SDL_Rect bounds{};
            if (!detail::StartVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) {
                return 0;
            }
            return index == SM_CXSCREEN ? bounds.w : bounds.h;
        }
        case SM_CXICON:
        case SM_CYICON:
            return detail::kIconSize;
        case SM_CYCAPTION:
            return detail::kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return detail::kBorder;
        case SM_CXFIXEDFRAME:
        case SM_CYFIXEDFRAME:
            return detail::kFixedFrame;
        case SM_CXSIZEFRAME:
        case SM_CYSIZEFRAME:
            return detail::kSizeFrame;
        default:
            return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
    if (action != SPI_GETWORKAREA || pvParam == nullptr || !detail::StartVideo()) {
        return 0;
    }
    // SDL gives a position and a size, a RECT holds edges: y 27 with height 1053 gives top 27 and
    // bottom 1080.
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        return 0;
    }
    *static_cast<RECT*>(pvParam) = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return 1;
}

HDC GetDC(HWND window) {
    if (window == nullptr) {
        return kScreenDc;
    }
    // A handle whose window is gone gets no context.
    return IsWindow(window) ? reinterpret_cast<HDC>(window) : nullptr;
}

// GetDC allocates nothing, so there is nothing to free.
int32_t ReleaseDC(HWND window, HDC dc) { return dc != nullptr ? 1 : 0; }

int32_t GetDeviceCaps(HDC dc, int32_t index) {
    if (dc == nullptr || !detail::StartVideo()) {
        return 0;
    }
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: {
            float horizontal = 0.0f;
            float vertical = 0.0f;
            if (SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) != 0) {
                return kDefaultDotsPerInch;
            }
            // Rounded to the nearest whole number: 95.6 gives 96, where a plain cast would give
            // 95.
            return static_cast<int32_t>(std::lround(index == LOGPIXELSX ? horizontal : vertical));
        }
        case BITSPIXEL: {
            SDL_DisplayMode mode{};
            if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
                return 0;
            }
            // Counts the bits that carry colour, not the storage: SDL_PIXELFORMAT_RGB888 gives 24
            // although its pixels take four bytes.
            return static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
        }
        default:
            return 0;
    }
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr || !detail::StartVideo()) {
        return 0;
    }
    int x = 0;
    int y = 0;
    // The position is relative to the desktop, so ScreenToClient can turn it into a window's own
    // coordinates.
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return 1;
}

}  // namespace winapi
