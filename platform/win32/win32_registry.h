#pragma once

#include <string>

#include "platform/win32/win32_types.h"

// The registry calls of the Win32 model, read from a key store of text files: one file a key,
// under the user's configuration folder (docs/architecture.md, "The registry's key store").
// Results are Win32 error codes, ERROR_SUCCESS on success.
namespace winapi {

struct HKEY__;
using HKEY = HKEY__*;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_READ = 0x20019;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_DWORD = 4;

// ERROR_FILE_NOT_FOUND when the key has no file in the store.
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
// A null or empty name is the key's default value. A text comes with its terminating zero and
// counts it in size. With data null only type and size are answered; a data buffer smaller
// than the value gets nothing, ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);

// The store file of a key; empty for a root it does not know or a sub-key with an empty, "."
// or ".." part.
std::string RegistryKeyFile(HKEY root, const char* subKey);

}  // namespace winapi
