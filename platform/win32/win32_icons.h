#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

// Icons and cursors read from .ico, .cur and .ani files. Failures answer null and leave the
// reason in errno: ENOENT for a file that cannot be read, EINVAL for one that is no picture
// this layer reads.
namespace winapi {

// IMAGE_ICON with LR_LOADFROMFILE only: the icon file's entry nearest the size, scaled to it;
// 0 for a side with LR_DEFAULTSIZE means SM_CXICON. The caller destroys the icon (LR_SHARED is
// not kept track of).
HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int32_t width, int32_t height, UINT flags);
// A window keeps showing an icon destroyed after it was set: the window manager has a copy.
BOOL DestroyIcon(HICON icon);
// A colour cursor from a .cur file, or from the first frame of an .ani file.
HCURSOR LoadCursorFromFileA(const char* fileName);
BOOL DestroyCursor(HCURSOR cursor);

}  // namespace winapi
