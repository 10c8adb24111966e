#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// The start-up picture: a borderless topmost window in the middle of the primary screen
// showing "res\init.png" (or an empty 10 by 10 window without it), until Close.
class SplashWindow {
public:
    static constexpr const char* kImagePath = "res\\init.png";

    SplashWindow() = default;
    ~SplashWindow() { Close(); }
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // The window's class is the owner's class name followed by "splash".
    bool Show(const std::string& ownerClassName, winapi::HINSTANCE instance);
    // Destroys the window and unregisters its class.
    void Close();

    winapi::HWND Handle() const { return window; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

private:
    // Premultiplied BGRA rows, top down; false without a picture.
    bool LoadPicture(std::vector<uint32_t>* pixels);

    std::string className;
    winapi::HINSTANCE classInstance = nullptr;
    winapi::HWND window = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace zubo::toolkit
