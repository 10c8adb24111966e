#pragma once

namespace zubo::common {

// The debugger output of this platform: standard error. The text is written as it is,
// never read as a format.
void OutputDebugText(const char* text);

}  // namespace zubo::common
