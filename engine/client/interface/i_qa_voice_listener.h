#pragma once

#include <cstdint>
#include <string>

namespace zubo::toolkit {

// How a voice-chat back end's results reach the voice-chat bridge: the bridge gives the game window
// one of these, and the client hands it the results. Any thread may call it.
class IQaVoiceListener {
public:
    virtual ~IQaVoiceListener() = default;
    virtual void OnRecordFinish(bool success, const std::string& text, float value, int32_t code) = 0;
    virtual void OnUploadFinish(bool success, const std::string& first, const std::string& second, int32_t code) = 0;
    virtual void OnTranslateFinish(const std::string& first, const std::string& second, int32_t code) = 0;
    virtual void OnDownloadFinish(bool success, const std::string& first, const std::string& second, int32_t code) = 0;
    virtual void OnPlaybackFinish(int32_t code) = 0;
};

}  // namespace zubo::toolkit
