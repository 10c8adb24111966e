#pragma once

#include <cstddef>

namespace zubo::voice {

// How long a voice message's download may take and how large a message may be, from the options
// `voice`/"DownloadTimeout" (seconds, 30) and `voice`/"MaxMessageSize" (bytes, 8 MiB).
struct VoiceMessageLimits {
    long downloadTimeoutMs = 30000;
    size_t maxMessageBytes = size_t{8} << 20;
};

VoiceMessageLimits ReadVoiceMessageLimits();

}  // namespace zubo::voice
