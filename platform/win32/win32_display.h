#pragma once

#include "platform/win32/win32_types.h"

// Display modes of the primary display: the modes XRandR lists for the X screen's primary output
// (else its first connected one), with the desktop's mode saved at the first change and put back by
// a restore, by the program's exit, and by the client on every other way out. An X server keeps a
// changed resolution after its program has gone, unlike Windows: whoever changes it must restore it.
// Without RandR the screen's one size is the only mode.
namespace winapi {

inline constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
inline constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);

inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr DWORD CDS_TEST = 0x00000002;
inline constexpr DWORD CDS_FULLSCREEN = 0x00000004;

inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;

// The fields of a display mode this layer reads and writes; dmFields marks the ones given.
struct DEVMODEA {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// Only the primary display (a null device name). modeNumber is ENUM_CURRENT_SETTINGS (the
// mode in force), ENUM_REGISTRY_SETTINGS (the desktop's, saved before the first change) or an
// index into the listed modes.
// Colours of four bytes per pixel count as 32 bits.
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode);
// A null mode restores the desktop's mode. A mode the display does not list gives
// DISP_CHANGE_BADMODE and changes nothing; CDS_TEST only checks. A change the server refuses
// gives DISP_CHANGE_FAILED with the desktop's mode back.
LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags);

}  // namespace winapi
