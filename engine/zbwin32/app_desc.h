#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

namespace zubo::win32 {

// The window description: filled by the entry, read by the loop and handed to every hook.
struct AppDesc {
    winapi::HINSTANCE instance = nullptr;
    winapi::HINSTANCE prevInstance = nullptr;
    const char* commandLine = nullptr;
    int32_t showCommand = 0;
    // Client-area position and size, before the frame is added.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    const char* title = nullptr;
    bool resizable = false;
};

inline constexpr int32_t kDefaultWindowWidth = 1024;
inline constexpr int32_t kDefaultWindowHeight = 768;
inline constexpr const char* kGameTitle = "Orvessa";

// A 1024 by 768 window centred on a screen of the given size (a smaller screen gives a
// negative position), titled with the game's title.
AppDesc MakeAppDesc(winapi::HINSTANCE instance, winapi::HINSTANCE prevInstance, const char* commandLine,
                    int32_t showCommand, int32_t screenWidth, int32_t screenHeight, bool resizable);

}  // namespace zubo::win32
