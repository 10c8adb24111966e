#include "platform/win32/win32_display.h"

#include <SDL.h>

#include <mutex>
#include <optional>

#include "platform/win32/sdl_video.h"

namespace winapi {

namespace {

constexpr DWORD kFourBytePixelBits = 32;

struct DisplayState {
    std::mutex mutex;
    std::optional<SDL_DisplayMode> inForce;
};

DisplayState& SharedDisplayState() {
    static DisplayState* state = new DisplayState;
    return *state;
}

DWORD BitsPerPixel(uint32_t format) {
    return SDL_BYTESPERPIXEL(format) == 4 ? kFourBytePixelBits : static_cast<DWORD>(SDL_BITSPERPIXEL(format));
}

void Fill(const SDL_DisplayMode& from, DEVMODEA* mode) {
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode->dmBitsPerPel = BitsPerPixel(from.format);
    mode->dmPelsWidth = static_cast<DWORD>(from.w);
    mode->dmPelsHeight = static_cast<DWORD>(from.h);
    mode->dmDisplayFrequency = static_cast<DWORD>(from.refresh_rate);
}

bool Matches(const SDL_DisplayMode& listed, const DEVMODEA& wanted) {
    return ((wanted.dmFields & DM_PELSWIDTH) == 0 || static_cast<DWORD>(listed.w) == wanted.dmPelsWidth) &&
           ((wanted.dmFields & DM_PELSHEIGHT) == 0 || static_cast<DWORD>(listed.h) == wanted.dmPelsHeight) &&
           ((wanted.dmFields & DM_BITSPERPEL) == 0 || BitsPerPixel(listed.format) == wanted.dmBitsPerPel) &&
           ((wanted.dmFields & DM_DISPLAYFREQUENCY) == 0 ||
            static_cast<DWORD>(listed.refresh_rate) == wanted.dmDisplayFrequency);
}

bool SameMode(const SDL_DisplayMode& a, const SDL_DisplayMode& b) {
    return a.w == b.w && a.h == b.h && a.format == b.format && a.refresh_rate == b.refresh_rate;
}

}  // namespace

BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode) {
    if (deviceName != nullptr || mode == nullptr || !detail::StartVideo()) {
        return 0;
    }
    SDL_DisplayMode found{};
    if (modeNumber == ENUM_CURRENT_SETTINGS) {
        DisplayState& state = SharedDisplayState();
        std::lock_guard<std::mutex> guard(state.mutex);
        if (state.inForce.has_value()) {
            found = *state.inForce;
        } else if (SDL_GetCurrentDisplayMode(0, &found) != 0 && SDL_GetDesktopDisplayMode(0, &found) != 0) {
            return 0;
        }
    } else if (modeNumber == ENUM_REGISTRY_SETTINGS) {
        if (SDL_GetDesktopDisplayMode(0, &found) != 0) {
            return 0;
        }
    } else if (modeNumber >= static_cast<DWORD>(SDL_GetNumDisplayModes(0)) ||
               SDL_GetDisplayMode(0, static_cast<int>(modeNumber), &found) != 0) {
        return 0;
    }
    Fill(found, mode);
    return 1;
}

LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags) {
    DisplayState& state = SharedDisplayState();
    if (mode == nullptr) {
        std::lock_guard<std::mutex> guard(state.mutex);
        state.inForce.reset();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!detail::StartVideo()) {
        return DISP_CHANGE_FAILED;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return DISP_CHANGE_FAILED;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode listed{};
        if (SDL_GetDisplayMode(0, i, &listed) != 0 || !Matches(listed, *mode)) {
            continue;
        }
        if ((flags & CDS_TEST) != 0) {
            return DISP_CHANGE_SUCCESSFUL;
        }
        std::lock_guard<std::mutex> guard(state.mutex);
        if (SameMode(listed, desktop)) {
            state.inForce.reset();
        } else {
            state.inForce = listed;
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    // The desktop's own mode is always available, listed or not.
    if (Matches(desktop, *mode)) {
        if ((flags & CDS_TEST) == 0) {
            std::lock_guard<std::mutex> guard(state.mutex);
            state.inForce.reset();
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}

}  // namespace winapi
