#pragma once

#include <string>
#include <vector>

#include "engine/voice/recognition/base_voice_recognizer.h"

namespace zubo::voice {

// A back-end over an HTTP speech service: the voice file posted whole to the service's address with
// the user id, the token and the language in the query, the back-end's headers, and the JSON reply
// read back. The request is bounded in time, the file and the reply in size, and StopRequests ends it.
class SpeechServiceRecognizer : public BaseVoiceRecognizer {
public:
    // The address, then the back-end's path; empty while the address option is empty.
    std::string GetServiceUrl() override;
    int32_t GetTimeLimit() override { return 6000; }

    // "en" for "english", "ct" for "cantonese", "zh" for anything else.
    static const char* LanguageCode(const std::string& language);

protected:
    void DoRecognize(const RecognizeRequest& request, RecognizeOutcome& outcome) override;

    // The configured address of the back-end's service.
    virtual std::string ServiceAddress() = 0;
    virtual const char* ServicePath() = 0;
    virtual std::vector<std::string> Headers(const RecognizeRequest& request, size_t bytes) = 0;
};

}  // namespace zubo::voice
