#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zubo::common {

inline constexpr std::string_view kRotateMark = "%ROTATE%";
inline constexpr std::string_view kInstanceMark = "%INST%";

// Replaces the first "%INST%", "%APPDIR%", "%WORKDIR%", "%DATE%" and "%TIME%" of a log
// file name template, in that order; "%ROTATE%" stays for the rotation to fill in.
// Date and time are read once.
std::string ExpandLogFileName(std::string_view pattern, int32_t instanceIndex);

// "_<index>" before the extension of the last path part ("log.txt" -> "log_1.txt").
std::string WithInstanceSuffix(std::string_view path, int32_t instanceIndex);

// The old-log name with "%ROTATE%" replaced by the number.
std::string RotatedName(std::string_view oldName, int32_t number);

}  // namespace zubo::common
