#include "engine/voice/recognition/recognition_options.h"

#include <algorithm>

#include "engine/utils/zubo_config_item.h"

namespace zubo::voice {
namespace {

using utils::ZuboConfigItem;

ZuboConfigItem<std::string> g_baiduAddress("voice", "BaiduServiceAddress", "",
                                           "The outside speech service's address (scheme, host, port).");
ZuboConfigItem<std::string> g_tamlornAddress("voice", "TamlornServiceAddress", "",
                                             "The maker's speech service's address (scheme, host, port).");
ZuboConfigItem<float> g_timeout("voice", "RecognizeTimeout", 20.0f, "Seconds a recognition's request may take.");
ZuboConfigItem<int> g_maxFileSize("voice", "MaxRecognizeFileSize", 8 << 20,
                                  "Bytes a voice file sent for recognition may have at most.");

}  // namespace

RecognitionSettings ReadRecognitionSettings() {
    RecognitionSettings settings;
    settings.baiduAddress = g_baiduAddress.value;
    settings.tamlornAddress = g_tamlornAddress.value;
    settings.timeoutMs = static_cast<long>(std::clamp(g_timeout.value, 0.1f, 3600.0f) * 1000.0f);
    settings.maxFileBytes = static_cast<size_t>(std::max(g_maxFileSize.value, 1));
    return settings;
}

}  // namespace zubo::voice
