/*
 * Checks how records behave when they are made live, recorded and replayed. The null recorder
 * applies a record at once and releases it, while KeepingRecorder stores what it is given for
 * inspection. Replayed turns a live record into bytes and reads them back, and applying the result
 * queues a value, stores a reply or starts a load, depending on the record. ReplayQueues is shared
 * by the whole process, so the fixture empties it after each test to keep one test's leftovers out
 * of the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_log.h"
#include "engine/game/async_data.h"
#include "engine/game/async_reply_record_data.h"
#include "engine/game/async_request_record_data.h"
#include "engine/game/bool_record_data.h"
#include "engine/game/dword_record_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_recorder_null.h"
#include "engine/game/input_record_data.h"
#include "engine/game/memory_record_stream.h"
#include "engine/game/record_kinds.h"
#include "engine/game/recorded_clock.h"
#include "engine/game/render_record_data.h"
#include "engine/game/replay_queues.h"
#include "recording_async_loader.h"

namespace zubo::game {
namespace {

using LevelledText = zubo::testing::RecordingLog::LevelledText;
using zubo::testing::EngineWideLog;

// A record that notes what the recorder does with it.
class JournalRecord final : public common::IRecordData {
public:
    explicit JournalRecord(std::vector<std::string>* journal) : journal(journal) {}
    // The record deletes itself, so it must come from new and must not be touched afterwards. The
    // journal lives outside it and keeps the entry.
    void Release() override {
        journal->push_back("release");
        delete this;
    }
    bool Serialize(common::IRecordStream&) override { return true; }
    int32_t Apply(intptr_t flag) override {
        journal->push_back("apply " + std::to_string(flag));
        return 0;
    }
    int32_t ToString(char* buffer, size_t size) override { return 0; }

private:
    std::vector<std::string>* journal;
};

// A recorder that keeps what it is handed, standing in for a recording or replaying one.
class KeepingRecorder final : public IEventRecorder {
public:
    explicit KeepingRecorder(int32_t mode) : mode(mode) {}
    // Whatever is still held here belongs to this recorder. A reply handed out by FindReply has
    // left the map and is its taker's to free.
    ~KeepingRecorder() override {
        for (auto& [kind, record] : recorded)
            record->Release();
        for (auto& [key, record] : replies)
            delete record;
    }

    void Release() override {}
    void Stop() override {}
    int32_t GetMode() override { return mode; }
    void OnFrameEnd() override {}
    void RegisterRecordFactory(uint32_t, RecordFactory, RecordHook, RecordHook) override {}
    void RegisterRecordFactories(uint32_t, const RecordFactoryEntry*) override {}
    // Keeps the record without applying or releasing it, so a test can look inside it later.
    void Record(uint32_t kind, common::IRecordData* data, intptr_t flag) override { recorded.emplace_back(kind, data); }
    void GetRecordedWindowSize(int32_t*, int32_t*) override {}
    void QueryRecorder() override {}
    void Prepare() override {}
    int32_t IsFileRecorded(const char*) override { return 0; }
    void SetRecordConfigFile(const char*, const char*) override {}
    void SetGameVersion(int32_t) override {}
    // Returning true tells the caller that the recorder has taken the record over.
    bool StoreReply(uint32_t key, uint32_t nameHash, common::IRecordData* record) override {
        replies[{key, nameHash}] = record;
        return true;
    }
    // Takes the entry out of the map, so a second request for the same pair gets nullptr.
    common::IRecordData* FindReply(uint32_t key, uint32_t nameHash) override {
        auto found = replies.find({key, nameHash});
        if (found == replies.end())
            return nullptr;
        common::IRecordData* record = found->second;
        replies.erase(found);
        return record;
    }
    void SetPassThrough(bool) override {}
    bool IsTraceEnabled() override { return false; }
    bool IsFrameIndexed() override { return false; }

    int32_t mode;
    std::vector<std::pair<uint32_t, common::IRecordData*>> recorded;
    std::map<std::pair<uint32_t, uint32_t>, common::IRecordData*> replies;
};

// Publishes a recorder as the engine's "IEventRecorder_1.0" for one test.
class ScopedEngineRecorder {
public:
    // The initializer saves the current recorder before the body replaces it. The recorder passed
    // in is not owned, so declare it before this object; it is then unpublished before it is
    // destroyed.
    explicit ScopedEngineRecorder(IEventRecorder* recorder)
        : previous(GetEngineInterface(EngineInterface::kEventRecorder)) {
        SetEngineInterface(EngineInterface::kEventRecorder, recorder);
    }
    ~ScopedEngineRecorder() { SetEngineInterface(EngineInterface::kEventRecorder, previous); }

private:
    void* previous;
};

// Release counts instead of deleting, so a task can live on the stack and still be examined after
// it was released.
class CountingTask final : public common::AsyncData {
public:
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override { ++releases; }
    int releases = 0;
};

// Reads the bytes of a record back through its factory, as a replaying recorder would.
template <typename Record>
common::IRecordData* Replayed(Record& live) {
    common::MemoryRecordStream written;
    EXPECT_TRUE(live.Serialize(written));
    // Reads straight from the buffer of the first stream, which stays alive until Read is done.
    common::MemoryRecordStream read(written.Bytes().data(), written.Bytes().size());
    // The new record belongs to the caller, who applies and releases it or passes it to a recorder
    // that does.
    return Record::Read(read);
}

class EventRecorderTest : public ::testing::Test {
protected:
    void TearDown() override { ReplayQueues::Instance().Clear(); }

    bool Logged(const std::string& text) const {
        for (const auto& line : log.Lines()) {
            if (line.text == text)
                return true;
        }
        return false;
    }

    EngineWideLog log;
};

// Each record is applied with the flag it was passed and released before the next one arrives,
// which the order of the four entries shows. The null record is ignored.
TEST_F(EventRecorderTest, NullRecorderAppliesEveryRecordAtOnceAndReleasesIt) {
    EventRecorderNull& recorder = EventRecorderNull::Instance();
    EXPECT_EQ(&recorder, &EventRecorderNull::Instance());
    EXPECT_EQ(recorder.GetMode(), kRecordModeNone);
    std::vector<std::string> journal;
    recorder.Record(kRecordKindDword, new JournalRecord(&journal), 0);
    recorder.Record(kRecordKindAsyncRequest, new JournalRecord(&journal), 7);
    recorder.Record(kRecordKindInput, nullptr, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"apply 0", "release", "apply 7", "release"}));
}

TEST_F(EventRecorderTest, NullRecorderAnswersItsQueriesEmpty) {
    EventRecorderNull& recorder = EventRecorderNull::Instance();
    // Values that are neither zero nor equal, so any write by the recorder would be noticed.
    int32_t width = 11, height = 22;
    recorder.GetRecordedWindowSize(&width, &height);
    EXPECT_EQ(width, 11);
    EXPECT_EQ(height, 22);
    EXPECT_EQ(recorder.IsFileRecorded("init.py"), 0);
    EXPECT_FALSE(recorder.IsTraceEnabled());
    EXPECT_FALSE(recorder.IsFrameIndexed());
    EXPECT_EQ(recorder.FindReply(0, 1), nullptr);
    // May live on the stack because the null recorder refuses it and so never takes ownership.
    common::AsyncReplyRecordData reply(1, 0, 0, 1);
    EXPECT_FALSE(recorder.StoreReply(0, 1, &reply));
}

TEST_F(EventRecorderTest, InputRecordLogsItsDelayAndDescription) {
    // The log shows the first value as the type, and the last two as the mouse position.
    InputRecord input{6, 0, 0, 0, 100, 50};
    EventRecorderNull::Instance().Record(kRecordKindInput, InputRecordData::FromBytes(&input), 0);
    // Compares the complete list of lines, so one extra line or a different level fails the test,
    // which Logged would not notice.
    EXPECT_EQ(log.LevelledTexts(),
              (std::vector<LevelledText>{{-10, "Input DELAY, type:6"}, {-10, "Mouse Move: (100, 50)"}}));
}

TEST_F(EventRecorderTest, WithTheNullRecorderTheClockIsThePlainClockAndNothingIsKept) {
    // A fixed time source makes the reading exact; the clock without an argument below reads real
    // time.
    RecordedClock clock([] { return 4321u; });
    EXPECT_EQ(clock.GetTickCount(kRecordModeNone, &EventRecorderNull::Instance()), 4321u);
    EXPECT_EQ(ReplayQueues::Instance().GetRecordCount(), 0u);
    RecordedClock processClock;
    uint32_t first = processClock.GetTickCount(kRecordModeNone, &EventRecorderNull::Instance());
    // Two quick readings may fall on the same tick, so equality has to pass.
    EXPECT_GE(processClock.GetTickCount(kRecordModeNone, &EventRecorderNull::Instance()), first);
}

// One reading has two results: the value is returned to the caller, and the same 777 reaches the
// recorder as a dword record.
TEST_F(EventRecorderTest, RecordingClockHandsEachReadingOverAsAClockRecord) {
    KeepingRecorder recorder(kRecordModeRecording);
    RecordedClock clock([] { return 777u; });
    EXPECT_EQ(clock.GetTickCount(kRecordModeRecording, &recorder), 777u);
    ASSERT_EQ(recorder.recorded.size(), 1u);
    EXPECT_EQ(recorder.recorded[0].first, kRecordKindDword);
    EXPECT_EQ(static_cast<common::DwordRecordData*>(recorder.recorded[0].second)->GetValue(), 777u);
}

// The two replayed records queue 100 and 116, and the readings take them in that order. The third
// finds the queue empty, returns 0 and logs the miss. The fixed source would give 1, so none of
// these values can come from the plain clock, even though later calls pass kRecordModeNone.
TEST_F(EventRecorderTest, ReplayingClockTakesTheQueuedValuesInOrder) {
    KeepingRecorder recorder(kRecordModeReplaying);
    for (uint32_t value : {100u, 116u}) {
        common::DwordRecordData live(value);
        common::IRecordData* replayed = Replayed(live);
        replayed->Apply(0);
        replayed->Release();
    }
    // The mode is taken on the first reading and kept.
    RecordedClock clock([] { return 1u; });
    EXPECT_EQ(clock.GetTickCount(kRecordModeReplaying, &recorder), 100u);
    EXPECT_EQ(clock.GetTickCount(kRecordModeNone, &recorder), 116u);
    EXPECT_EQ(clock.GetTickCount(kRecordModeNone, &recorder), 0u);
    EXPECT_TRUE(Logged("[ERROR] data[DwordRecordData] miss in Replay.\n"));
}

// The first two flags go through Replayed, so applying them queues true and then false. The third
// is made directly and applying it queues nothing, which is why the third take yields no value
// instead of true.
TEST_F(EventRecorderTest, ReplayedFlagsAreTakenInOrderThenTheMissIsLogged) {
    for (bool value : {true, false}) {
        common::BoolRecordData live(value);
        EventRecorderNull::Instance().Record(kRecordKindBool, Replayed(live), 0);
    }
    // A flag made while recording is not queued.
    EventRecorderNull::Instance().Record(kRecordKindBool, new common::BoolRecordData(true), 0);
    EXPECT_EQ(common::BoolRecordData::TakeReplayed(), std::optional<bool>(true));
    EXPECT_EQ(common::BoolRecordData::TakeReplayed(), std::optional<bool>(false));
    EXPECT_EQ(common::BoolRecordData::TakeReplayed(), std::nullopt);
    EXPECT_TRUE(Logged("[ERROR] data[BoolRecordData] miss in Replay.\n"));
}

// The time record is queued first, yet the frame record can be taken ahead of it, because records
// are taken by kind. Both survive the null recorder's Release, since a replayed record belongs to
// the queue once applied.
TEST_F(EventRecorderTest, ReplayedRenderRecordsWaitInTheReplayQueueUntilTaken) {
    RenderFrameRecordData frame(16);
    RenderTimeRecordData time(16.5f);
    common::IRecordData* replayedFrame = Replayed(frame);
    common::IRecordData* replayedTime = Replayed(time);
    EventRecorderNull::Instance().Record(kRecordKindRenderTime, replayedTime, 0);
    EventRecorderNull::Instance().Record(kRecordKindRenderFrame, replayedFrame, 0);
    EXPECT_EQ(ReplayQueues::Instance().GetRecordCount(), 2u);
    common::IRecordData* taken = ReplayQueues::Instance().TakeRecord(kRecordKindRenderFrame);
    // Ends the test on a mismatch, because the next lines cast and delete the pointer.
    ASSERT_EQ(taken, replayedFrame);
    EXPECT_EQ(static_cast<RenderFrameRecordData*>(taken)->GetFrameTime(), 16);
    // Taking a record passes ownership to the taker, and Clear no longer knows about it.
    delete taken;
    EXPECT_EQ(ReplayQueues::Instance().TakeRecord(kRecordKindRenderFrame), nullptr);
    // Clear deletes what is left (the sanitizer sees a leak otherwise).
    ReplayQueues::Instance().Clear();
    EXPECT_EQ(ReplayQueues::Instance().GetRecordCount(), 0u);
}

// None of these came through Replayed, so applying them must leave the queue empty and the release
// after it has to free them.
TEST_F(EventRecorderTest, LiveRecordsAreNotQueuedAndFreeThemselves) {
    EventRecorderNull::Instance().Record(kRecordKindRenderFrame, new RenderFrameRecordData(16), 0);
    EventRecorderNull::Instance().Record(kRecordKindRenderTime, new RenderTimeRecordData(1.0f), 0);
    EventRecorderNull::Instance().Record(kRecordKindDword, new common::DwordRecordData(5), 0);
    EventRecorderNull::Instance().Record(kRecordKindAsyncReply, new common::AsyncReplyRecordData(1, 0, 0, 9), 0);
    EXPECT_EQ(ReplayQueues::Instance().GetRecordCount(), 0u);
}

TEST_F(EventRecorderTest, ReplayedReplyIsStoredUntilItsTaskAsksForIt) {
    // Declared before the scope object, so the engine stops pointing at it before it is destroyed.
    KeepingRecorder recorder(kRecordModeReplaying);
    ScopedEngineRecorder published(&recorder);
    common::AsyncReplyRecordData live(12, 0, 0, 0xCAFEu);
    common::IRecordData* replayed = Replayed(live);
    // Applying hands the reply to the published recorder. That recorder keeps it, so the Release
    // that follows must leave the object alive.
    replayed->Apply(0);
    replayed->Release();
    ASSERT_EQ(recorder.replies.size(), 1u);
    // The 7 shows that TakeReply writes the code. A hit gives 12 and 0; a miss gives -1 and 0 and
    // logs an error.
    int32_t id = 0, code = 7;
    EXPECT_TRUE(common::AsyncReplyRecordData::TakeReply(&recorder, 0, 0xCAFEu, &id, &code));
    EXPECT_EQ(id, 12);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(common::AsyncReplyRecordData::TakeReply(&recorder, 0, 0xCAFEu, &id, &code));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Logged("[ERROR] data miss in AsyncReplyRecordData Replay.\n"));
}

// The null recorder refuses the reply, so the record still belongs to itself and Release has to
// free it. The test has no expectation; a leak or a double free shows up under a sanitizer.
TEST_F(EventRecorderTest, ReplayedReplyThatNobodyKeepsFreesItself) {
    ScopedEngineRecorder published(&EventRecorderNull::Instance());
    common::AsyncReplyRecordData live(3, -1, 0, 1);
    common::IRecordData* replayed = Replayed(live);
    replayed->Apply(0);
    replayed->Release();
}

TEST_F(EventRecorderTest, RequestRecordStartsTheLoadAndHandsTheTaskToTheCaller) {
    testing::RecordingAsyncLoader loader;
    CountingTask task;
    loader.nextTask = &task;
    auto* request = new AsyncRequestRecordData("dir\\a.gim", 0x21, 5);
    // Read before the request is passed on, because the recorder releases it.
    const uint32_t id = request->GetRequestId();
    common::AsyncData* result = nullptr;
    // The flag carries the address of result, and applying the request writes the started task
    // there. The variable must therefore live until Record returns.
    EventRecorderNull::Instance().Record(kRecordKindAsyncRequest, request, reinterpret_cast<intptr_t>(&result));
    EXPECT_EQ(result, &task);
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].name, "dir\\a.gim");
    EXPECT_EQ(loader.requests[0].type, 0x21u);
    EXPECT_EQ(loader.requests[0].priority, 5);
    EXPECT_EQ(loader.requests[0].requestId, id);
    // The task went straight to the caller, so none is waiting in the replay queue.
    EXPECT_EQ(ReplayQueues::Instance().GetRequestCount(), 0u);
}

TEST_F(EventRecorderTest, ReplayedRequestQueuesItsTaskForTheNextLoad) {
    testing::RecordingAsyncLoader loader;
    CountingTask task;
    loader.nextTask = &task;
    // Used only as the source of the bytes, so it can live on the stack and still be asked for its
    // id.
    AsyncRequestRecordData live("a.gim", 0x21, 5);
    // The flag is 0 because no caller waits for the task; it goes into the queue for a later load
    // to take.
    EventRecorderNull::Instance().Record(kRecordKindAsyncRequest, Replayed(live), 0);
    // The id travels in the bytes, so the replayed request starts its load under the recorded id.
    EXPECT_EQ(loader.requests[0].requestId, live.GetRequestId());
    EXPECT_EQ(ReplayQueues::Instance().TakeRequest(), &task);
    // An empty queue answers nullptr and logs the miss.
    EXPECT_EQ(ReplayQueues::Instance().TakeRequest(), nullptr);
    EXPECT_TRUE(Logged("[ERROR] data miss in AsyncRequestRecordData Replay.\n"));
}

TEST_F(EventRecorderTest, ClearingTheQueuesReleasesWaitingTasks) {
    CountingTask task;
    ReplayQueues::Instance().PushRequest(&task);
    // A null task may be queued too, and Clear has to pass over it while releasing the real one
    // exactly once.
    ReplayQueues::Instance().PushRequest(nullptr);
    ReplayQueues::Instance().Clear();
    EXPECT_EQ(task.releases, 1);
    EXPECT_EQ(ReplayQueues::Instance().GetRequestCount(), 0u);
}

}  // namespace
}  // namespace zubo::game
