/*
 * Exercises the queues between reading a record and handing its value to a script, with no
 * interpreter running. A live record is serialized, read back through its factory and applied,
 * which queues its value; TakeValue then removes values in order, and CheckMissedScriptValues
 * reports and drops the rest. The queues are shared by the whole process, so each test holds a
 * RecordWorld, whose destructor empties them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/game/bool_record_data.h"
#include "engine/game/memory_record_stream.h"
#include "engine/python/record/py_file_record_data.h"
#include "engine/python/record/script_trace_records.h"
#include "engine/python/record/script_value_records.h"
#include "engine/utils/hashing.h"
#include "tests/engine/python/record/record_test_support.h"

namespace zubo::python::testing {
namespace {

// Reads the record's bytes back as a replay would and applies the result at its frame.
void ReplayAtFrame(common::IRecordData* live, Factory factory) {
    // The live record is deleted by the smart pointer, while the one the factory built is given
    // back with Release. Apply with 0 means there is no target to fill, so the value goes into the
    // queue.
    std::unique_ptr<common::IRecordData> owned(live);
    common::IRecordData* replayed = ReadBytes(factory, Serialized(*owned));
    ASSERT_NE(replayed, nullptr);
    replayed->Apply(0);
    replayed->Release();
}

// TakeValue answers 0 when it found a value and 1 when the queue was empty.
TEST(ReplayQueueTest, ValuesComeBackInOrderThenTheMissIsLogged) {
    RecordWorld world(false);
    world.game.frameCount = 4;
    for (double value : {0.25, 0.75})
        ReplayAtFrame(new PyNumRecordData(kRandom, value, 0), &ReadRandom);
    EXPECT_EQ(world.log.Count("Prepare random.random"), 2u);
    double value = -1.0;
    EXPECT_EQ(PyNumReplayData::TakeValue(kRandom, value), 0);
    EXPECT_EQ(value, 0.25);
    // Asking through a replay object's Apply with a target is the same.
    PyNumReplayData asker(kRandom, 0.0, 0);
    // A non-zero argument is the address to store into, so this call takes the next value instead
    // of queueing one.
    EXPECT_EQ(asker.Apply(reinterpret_cast<intptr_t>(&value)), 0);
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(PyNumReplayData::TakeValue(kRandom, value), 1);
    // A miss overwrites the target with zero; the 0.75 from the call before does not linger.
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(world.log.Count("Invalid simulation at frame #4, code:256 module:random.random"), 1u);
}

TEST(ReplayQueueTest, AStringComesBackWithEveryByte) {
    RecordWorld world(false);
    // The length of 3 is given explicitly. Anything on the way that treated the value as a C
    // string would bring back only "a".
    ReplayAtFrame(new PyStrRecordData(kUrandom, std::string("a\0b", 3), 0), &ReadUrandom);
    std::string value;
    EXPECT_EQ(PyStrReplayData::TakeValue(kUrandom, value), 0);
    EXPECT_EQ(value, std::string("a\0b", 3));
}

// Each of the three value classes has its own queue and its own name in the message, so each gets
// a case. The record number is printed in hexadecimal, as in #10d for kLocaltime.
TEST(ReplayQueueTest, TheFrameCheckReportsAndDropsWhatNobodyTook) {
    const struct {
        const char* name;
        std::function<void()> queueTwo;
        uint32_t code;
        std::string message;
    } cases[] = {
        {"number",
         [] {
             for (double value : {0.1, 0.2})
                 ReplayAtFrame(new PyNumRecordData(kRandom, value, 0), &ReadRandom);
         },
         kRandom, "PyNumReplayData Data missed (2 batches) at frame #3 for record #100! Name:random.random"},
        {"string",
         [] {
             for (const char* value : {"x", "y"})
                 ReplayAtFrame(new PyStrRecordData(kUrandom, value, 0), &ReadUrandom);
         },
         kUrandom, "PyStrReplayData Data missed (2 batches) at frame #3 for record #103! Name:os.urandom"},
        {"time",
         [] {
             for (int i = 0; i < 2; ++i)
                 ReplayAtFrame(new PyTmRecordData(kLocaltime, TimeFields{}, 0), &ReadLocaltime);
         },
         kLocaltime, "PyTmReplayData Data missed (2 batches) at frame #3 for record #10d! Name:time.localtime"},
    };
    for (const auto& c : cases) {
        // A new world per case starts with an empty log, which lets the counts below be exact.
        RecordWorld world(false);
        c.queueTwo();
        // Before the game has counted a frame the values stay.
        CheckMissedScriptValues(c.code);
        world.game.frameCount = 3;
        CheckMissedScriptValues(c.code);
        EXPECT_EQ(world.log.Count(c.message), 1u) << c.name;
        // Summing over all three classes also shows that nothing was queued under the wrong one.
        EXPECT_EQ(PyNumReplayData::GetQueuedCount(c.code) + PyStrReplayData::GetQueuedCount(c.code) +
                      PyTmReplayData::GetQueuedCount(c.code),
                  0u)
            << c.name;
        // With the queue empty a further check stays silent, so the count remains at 1.
        CheckMissedScriptValues(c.code);
        EXPECT_EQ(world.log.Count("Data missed"), 1u) << c.name;
    }
}

// A value carries only the hash of its call stack, and the separate trace record brings the text
// for that hash. Both are needed here: the hash to notice the difference, the text to print the
// old stack.
TEST(ReplayQueueTest, AValueFromAnotherCallStackIsReportedAndStillUsed) {
    RecordWorld world(true);
    world.game.frameCount = 2;
    const std::string recordedStack = "File 'x.py', line 3 ,in 'f'\n";
    ReplayAtFrame(new PyRecordTraceData(kRandom, recordedStack), &PyReplayTraceData::Read);
    const uint32_t recordedId = common::HashStdString(recordedStack);
    ReplayAtFrame(new PyNumRecordData(kRandom, 0.5, recordedId), &ReadRandom);
    double value = 0.0;
    EXPECT_EQ(PyNumReplayData::TakeValue(kRandom, value), 0);
    EXPECT_EQ(value, 0.5);
    // No script runs here, so the current stack is empty.
    const std::string mismatch = "Invalid python trace call at frame #2, code:256 module:random.random old_id:" +
                                 std::to_string(static_cast<int32_t>(recordedId)) +
                                 " new_id:" + std::to_string(static_cast<int32_t>(common::HashStdString("")));
    EXPECT_EQ(world.log.Count(mismatch), 1u);
    EXPECT_EQ(world.log.Count("Old trace:" + recordedStack), 1u);
}

// With nothing queued the caller gets an empty optional and one log line, not an empty file.
TEST(ReplayQueueTest, AMissingFileRecordIsLogged) {
    RecordWorld world(false);
    EXPECT_EQ(PyFileRecordData::TakeReplayed(), std::nullopt);
    EXPECT_EQ(world.log.Count("data[PyFileRecordData] miss in Replay.\n"), 1u);
}

// Valid streams of every factory, cut at every length, every byte forced to edge values, and
// seeded random changes; whatever a factory builds is applied, described and released.
TEST(ReplayQueueTest, MangledStreamsThroughEveryFactory) {
    for (bool trace : {false, true}) {
        RecordWorld world(trace);
        std::vector<std::pair<Factory, Bytes>> corpus;
        // Takes ownership of the live record and keeps only its bytes together with the factory
        // that can read them.
        auto add = [&corpus](Factory factory, common::IRecordData* live) {
            std::unique_ptr<common::IRecordData> owned(live);
            corpus.emplace_back(factory, Serialized(*owned));
        };
        add(&ReadRandom, new PyNumRecordData(kRandom, 0.5, 1));
        add(&ReadUrandom, new PyStrRecordData(kUrandom, std::string("a\0bcdef", 7), 2));
        add(&ReadLocaltime, new PyTmRecordData(kLocaltime, TimeFields{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3));
        add(&PyReplayTraceData::Read, new PyRecordTraceData(kRandom, "File 'a', line 1 ,in 'b'\n"));
        add(&PyFileRecordData::Read, new PyFileRecordData(ScriptFile{"n.txt", std::string("c\0d", 3)}));
        add(&common::BoolRecordData::Read, new common::BoolRecordData(true));
        // The fixed seed makes every run try the same changes, so a failure can be repeated.
        std::mt19937 random(27);
        std::vector<std::pair<Factory, Bytes>> mangled;
        for (const auto& [factory, bytes] : corpus) {
            // The upper bound is inclusive, so the uncut stream is among the cuts. A stream of 10
            // bytes gives 11 cuts, 50 edge changes and 300 random ones, 361 in all.
            for (size_t size = 0; size <= bytes.size(); ++size)
                mangled.emplace_back(factory, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)));
            for (size_t at = 0; at < bytes.size(); ++at) {
                for (uint8_t edge : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                    Bytes changed = bytes;
                    changed[at] = edge;
                    mangled.emplace_back(factory, changed);
                }
            }
            for (int i = 0; i < 300; ++i) {
                Bytes changed = bytes;
                // Overwrites one to four bytes at random places. The position is taken modulo the
                // size, so a corpus entry must not be empty.
                for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                    changed[random() % changed.size()] = static_cast<uint8_t>(random());
                // The new size runs from 0 to seven bytes more than before, which covers both cut
                // streams and streams with bytes left over.
                changed.resize(random() % (changed.size() + 8), static_cast<uint8_t>(random()));
                mangled.emplace_back(factory, changed);
            }
        }
        size_t built = 0;
        for (const auto& [factory, bytes] : mangled) {
            common::IRecordData* record = ReadBytes(factory, bytes);
            if (record == nullptr)
                continue;
            ++built;
            char small[16];
            // Filled with non-zero bytes so that a missing terminator shows: strnlen would then
            // return the full 16.
            std::memset(small, 'x', sizeof(small));
            record->ToString(small, sizeof(small));
            EXPECT_LT(strnlen(small, sizeof(small)), sizeof(small)) << "descriptions end inside their buffer";
            // Mangled values that were accepted are queued here under whatever code they carry,
            // and the world's destructor clears them before the next round.
            record->Apply(0);
            record->Release();
        }
        // Every whole stream is among the mangled ones (cut at its full length) and builds its record.
        EXPECT_GE(built, corpus.size());
        EXPECT_LT(built, mangled.size()) << "cut streams are refused";
    }
}

}  // namespace
}  // namespace zubo::python::testing
