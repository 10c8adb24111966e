#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/game/i_event_recorder.h"

namespace zubo::python::testing {

// A recording or replaying event recorder in memory. Recording, each record is applied, framed
// as (frame u32, kind u32, size u32, the record's bytes) and released. Replaying, the framed
// records of a frame are read back through the registered factories and applied when the frame
// begins, and the frame checks run when it ends. Install operations run when registered.
class FramingRecorder final : public game::IEventRecorder {
public:
    FramingRecorder(int32_t mode, bool trace, std::vector<uint8_t> replayStream = {});

    // Frames count from 1.
    void BeginFrame();
    void EndFrame();

    void Release() override {}
    void Stop() override {}
    int32_t GetMode() override { return mode; }
    void OnFrameEnd() override {}
    void RegisterRecordFactory(uint32_t kind, game::RecordFactory factory, game::RecordHook install,
                               game::RecordHook checkMissed) override;
    void RegisterRecordFactories(uint32_t count, const game::RecordFactoryEntry* table) override;
    void Record(uint32_t kind, common::IRecordData* data, intptr_t flag) override;
    void GetRecordedWindowSize(int32_t*, int32_t*) override {}
    void QueryRecorder() override {}
    void Prepare() override {}
    int32_t IsFileRecorded(const char* fileName) override { return recordedFiles.count(fileName) != 0 ? 1 : 0; }
    void SetRecordConfigFile(const char*, const char*) override {}
    void SetGameVersion(int32_t) override {}
    bool StoreReply(uint32_t, uint32_t, common::IRecordData*) override { return false; }
    common::IRecordData* FindReply(uint32_t, uint32_t) override { return nullptr; }
    void SetPassThrough(bool) override {}
    bool IsTraceEnabled() override { return trace; }
    bool IsFrameIndexed() override { return false; }

    int32_t mode;
    bool trace;
    uint32_t frame = 1;
    std::set<std::string> recordedFiles;
    // Recording: what was written. Replaying: what is read.
    std::vector<uint8_t> stream;
    // Kinds in the order they were handed over (recording) or read back (replaying).
    std::vector<uint32_t> kinds;
    std::map<uint32_t, game::RecordFactory> factories;
    std::vector<game::RecordHook> frameChecks;

private:
    size_t readPosition = 0;
};

}  // namespace zubo::python::testing
