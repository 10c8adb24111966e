#pragma once

#include <cstdint>

namespace zubo::game {

// Severities the battle code reports with; the engine log writes every one at level 30.
inline constexpr int32_t kBattleLogRejected = 1;  // rejected input and missing ids
inline constexpr int32_t kBattleLogTrace = 3;     // traces and sight switches
inline constexpr int32_t kBattleLogMissingUnit = 4;
inline constexpr int32_t kBattleLogUnitTrace = 4;  // the traced unit's own lines

// Formats one line (at most 1023 characters) and writes it to the engine log.
void BattleLog(int32_t severity, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zubo::game
