#include "engine/voice/recognition/base_voice_recognizer.h"

#include <filesystem>

namespace zubo::voice {

bool BaseVoiceRecognizer::Initialize(const std::string& newToken, const std::string& newUserId) {
    std::lock_guard<std::mutex> guard(lock);
    token = newToken;
    userId = newUserId;
    return true;
}

std::string BaseVoiceRecognizer::GetToken() {
    std::lock_guard<std::mutex> guard(lock);
    return token;
}

std::string BaseVoiceRecognizer::GetUserId() {
    std::lock_guard<std::mutex> guard(lock);
    return userId;
}

void BaseVoiceRecognizer::SetUserId(const std::string& newUserId) {
    std::lock_guard<std::mutex> guard(lock);
    userId = newUserId;
}

void BaseVoiceRecognizer::Recognize(const RecognizeRequest& request, int32_t& errorNumber, std::string& message,
                                    std::vector<std::string>& results) {
    RecognizeOutcome outcome;
    std::error_code error;
    if (GetToken().empty()) {
        outcome = {-1, "Recognize token is empty", {}};
    } else if (!std::filesystem::exists(request.path, error)) {
        outcome = {-1, request.path + "not exist", {}};
    } else {
        DoRecognize(request, outcome);
    }
    errorNumber = outcome.errorNumber;
    message = std::move(outcome.message);
    results = std::move(outcome.results);
}

}  // namespace zubo::voice
