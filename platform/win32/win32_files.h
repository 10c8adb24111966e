#pragma once

#include "platform/win32/win32_types.h"

// The file calls of the Win32 model over POSIX. Paths may use '\' or '/'; a failure answers
// 0 (or INVALID_FILE_ATTRIBUTES) and leaves its code for GetLastError.
namespace winapi {

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL (or READONLY when the user may
// not write it) for anything else that is there.
DWORD GetFileAttributesA(const char* path);
// The parent must exist; ERROR_ALREADY_EXISTS when the name is taken.
BOOL CreateDirectoryA(const char* path, void* securityAttributes);
// Files only: a folder is refused with ERROR_ACCESS_DENIED.
BOOL DeleteFileA(const char* path);
// Copies the content, the permissions and the modification time. The copy is written beside the
// target and then renamed over it, so a reader of the old target (a loaded library) keeps the
// old content whole. ERROR_FILE_EXISTS when failIfExists and the target is there.
BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists);

}  // namespace winapi
