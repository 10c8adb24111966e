/*
 * Passes each text as the argument of a fixed "%s", so percent signs in it are not read as
 * directives.
 */
#include "engine/device/fx_log_interface.h"

#include "engine/utils/log_front.h"

namespace zubo::device {

void FXLogInterface::Error(const char* text) { common::LogError("%s", text); }

void FXLogInterface::Warning(const char* text) { common::LogWarning("%s", text); }

void FXLogInterface::Message(int level, const char* text) { common::LogMessage(level, "%s", text); }

}  // namespace zubo::device
