/*
 * Carries the Win32 window calls over to SDL windows. Each window has a shared record in
 * WindowTable, found by its handle, that holds its styles, title, procedure and client rectangle.
 * Calls that change a window go through OwnRecord and work only on the thread that created it; the
 * rectangle queries read the record from any thread. Callers give outer rectangles and SDL takes
 * client ones, so positions and sizes are converted with detail::FrameFor. Window messages raised
 * here are sent straight to the window procedure, which may call back into these functions before
 * they return.
 */
#include "platform/win32/win32_windows.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/win32/icon_handles.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/thread_queue.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/window_picture.h"
#include "platform/win32/window_table.h"
#include "platform/win32/x11_watch.h"

namespace winapi {

namespace {

using detail::WindowRecord;
using detail::WindowTable;

// The window holding the mouse. SetCapture, ReleaseCapture and DestroyWindow change it together
// with SDL_CaptureMouse, so the two must stay paired.
HWND g_capture = nullptr;
HCURSOR g_currentCursor = nullptr;

// Null for an unknown handle and equally for a window of another thread, so callers treat both as
// failure. The shared pointer keeps the record alive while a window procedure runs, even if that
// procedure destroys the window.
std::shared_ptr<WindowRecord> OwnRecord(HWND window) {
    std::shared_ptr<WindowRecord> record = WindowTable::Instance().Find(window);
    if (record == nullptr || record->owner != std::this_thread::get_id()) {
        return nullptr;
    }
    return record;
}

// Calls the procedure directly on the current thread, without the message queue. A window without
// a procedure answers 0.
LRESULT Send(const std::shared_ptr<WindowRecord>& record, UINT message, WPARAM wParam, LPARAM lParam) {
    return record->procedure != nullptr ? record->procedure(record->handle, message, wParam, lParam) : 0;
}

// Windows start hidden, so that the procedure has seen WM_CREATE and the first size and position
// before ShowWindow brings them up.
uint32_t SdlFlagsFor(DWORD style, DWORD exStyle) {
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_THICKFRAME) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // WS_CAPTION is made of more than one bit, so the whole mask is compared: a style with only
    // one of them has no caption. A window that can be resized keeps its border even without a
    // caption.
    if ((style & WS_CAPTION) != WS_CAPTION && (style & WS_THICKFRAME) == 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((exStyle & WS_EX_TOPMOST) != 0) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    if ((exStyle & WS_EX_TOOLWINDOW) != 0) {
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    }
    return flags;
}

// Answers the icon of that kind set before; the big icon is the one the window manager shows.
LRESULT SetIconOf(HWND window, WPARAM kind, HICON icon) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // Any kind other than ICON_BIG lands in the small slot.
    HICON& slot = kind == ICON_BIG ? record->bigIcon : record->smallIcon;
    const HICON previous = slot;
    slot = icon;
    // A null icon changes only the record; SDL keeps the one it has.
    if (kind == ICON_BIG && icon != nullptr && record->sdl != nullptr) {
        SDL_SetWindowIcon(record->sdl, icon->surface);
    }
    return reinterpret_cast<LRESULT>(previous);
}

// Tells the window procedure of a client rectangle that moved or changed size.
void ReportGeometry(const std::shared_ptr<WindowRecord>& record, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Compared before the fields are overwritten, and stored before anything is sent: a procedure
    // that asks GetClientRect during WM_SIZE must get the new size. Unchanged values send nothing.
    const bool moved = x != record->clientX || y != record->clientY;
    const bool resized = width != record->clientWidth || height != record->clientHeight;
    record->clientX = x;
    record->clientY = y;
    record->clientWidth = width;
    record->clientHeight = height;
    if (resized) {
        Send(record, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    }
    if (moved) {
        Send(record, WM_MOVE, 0, MAKELPARAM(x, y));
    }
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // The caller's cbSize has to match this layout of the structure exactly; 0 tells of a refused
    // class.
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    // Only these fields are kept. The menu name, background, icons and extra byte counts of the
    // class have no effect on its windows.
    detail::WindowClassRecord record;
    record.name = windowClass->lpszClassName;
    record.style = windowClass->style;
    record.procedure = windowClass->lpfnWndProc;
    record.instance = windowClass->hInstance;
    record.cursor = windowClass->hCursor;
    return WindowTable::Instance().AddClass(record);
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    // Classes are told apart by name alone; the instance plays no part.
    return WindowTable::Instance().RemoveClass(className) ? 1 : 0;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int32_t x, int32_t y,
                     int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
    // Filled with the class's data by FindClass, so an unknown class name ends the call before
    // video is touched.
    detail::WindowClassRecord windowClass;
    if (!WindowTable::Instance().FindClass(className, &windowClass) || !detail::EnsureVideo()) {
        return nullptr;
    }
    const detail::FrameMetrics metrics = detail::FrameFor(style);
    auto record = std::make_shared<WindowRecord>();
    record->owner = std::this_thread::get_id();
    record->className = windowClass.name;
    record->procedure = windowClass.procedure;
    record->instance = instance;
    record->classCursor = windowClass.cursor;
    record->style = style;
    record->exStyle = exStyle;
    record->title = title != nullptr ? title : "";
    // The arguments describe the outer window. With a frame of 4 and a caption of 20, a window of
    // 640 by 480 at 100, 100 gets a client area of 632 by 452 at 104, 124. At least one pixel is
    // left each way, however small the request.
    record->clientX = x + metrics.frame;
    record->clientY = y + metrics.frame + metrics.caption;
    record->clientWidth = std::max(1, width - 2 * metrics.frame);
    record->clientHeight = std::max(1, height - 2 * metrics.frame - metrics.caption);
    record->sdl = SDL_CreateWindow(AnsiToUtf8(record->title).c_str(), record->clientX, record->clientY,
                                   record->clientWidth, record->clientHeight, SdlFlagsFor(style, exStyle));
    if (record->sdl == nullptr) {
        return nullptr;
    }
    // GetForegroundWindow uses this id to get from SDL's focused window back to the record.
    record->sdlId = SDL_GetWindowID(record->sdl);
    // Text input reaches a window made after it was switched on only once it is switched on
    // again.
    SDL_StartTextInput();
    // The window has to be in the table before WM_CREATE: calls the procedure makes with its
    // handle look it up there.
    const HWND handle = WindowTable::Instance().Add(record);

    // Carries the outer position and size as they were asked for. It lives on this stack, so the
    // procedure may use the pointer only while it handles WM_CREATE.
    CREATESTRUCTA create{};
    create.lpCreateParams = parameter;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = title;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // An answer of -1 refuses the window. It is then taken down in the usual way, so the procedure
    // still gets WM_DESTROY.
    if (Send(record, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed its window during WM_CREATE. The record is still held here,
    // but its SDL window is gone.
    if (!IsWindow(handle)) {
        return nullptr;
    }
    // ReportGeometry tells only of changes, so the first size and position are sent here.
    Send(record, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->clientWidth, record->clientHeight));
    Send(record, WM_MOVE, 0, MAKELPARAM(record->clientX, record->clientY));
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

BOOL DestroyWindow(HWND window) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // Sent while the handle still works, so the procedure can use its window one last time. Once
    // removed from the table the handle is stale, and then the messages still queued for it are
    // dropped.
    Send(record, WM_DESTROY, 0, 0);
    WindowTable::Instance().Remove(window);
    detail::DropQueuedMessages(window);
    // Without this SDL would go on capturing the mouse for a window that no longer exists.
    if (g_capture == window) {
        g_capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (record->sdl != nullptr) {
        // This needs the SDL window and so comes before it is destroyed. The pointer is then
        // cleared because others may still hold the record.
        detail::EndGoneX11Window(record->sdl);
        SDL_DestroyWindow(record->sdl);
        record->sdl = nullptr;
    }
    return 1;
}

BOOL IsWindow(HWND window) { return WindowTable::Instance().Find(window) != nullptr ? 1 : 0; }

BOOL ShowWindow(HWND window, int32_t command) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // Read before the command is carried out: the answer is whether the window was visible before,
    // not whether the call succeeded.
    const BOOL wasVisible = (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_SHOWN) != 0 ? 1 : 0;
    // A window the server destroyed is shown or hidden no more: the pump destroys it here too.
    if (detail::X11WindowGone(record->sdl)) {
        return wasVisible;
    }
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(record->sdl);
            break;
        case SW_MINIMIZE:
            SDL_ShowWindow(record->sdl);
            SDL_MinimizeWindow(record->sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(record->sdl);
            SDL_MaximizeWindow(record->sdl);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            SDL_ShowWindow(record->sdl);
            SDL_RestoreWindow(record->sdl);
            break;
        // SW_SHOW and any command not named above simply show the window.
        default:
            SDL_ShowWindow(record->sdl);
            break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // Draws the stored picture at once; no paint message is sent.
    detail::DrawPicture(*record);
    return 1;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Closing a window is destroying it, unless the window's own procedure handles
            // WM_CLOSE and does not pass it on.
            DestroyWindow(window);
            return 0;
        case WM_SETCURSOR: {
            std::shared_ptr<WindowRecord> record = OwnRecord(window);
            // The low word of lParam says which part of the window the mouse is over. Only the
            // client area gets the class cursor; a class registered without one hides the pointer
            // there, as SetCursor does for null.
            if (record != nullptr && LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
                SetCursor(record->classCursor);
                return 1;
            }
            return 0;
        }
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SETICON:
            return SetIconOf(window, wParam, reinterpret_cast<HICON>(lParam));
        default:
            return 0;
    }
}

BOOL SetWindowTextA(HWND window, const char* text) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // The record keeps the title in the ANSI code page as given; SDL gets it as UTF-8.
    record->title = text != nullptr ? text : "";
    SDL_SetWindowTitle(record->sdl, AnsiToUtf8(record->title).c_str());
    return 1;
}

int32_t GetWindowLongA(HWND window, int32_t index) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // 0 stands for a failure as well as for a style with no bits set, so the caller cannot tell
    // them apart.
    if (index == GWL_STYLE) {
        return static_cast<int32_t>(record->style);
    }
    return index == GWL_EXSTYLE ? static_cast<int32_t>(record->exStyle) : 0;
}

int32_t SetWindowLongA(HWND window, int32_t index, int32_t value) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr || (index != GWL_STYLE && index != GWL_EXSTYLE)) {
        return 0;
    }
    const DWORD newValue = static_cast<DWORD>(value);
    // SDL waits for the server to show a restyled window again: one the server destroyed never is.
    const bool gone = detail::X11WindowGone(record->sdl);
    if (index == GWL_STYLE) {
        const DWORD previous = record->style;
        // Stored even when the server's window is gone, so GetWindowLongA answers what was set.
        // The client rectangle stays as it is, while GetWindowRect works out its frame from the
        // new style.
        record->style = newValue;
        if (gone) {
            return static_cast<int32_t>(previous);
        }
        SDL_SetWindowResizable(record->sdl, (newValue & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
        // The same rule for a border as in SdlFlagsFor; the two must agree, or a restyled window
        // would look different from one created with that style.
        SDL_SetWindowBordered(record->sdl, (newValue & WS_CAPTION) == WS_CAPTION || (newValue & WS_THICKFRAME) != 0
                                               ? SDL_TRUE
                                               : SDL_FALSE);
        return static_cast<int32_t>(previous);
    }
    const DWORD previous = record->exStyle;
    // Of these bits only WS_EX_TOPMOST is passed on to SDL here. The others take effect where the
    // record is read, as UpdateLayeredWindow does with WS_EX_LAYERED.
    record->exStyle = newValue;
    if (!gone) {
        SDL_SetWindowAlwaysOnTop(record->sdl, (newValue & WS_EX_TOPMOST) != 0 ? SDL_TRUE : SDL_FALSE);
    }
    return static_cast<int32_t>(previous);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, UINT flags) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    const detail::FrameMetrics metrics = detail::FrameFor(record->style);
    // SDL waits a while for the server to move and size a window: not for one the server destroyed.
    const bool gone = detail::X11WindowGone(record->sdl);
    // Starts from the present rectangle, so a part excluded by SWP_NOMOVE or SWP_NOSIZE compares
    // as unchanged in ReportGeometry and sends no message.
    int32_t clientX = record->clientX;
    int32_t clientY = record->clientY;
    int32_t clientWidth = record->clientWidth;
    int32_t clientHeight = record->clientHeight;
    if ((flags & SWP_NOMOVE) == 0) {
        clientX = x + metrics.frame;
        clientY = y + metrics.frame + metrics.caption;
        if (!gone) {
            SDL_SetWindowPosition(record->sdl, clientX, clientY);
        }
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // The same conversion from outer to client size as in CreateWindowExA, again with at least
        // one pixel left.
        clientWidth = std::max(1, width - 2 * metrics.frame);
        clientHeight = std::max(1, height - 2 * metrics.frame - metrics.caption);
        if (!gone) {
            SDL_SetWindowSize(record->sdl, clientWidth, clientHeight);
        }
    }
    // Apart from the two topmost values, insertAfter is not used to order windows: any other value
    // raises this window, unless SWP_NOACTIVATE is set.
    if ((flags & SWP_NOZORDER) == 0 && !gone) {
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            SDL_SetWindowAlwaysOnTop(record->sdl, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
        } else if ((flags & SWP_NOACTIVATE) == 0) {
            SDL_RaiseWindow(record->sdl);
        }
    }
    if ((flags & SWP_SHOWWINDOW) != 0 && !gone) {
        SDL_ShowWindow(record->sdl);
    }
    // Comes last, so the procedure runs after SDL has been told everything. It reports the
    // rectangle that was asked for, also for a window the server has destroyed.
    ReportGeometry(record, clientX, clientY, clientWidth, clientHeight);
    return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    // Looked up without the owner check, so other threads can ask too; the same holds for the
    // other rectangle and point queries below.
    std::shared_ptr<WindowRecord> record = WindowTable::Instance().Find(window);
    if (record == nullptr || rect == nullptr) {
        return 0;
    }
    *rect = RECT{0, 0, record->clientWidth, record->clientHeight};
    return 1;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    std::shared_ptr<WindowRecord> record = WindowTable::Instance().Find(window);
    if (record == nullptr || rect == nullptr) {
        return 0;
    }
    *rect = RECT{record->clientX, record->clientY, record->clientX + record->clientWidth,
                 record->clientY + record->clientHeight};
    // Grows the client rectangle back to the outer one. With a frame of 4 and a caption of 20, a
    // client area of 632 by 452 at 104, 124 becomes 100, 100 to 740, 580, the 640 by 480 it was
    // created with.
    return AdjustWindowRectEx(rect, record->style, 0, record->exStyle);
}

BOOL ClientToScreen(HWND window, POINT* point) {
    std::shared_ptr<WindowRecord> record = WindowTable::Instance().Find(window);
    if (record == nullptr || point == nullptr) {
        return 0;
    }
    // For a client area at 104, 124 the point 10, 5 becomes 114, 129. ScreenToClient undoes
    // exactly this.
    point->x += record->clientX;
    point->y += record->clientY;
    return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    std::shared_ptr<WindowRecord> record = WindowTable::Instance().Find(window);
    if (record == nullptr || point == nullptr) {
        return 0;
    }
    point->x -= record->clientX;
    point->y -= record->clientY;
    return 1;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) {
        return 0;
    }
    // The reverse of the conversion in CreateWindowExA, so a caller can find the outer size for a
    // wanted client size. Only style decides the frame; menu and exStyle add nothing.
    const detail::FrameMetrics metrics = detail::FrameFor(style);
    rect->left -= metrics.frame;
    rect->right += metrics.frame;
    rect->top -= metrics.frame + metrics.caption;
    rect->bottom += metrics.frame;
    return 1;
}

HWND SetCapture(HWND window) {
    const HWND previous = g_capture;
    // A window of another thread, or an unknown one, leaves the capture where it was; the answer
    // is the previous holder either way.
    if (OwnRecord(window) != nullptr) {
        g_capture = window;
        SDL_CaptureMouse(SDL_TRUE);
    }
    return previous;
}

BOOL ReleaseCapture() {
    if (g_capture != nullptr) {
        g_capture = nullptr;
        SDL_CaptureMouse(SDL_FALSE);
    }
    return 1;
}

// Checked against the table, so a handle that has gone stale is never handed out.
HWND GetCapture() { return IsWindow(g_capture) ? g_capture : nullptr; }

HWND GetForegroundWindow() {
    // SDL is asked for the focus only on its video thread; any other thread gets null, whatever
    // window has the focus.
    if (!detail::IsVideoThread()) {
        return nullptr;
    }
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (focus == nullptr) {
        return nullptr;
    }
    std::shared_ptr<WindowRecord> record = WindowTable::Instance().FindBySdlId(SDL_GetWindowID(focus));
    // Null as well when the focused SDL window has no record in the table.
    return record != nullptr ? record->handle : nullptr;
}

HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL SetForegroundWindow(HWND window) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    if (record == nullptr) {
        return 0;
    }
    // Only a request: the window manager may decide otherwise, and 1 does not promise the focus.
    SDL_RaiseWindow(record->sdl);
    return 1;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    // The name is compared as a pointer, since IDC_ARROW is an identifier and not a text. Any
    // other cursor gives null.
    if (name != IDC_ARROW || !detail::StartVideo()) {
        return nullptr;
    }
    // Made once and shared by all callers. It is never freed, so class records and g_currentCursor
    // can keep the handle.
    static HCURSOR arrow = new HCURSOR__{SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)};
    return arrow;
}

HCURSOR GetCursor() { return g_currentCursor; }

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_currentCursor;
    // Remembered on every thread, so GetCursor agrees with the last call, but only the video
    // thread changes what SDL shows.
    g_currentCursor = cursor;
    if (!detail::IsVideoThread()) {
        return previous;
    }
    if (cursor == nullptr || cursor->cursor == nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetCursor(cursor->cursor);
        SDL_ShowCursor(SDL_ENABLE);
    }
    return previous;
}

BOOL UpdateLayeredWindow(HWND window, const uint32_t* pixels, int32_t width, int32_t height, DWORD flags,
                         DWORD colorKey) {
    std::shared_ptr<WindowRecord> record = OwnRecord(window);
    // The window must have been given WS_EX_LAYERED, at creation or later through SetWindowLongA.
    if (record == nullptr || pixels == nullptr || width <= 0 || height <= 0 || (record->exStyle & WS_EX_LAYERED) == 0) {
        return 0;
    }
    // Takes a copy of width times height pixels, rows packed without gaps, so the caller may reuse
    // its buffer and UpdateWindow can draw the picture again. Both factors are widened first:
    // 70000 times 70000 would overflow 32 bits.
    record->picture.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    record->pictureWidth = width;
    record->pictureHeight = height;
    detail::DrawPicture(*record);
    return 1;
}

}  // namespace winapi
