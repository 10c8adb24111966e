#pragma once

#include "platform/win32/win32_types.h"

namespace winapi::detail {

// A keyboard message taken from the calling thread's queue moves its key state.
void NoteTakenMessage(const MSG& message);

}  // namespace winapi::detail
