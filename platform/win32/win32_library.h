#pragma once

#include <string>

#include "platform/win32/win32_types.h"

// Libraries loaded at run time. A Windows library name ("TmPluvexZpay.dll", "sub\x.dll") names
// the shared object of the same base name with ".so" ("TmPluvexZpay.so", "sub/x.so"), found
// where the dynamic linker looks for it; a plain name is looked for in the folder of
// SetDllDirectoryA first.
namespace winapi {

// Null when the library cannot be found or loaded, with ERROR_MOD_NOT_FOUND for GetLastError.
HMODULE LoadLibraryA(const char* name);
// Null when the library has no such entry.
FARPROC GetProcAddress(HMODULE library, const char* entry);
BOOL FreeLibrary(HMODULE library);

// The path of the program's file ("module" null or the program's own), '\' separated, in UTF-16: the
// characters copied without the terminator. A path that does not fit is cut to size - 1 characters and
// terminated, with size answered and ERROR_INSUFFICIENT_BUFFER; 0 when there is none to tell.
DWORD GetModuleFileNameW(HMODULE module, WCHAR* buffer, DWORD size);

// The extra folder for plain library names, process-wide; null or empty takes it away.
BOOL SetDllDirectoryA(const char* folder);

// The shared object's file name for a library name.
std::string SharedObjectName(const char* name);

}  // namespace winapi
