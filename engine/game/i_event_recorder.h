#pragma once

#include <cstdint>

namespace zubo::common {
class IRecordData;
class IRecordStream;
}  // namespace zubo::common

namespace zubo::game {

// Reads one record of its kind from a stream being read; null when the read failed.
using RecordFactory = common::IRecordData* (*)(common::IRecordStream& stream);
// The script host's table hooks: one hooks a function for recording or replay, the other
// reports and drops replayed values that nobody took.
using RecordHook = void (*)();

struct RecordFactoryEntry {
    uint32_t kind;
    RecordFactory factory;
    RecordHook install;
    RecordHook checkMissed;
};

// The event recorder ("IEventRecorder_1.0"): everything that makes a run non-repeatable passes
// through it as records. A recording recorder writes them, a replaying one feeds them back, and
// the program's own recorder applies each at once.
class IEventRecorder {
public:
    virtual ~IEventRecorder() = default;

    virtual void Release() = 0;
    virtual void Stop() = 0;
    // One of RecordMode.
    virtual int32_t GetMode() = 0;
    virtual void OnFrameEnd() = 0;
    virtual void RegisterRecordFactory(uint32_t kind, RecordFactory factory, RecordHook install,
                                       RecordHook checkMissed) = 0;
    virtual void RegisterRecordFactories(uint32_t count, const RecordFactoryEntry* table) = 0;
    // Takes the record over: applies it with the flag (or keeps it to do so) and releases it.
    virtual void Record(uint32_t kind, common::IRecordData* data, intptr_t flag) = 0;
    virtual void GetRecordedWindowSize(int32_t* width, int32_t* height) = 0;
    virtual void QueryRecorder() = 0;
    virtual void Prepare() = 0;
    // Non-zero when the file is part of the recording.
    virtual int32_t IsFileRecorded(const char* fileName) = 0;
    virtual void SetRecordConfigFile(const char* fileName, const char* tempFileName) = 0;
    virtual void SetGameVersion(int32_t version) = 0;
    // Keeps a replayed reply until its task asks for it with FindReply; false when the recorder
    // did not keep it, which leaves the record with the caller.
    virtual bool StoreReply(uint32_t key, uint32_t nameHash, common::IRecordData* record) = 0;
    // Hands the stored reply over to the caller, or null.
    virtual common::IRecordData* FindReply(uint32_t key, uint32_t nameHash) = 0;
    virtual void SetPassThrough(bool passThrough) = 0;
    // Whether script value records carry call-stack ids.
    virtual bool IsTraceEnabled() = 0;
    // Whether the frame statistics and script value records use frame numbers.
    virtual bool IsFrameIndexed() = 0;
};

}  // namespace zubo::game
