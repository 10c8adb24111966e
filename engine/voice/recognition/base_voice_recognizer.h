#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/voice/i_voice_recognizer.h"
#include "engine/voice/recognition/recognize_reply.h"

namespace zubo::voice {

// The recognizer of kind "unknown", which recognizes nothing, and what every back-end shares: the
// token and user id (under a lock of their own, since a worker reads them while the main thread may
// set them) and the checks before a request. Back-ends override DoRecognize and the service facts.
class BaseVoiceRecognizer : public IVoiceRecognizer {
public:
    bool Initialize(const std::string& token, const std::string& userId) override;
    bool IsInit() override { return false; }
    std::string GetToken() override;
    std::string GetUserId() override;
    void SetUserId(const std::string& userId) override;
    // An empty token gives -1 "Recognize token is empty", a path where nothing is gives -1 and the
    // path followed by "not exist"; else DoRecognize answers.
    void Recognize(const RecognizeRequest& request, int32_t& errorNumber, std::string& message,
                   std::vector<std::string>& results) override;
    std::string GetName() override { return "unknown"; }
    std::string GetServiceUrl() override { return {}; }
    int32_t GetTimeLimit() override { return 0; }

    // Requests that run end soon, later ones at once (the module's release).
    void StopRequests() { stopping = true; }

protected:
    // Runs on a loader worker; the outcome starts as error number 0, no message and no results.
    virtual void DoRecognize(const RecognizeRequest& request, RecognizeOutcome& outcome) {}
    const std::atomic<bool>& Stopping() const { return stopping; }

private:
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::string token;
    std::string userId;
};

}  // namespace zubo::voice
