/*
 * Shows a picture in a layered window with no frame while the program starts. Show first closes an
 * earlier splash, then loads the picture, registers a window class, creates the centred window and
 * hands it the pixels. Close undoes this in reverse and can be called at any time, as window and
 * className record what there is to undo. The window has its own procedure but no message loop
 * here, so the thread that calls Show must dispatch its messages.
 */
#include "engine/client/splash_window.h"

#include "engine/zbimage/free_image_bitmap.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_windows.h"

namespace zubo::toolkit {

namespace {

constexpr int32_t kEmptySplashSize = 10;
constexpr winapi::DWORD kSplashStyle = 0x94880000;
// Below 32 bits a pixel the splash is keyed on this colour instead of blended.
constexpr winapi::DWORD kColorKey = 0x00FF00;
constexpr int32_t kFullColourBits = 32;

// Reporting every point as the caption lets the user drag the frameless window. WM_CLOSE is
// swallowed because the default handling would destroy the window while SplashWindow still holds
// its handle. The 1 for WM_SETCURSOR stops further cursor handling.
winapi::LRESULT SplashProcedure(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                                winapi::LPARAM lParam) {
    using namespace winapi;
    switch (message) {
        case WM_NCHITTEST:
            return HTCAPTION;
        case WM_CLOSE:
            return 0;
        case WM_SETCURSOR:
            return 1;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

bool SplashWindow::LoadPicture(std::vector<uint32_t>* pixels) {
    const image::FreeImageBitmap image = image::FreeImageBitmap::LoadByContent(kImagePath);
    if (!image) {
        return false;
    }
    // Converting first gives every source format four bytes a pixel, which the row loop below
    // relies on.
    const image::FreeImageBitmap colour(FreeImage_ConvertTo32Bits(image.get()));
    if (!colour) {
        return false;
    }
    width = static_cast<int32_t>(colour.Width());
    height = static_cast<int32_t>(colour.Height());
    pixels->resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        // FreeImage keeps rows bottom up.
        const BYTE* line = FreeImage_GetScanLine(colour.get(), height - 1 - row);
        for (int32_t column = 0; column < width; ++column) {
            const BYTE* pixel = line + 4 * column;
            const uint32_t alpha = pixel[FI_RGBA_ALPHA];
            // Scales a channel by alpha, rounding to the nearest value: channel 200 at alpha 128
            // gives (25600 + 127) / 255 = 100.
            const auto premultiply = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
            (*pixels)[static_cast<size_t>(row) * width + column] =
                (alpha << 24) | (premultiply(pixel[FI_RGBA_RED]) << 16) | (premultiply(pixel[FI_RGBA_GREEN]) << 8) |
                premultiply(pixel[FI_RGBA_BLUE]);
        }
    }
    return true;
}

bool SplashWindow::Show(const std::string& ownerClassName, winapi::HINSTANCE instance) {
    using namespace winapi;
    Close();
    std::vector<uint32_t> pixels;
    if (!LoadPicture(&pixels)) {
        // No picture is not a failure: the window still appears, and the empty pixels skip the
        // drawing step below.
        width = kEmptySplashSize;
        height = kEmptySplashSize;
    }
    // Kept as a member because Close needs the same name and instance to unregister the class.
    className = ownerClassName + "splash";
    classInstance = instance;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &SplashProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExA(&windowClass) == 0) {
        // An empty name tells Close that there is no class to unregister.
        className.clear();
        return false;
    }
    // Centres the window: a picture 400 wide on a screen 1920 wide starts at x = 760.
    const int32_t x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int32_t y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window = CreateWindowExA(WS_EX_TOPMOST, className.c_str(), "", kSplashStyle, x, y, width, height, nullptr, nullptr,
                             instance, nullptr);
    if (window == nullptr) {
        // The class stays registered here; className is still set, so the next Close removes it.
        return false;
    }
    // The layered style must be in place before UpdateLayeredWindow, which fails on a window
    // without it.
    SetWindowLongA(window, GWL_EXSTYLE,
                   static_cast<int32_t>(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) | WS_EX_LAYERED |
                                        WS_EX_TOOLWINDOW));
    if (!pixels.empty()) {
        HDC screen = GetDC(nullptr);
        const bool fullColour = GetDeviceCaps(screen, BITSPIXEL) >= kFullColourBits;
        ReleaseDC(nullptr, screen);
        UpdateLayeredWindow(window, pixels.data(), width, height, fullColour ? ULW_ALPHA : ULW_COLORKEY,
                            fullColour ? 0 : kColorKey);
    }
    SetForegroundWindow(window);
    return true;
}

void SplashWindow::Close() {
    if (window != nullptr) {
        // The window goes first, as a class cannot be unregistered while a window of it exists.
        winapi::DestroyWindow(window);
        window = nullptr;
    }
    if (!className.empty()) {
        winapi::UnregisterClassA(className.c_str(), classInstance);
        className.clear();
    }
}

}  // namespace zubo::toolkit
