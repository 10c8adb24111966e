/*
 * Reads the two voice options and brings them into usable ranges each time the limits are asked
 * for.
 */
#include "engine/voice/module/voice_options.h"

#include <algorithm>

#include "engine/utils/zubo_config_item.h"

namespace zubo::voice {
namespace {

using utils::ZuboConfigItem;

ZuboConfigItem<float> g_downloadTimeout("voice", "DownloadTimeout", 30.0f,
                                        "Seconds a voice message's download may take at most.");
ZuboConfigItem<int> g_maxMessageSize("voice", "MaxMessageSize", 8 << 20,
                                     "Bytes a voice message may have at most, downloaded or read.");

}  // namespace

VoiceMessageLimits ReadVoiceMessageLimits() {
    VoiceMessageLimits limits;
    // Clamped in seconds, then converted: 30 gives 30000 ms, and 0 becomes 0.1 s, or 100 ms.
    limits.downloadTimeoutMs = static_cast<long>(std::clamp(g_downloadTimeout.value, 0.1f, 3600.0f) * 1000.0f);
    // Raised to at least 1 before the cast, as a negative int would become a huge size_t.
    limits.maxMessageBytes = static_cast<size_t>(std::max(g_maxMessageSize.value, 1));
    return limits;
}

}  // namespace zubo::voice
