#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/async_reply_record_data.h"
#include "engine/game/async_request_record_data.h"
#include "engine/game/bool_record_data.h"
#include "engine/game/dword_record_data.h"
#include "engine/game/game_record_factories.h"
#include "engine/game/input_record_data.h"
#include "engine/game/memory_record_stream.h"
#include "engine/game/record_kinds.h"
#include "engine/game/render_record_data.h"

namespace zubo::game {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Serialized(common::IRecordData& record) {
    common::MemoryRecordStream stream;
    EXPECT_TRUE(record.Serialize(stream));
    return stream.Bytes();
}

std::string Text(common::IRecordData& record) {
    char buffer[256];
    int32_t length = record.ToString(buffer, sizeof(buffer));
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(buffer)));
    return buffer;
}

TEST(RecordBytesTest, InputRecordIsTheTwentyBytesAsTheyAre) {
    InputRecord input{6, -2, 0x00780008u, 0x01020304, 100, -50};
    InputRecordData record(input);
    const Bytes expected = {0x06, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x08, 0x00,
                            0x78, 0x00, 0x04, 0x03, 0x02, 0x01, 0x64, 0x00, 0xCE, 0xFF};
    EXPECT_EQ(Serialized(record), expected);
    InputRecordData* copied = InputRecordData::FromBytes(&input);
    EXPECT_EQ(Serialized(*copied), expected);
    copied->Release();
}

TEST(RecordBytesTest, RequestRecordCarriesTheNameWithItsZero) {
    AsyncRequestRecordData record("a.gim", 0x21, 5);
    const uint32_t id = record.GetRequestId();
    Bytes expected = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                      static_cast<uint8_t>(id >> 24)};
    // A five-character name travels as six bytes.
    const Bytes rest = {0x06, 0x00, 0x00, 0x00, 'a',  '.',  'g',  'i',  'm',
                        0x00, 0x21, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Serialized(record), expected);
}

TEST(RecordBytesTest, RequestIdsCountUpAcrossTheProcess) {
    AsyncRequestRecordData first("x", 0, 1);
    AsyncRequestRecordData second("y", 0, 1);
    EXPECT_GE(first.GetRequestId(), 1u);
    EXPECT_EQ(second.GetRequestId(), first.GetRequestId() + 1);
}

TEST(RecordBytesTest, FixedSizeRecords) {
    struct Case {
        const char* name;
        std::unique_ptr<common::IRecordData> record;
        Bytes expected;
    };
    Case cases[] = {
        {"reply",
         std::make_unique<common::AsyncReplyRecordData>(7, -3, 0, 0xA1B2C3D4u),
         {0x07, 0x00, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xD4, 0xC3, 0xB2, 0xA1}},
        {"render frame", std::make_unique<RenderFrameRecordData>(-16), {0xF0, 0xFF, 0xFF, 0xFF}},
        // 16.5 is 0x41840000 in IEEE 754 single precision.
        {"render time", std::make_unique<RenderTimeRecordData>(16.5f), {0x00, 0x00, 0x84, 0x41}},
        {"dword", std::make_unique<common::DwordRecordData>(0x12345678u), {0x78, 0x56, 0x34, 0x12}},
        {"flag set", std::make_unique<common::BoolRecordData>(true), {0x01}},
        {"flag clear", std::make_unique<common::BoolRecordData>(false), {0x00}},
    };
    for (Case& c : cases)
        EXPECT_EQ(Serialized(*c.record), c.expected) << c.name;
}

// Reads hand-made bytes through the kind's factory and writes the record back.
common::IRecordData* ReadBytes(common::IRecordData* (*factory)(common::IRecordStream&), const Bytes& bytes) {
    common::MemoryRecordStream stream(bytes.data(), bytes.size());
    return factory(stream);
}

TEST(RecordBytesTest, FactoriesReadWhatTheRecordsWrite) {
    struct Case {
        const char* name;
        common::IRecordData* (*factory)(common::IRecordStream&);
        Bytes bytes;
        std::string text;
    };
    const Case cases[] = {
        {"input",
         &InputRecordData::Read,
         {0x02, 0, 0, 0, 0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "InputRecordData: Key Up: 65"},
        {"request",
         &AsyncRequestRecordData::Read,
         {0x09, 0, 0, 0, 0x04, 0, 0, 0, 'a', '.', 'b', 0, 0x10, 0, 0, 0, 0x03, 0, 0, 0},
         "AsyncRequestRecordData: id:9 filename:a.b type:16 priority:3"},
        {"reply",
         &common::AsyncReplyRecordData::Read,
         {0x0C, 0, 0, 0, 0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x01, 0x02, 0x03, 0x04},
         "AsyncReplyRecordData:data type:5 id:12 code:2"},
        {"render frame", &RenderFrameRecordData::Read, {0x11, 0, 0, 0}, "RenderFrameRecordData: 17"},
        {"render time", &RenderTimeRecordData::Read, {0x00, 0x00, 0x84, 0x41}, "RenderTimeRecordData: 16.50"},
        {"dword", &common::DwordRecordData::Read, {0xE8, 0x03, 0, 0}, "DwordRecordData:value:1000"},
        {"flag", &common::BoolRecordData::Read, {0x01}, "BoolRecordData:value:1"},
    };
    for (const Case& c : cases) {
        common::IRecordData* record = ReadBytes(c.factory, c.bytes);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(Serialized(*record), c.bytes) << c.name;
        EXPECT_EQ(Text(*record), c.text) << c.name;
        delete record;
    }
}

TEST(RecordBytesTest, FactoriesRefuseEveryShortRecord) {
    const std::pair<common::IRecordData* (*)(common::IRecordStream&), Bytes> cases[] = {
        {&InputRecordData::Read, Bytes(20, 1)},
        {&AsyncRequestRecordData::Read, {1, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {&common::AsyncReplyRecordData::Read, Bytes(16, 1)},
        {&RenderFrameRecordData::Read, Bytes(4, 1)},
        {&RenderTimeRecordData::Read, Bytes(4, 1)},
        {&common::DwordRecordData::Read, Bytes(4, 1)},
        {&common::BoolRecordData::Read, Bytes(1, 1)},
    };
    for (const auto& [factory, whole] : cases) {
        for (size_t size = 0; size < whole.size(); ++size)
            EXPECT_EQ(ReadBytes(factory, Bytes(whole.begin(), whole.begin() + static_cast<long>(size))), nullptr)
                << size;
        common::IRecordData* record = ReadBytes(factory, whole);
        EXPECT_NE(record, nullptr);
        delete record;
    }
}

TEST(RecordBytesTest, RequestReaderRefusesNamesThatDoNotHoldTogether) {
    const std::pair<const char*, Bytes> cases[] = {
        {"no room for the zero", {1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"no terminating zero", {1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 3, 0, 0, 0, 4, 0, 0, 0}},
        {"zero inside", {1, 0, 0, 0, 3, 0, 0, 0, 'a', 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"huge length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(ReadBytes(&AsyncRequestRecordData::Read, bytes), nullptr) << name;
    // An empty name is one zero byte.
    common::IRecordData* empty =
        ReadBytes(&AsyncRequestRecordData::Read, {1, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(static_cast<AsyncRequestRecordData*>(empty)->GetName(), "");
    delete empty;
}

TEST(RecordBytesTest, InputDescriptions) {
    struct Case {
        int32_t type;
        int32_t value;
        uint32_t wheel;
        int16_t x;
        int16_t y;
        const char* text;
    };
    const Case cases[] = {
        {1, 65, 0, 0, 0, "InputRecordData: Key Down: 65"},
        {2, 66, 0, 0, 0, "InputRecordData: Key Up: 66"},
        {3, 1, 0, 0, 0, "InputRecordData: Mouse Down: 1"},
        {4, 2, 0, 0, 0, "InputRecordData: Mouse Up: 2"},
        {5, 0, 0, 0, 0, "InputRecordData: Double Click:"},
        {6, 0, 0, 100, 50, "InputRecordData: Mouse Move: (100, 50)"},
        {7, 0, 0x00780008u, 0, 0, "InputRecordData: Mouse Wheel: 120, 8"},
        {7, 0, 0xFF880000u, 0, 0, "InputRecordData: Mouse Wheel: -120, 0"},
        {8, 97, 0, 0, 0, "InputRecordData: Char: 97"},
        {9, 1, 0, 0, 0, "InputRecordData: Mouse Enter"},
        {9, 0, 0, 0, 0, "InputRecordData: Mouse Leave"},
        {12, 0, 0, 0, 0, "InputRecordData: Unknown"},
        {0, 0, 0, 0, 0, "InputRecordData: Unknown"},
    };
    for (const Case& c : cases) {
        InputRecordData record(InputRecord{c.type, c.value, c.wheel, 0, c.x, c.y});
        EXPECT_EQ(Text(record), c.text) << c.type;
    }
}

TEST(RecordBytesTest, DescriptionsAreCutToTheBuffer) {
    InputRecordData record(InputRecord{6, 0, 0, 0, 100, 50});
    char buffer[12];
    EXPECT_EQ(record.ToString(buffer, sizeof(buffer)), 11);
    EXPECT_STREQ(buffer, "InputRecord");
    EXPECT_EQ(record.ToString(buffer, 0), 0);
}

TEST(RecordBytesTest, GameFactoryTableListsItsFourKinds) {
    const RecordFactoryEntry* table = GetGameRecordFactories();
    const uint32_t kinds[kGameRecordFactoryCount] = {kRecordKindInput, kRecordKindRenderFrame, kRecordKindRenderTime,
                                                     kRecordKindDword};
    for (size_t i = 0; i < kGameRecordFactoryCount; ++i) {
        EXPECT_EQ(table[i].kind, kinds[i]);
        EXPECT_NE(table[i].factory, nullptr);
        EXPECT_EQ(table[i].install, nullptr);
        EXPECT_EQ(table[i].checkMissed, nullptr);
    }
    common::IRecordData* record = ReadBytes(table[1].factory, {0x10, 0, 0, 0});
    EXPECT_EQ(Text(*record), "RenderFrameRecordData: 16");
    delete record;
}

}  // namespace
}  // namespace zubo::game
