#pragma once

// The process-wide QLLib log: made by the first start of the mini application, closed by its
// close. QLLib's own messages are written at level 3.
#include <string>

namespace zubo::qllib {

inline constexpr int kMessageLevel = 3;
inline constexpr int kMinimumLevel = 1;
// The longest message; a longer one is dropped.
inline constexpr size_t kLongestMessage = 1023;
// The longest text QLLibFormat gives.
inline constexpr size_t kLongestFormatted = 4091;

// Makes the log unless one exists; true when one exists afterwards.
bool QLLibLogInit(int minimumLevel, const std::string& path);
// Writes what is queued and closes the file; always true.
bool QLLibLogClose();
// False when the message cannot be formatted or is too long; true without a log.
bool QLLibLogPrint(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string QLLibFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zubo::qllib
