#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/voice/recognition/speech_service_recognizer.h"

namespace zubo::voice {

// Kind "baidu": the outside party's speech service, "/server_api".
class BaiduVoiceRecognizer final : public SpeechServiceRecognizer {
public:
    std::string GetName() override { return "baidu"; }

protected:
    std::string ServiceAddress() override;
    const char* ServicePath() override { return "/server_api"; }
    // "Content-Type: audio/<format>; rate=<rate>" and the body's length.
    std::vector<std::string> Headers(const RecognizeRequest& request, size_t bytes) override;
};

// Kind "tamlorn": the maker's own speech service, "/asr_api".
class TamlornVoiceRecognizer final : public SpeechServiceRecognizer {
public:
    std::string GetName() override { return "tamlorn"; }

protected:
    std::string ServiceAddress() override;
    const char* ServicePath() override { return "/asr_api"; }
    std::vector<std::string> Headers(const RecognizeRequest&, size_t) override { return {"Content-Type: audio"}; }
};

// The recognizer of a kind: "baidu", "tamlorn", or the base "unknown"; null for any other kind.
std::unique_ptr<BaseVoiceRecognizer> MakeVoiceRecognizer(const std::string& kind);

}  // namespace zubo::voice
