#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::voice {

// One recognition's input.
struct RecognizeRequest {
    std::string path;
    int32_t rate = 8000;
    int32_t channel = 1;
    // "chinese", "cantonese" or "english".
    std::string language = "chinese";
    // "wav", "amr" or "amr-wb".
    std::string format = "wav";
};

// A speech recognizer of one kind ("baidu", "tamlorn" or "unknown"), kept by the voice module: it
// posts a recorded voice file to its speech service and reads the answer. Recognize runs on a loader
// worker, the rest on the main thread; the token and user id may be read and written meanwhile.
class IVoiceRecognizer {
public:
    virtual ~IVoiceRecognizer() = default;
    // Keeps both; true.
    virtual bool Initialize(const std::string& token, const std::string& userId) = 0;
    // Always false.
    virtual bool IsInit() = 0;
    virtual std::string GetToken() = 0;
    virtual std::string GetUserId() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // The service's answer: an error number (0 for success), its message and the texts it heard.
    virtual void Recognize(const RecognizeRequest& request, int32_t& errorNumber, std::string& message,
                           std::vector<std::string>& results) = 0;
    virtual std::string GetName() = 0;
    // The address requests go to; empty while the service has none.
    virtual std::string GetServiceUrl() = 0;
    // The longest recording the service takes, in milliseconds.
    virtual int32_t GetTimeLimit() = 0;
};

}  // namespace zubo::voice
