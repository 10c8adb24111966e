#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zubo::qavoice {

inline constexpr const char* kQaVoiceInterfaceName = "ICQAVOICE_0_1";

// A result callback: shared, so that a call from any thread copies no script reference.
template <typename... Values>
using QaVoiceCallback = std::shared_ptr<const std::function<void(Values...)>>;
// (success, text, value, code).
using RecordFinishCallback = QaVoiceCallback<bool, const std::string&, float, int32_t>;
// (success, first, second, code).
using UploadFinishCallback = QaVoiceCallback<bool, const std::string&, const std::string&, int32_t>;
// (first, second, code).
using TranslateFinishCallback = QaVoiceCallback<const std::string&, const std::string&, int32_t>;
using DownloadFinishCallback = QaVoiceCallback<bool, const std::string&, const std::string&, int32_t>;
// (code).
using PlaybackFinishCallback = QaVoiceCallback<int32_t>;

// The bridge to a voice-message service ("ICQAVOICE_0_1"): recording, upload, download,
// transcription and playback of voice messages with their results handed to callbacks. This desktop
// build has no back end: the requests do nothing, except that cancelling or stopping a recording
// reports a finished recording at once. Callbacks are kept until replaced and may be called from
// any thread.
class IQaVoice {
public:
    virtual ~IQaVoice() = default;
    virtual void SetPropStr(const std::string& key, const std::string& value) = 0;
    virtual std::string GetPropStr(const std::string& key) = 0;
    virtual void StartRecord(const std::string& text) = 0;
    virtual void CancelRecord() = 0;
    virtual void StopRecord() = 0;
    virtual void UploadVoiceFile(const std::string& file) = 0;
    virtual void DownloadVoiceFile(const std::string& first, const std::string& second) = 0;
    virtual void GetTranslation(const std::string& text) = 0;
    virtual void StartPlayback(const std::string& file) = 0;
    virtual void StopPlayback() = 0;
    virtual void Setup() = 0;
    virtual void ClearCache(int32_t kind) = 0;
    virtual float GetVoicePower() = 0;
    virtual void SetRecordFinishCallback(RecordFinishCallback callback) = 0;
    virtual void SetUploadFinishCallback(UploadFinishCallback callback) = 0;
    virtual void SetTranslateFinishCallback(TranslateFinishCallback callback) = 0;
    virtual void SetDownloadFinishCallback(DownloadFinishCallback callback) = 0;
    virtual void SetPlaybackFinishCallback(PlaybackFinishCallback callback) = 0;
    // A back end's results.
    virtual void OnRecordFinish(bool success, const std::string& text, float value, int32_t code) = 0;
    virtual void OnUploadFinish(bool success, const std::string& first, const std::string& second, int32_t code) = 0;
    virtual void OnTranslateFinish(const std::string& first, const std::string& second, int32_t code) = 0;
    virtual void OnDownloadFinish(bool success, const std::string& first, const std::string& second, int32_t code) = 0;
    virtual void OnPlaybackFinish(int32_t code) = 0;
};

}  // namespace zubo::qavoice
