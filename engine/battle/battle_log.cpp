/*
 * Turns a printf-style call into one finished text and passes it to the engine log at a fixed
 * level; the severity argument is ignored.
 */
#include "engine/battle/battle_log.h"

#include <cstdarg>
#include <string>

#include "engine/battle/battle_text.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

constexpr int32_t kBattleLogLevel = 30;

}  // namespace

void BattleLog(int32_t /*severity*/, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    // The text goes in as an argument, so percent signs in it are not read as conversions.
    common::LogMessage(kBattleLogLevel, "%s", text.c_str());
}

}  // namespace zubo::game
