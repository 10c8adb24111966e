#include "engine/voice/qavoice/qa_voice.h"

#include <utility>

namespace zubo::qavoice {

CQaVoice& CQaVoice::Instance() {
    static CQaVoice bridge;
    return bridge;
}

template <typename Callback>
void CQaVoice::Store(Callback& field, Callback callback) {
    {
        std::lock_guard<std::mutex> guard(lock);
        field.swap(callback);
    }
}

void CQaVoice::SetRecordFinishCallback(RecordFinishCallback callback) { Store(recordFinished, std::move(callback)); }

void CQaVoice::SetUploadFinishCallback(UploadFinishCallback callback) { Store(uploadFinished, std::move(callback)); }

void CQaVoice::SetTranslateFinishCallback(TranslateFinishCallback callback) {
    Store(translateFinished, std::move(callback));
}

void CQaVoice::SetDownloadFinishCallback(DownloadFinishCallback callback) {
    Store(downloadFinished, std::move(callback));
}

void CQaVoice::SetPlaybackFinishCallback(PlaybackFinishCallback callback) {
    Store(playbackFinished, std::move(callback));
}

void CQaVoice::ClearCallbacks() {
    Store(recordFinished, {});
    Store(uploadFinished, {});
    Store(translateFinished, {});
    Store(downloadFinished, {});
    Store(playbackFinished, {});
}

void CQaVoice::ReportRecordFinished() {
    RecordFinishCallback callback;
    {
        std::lock_guard<std::mutex> guard(lock);
        callback = recordFinished;
    }
    if (callback != nullptr)
        (*callback)(true, std::string(), 1.0f, 0);
}

}  // namespace zubo::qavoice
