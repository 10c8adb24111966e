/*
 * Passes text to stderr without adding a line end; null is skipped.
 */
#include "engine/log/debug_output.h"

#include <cstdio>

namespace zubo::common {

void OutputDebugText(const char* text) {
    if (text != nullptr) {
        std::fputs(text, stderr);
    }
}

}  // namespace zubo::common
