/*
 * Passes each text as an argument to a fixed format, so a percent sign in a message prints as it
 * is.
 */
#include "engine/game/file_system_logger.h"

#include "engine/utils/log_front.h"

namespace zubo::game {

void FileSystemLogger::Error(const char* text) { common::LogError("%s", text); }

void FileSystemLogger::Warning(const char* text) { common::LogWarning("%s", text); }

void FileSystemLogger::Log(int32_t level, const char* text) { common::LogMessage(level, "%s", text); }

}  // namespace zubo::game
