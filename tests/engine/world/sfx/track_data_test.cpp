#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/sfx/track_data.h"
#include "tests/engine/world/sfx/sfx_fixture.h"

namespace zubo::world {
namespace {

TEST(TrackData, ReadsTheStructWrittenFilesAndAppliesTheMaskRule) {
    struct Case {
        const char* file;
        bool read;
        uint16_t mask;
        const char* name;
    };
    const Case cases[] = {
        {"track_v0.ztrk", true, 0xB007, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"track_v1.ztrk", true, 0x0001, "pivot"},
        {"track_mask0.ztrk", true, 0x0000, "pivot"},
        {"track_kind1.ztrk", false, 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = testing::ReadAnimFixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        TrackData track;
        common::ByteCursor cursor(bytes.data(), bytes.size());
        EXPECT_EQ(track.Read(cursor), c.read) << c.file;
        if (!c.read) {
            continue;
        }
        EXPECT_EQ(cursor.Remaining(), 0u);
        EXPECT_EQ(track.accumulateMask, c.mask) << c.file;
        EXPECT_STREQ(track.name, c.name);
        EXPECT_EQ(track.keyTimes.count, 2);
        EXPECT_EQ(track.keyTimes.duration, 50.0);
        ASSERT_EQ(track.nodes.size(), 1u);
        EXPECT_EQ(track.nodes[0].keyCount, 2);
    }
}

TEST(TrackData, EveryCutOfAFileIsRefused) {
    const std::vector<uint8_t> bytes = testing::ReadAnimFixture("track_v1.ztrk");
    for (size_t size = 0; size < bytes.size(); ++size) {
        TrackData track;
        common::ByteCursor cursor(bytes.data(), size);
        EXPECT_FALSE(track.Read(cursor)) << size;
    }
}

}  // namespace
}  // namespace zubo::world
