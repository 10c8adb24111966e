#pragma once

#include <cstddef>
#include <string>

namespace zubo::voice {

// The speech services' addresses (scheme, host and port; empty: no service) from the options
// `voice`/"BaiduServiceAddress" and `voice`/"TamlornServiceAddress", how long a recognition's request
// may take (`voice`/"RecognizeTimeout", seconds, 20), how large the posted file may be
// (`voice`/"MaxRecognizeFileSize", bytes, 8 MiB) and the answer (64 KiB).
struct RecognitionSettings {
    std::string baiduAddress;
    std::string tamlornAddress;
    long timeoutMs = 20000;
    size_t maxFileBytes = size_t{8} << 20;
    size_t maxReplyBytes = size_t{64} << 10;
};

RecognitionSettings ReadRecognitionSettings();

}  // namespace zubo::voice
