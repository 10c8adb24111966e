/*
 * Connects a native window to the engine: window messages become engine events or listener calls,
 * and engine requests become window calls. PreCreate settles the class name and kept style, Bind
 * then ties the handle to the object, and PlatformDestroy undoes this. HandleMessage is the
 * centre, passing sizes, keys, characters and mouse input to the handlers below it. Dialog answers
 * and user data come back as posted messages, so their callbacks run from the message handling
 * too. Size changes meet in desc and resizePending, which ApplyPendingResize later turns into a
 * real resize. The handle map and the cursor's visibility are shared by all windows of the
 * process.
 */
#include "engine/client/win32_window.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/client/forbidden_key_releases.h"
#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/image_file_tools.h"
#include "engine/client/image_picker.h"
#include "engine/client/input_box.h"
#include "engine/client/interface/input_events.h"
#include "engine/client/user_message_mailbox.h"
#include "engine/client/win32_web_browser.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_icons.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

namespace zubo::toolkit {

namespace {

using namespace winapi;

constexpr DWORD kFixedKeptStyle = 0x84CA0000;
constexpr DWORD kResizableStyleBits = 0x86000000;
constexpr UINT kMoveFlags = 0x101;
constexpr UINT kSizeFlags = 0x112;
constexpr UINT kMessageBoxStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr uint32_t kCopyDataMessage = 0x4A;

// Finds the object for a native handle. Bind adds entries; PlatformDestroy and the destructor
// remove them, with the mutex held each time.
struct WindowMap {
    std::mutex mutex;
    std::map<HWND, Win32Window*> windows;
};

WindowMap& Windows() {
    // Never deleted, so a window destroyed during program exit can still lock the mutex and erase
    // its entry.
    static WindowMap* map = new WindowMap;
    return *map;
}

std::atomic<uint32_t> g_classCounter{0};
std::atomic<bool> g_cursorVisible{true};

// Turns the pressed button into the engine's own result codes. OK and No both give 0, so a caller
// cannot tell them apart, and 3 is never returned.
int32_t MessageBoxResult(int32_t pressed) {
    switch (pressed) {
        case IDCANCEL:
            return 1;
        case IDYES:
            return 2;
        case IDRETRY:
            return 4;
        case IDABORT:
            return 5;
        case IDIGNORE:
            return 6;
        default:
            return 0;  // OK, No, or no box at all
    }
}

std::u16string Utf8ToUtf16(const char* text) {
    const std::string utf8 = text != nullptr ? text : "";
    // UTF-16 never needs more units than UTF-8 has bytes: a three-byte character takes one unit, a
    // four-byte one takes two. The buffer therefore always suffices.
    std::u16string wide(utf8.size() + 1, u'\0');
    // The call fails on a length of 0, so empty text skips it. A failed conversion also returns 0,
    // which makes the result empty.
    const int32_t units = utf8.empty() ? 0
                                       : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int32_t>(utf8.size()),
                                                             wide.data(), static_cast<int32_t>(wide.size()));
    wide.resize(static_cast<size_t>(units));
    return wide;
}

}  // namespace

// Gives null for a handle that is not bound. The lock covers only the lookup, so the caller must
// know by other means that the object outlives its use of the pointer.
Win32Window* Win32Window::FromHandle(HWND handle) {
    std::lock_guard<std::mutex> guard(Windows().mutex);
    auto found = Windows().windows.find(handle);
    return found != Windows().windows.end() ? found->second : nullptr;
}

// Returns a copy of the handles, so a caller can go through them without the lock while windows
// come and go.
std::vector<HWND> Win32Window::BoundHandles() {
    std::lock_guard<std::mutex> guard(Windows().mutex);
    std::vector<HWND> handles;
    for (const auto& entry : Windows().windows) {
        handles.push_back(entry.first);
    }
    return handles;
}

bool Win32Window::IsCursorVisible() { return g_cursorVisible.load(); }

Win32Window::Win32Window() = default;

Win32Window::~Win32Window() {
    // Still set only when PlatformDestroy did not run after Bind. The entry must go, or FromHandle
    // would hand out a dangling pointer.
    if (window != nullptr) {
        std::lock_guard<std::mutex> guard(Windows().mutex);
        Windows().windows.erase(window);
    }
    for (const auto& [hash, cursor] : cursors) {
        // A cursor must not be destroyed while it is in use, so the arrow takes its place first.
        if (GetCursor() == cursor) {
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        }
        DestroyCursor(cursor);
    }
    DestroyIcon(icon);
}

void* Win32Window::QueryType(int32_t typeId) { return typeId == kTypeId ? this : ZuboWindow::QueryType(typeId); }

// Must run before Bind, which uses the class name, the instance and the client limit settled here.
// A false result means that too many clients are running and that the user has been told.
bool Win32Window::PreCreate(WNDCLASSEXA* windowClass, DWORD* style, RECT* rect) {
    if (desc.instance == nullptr) {
        desc.instance = GetModuleHandleA(nullptr);
    }
    // The counter gives each window a class of its own, so PlatformDestroy can unregister one
    // class without touching another window's.
    className = std::string(GetTypeName()) + std::to_string(g_classCounter++);
    // MoveClientRect computes the frame from this style, so it has to match the style the window
    // really has.
    keptStyle = (desc.flags & WindowDesc::kResizable) != 0 ? (ComputeWindowStyle(desc.flags) | kResizableStyleBits)
                                                           : kFixedKeptStyle;
    if (rect != nullptr) {
        *rect = RECT{desc.x, desc.y, desc.x + desc.width, desc.y + desc.height};
    }
    return CheckClientCount(desc.clientLimit);
}

bool Win32Window::CheckClientCount(int32_t limit) {
    clientLimit = limit;
    // A limit below 1 means no limit and skips the count. This window is marked only later, in
    // Bind, so it is not in the number: with a limit of 3, two marked clients let it start and
    // three stop it.
    if (limit < 1 || RunningClientMarks::CountMarked() < limit) {
        return true;
    }
    char text[256];
    std::snprintf(text, sizeof(text), "您打开客户端的数量已超过%d个，请关闭其他客户端后再试", limit);
    // The literals are UTF-8 while MessageBoxA expects the system code page, hence the conversion.
    MessageBoxA(nullptr, Utf8ToAnsi(text).c_str(), Utf8ToAnsi("错误").c_str(), MB_OK);
    return false;
}

// Takes over a created window. From the map entry on, FromHandle finds this object; the steps
// after it need the live handle for the screen resolution and the title.
void Win32Window::Bind(HWND handle) {
    window = handle;
    if (clientLimit > 0) {
        mark.Mark();
    }
    {
        std::lock_guard<std::mutex> guard(Windows().mutex);
        Windows().windows[handle] = this;
    }
    const HDC dc = GetDC(handle);
    dotsPerInchX = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX));
    dotsPerInchY = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY));
    ReleaseDC(handle, dc);
    splash.Show(className, desc.instance);
    // SetTitle may have been called before there was a window; the text it kept is applied now.
    if (!title.empty()) {
        SetWindowTextA(handle, title.c_str());
    }
    arrowAxes = (desc.flags & WindowDesc::kArrowAxes) != 0;
}

// Prepares the size rules that Constrained applies. A height of 0 gives an aspect of 0 instead of
// a division by zero.
bool Win32Window::PlatformInit(const WindowDesc& description) {
    aspect =
        description.height != 0 ? static_cast<float>(description.width) / static_cast<float>(description.height) : 0.0f;
    dragStart = WindowSize{description.width, description.height};
    limits.minHeight = description.minHeight;
    limits.minAspect = description.minAspect;
    limits.maxAspect = description.maxAspect;
    // Aspect limits closer together than kDragTolerance leave no useful range, so both become the
    // starting aspect: a 1280 by 720 window is then held to about 1.778.
    if (limits.maxAspect - limits.minAspect < kDragTolerance) {
        limits.minAspect = aspect;
        limits.maxAspect = aspect;
    }
    inSizeMove = false;
    ForbiddenKeyReleases::Instance().LoadFromConfiguration();
    return true;
}

// The order matters: dialogs and web pages end while their parent still exists, then the window
// goes, then its class. A second call finds the handle null and the class name empty and skips
// those steps.
void Win32Window::PlatformDestroy() {
    splash.Close();
    if (window != nullptr) {
        // The dialogs post their answers to this window: they end, their threads joined, before it goes.
        if (InputBox::Instance().Parent() == window) {
            InputBox::Instance().CloseAll();
        }
        if (ImagePicker::Instance().Owner() == window) {
            ImagePicker::Instance().EndPick();
        }
        if (Win32WebBrowser::Instance().Parent() == window) {
            Win32WebBrowser::Instance().EndPages();
        }
        {
            std::lock_guard<std::mutex> guard(Windows().mutex);
            Windows().windows.erase(window);
        }
        const HWND handle = window;
        // DestroyWindow sends messages before it returns. With the map entry and the member
        // already cleared, FromHandle gives null for them and no method here uses the dying
        // handle.
        window = nullptr;
        DestroyWindow(handle);
    }
    mark.Unmark();
    if (!className.empty()) {
        // A class can be unregistered only when no window of it is left, so this follows
        // DestroyWindow.
        UnregisterClassA(className.c_str(), desc.instance);
        className.clear();
    }
}

void Win32Window::OnUpdateEnabled() {
    if (window != nullptr) {
        // Posted, not sent, so the caller does not wait for the window to handle it.
        PostMessageA(window, kUpdateEnabledMessage, 0, 0);
    }
}

// GetKeyState reports a held key in its high bit and a switched-on lock key in its low bit, hence
// two tables and two masks. Left Shift held with Caps Lock on gives kModLeftShift | kModCapsLock.
// The state belongs to the calling thread's message queue, so call this on the window's thread
// while its message is being handled.
uint32_t Win32Window::ReadModifiers() const {
    struct Held {
        int32_t key;
        uint32_t bit;
    };
    static constexpr Held kHeld[] = {{VK_LSHIFT, kModLeftShift},     {VK_RSHIFT, kModRightShift},
                                     {VK_LCONTROL, kModLeftControl}, {VK_RCONTROL, kModRightControl},
                                     {VK_LMENU, kModLeftAlt},        {VK_RMENU, kModRightAlt},
                                     {VK_LWIN, kModLeftWindows},     {VK_RWIN, kModRightWindows}};
    static constexpr Held kToggled[] = {
        {VK_NUMLOCK, kModNumLock}, {VK_CAPITAL, kModCapsLock}, {VK_SCROLL, kModScrollLock}};
    uint32_t modifiers = 0;
    for (const Held& held : kHeld) {
        if ((GetKeyState(held.key) & 0x8000) != 0) {
            modifiers |= held.bit;
        }
    }
    for (const Held& toggled : kToggled) {
        if ((GetKeyState(toggled.key) & 1) != 0) {
            modifiers |= toggled.bit;
        }
    }
    return modifiers;
}

// Dispatches one window message. Most branches return 0; the others return a value that the sender
// or the system reads, such as 1 for copied data that was taken.
LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    IWindowEventListener* listener = GetWindowListener().get();
    switch (message) {
        case WM_MOVE:
            if (listener != nullptr) {
                listener->OnWindowMove(this, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            }
            return 0;
        case WM_SIZE:
            HandleSize(wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            if (listener != nullptr) {
                listener->OnSetFocus(this);
            }
            return 0;
        case WM_KILLFOCUS:
            if (listener != nullptr) {
                listener->OnKillFocus(this);
            }
            return 0;
        case WM_SETCURSOR:
            return HandleSetCursor();
        case WM_COPYDATA: {
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (GetKeyListener() != nullptr && copy != nullptr) {
                // The sender's data is valid only during this call, so a listener that needs it
                // later must copy it.
                GetKeyListener()->OnData(kCopyDataMessage, copy->lpData, copy->cbData);
            }
            return 1;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            HandleKeyDown(wParam, lParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            HandleKeyUp(wParam);
            return 0;
        case WM_CHAR:
            HandleChar(wParam);
            return 0;
        case WM_UNICHAR:
            // Asked whether whole code points are taken: they are.
            if (wParam == UNICODE_NOCHAR) {
                return 1;
            }
            // The value is a whole code point, so it does not pass through HandleChar and its
            // pairing of bytes.
            PostEvent(std::make_shared<CharEvent>(static_cast<char32_t>(wParam)));
            return 0;
        case WM_MOUSEMOVE: {
            int32_t button = MouseEvent::kNoButton;
            // With several buttons held the first match wins, left before right before middle:
            // left and right together give a left drag.
            if ((wParam & MK_LBUTTON) != 0) {
                button = MouseEvent::kLeft;
            } else if ((wParam & MK_RBUTTON) != 0) {
                button = MouseEvent::kRight;
            } else if ((wParam & MK_MBUTTON) != 0) {
                button = MouseEvent::kMiddle;
            }
            const int32_t kind = button == MouseEvent::kNoButton ? MouseEvent::kMove : MouseEvent::kDrag;
            PostEvent(std::make_shared<MouseEvent>(kind, button, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                                                   ReadModifiers(), 0, 0));
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            HandleMouseButton(MouseEvent::kLeft, message == WM_LBUTTONDOWN, lParam);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            HandleMouseButton(MouseEvent::kRight, message == WM_RBUTTONDOWN, lParam);
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            HandleMouseButton(MouseEvent::kMiddle, message == WM_MBUTTONDOWN, lParam);
            return 0;
        case WM_MOUSEWHEEL:
            HandleMouseWheel(wParam, lParam);
            return 0;
        case WM_ENTERSIZEMOVE:
            // The size at the start of the drag is what HandleExitSizeMove compares with and
            // constrains from. While inSizeMove is set, HandleSize reports no resizes.
            dragStart = CurrentSize();
            inSizeMove = true;
            return 0;
        case WM_EXITSIZEMOVE:
            HandleExitSizeMove();
            return 0;
        case kUserMessage:
            if (listener != nullptr) {
                // An id that is not in the mailbox delivers no data, never a stale pointer.
                std::shared_ptr<void> data = UserMessageMailbox::Instance().Take(static_cast<uint32_t>(lParam));
                listener->OnUserMessage(this, wParam, std::move(data));
            }
            return 0;
        case kTextInputMessage: {
            // The member is emptied before the call, so the callback can open the input box again
            // and store a new callback that is not wiped afterwards. A wParam other than 1 drops
            // the callback without calling it.
            std::shared_ptr<InputFinishCallback> callback = std::move(inputCallback);
            inputCallback.reset();
            if (callback != nullptr && wParam == 1) {
                callback->OnInputFinished(InputBox::Text().c_str());
            }
            return 0;
        }
        case kImagePickedMessage: {
            // Emptied before delivery because PickImage refuses while a callback is waiting; this
            // way the callback can start the next pick.
            std::shared_ptr<PickImageCallback> callback = std::move(pickCallback);
            pickCallback.reset();
            if (callback != nullptr) {
                ImagePicker::Instance().Deliver(callback);
            }
            return 0;
        }
        default:
            return 0;
    }
}

// Without a listener nothing is recorded, not even the new size. Minimising and the restore after
// it are reported as such, and the size in those messages is not read.
void Win32Window::HandleSize(WPARAM kind, LPARAM lParam) {
    IWindowEventListener* listener = GetWindowListener().get();
    if (listener == nullptr) {
        return;
    }
    if (kind == SIZE_MINIMIZED) {
        minimized = true;
        listener->OnWindowMinimize(this);
        return;
    }
    if (minimized) {
        minimized = false;
        listener->OnWindowRestore(this);
        return;
    }
    // The client size is packed into one value: 0x02D00500 gives a width of 0x500 = 1280 and a
    // height of 0x2D0 = 720.
    const int32_t width = LOWORD(static_cast<uintptr_t>(lParam));
    const int32_t height = HIWORD(static_cast<uintptr_t>(lParam));
    if (width != desc.width || height != desc.height) {
        desc.width = width;
        desc.height = height;
        resizePending = true;
    }
    // During a drag the size is only noted in desc; HandleExitSizeMove reports it once, after
    // constraining it.
    if (inSizeMove) {
        return;
    }
    resizePending = true;
    listener->OnWindowResize(this, width, height);
}

WindowSize Win32Window::Constrained(WindowSize size, WindowSize start) const {
    // Without a known work area the size is not clamped to one.
    RECT workArea{0, 0, INT32_MAX, INT32_MAX};
    int32_t caption = 0;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0) != 0) {
        caption = GetSystemMetrics(SM_CYCAPTION);
    }
    // If the work area is unknown, the caption stays 0 and the height INT32_MAX, so nothing
    // overflows. Otherwise a work area 1040 high with a 23 pixel caption leaves 1017 for the
    // client area.
    const int32_t usableHeight = (workArea.bottom - workArea.top) - caption;
    return ConstrainAspect(size, start, limits, kDragTolerance, workArea.right - workArea.left, usableHeight);
}

// Tells whether a client size would pass the aspect and work area rules unchanged, measured from
// the current size.
bool Win32Window::KeepsClientSize(WindowSize size) const {
    const WindowSize constrained = Constrained(size, CurrentSize());
    return constrained.width == size.width && constrained.height == size.height;
}

void Win32Window::HandleExitSizeMove() {
    inSizeMove = false;
    const WindowSize size = CurrentSize();
    // A drag that only moved the window ends here, without a resize report.
    if (size.width == dragStart.width && size.height == dragStart.height) {
        return;
    }
    const WindowSize constrained = Constrained(size, dragStart);
    // desc takes the constrained size, not the dragged one. The window itself follows when
    // ApplyPendingResize runs with resizePending set.
    desc.width = constrained.width;
    desc.height = constrained.height;
    dragStart = constrained;
    if (GetWindowListener() != nullptr) {
        GetWindowListener()->OnWindowResize(this, constrained.width, constrained.height);
    }
}

// With arrowAxes on, the arrow keys set a direction instead of posting events: Up gives dirY = 1,
// Down gives -1. HandleKeyUp sets the axis back to 0.
void Win32Window::HandleKeyDown(WPARAM key, LPARAM lParam) {
    const uint32_t modifiers = ReadModifiers();
    const uint8_t repeat = (lParam & KF_REPEAT_BIT) != 0 ? 1 : 0;
    if (arrowAxes) {
        switch (static_cast<int32_t>(key)) {
            case VK_LEFT:
                dirX = -1;
                break;
            case VK_RIGHT:
                dirX = 1;
                break;
            case VK_UP:
                dirY = 1;
                break;
            case VK_DOWN:
                dirY = -1;
                break;
            default:
                break;
        }
        if (dirX != 0 || dirY != 0) {
            return;
        }
    }
    PostEvent(std::make_shared<KeyEvent>(KeyEvent::kPressed, static_cast<int32_t>(key), modifiers, repeat));
}

void Win32Window::HandleKeyUp(WPARAM key) {
    const int32_t code = static_cast<int32_t>(key);
    if (arrowAxes && (code == VK_LEFT || code == VK_RIGHT || code == VK_UP || code == VK_DOWN)) {
        if (code == VK_LEFT || code == VK_RIGHT) {
            dirX = 0;
        } else {
            dirY = 0;
        }
        return;
    }
    // The press of such a key was still posted, so receivers can see a press without a matching
    // release.
    if (ForbiddenKeyReleases::Instance().Contains(code)) {
        return;
    }
    PostEvent(std::make_shared<KeyEvent>(KeyEvent::kReleased, code, ReadModifiers(), 0));
}

// Characters arrive as bytes of the system code page, and a double-byte one takes two calls. With
// code page 936, 0xBA is kept in leadByte and posts nothing; 0xDA then completes the pair, and one
// CharEvent with U+9ED1 follows. A negative leadByte means that no first byte is waiting.
void Win32Window::HandleChar(WPARAM value) {
    const auto byte = static_cast<unsigned char>(value & 0xFF);
    char16_t code = byte;
    if (leadByte < 0 && byte > 0x80) {
        leadByte = byte;
        return;
    }
    // A single byte of the upper half is a character of the code page too (0x80 is the euro sign),
    // not the code unit of the same number.
    if (leadByte < 0 && byte == 0x80) {
        const char single = static_cast<char>(byte);
        WCHAR converted = 0;
        if (MultiByteToWideChar(CP_ACP, 0, &single, 1, &converted, 1) == 1) {
            code = converted;
        }
    }
    if (leadByte >= 0) {
        const int32_t lead = leadByte;
        // Cleared before the pair is converted, so a failed conversion does not spoil the next
        // character.
        leadByte = -1;
        // A second byte below 0x40 cannot complete a pair. The waiting byte is dropped and this
        // one posted alone: 0xBA followed by 0x0D posts just 0x0D.
        if (byte >= 0x40) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(byte)};
            WCHAR converted = 0;
            if (MultiByteToWideChar(CP_ACP, 0, pair, 2, &converted, 1) != 1) {
                return;
            }
            code = converted;
        }
    }
    PostEvent(std::make_shared<CharEvent>(code));
}

void Win32Window::HandleMouseButton(int32_t button, bool down, LPARAM lParam) {
    if (button == MouseEvent::kLeft) {
        // Capturing the mouse on a left press keeps the drag and its release coming when the
        // pointer leaves the window. The comparison on release avoids ending a capture that
        // another window holds.
        if (down && GetCapture() != window) {
            SetCapture(window);
        } else if (!down && GetCapture() == window) {
            ReleaseCapture();
        }
    }
    // The program sets no click time limits, so no click or double-click event follows.
    PostEvent(std::make_shared<MouseEvent>(down ? MouseEvent::kPress : MouseEvent::kRelease, button,
                                           GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), ReadModifiers(), 0, 0));
}

void Win32Window::HandleMouseWheel(WPARAM wParam, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Unlike the other mouse messages, the wheel message carries screen coordinates, so they are
    // converted to match the rest of the mouse events.
    ScreenToClient(window, &point);
    PostEvent(std::make_shared<MouseEvent>(MouseEvent::kWheel, MouseEvent::kMiddle, point.x, point.y, ReadModifiers(),
                                           0, GET_WHEEL_DELTA_WPARAM(wParam)));
}

// Hiding wins over a custom cursor. 1 means that the cursor was set here; 0 means that this window
// has no wish of its own.
LRESULT Win32Window::HandleSetCursor() {
    if (!g_cursorVisible.load()) {
        SetCursor(nullptr);
        return 1;
    }
    if (customCursor != nullptr) {
        SetCursor(customCursor);
        return 1;
    }
    return 0;
}

// Places the window by its client area, so the frame is added around the given rectangle. With a
// 23 pixel caption and 3 pixel borders, an 800 by 600 client area at (100, 100) becomes a window
// of 806 by 629 at (97, 74).
bool Win32Window::MoveClientRect(int32_t x, int32_t y, int32_t width, int32_t height, UINT flags) {
    RECT rect{x, y, x + width, y + height};
    AdjustWindowRectEx(&rect, keptStyle, 0, 0);
    return SetWindowPos(window, HWND_NOTOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        flags) == 1;
}

bool Win32Window::SetTitle(const char* text) {
    // Kept even without a window, in which case the result is false and Bind applies the text
    // later. Null counts as empty.
    title = text != nullptr ? text : "";
    return window != nullptr && SetWindowTextA(window, title.c_str()) != 0;
}

// The coordinates are those of the client area's top left corner on the screen, not of the frame.
// desc changes only when the move succeeded.
bool Win32Window::SetPosition(int32_t x, int32_t y) {
    if (!MoveClientRect(x, y, desc.width, desc.height, kMoveFlags)) {
        return false;
    }
    desc.x = x;
    desc.y = y;
    return true;
}

// Keeps the client area's corner where it is on the screen. desc is not written here; it follows
// through HandleSize when the size message comes.
bool Win32Window::SetSize(int32_t width, int32_t height) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return MoveClientRect(origin.x, origin.y, width, height, kSizeFlags);
}

void Win32Window::ApplyPendingResize() {
    if (!resizePending) {
        return;
    }
    SetSize(desc.width, desc.height);
    // Cleared after SetSize, because the resize can send a size message at once and HandleSize
    // sets the flag again. Cleared earlier, it would stay set and the resize would repeat.
    resizePending = false;
}

// Gives client coordinates, which are negative or beyond the client size when the pointer is
// outside.
bool Win32Window::GetCursorPosition(Point* point) const {
    if (window == nullptr || point == nullptr) {
        return false;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    *point = Point{cursor.x, cursor.y};
    return true;
}

// The flag is shared by all windows of the process and is no counter, unlike that of the Win32
// function of this name: after two hides, one show is enough.
void Win32Window::ShowCursor(bool visible) {
    if (window == nullptr) {
        return;
    }
    g_cursorVisible.store(visible);
    RefreshCursor();
}

void Win32Window::RefreshCursor() {
    // Imitates the message the system sends when the mouse moves over the client area, so
    // HandleSetCursor applies a change while the mouse rests.
    PostMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// GetActiveWindow looks only at the calling thread, so this gives false when asked from a thread
// other than the window's own.
bool Win32Window::IsForeground() const {
    return window != nullptr && GetForegroundWindow() == window && GetActiveWindow() == window;
}

void Win32Window::CloseSplash() {
    splash.Close();
    if (window != nullptr) {
        SetForegroundWindow(window);
        ShowWindow(window, SW_SHOWNORMAL);
    }
}

// The data waits in the mailbox and only its id travels in the message. HandleMessage takes it out
// by that id, so no raw pointer passes through the message queue.
void Win32Window::PostUserMessage(WPARAM wParam, std::shared_ptr<void> data) {
    const uint32_t id = UserMessageMailbox::Instance().Store(std::move(data));
    PostMessageA(window, kUserMessage, wParam, static_cast<LPARAM>(id));
}

int32_t Win32Window::ShowMessageBox(const char* text, const char* caption, int32_t type) {
    // Types 0 to 5 are the Win32 button sets; other values fall back to a single OK button. Type 4
    // shows Yes and No, which return 2 and 0.
    const UINT buttons = type >= 0 && type <= 5 ? static_cast<UINT>(type) : MB_OK;
    const std::u16string wideText = Utf8ToUtf16(text);
    const std::u16string wideCaption = Utf8ToUtf16(caption);
    return MessageBoxResult(MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), kMessageBoxStyle | buttons));
}

void Win32Window::ShowMessageBox(const char* text, const char* caption, int32_t type,
                                 const std::shared_ptr<MessageBoxCallback>& callback) {
    // The box blocks until it is answered, so the callback runs on this thread before the method
    // returns.
    const int32_t result = ShowMessageBox(text, caption, type);
    if (callback != nullptr) {
        callback->OnResult(result);
    }
}

bool Win32Window::GetImageSize(const char* file, int32_t* width, int32_t* height) const {
    // The namespace must be named: inside the class, the plain name finds this member instead of
    // the free function. The two methods below do the same.
    return toolkit::GetImageSize(file, width, height);
}

bool Win32Window::ResizeImage(const char* file, int32_t width, int32_t height, const char* output) const {
    return toolkit::ResizeImage(file, width, height, output);
}

bool Win32Window::CropImage(const char* file, int32_t x, int32_t y, int32_t width, int32_t height,
                            const char* output) const {
    return toolkit::CropImage(file, x, y, width, height, output);
}

// Starts a pick and returns; the answer comes later as kImagePickedMessage. False means that an
// earlier callback is still waiting, that no owner could be set, or that the picker refused, and
// the given callback is then not called.
bool Win32Window::PickImage(int32_t pickMode, const char* filterDescription, const char* filterPattern,
                            uint32_t saveMode, const char* saveName, int32_t saveWidth, int32_t saveHeight,
                            uint32_t cropMode, int32_t cropAspectX, int32_t cropAspectY, uint32_t cropSaveMode,
                            const char* cropSaveName, int32_t cropSaveWidth, int32_t cropSaveHeight,
                            std::shared_ptr<PickImageCallback> callback) {
    if (pickCallback != nullptr) {
        return false;
    }
    ImagePicker& picker = ImagePicker::Instance();
    if (picker.Owner() == nullptr && !picker.SetOwner(window)) {
        return false;
    }
    // Stored before the pick starts, so that it is in place whenever the answer arrives.
    pickCallback = std::move(callback);
    ImagePicker::Request request;
    request.pickMode = pickMode;
    request.filterDescription = filterDescription;
    request.filterPattern = filterPattern;
    request.saveMode = saveMode;
    request.saveName = saveName;
    request.saveWidth = saveWidth;
    request.saveHeight = saveHeight;
    request.cropMode = cropMode;
    request.cropAspectX = cropAspectX;
    request.cropAspectY = cropAspectY;
    request.cropSaveMode = cropSaveMode;
    request.cropSaveName = cropSaveName;
    request.cropSaveWidth = cropSaveWidth;
    request.cropSaveHeight = cropSaveHeight;
    if (!picker.Pick(request)) {
        // Without this, the leftover callback would make each later call return false.
        pickCallback.reset();
        return false;
    }
    return true;
}

bool Win32Window::OpenInputBox(const char* text, int32_t maxLength, int32_t mode,
                               std::shared_ptr<InputFinishCallback> callback, bool isHint) {
    InputBox& box = InputBox::Instance();
    if (box.Parent() == nullptr && !box.SetParent(window)) {
        return false;
    }
    // Replaces a callback still waiting from an earlier call, which then does not run. The new one
    // is called from HandleMessage when kTextInputMessage arrives with 1.
    inputCallback = std::move(callback);
    const char* given = text != nullptr ? text : "";
    // A hint leaves the box's own text empty and passes the given text separately; otherwise that
    // text is the starting content. Null text counts as empty in both cases.
    if (isHint) {
        box.Open("", 0, given);
    } else {
        box.Open(given, 0);
    }
    return true;
}

}  // namespace zubo::toolkit
