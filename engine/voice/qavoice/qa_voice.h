#pragma once

#include <mutex>
#include <string>

#include "engine/voice/qavoice/i_qa_voice.h"

namespace zubo::qavoice {

// The bridge without a voice back end, one per process, made on first use: its requests and the
// back-end results do nothing, cancelling or stopping a recording calls the record-finished callback
// with (true, "", 1.0, 0), and the callbacks are kept under a lock of their own.
class CQaVoice final : public IQaVoice {
public:
    static CQaVoice& Instance();

    void SetPropStr(const std::string&, const std::string&) override {}
    std::string GetPropStr(const std::string&) override { return {}; }
    void StartRecord(const std::string&) override {}
    void CancelRecord() override { ReportRecordFinished(); }
    void StopRecord() override { ReportRecordFinished(); }
    void UploadVoiceFile(const std::string&) override {}
    void DownloadVoiceFile(const std::string&, const std::string&) override {}
    void GetTranslation(const std::string&) override {}
    void StartPlayback(const std::string&) override {}
    void StopPlayback() override {}
    void Setup() override {}
    void ClearCache(int32_t) override {}
    float GetVoicePower() override { return 0.0f; }
    void SetRecordFinishCallback(RecordFinishCallback callback) override;
    void SetUploadFinishCallback(UploadFinishCallback callback) override;
    void SetTranslateFinishCallback(TranslateFinishCallback callback) override;
    void SetDownloadFinishCallback(DownloadFinishCallback callback) override;
    void SetPlaybackFinishCallback(PlaybackFinishCallback callback) override;
    void OnRecordFinish(bool, const std::string&, float, int32_t) override {}
    void OnUploadFinish(bool, const std::string&, const std::string&, int32_t) override {}
    void OnTranslateFinish(const std::string&, const std::string&, int32_t) override {}
    void OnDownloadFinish(bool, const std::string&, const std::string&, int32_t) override {}
    void OnPlaybackFinish(int32_t) override {}

    // Every callback let go: the script side ends while the interpreter still lives.
    void ClearCallbacks();

private:
    CQaVoice() = default;
    void ReportRecordFinished();
    // Replaces a field under the lock; the one it held goes after the lock is left.
    template <typename Callback>
    void Store(Callback& field, Callback callback);

    std::mutex lock;
    RecordFinishCallback recordFinished;
    UploadFinishCallback uploadFinished;
    TranslateFinishCallback translateFinished;
    DownloadFinishCallback downloadFinished;
    PlaybackFinishCallback playbackFinished;
};

}  // namespace zubo::qavoice
