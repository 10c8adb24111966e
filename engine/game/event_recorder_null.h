#pragma once

#include "engine/game/i_event_recorder.h"

namespace zubo::game {

// The program's recorder: records nothing, applies and releases every record at once, so the
// game behaves as if no recorder existed.
class EventRecorderNull final : public IEventRecorder {
public:
    // Made on first request; lives for the process.
    static EventRecorderNull& Instance();

    void Release() override {}
    void Stop() override {}
    int32_t GetMode() override;
    void OnFrameEnd() override {}
    void RegisterRecordFactory(uint32_t kind, RecordFactory factory, RecordHook install,
                               RecordHook checkMissed) override {}
    void RegisterRecordFactories(uint32_t count, const RecordFactoryEntry* table) override {}
    void Record(uint32_t kind, common::IRecordData* data, intptr_t flag) override;
    void GetRecordedWindowSize(int32_t* width, int32_t* height) override {}
    void QueryRecorder() override {}
    void Prepare() override {}
    int32_t IsFileRecorded(const char* fileName) override { return 0; }
    void SetRecordConfigFile(const char* fileName, const char* tempFileName) override {}
    void SetGameVersion(int32_t version) override {}
    bool StoreReply(uint32_t key, uint32_t nameHash, common::IRecordData* record) override { return false; }
    common::IRecordData* FindReply(uint32_t key, uint32_t nameHash) override { return nullptr; }
    void SetPassThrough(bool passThrough) override {}
    bool IsTraceEnabled() override { return false; }
    bool IsFrameIndexed() override { return false; }
};

}  // namespace zubo::game
