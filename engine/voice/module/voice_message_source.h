#pragma once

#include <atomic>
#include <string>

#include "engine/voice/module/voice_options.h"

namespace zubo::voice {

// The bytes of a voice message: addresses starting "http://", "https://" or "file://" through a
// bounded transfer (ended early while `cancel` is set), other paths from the disk when a regular
// file is there, else from the resource file system. Empty when the message cannot be had or is
// larger than the limit. Runs on any thread.
std::string FetchVoiceMessage(const std::string& path, const VoiceMessageLimits& limits,
                              const std::atomic<bool>* cancel);

}  // namespace zubo::voice
