/*
 * Gives names to the Win32 values that window, keyboard, clipboard and dialog code passes around.
 * The numbers are those of the Windows API, so they must not be renumbered. Some groups are bit
 * flags to be combined, others are plain choices to be compared, and equal numbers in different
 * groups have nothing to do with each other. Being inline, the constants can be included from many
 * sources without duplicate definitions.
 */
#pragma once

#include "platform/win32/win32_types.h"

// The Win32 numbers the engine's window code uses: messages, styles, keys and results.
namespace winapi {

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
// Ends a message loop instead of going to a window; ThreadQueue keeps a pending quit apart from
// its posted messages.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
// The data it points to is valid only while the message is being handled, so a receiver that needs
// it later must copy it.
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// Sent in place of WM_KEYDOWN while Alt is held, and for F10.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
// A character as its UTF-32 code; asked with UNICODE_NOCHAR, a window that takes it answers TRUE.
inline constexpr UINT WM_UNICHAR = 0x0109;
// U+FFFF is not a character, so the question cannot be mistaken for typed text.
inline constexpr WPARAM UNICODE_NOCHAR = 0xFFFF;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
// The signed distance is in the high word of WPARAM, and the position is in screen coordinates,
// unlike the other mouse messages here.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
// Start of the numbers a window class may define for itself.
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE kinds, WM_ACTIVATE states, hit-test answers.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr LRESULT HTCLIENT = 1;
// A window that answers this for a point can be dragged there as if by its title bar.
inline constexpr LRESULT HTCAPTION = 2;

// Mouse-message key flags.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// The flags combine: the left button with Control is 0x0009.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
// One notch of the wheel. Two notches towards the user are -240.
inline constexpr int32_t WHEEL_DELTA = 120;

// Key-message LPARAM bits.
inline constexpr LPARAM KF_EXTENDED_BIT = 0x01000000;
// The scan code sits in bits 16 to 23 below these flags: the right arrow, 0x4D and extended,
// contributes 0x014D0000.
inline constexpr LPARAM KF_ALTDOWN_BIT = 0x20000000;
// Set when the key was already down before the message, so it marks auto-repeat on a key press and
// is also set on a release.
inline constexpr LPARAM KF_REPEAT_BIT = 0x40000000;
// Test it with & and compare with 0: whether the value is negative depends on the width of LPARAM.
inline constexpr LPARAM KF_UP_BIT = static_cast<LPARAM>(0x80000000u);

// PeekMessage, ShowWindow and SetWindowPos.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
// Choices, not flags: SW_SHOWMAXIMIZED is not a mix of smaller values.
inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t SW_MINIMIZE = 6;
inline constexpr int32_t SW_RESTORE = 9;
// Most of these switch something off, so leaving a flag out makes the change happen. 0x0007 leaves
// size, place and stacking order alone.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline const HWND HWND_TOP = nullptr;
// Markers for a place in the stacking order, not windows, and never to be dereferenced. They are
// const rather than constexpr because reinterpret_cast is not allowed in a constant expression.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

// Window and class styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME together. A test must compare the masked value with
// WS_CAPTION, or a window with only a border passes.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Extended styles live in a word of their own: WS_EX_LAYERED has the same value as WS_SYSMENU.
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// Negative, because these indexes name the system's fields; indexes from 0 up address a window's
// own extra bytes.
inline constexpr int32_t GWL_STYLE = -16;
inline constexpr int32_t GWL_EXSTYLE = -20;

// System metrics, system parameters and device capabilities.
inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CXBORDER = 5;
inline constexpr int32_t SM_CYBORDER = 6;
inline constexpr int32_t SM_CXICON = 11;
inline constexpr int32_t SM_CYICON = 12;
inline constexpr int32_t SM_CXFIXEDFRAME = 7;
inline constexpr int32_t SM_CYFIXEDFRAME = 8;
inline constexpr int32_t SM_CXSIZEFRAME = 32;
inline constexpr int32_t SM_CYSIZEFRAME = 33;
// The work area is the screen without the taskbar and docked bars.
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
// Device capabilities are numbered apart from system metrics, where 12 is SM_CYICON.
inline constexpr int32_t BITSPIXEL = 12;
// Pixels per logical inch; 96 is unscaled.
inline constexpr int32_t LOGPIXELSX = 88;
inline constexpr int32_t LOGPIXELSY = 90;

// Icons and images loaded from files; WM_SETICON's kinds.
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Cursors: resource ids passed where a name is expected.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<uintptr_t>(32512));

// Message boxes.
inline constexpr UINT MB_OK = 0x0000;
// The button set is one number in the low four bits and the icon one number in the next four, so
// mask before comparing: MB_YESNO with MB_ICONWARNING is 0x0034, and 0x0030 is not stop plus
// question.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
// Every answer is nonzero, so compare with the wanted one; IDCANCEL also counts as true.
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

// Clipboard formats and global memory.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;

// Code pages; the ANSI code page of this layer is GBK.
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_GBK = 936;
inline constexpr UINT CP_UTF8 = 65001;
// A flag for text conversion, not for message boxes, despite the prefix.
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x0008;

// Layered windows.
inline constexpr DWORD ULW_COLORKEY = 0x0001;
inline constexpr DWORD ULW_ALPHA = 0x0002;

// Open-file dialog flags.
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// Together with OFN_EXPLORER, several chosen files come back as the folder and then the names,
// separated by nulls and ended by two.
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// Virtual keys.
inline constexpr int32_t VK_BACK = 0x08;
inline constexpr int32_t VK_TAB = 0x09;
inline constexpr int32_t VK_RETURN = 0x0D;
// Shift, Control and Alt (VK_MENU) without a side, as KeyCodeFromScancode reports them; the codes
// with a side start at VK_LSHIFT.
inline constexpr int32_t VK_SHIFT = 0x10;
inline constexpr int32_t VK_CONTROL = 0x11;
inline constexpr int32_t VK_MENU = 0x12;
inline constexpr int32_t VK_PAUSE = 0x13;
inline constexpr int32_t VK_CAPITAL = 0x14;
inline constexpr int32_t VK_ESCAPE = 0x1B;
inline constexpr int32_t VK_SPACE = 0x20;
inline constexpr int32_t VK_PRIOR = 0x21;
inline constexpr int32_t VK_NEXT = 0x22;
inline constexpr int32_t VK_END = 0x23;
inline constexpr int32_t VK_HOME = 0x24;
inline constexpr int32_t VK_LEFT = 0x25;
inline constexpr int32_t VK_UP = 0x26;
inline constexpr int32_t VK_RIGHT = 0x27;
inline constexpr int32_t VK_DOWN = 0x28;
inline constexpr int32_t VK_PRINT = 0x2A;
// The Print Screen key; VK_PRINT is a different key.
inline constexpr int32_t VK_SNAPSHOT = 0x2C;
inline constexpr int32_t VK_INSERT = 0x2D;
inline constexpr int32_t VK_DELETE = 0x2E;
// Letters and digits have no names here, since their codes are the characters 'A' to 'Z' and '0'
// to '9'.
inline constexpr int32_t VK_LWIN = 0x5B;
inline constexpr int32_t VK_RWIN = 0x5C;
inline constexpr int32_t VK_APPS = 0x5D;
// The other keypad digits follow in order: 9 is 0x69, just below VK_MULTIPLY.
inline constexpr int32_t VK_NUMPAD0 = 0x60;
inline constexpr int32_t VK_MULTIPLY = 0x6A;
inline constexpr int32_t VK_ADD = 0x6B;
inline constexpr int32_t VK_SUBTRACT = 0x6D;
inline constexpr int32_t VK_DECIMAL = 0x6E;
inline constexpr int32_t VK_DIVIDE = 0x6F;
// Function keys are counted from here: F11 is VK_F1 + 10, or 0x7A.
inline constexpr int32_t VK_F1 = 0x70;
inline constexpr int32_t VK_F10 = 0x79;
inline constexpr int32_t VK_F12 = 0x7B;
inline constexpr int32_t VK_NUMLOCK = 0x90;
inline constexpr int32_t VK_SCROLL = 0x91;
inline constexpr int32_t VK_LSHIFT = 0xA0;
inline constexpr int32_t VK_RSHIFT = 0xA1;
inline constexpr int32_t VK_LCONTROL = 0xA2;
inline constexpr int32_t VK_RCONTROL = 0xA3;
inline constexpr int32_t VK_LMENU = 0xA4;
inline constexpr int32_t VK_RMENU = 0xA5;
// The VK_OEM keys are punctuation. The numbered ones are, on a US keyboard, semicolon, slash,
// grave, left bracket, backslash, right bracket and apostrophe, from 1 to 7.
inline constexpr int32_t VK_OEM_1 = 0xBA;
inline constexpr int32_t VK_OEM_PLUS = 0xBB;
inline constexpr int32_t VK_OEM_COMMA = 0xBC;
inline constexpr int32_t VK_OEM_MINUS = 0xBD;
inline constexpr int32_t VK_OEM_PERIOD = 0xBE;
inline constexpr int32_t VK_OEM_2 = 0xBF;
inline constexpr int32_t VK_OEM_3 = 0xC0;
inline constexpr int32_t VK_OEM_4 = 0xDB;
inline constexpr int32_t VK_OEM_5 = 0xDC;
inline constexpr int32_t VK_OEM_6 = 0xDD;
inline constexpr int32_t VK_OEM_7 = 0xDE;

}  // namespace winapi
