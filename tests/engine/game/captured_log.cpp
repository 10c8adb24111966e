/*
 * Swaps the engine-wide log in the constructor and puts the earlier one back in the destructor, so
 * nested captures have to end in reverse order.
 */
#include "captured_log.h"

#include <cstdio>

#include "engine/utils/log_front.h"

namespace zubo::game::testing {

CapturedLog::CapturedLog() : previous(common::GetEngineLog()) { common::SetEngineLog(this); }

CapturedLog::~CapturedLog() { common::SetEngineLog(previous); }

void CapturedLog::LogV(int32_t channel, int32_t level, const char* format, va_list arguments) {
    // Longer text is cut to 1023 characters plus the terminator.
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, arguments);
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back({level, text});
}

}  // namespace zubo::game::testing
