#include "engine/game/res_task.h"

#include "engine/game/async_loader.h"
#include "engine/game/async_reply_record_data.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/record_kinds.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

constexpr int32_t kResTaskTraceLevel = -10;

const common::SharedString& EmptyName() {
    static const common::SharedString empty;
    return empty;
}

}  // namespace

ResTask::ResTask(AsyncLoader& loader, common::AsyncData* data, int32_t priority, bool destroyAfterRunning,
                 bool ownsData)
    : loader(loader), destroyAfterRunning(destroyAfterRunning), ownsData(ownsData), priority(priority), data(data) {}

ResTask::~ResTask() {
    if (ownsData && data != nullptr)
        data->Release();
}

const common::SharedString& ResTask::GetName() { return data != nullptr ? data->GetName() : EmptyName(); }

void ResTask::Start() {
    common::LogMessage(kResTaskTraceLevel, "Now ResTask StartLoad: %s", GetName().c_str());
    recorderMode = loader.GetRecorderMode();
    loader.PostTask(this);
}

int32_t ResTask::Load() {
    if (data == nullptr)
        return -1;
    return data->SyncLoad() ? 0 : data->GetResult();
}

void ResTask::Release() { delete this; }

int32_t ResTask::GetProgress() {
    int32_t progress;
    if (recorderMode == kRecordModeReplaying) {
        progress = ReplayedProgress();
    } else {
        int32_t state = data != nullptr ? data->GetState() : common::AsyncData::kFailed;
        // A result of 0 also means "not loaded yet": only a finished load answers its result.
        bool finished = state == common::AsyncData::kLoaded || state == common::AsyncData::kFailed;
        progress = finished ? (data != nullptr ? data->GetResult() : -1) : 1;
        IEventRecorder* recorder = loader.GetRecorder();
        if (recorderMode == kRecordModeRecording && finished && !replyRecorded && recorder != nullptr) {
            replyRecorded = true;
            recorder->Record(
                kRecordKindAsyncReply,
                new common::AsyncReplyRecordData(recordId, progress, 0, common::HashString(GetName().c_str())), 0);
        }
    }
    common::LogMessage(kResTaskTraceLevel, "ResTask load [%s], id:%d, progress:%d\n", GetName().c_str(),
                       static_cast<int32_t>(recordId), progress);
    return progress;
}

int32_t ResTask::ReplayedProgress() {
    int32_t id = 0;
    int32_t code = 0;
    if (common::AsyncReplyRecordData::TakeReply(loader.GetRecorder(), 0, common::HashString(GetName().c_str()), &id,
                                                &code) &&
        code == 0 && data != nullptr) {
        int32_t state = data->GetState();
        if (state == common::AsyncData::kIdle || state == common::AsyncData::kLoading)
            loader.WaitResTask(data);
    }
    return code;
}

}  // namespace zubo::game
