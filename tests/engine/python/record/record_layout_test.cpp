/*
 * Pins the exact bytes and description texts of the script records, so that a change of layout
 * shows up as a failed comparison. Expected bytes are spelled out by hand, compared with what a
 * record writes, then fed to the kind's factory, whose replay twin has to write them again. The
 * later tests cut records short or give them false lengths and expect the factories to return
 * null. Tracing is set through the RecordWorld that a test creates before it makes or reads
 * records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/game/bool_record_data.h"
#include "engine/game/record_kinds.h"
#include "engine/python/record/py_file_record_data.h"
#include "engine/python/record/script_time_fields.h"
#include "engine/python/record/script_trace_records.h"
#include "engine/python/record/script_value_records.h"
#include "engine/utils/hashing.h"
#include "tests/engine/python/record/record_test_support.h"

namespace zubo::python::testing {
namespace {

// 0.5 is 0x3FE0000000000000 in IEEE 754 double precision.
const Bytes kHalf = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
// 16 September 1973 01:03:52, a Sunday, day 259 of its year.
const TimeFields kSunday = {52, 3, 1, 16, 8, 73, 0, 258, 0};
// Nine little-endian 32-bit fields in the order of kSunday. Month 8 is September counted from 0,
// 73 counts from 1900, and the day of the year counts from 0: 258 is 2 + 1 * 256, hence the bytes
// 2, 1, 0, 0.
const Bytes kSundayBytes = {52, 0, 0,  0, 3, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 8, 0,
                            0,  0, 73, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0,  0, 0, 0, 0, 0};

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// One value record in three forms: make returns a new record that the caller owns, factory reads
// it back, and traceOff is its layout without a trace id.
struct LayoutCase {
    const char* name;
    std::function<common::IRecordData*()> make;
    Factory factory;
    Bytes traceOff;
};

// ReadScriptValue also needs the kind, so these wrappers fix it to match the factory signature.
common::IRecordData* ReadGetRandBits(common::IRecordStream& stream) { return ReadScriptValue(kGetRandBits, stream); }
common::IRecordData* ReadIsKeyDown(common::IRecordStream& stream) { return ReadScriptValue(kIsKeyDown, stream); }

// The kind decides the width: a double takes 8 bytes, an integer 4 (-2 becomes FE FF FF FF), a
// flag 1. A string is preceded by its length, so its inner zero survives; the literal needs the
// explicit 3, or it would end at that zero.
std::vector<LayoutCase> ValueCases() {
    return {
        {"float", [] { return new PyNumRecordData(kRandom, 0.5, 0x11223344u); }, &ReadRandom, kHalf},
        {"integer",
         [] { return new PyNumRecordData(kGetRandBits, -2, 0x11223344u); },
         &ReadGetRandBits,
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"flag", [] { return new PyNumRecordData(kIsKeyDown, 1, 0x11223344u); }, &ReadIsKeyDown, {0x01}},
        {"string with a zero",
         [] { return new PyStrRecordData(kUrandom, std::string("a\0b", 3), 0x11223344u); },
         &ReadUrandom,
         {3, 0, 0, 0, 'a', 0, 'b'}},
        {"time", [] { return new PyTmRecordData(kLocaltime, kSunday, 0x11223344u); }, &ReadLocaltime, kSundayBytes},
    };
}

TEST(RecordLayoutTest, ValueRecordsCarryTheTraceIdOnlyWhileTracing) {
    for (bool trace : {false, true}) {
        RecordWorld world(trace);
        for (const LayoutCase& c : ValueCases()) {
            // The trace id leads the record in little-endian order. 0x11223344 has four different
            // bytes, so a swapped order could not go unnoticed.
            const Bytes expected = trace ? Joined({{0x44, 0x33, 0x22, 0x11}, c.traceOff}) : c.traceOff;
            std::unique_ptr<common::IRecordData> record(c.make());
            EXPECT_EQ(Serialized(*record), expected) << c.name << " trace " << trace;
            // Read back through the kind's factory, the replay twin writes the same bytes.
            std::unique_ptr<common::IRecordData> replayed(ReadBytes(c.factory, expected));
            ASSERT_NE(replayed, nullptr) << c.name;
            EXPECT_EQ(Serialized(*replayed), expected) << c.name << " trace " << trace;
        }
    }
}

// The double's 8 bytes plus a 4-byte trace id give 12.
TEST(RecordLayoutTest, FloatIsEightBytesAndTwelveWithItsTraceId) {
    for (bool trace : {false, true}) {
        RecordWorld world(trace);
        PyNumRecordData record(kRandom, 0.5, 9);
        EXPECT_EQ(Serialized(record).size(), trace ? 12u : 8u);
    }
}

TEST(RecordLayoutTest, TraceAndFileRecords) {
    RecordWorld world(false);
    // The files have to exist before the table below is built, because capturing reads them at
    // that moment.
    WriteFile("record_abc.txt", "abc");
    WriteFile("record_binary.bin", std::string("a\0b\xff", 4));
    const std::string trace = "File 'x.py', line 3 ,in 'f'\n";
    // The trace record begins with its kind, 256, as 0x00 0x01, then the text length. In a file
    // record both sizes count a closing zero: record_abc.txt has 14 characters and gives 15, abc
    // gives 4. A file that does not exist is still recorded, with content size 1 for the zero
    // alone.
    const struct {
        const char* name;
        std::unique_ptr<common::IRecordData> record;
        Factory factory;
        Bytes expected;
    } cases[] = {
        {"trace text", std::make_unique<PyRecordTraceData>(kRandom, trace), &PyReplayTraceData::Read,
         Joined({{0x00, 0x01, 0, 0, static_cast<uint8_t>(trace.size()), 0, 0, 0}, Bytes(trace.begin(), trace.end())})},
        {"file abc", std::make_unique<PyFileRecordData>(CaptureScriptFile("record_abc.txt")), &PyFileRecordData::Read,
         Joined({{15, 0, 0, 0, 4, 0, 0, 0},
                 Bytes{'r', 'e', 'c', 'o', 'r', 'd', '_', 'a', 'b', 'c', '.', 't', 'x', 't', 0},
                 Bytes{'a', 'b', 'c', 0}})},
        // Every byte of binary content survives; the size field carries its length.
        {"binary file", std::make_unique<PyFileRecordData>(CaptureScriptFile("record_binary.bin")),
         &PyFileRecordData::Read,
         Joined({{18, 0, 0, 0, 5, 0, 0, 0},
                 Bytes{'r', 'e', 'c', 'o', 'r', 'd', '_', 'b', 'i', 'n', 'a', 'r', 'y', '.', 'b', 'i', 'n', 0},
                 Bytes{'a', 0, 'b', 0xFF, 0}})},
        {"missing file", std::make_unique<PyFileRecordData>(CaptureScriptFile("record_absent.txt")),
         &PyFileRecordData::Read,
         Joined({{18, 0, 0, 0, 1, 0, 0, 0},
                 Bytes{'r', 'e', 'c', 'o', 'r', 'd', '_', 'a', 'b', 's', 'e', 'n', 't', '.', 't', 'x', 't', 0},
                 Bytes{0}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serialized(*c.record), c.expected) << c.name;
        std::unique_ptr<common::IRecordData> replayed(ReadBytes(c.factory, c.expected));
        ASSERT_NE(replayed, nullptr) << c.name;
        EXPECT_EQ(Serialized(*replayed), c.expected) << c.name;
    }
}

TEST(RecordLayoutTest, FileContentIsTakenWhenTheRecordIsMade) {
    RecordWorld world(false);
    WriteFile("record_early.txt", "before");
    PyFileRecordData record(CaptureScriptFile("record_early.txt"));
    // Rewriting the file after the capture must not reach the record, which holds the content as
    // it was.
    WriteFile("record_early.txt", "after, and longer");
    EXPECT_EQ(record.GetValue().content, "before");
}

// The wording differs from class to class, down to spaces and the label of the trace id, so each
// text is compared whole. The replay twins show the id 7 even though tracing is off here, while
// the recording ones leave it out.
TEST(RecordLayoutTest, Descriptions) {
    RecordWorld world(false);
    const std::string trace = "T";
    // Doubles are shown with two decimals and flags as 0 or 1. The time texts contain a line break
    // because asctime ends with one, and the trace text's hash is printed as a signed 32-bit
    // number.
    const struct {
        std::unique_ptr<common::IRecordData> record;
        std::string text;
    } cases[] = {
        {std::make_unique<PyNumRecordData>(kRandom, 0.5, 7),
         "PyNumRecordData: module:256.random.random value(double): 0.50"},
        {std::make_unique<PyNumRecordData>(kGetRandBits, -2, 7),
         "PyNumRecordData: module:258.random.getrandbits value(int): -2"},
        {std::make_unique<PyNumRecordData>(kIsKeyDown, 1, 7),
         "PyNumRecordData: module:261.game3d.is_key_down value(bool): 1"},
        {std::make_unique<PyNumReplayData>(kRandom, 0.5, 7),
         "PyNumReplayData: module:256.random.random value(double): 0.50 py_trace_id:7"},
        {std::make_unique<PyNumReplayData>(kGetRandBits, -2, 7),
         "PyNumReplayData: module:258.random.getrandbits value(int): -2 py_trace_id:7"},
        {std::make_unique<PyNumReplayData>(kIsKeyDown, 0, 7),
         "PyNumReplayData: module:261.game3d.is_key_down value(bool): 0 py_trace_id:7"},
        {std::make_unique<PyStrRecordData>(kUrandom, "ab", 7), "PyStrRecordData: module:259.os.urandom value: ab "},
        {std::make_unique<PyStrReplayData>(kUrandom, "ab", 7),
         "PyStrReplayData: module:259.os.urandom value: ab m_py_trace_id:7"},
        {std::make_unique<PyTmRecordData>(kLocaltime, kSunday, 7),
         "PyTmRecordData: module:269.time.localtime value:Sun Sep 16 01:03:52 1973\n"},
        {std::make_unique<PyTmReplayData>(kLocaltime, kSunday, 7),
         "PyTmReplayData: module:269.time.localtime value: Sun Sep 16 01:03:52 1973\n py_trace_id: 7"},
        {std::make_unique<PyRecordTraceData>(kRandom, trace), "PyRecordTraceData: record_type:256\ndebug_string:\nT"},
        {std::make_unique<PyReplayTraceData>(kRandom, trace),
         "PyReplayTraceData: record_type:256\ndebug_string:id:" +
             std::to_string(static_cast<int32_t>(common::HashString("T"))) + "\nT"},
        {std::make_unique<PyFileRecordData>(ScriptFile{"a.txt", "abc"}), "PyFileRecordData:filename:a.txt"},
        {std::make_unique<common::BoolRecordData>(true), "BoolRecordData:value:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(*c.record), c.text);
}

TEST(RecordLayoutTest, TimeTextIsTheCLibrarysAsctime) {
    // glibc's asctime stands behind the text.
    for (const TimeFields& fields :
         {kSunday, TimeFields{0, 0, 0, 1, 0, 100, 6, 0, 0}, TimeFields{59, 59, 23, 31, 11, 126, 4, 364, 0}}) {
        std::tm tm{};
        tm.tm_sec = fields[0];
        tm.tm_min = fields[1];
        tm.tm_hour = fields[2];
        tm.tm_mday = fields[3];
        tm.tm_mon = fields[4];
        tm.tm_year = fields[5];
        tm.tm_wday = fields[6];
        tm.tm_yday = fields[7];
        tm.tm_isdst = fields[8];
        // asctime_r writes into the caller's buffer and needs at least 26 bytes for ordinary
        // dates.
        char expected[64];
        ASSERT_NE(asctime_r(&tm, expected), nullptr);
        EXPECT_EQ(AsctimeText(fields), expected);
    }
    // Month 99 and weekday -4 have no name and are shown as question marks, while the other fields
    // are still printed: year 100 gives 2000.
    EXPECT_EQ(AsctimeText({0, 0, 0, 1, 99, 100, -4, 0, 0}), "??? ???  1 00:00:00 2000\n");
}

// A record cut off at any point has to be refused, not filled up with zeros. Tracing is on, so the
// value records also have an id that can be cut.
TEST(RecordLayoutTest, FactoriesRefuseEveryShortRecord) {
    RecordWorld world(true);
    WriteFile("record_abc.txt", "abc");
    std::vector<std::pair<Factory, Bytes>> cases;
    // The bytes 1, 2, 3, 4 serve as the trace id in front of each value.
    for (const LayoutCase& c : ValueCases())
        cases.emplace_back(c.factory, Joined({{1, 2, 3, 4}, c.traceOff}));
    // Trace, file and flag records have no trace id in front, so their bytes are complete as they
    // stand even while tracing.
    cases.emplace_back(&PyReplayTraceData::Read, Bytes{0, 1, 0, 0, 2, 0, 0, 0, 'h', 'i'});
    cases.emplace_back(&PyFileRecordData::Read, Bytes{2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0});
    cases.emplace_back(&common::BoolRecordData::Read, Bytes{1});
    for (const auto& [factory, whole] : cases) {
        // Tries every proper prefix, from empty up to one byte short. For the 10-byte trace record
        // that is sizes 0 to 9, covering cuts inside the kind, the length and the text.
        for (size_t size = 0; size < whole.size(); ++size)
            EXPECT_EQ(ReadBytes(factory, Bytes(whole.begin(), whole.begin() + static_cast<long>(size))), nullptr)
                << size;
        // The whole record has to be accepted, which shows that the refusals above came from the
        // cut and not from bad bytes.
        std::unique_ptr<common::IRecordData> record(ReadBytes(factory, whole));
        EXPECT_NE(record, nullptr);
    }
}

// Lengths come from the stream, so they have to be checked before any memory is taken or bytes are
// read for them.
TEST(RecordLayoutTest, FactoriesRefuseLengthsTheStreamDoesNotHold) {
    RecordWorld world(false);
    // 0xFFFFFFFF is refused as too large in itself; 0x0FFFFFFF, or 268435455, because only three
    // bytes follow it. File sizes include the closing zero, so 0 can never be right, and that zero
    // has to be the last byte of the name and its only one: size 3 with a, 0, 0 is refused.
    const struct {
        const char* name;
        Factory factory;
        Bytes bytes;
    } cases[] = {
        {"string past the limit", &ReadUrandom, {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}},
        {"string the stream cannot back", &ReadUrandom, {0xFF, 0xFF, 0xFF, 0x0F, 'a', 'b', 'c'}},
        {"trace text past the limit", &PyReplayTraceData::Read, {0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}},
        {"file name size 0", &PyFileRecordData::Read, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"file content size 0", &PyFileRecordData::Read, {2, 0, 0, 0, 0, 0, 0, 0, 'a', 0}},
        {"file name past the limit", &PyFileRecordData::Read, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'a', 0, 0}},
        {"file content the stream cannot back",
         &PyFileRecordData::Read,
         {2, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x0F, 'a', 0, 'x'}},
        {"file name without its zero", &PyFileRecordData::Read, {2, 0, 0, 0, 1, 0, 0, 0, 'a', 'b', 0}},
        {"file name with a zero inside", &PyFileRecordData::Read, {3, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0}},
        {"file content without its zero", &PyFileRecordData::Read, {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 'c'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBytes(c.factory, c.bytes), nullptr) << c.name;
}

}  // namespace
}  // namespace zubo::python::testing
