#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/client/content_review.h"
#include "engine/client/running_client_marks.h"
#include "engine/client/splash_window.h"
#include "engine/client/window_size_rules.h"
#include "engine/client/zubo_window.h"
#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

class InputFinishCallback;
class MessageBoxCallback;
class PickImageCallback;
struct Point;

// The game window on this platform: it stands between the host's one top-level window and
// the engine, turning window messages into input events and window notifications.
class Win32Window : public ZuboWindow {
public:
    static constexpr int32_t kTypeId = 6021;
    static constexpr winapi::UINT kUserMessage = 0x0400;
    static constexpr winapi::UINT kTextInputMessage = 0x0400 + 30;
    static constexpr winapi::UINT kImagePickedMessage = 0x0400 + 35;
    static constexpr winapi::UINT kUpdateEnabledMessage = 0x0400 + 100;
    static constexpr float kDragTolerance = 0.01f;

    // The game window bound to a system window; null when there is none.
    static Win32Window* FromHandle(winapi::HWND window);
    // The bound windows' handles, in the order of their handles.
    static std::vector<winapi::HWND> BoundHandles();
    // Whether the pointer shows over the game windows.
    static bool IsCursorVisible();

    Win32Window();
    ~Win32Window() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "Win32Window"; }

    // From the host's pre-create step: names the window's class, keeps the style for size
    // work, writes the description's rectangle and checks the running-client limit; false, after
    // a message box that says so, when as many clients run as it allows.
    bool PreCreate(winapi::WNDCLASSEXA* windowClass, winapi::DWORD* style, winapi::RECT* rect);
    // The running-client limit the last pre-create step checked; below 1 for none.
    int32_t ClientLimit() const { return clientLimit; }
    // On WM_CREATE: attaches the system window and shows the splash.
    void Bind(winapi::HWND window);
    // Every window message the host passes on; non-zero when handled.
    winapi::LRESULT HandleMessage(winapi::UINT message, winapi::WPARAM wParam, winapi::LPARAM lParam);

    // A title set before the system window exists is kept and given to it when it is bound;
    // true once the system caption has it.
    bool SetTitle(const char* text);
    // Records the position when the move succeeds.
    bool SetPosition(int32_t x, int32_t y);
    bool SetSize(int32_t width, int32_t height);
    // The icon file (a plain file, not a resource) as the big and small icon; false before the
    // window exists or when the file is no icon, which goes to the debugger output.
    bool SetIcon(const char* path);
    // A .cur or .ani resource as the cursor over the window, loaded once per resource path;
    // nothing before the window exists or for an empty path.
    void SetCursorFile(const char* path);
    // Posts the window the message that makes it set its cursor again.
    void RefreshCursor();
    void ApplyPendingResize();
    bool GetCursorPosition(Point* point) const;
    void ShowCursor(bool visible);
    bool IsForeground() const;
    void CloseSplash();
    // Any thread: the data waits in the process-wide mailbox for the window's thread.
    void PostUserMessage(winapi::WPARAM wParam, std::shared_ptr<void> data);
    // UTF-8 texts; types 0 to 5 choose the buttons. OK 0, Cancel 1, Yes 2, Retry 4, Abort 5,
    // Ignore 6, No 0.
    int32_t ShowMessageBox(const char* text, const char* caption, int32_t type);
    void ShowMessageBox(const char* text, const char* caption, int32_t type,
                        const std::shared_ptr<MessageBoxCallback>& callback);
    bool GetImageSize(const char* file, int32_t* width, int32_t* height) const;
    bool ResizeImage(const char* file, int32_t width, int32_t height, const char* output) const;
    bool CropImage(const char* file, int32_t x, int32_t y, int32_t width, int32_t height, const char* output) const;
    // Refused while an earlier pick has not reported.
    bool PickImage(int32_t pickMode, const char* filterDescription, const char* filterPattern, uint32_t saveMode,
                   const char* saveName, int32_t saveWidth, int32_t saveHeight, uint32_t cropMode, int32_t cropAspectX,
                   int32_t cropAspectY, uint32_t cropSaveMode, const char* cropSaveName, int32_t cropSaveWidth,
                   int32_t cropSaveHeight, std::shared_ptr<PickImageCallback> callback);
    // The text is UTF-8; the other parameters have no use on this platform.
    // The text is the line's hint (its prompt, the line starting empty) or its initial text.
    bool OpenInputBox(const char* text, int32_t maxLength, int32_t mode, std::shared_ptr<InputFinishCallback> callback,
                      bool isHint = false);

    // The desktop has no device volume state to report: the switch is only kept.
    void SetVolumeStateReporting(bool report) { volumeStateReporting = report; }
    bool IsVolumeStateReporting() const { return volumeStateReporting; }

    // The content-review service; its answers stay in the window's result buffer.
    ContentReview& Review() { return review; }

    // Whether a text-input box or a pick has not reported yet.
    bool IsInputOpen() const { return inputCallback != nullptr; }
    bool IsPickOpen() const { return pickCallback != nullptr; }

    winapi::HWND Handle() const { return window; }
    bool IsBound() const { return window != nullptr; }
    const std::string& ClassName() const { return className; }
    WindowSize CurrentSize() const { return WindowSize{desc.width, desc.height}; }
    // Whether a resize to this client size would stand: the end of the size move, which brings the size
    // into the height, aspect and work-area limits, would leave it as it is.
    bool KeepsClientSize(WindowSize size) const;
    bool IsResizePending() const { return resizePending; }
    bool IsInSizeMove() const { return inSizeMove; }
    // The screen's dots per inch, read when the window was bound.
    float DotsPerInchX() const { return dotsPerInchX; }
    float DotsPerInchY() const { return dotsPerInchY; }
    const SplashWindow& Splash() const { return splash; }

protected:
    bool PlatformInit(const WindowDesc& description) override;
    void PlatformDestroy() override;
    void OnUpdateEnabled() override;

private:
    bool CheckClientCount(int32_t limit);
    uint32_t ReadModifiers() const;
    void HandleSize(winapi::WPARAM kind, winapi::LPARAM lParam);
    void HandleExitSizeMove();
    // The size the limits leave of one a size move that started at `start` reached.
    WindowSize Constrained(WindowSize size, WindowSize start) const;
    void HandleKeyDown(winapi::WPARAM key, winapi::LPARAM lParam);
    void HandleKeyUp(winapi::WPARAM key);
    void HandleChar(winapi::WPARAM byte);
    void HandleMouseButton(int32_t button, bool down, winapi::LPARAM lParam);
    void HandleMouseWheel(winapi::WPARAM wParam, winapi::LPARAM lParam);
    winapi::LRESULT HandleSetCursor();
    bool MoveClientRect(int32_t x, int32_t y, int32_t width, int32_t height, winapi::UINT flags);
    // The cursor made from the resource's bytes through a temporary file; null on failure.
    static winapi::HCURSOR LoadCursorResource(const char* path);

    std::string className;
    winapi::HWND window = nullptr;
    // Empty while no title was set: the system window keeps the one it was made with.
    std::string title;
    winapi::DWORD keptStyle = 0;
    bool minimized = false;
    bool inSizeMove = false;
    bool arrowAxes = false;
    float aspect = 0.0f;
    WindowSize dragStart;
    AspectLimits limits;
    bool resizePending = false;
    int32_t clientLimit = 0;
    RunningClientMarks mark;
    SplashWindow splash;
    float dotsPerInchX = 0.0f;
    float dotsPerInchY = 0.0f;
    int32_t leadByte = -1;
    std::shared_ptr<PickImageCallback> pickCallback;
    std::shared_ptr<InputFinishCallback> inputCallback;
    ContentReview review;
    bool volumeStateReporting = false;
    // Cursor files by the hash of their normalised resource path, and the one in use.
    std::map<uint32_t, winapi::HCURSOR> cursors;
    winapi::HCURSOR customCursor = nullptr;
    winapi::HICON icon = nullptr;
};

}  // namespace zubo::toolkit
