#pragma once

#include <string>

#include "platform/win32/win32_types.h"

// Environment variables as Win32 reads them. "APPDATA", the user's roaming application-data
// folder, is the desktop's configuration folder here: $XDG_CONFIG_HOME, else ~/.config.
namespace winapi {

// The length copied (without its zero) when the value fits in size characters, else the size
// needed with the zero and nothing copied; 0 with ERROR_ENVVAR_NOT_FOUND for a missing name.
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);

// $XDG_CONFIG_HOME when set to an absolute path, else $HOME/.config; empty without either.
std::string UserConfigFolder();

}  // namespace winapi
