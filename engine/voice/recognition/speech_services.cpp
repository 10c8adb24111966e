#include "engine/voice/recognition/speech_services.h"

#include "engine/voice/recognition/recognition_options.h"

namespace zubo::voice {
namespace {

// A header value keeps no line break or other control character of the script's text.
std::string HeaderValue(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            kept += c;
    return kept;
}

}  // namespace

std::string BaiduVoiceRecognizer::ServiceAddress() { return ReadRecognitionSettings().baiduAddress; }

std::vector<std::string> BaiduVoiceRecognizer::Headers(const RecognizeRequest& request, size_t bytes) {
    return {"Content-Type: audio/" + HeaderValue(request.format) + "; rate=" + std::to_string(request.rate),
            "Content-Length: " + std::to_string(bytes)};
}

std::string TamlornVoiceRecognizer::ServiceAddress() { return ReadRecognitionSettings().tamlornAddress; }

std::unique_ptr<BaseVoiceRecognizer> MakeVoiceRecognizer(const std::string& kind) {
    if (kind == "baidu")
        return std::make_unique<BaiduVoiceRecognizer>();
    if (kind == "tamlorn")
        return std::make_unique<TamlornVoiceRecognizer>();
    if (kind == "unknown")
        return std::make_unique<BaseVoiceRecognizer>();
    return nullptr;
}

}  // namespace zubo::voice
