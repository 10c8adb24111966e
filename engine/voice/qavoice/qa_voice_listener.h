#pragma once

#include "engine/client/interface/i_qa_voice_listener.h"
#include "engine/voice/qavoice/i_qa_voice.h"

namespace zubo::qavoice {

// The client window's voice listener: each result goes to the bridge's matching slot.
class QaVoiceListener final : public toolkit::IQaVoiceListener {
public:
    explicit QaVoiceListener(IQaVoice& bridge) : bridge(bridge) {}

    void OnRecordFinish(bool success, const std::string& text, float value, int32_t code) override {
        bridge.OnRecordFinish(success, text, value, code);
    }
    void OnUploadFinish(bool success, const std::string& first, const std::string& second, int32_t code) override {
        bridge.OnUploadFinish(success, first, second, code);
    }
    void OnTranslateFinish(const std::string& first, const std::string& second, int32_t code) override {
        bridge.OnTranslateFinish(first, second, code);
    }
    void OnDownloadFinish(bool success, const std::string& first, const std::string& second, int32_t code) override {
        bridge.OnDownloadFinish(success, first, second, code);
    }
    void OnPlaybackFinish(int32_t code) override { bridge.OnPlaybackFinish(code); }

private:
    IQaVoice& bridge;
};

}  // namespace zubo::qavoice
