/*
 * Checks how track files become TrackData, first by calling Read on the raw bytes and then through
 * the data manager, which also finds the file and logs why one is refused. The fixture files hold
 * known masks, names and keys, and the tables pair each file with what must come out of it. Data
 * from GetTrackData carry a reference that the test gives back with ReleaseTrackData. The last
 * test adds up the memory sizes by hand from the number of values stored.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/model/model_files.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "tests/engine/world/sfx/sfx_fixture.h"
#include "tests/support/res_folder_files.h"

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
        // A refused file ends its case here, so the mask and name in its table row are not looked
        // at.
        if (!c.read) {
            continue;
        }
        // A good file is used up to its last byte; anything left over would mean that a field was
        // skipped or read too short.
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
    // The full size is left out of the loop, as only shorter input has to fail. A new TrackData
    // for each length keeps one attempt from helping the next.
    for (size_t size = 0; size < bytes.size(); ++size) {
        TrackData track;
        common::ByteCursor cursor(bytes.data(), size);
        EXPECT_FALSE(track.Read(cursor)) << size;
    }
}

// Files that tests/fixtures/sfx/make_sfx_fixtures.py wrote with struct, read through the data manager
// as the tracks read them: each refusal logs its message with the path.
TEST(TrackData, TrackFilesLoadOrAreRefusedWithTheirMessages) {
    struct Case {
        const char* file;
        const char* message;  // %s for the path as the resource file system names it
        uint16_t mask;
        const char* name;
        uint16_t keys;
    };
    const Case cases[] = {
        {"tracks/data_v0.ztrk", nullptr, 0xB007, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 2},
        {"tracks/data_v1.ztrk", nullptr, 0x0001, "pivot", 2},
        {"tracks/data_mask0.ztrk", nullptr, 0x0000, "pivot", 2},
        {"tracks/data_no_keys.ztrk", nullptr, 0x0000, "pivot", 0},
        {"tracks/missing.ztrk", "Track file %s is not found!", 0, "", 0},
        {"tracks/data_bad_magic.ztrk", "Bad format in track file %s!", 0, "", 0},
        {"tracks/kind1.ztrk", "Bad format in track file %s!", 0, "", 0},
        {"tracks/data_cut.ztrk", "Bad format in track file %s!", 0, "", 0},
        {"tracks/data_old.ztrk", "Track file %s version too old!", 0, "", 0},
        {"tracks/v2.ztrk", "Track file %s version too new!", 0, "", 0},
    };
    zubo::testing::ResFolderFiles files{ZUBO_SFX_FILES};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each file, so that a message found below belongs to this case and a load
        // without trouble can be held to an empty log.
        files.log.Clear();
        TrackData* data = TrackDataMgr::Instance().GetTrackData(c.file);
        if (c.message != nullptr) {
            EXPECT_EQ(data, nullptr);
            char message[256];
            // The table's message is itself the format. Its path is normalized first, because the
            // log names the file that way and not as it was asked for.
            std::snprintf(message, sizeof message, c.message, NormalizeResPath(c.file).c_str());
            EXPECT_TRUE(files.log.Contains(message)) << message;
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(files.log.Texts().empty());
        EXPECT_EQ(data->accumulateMask, c.mask);
        EXPECT_STREQ(data->name, c.name);
        EXPECT_EQ(data->keyTimes.count, c.keys);
        // The duration is 0 without keys; the other files that load have two keys and last 50.
        EXPECT_EQ(data->keyTimes.duration, c.keys > 0 ? 50.0 : 0.0);
        // Nothing to play still evaluates: the constant node, at any key asked for.
        Matrix m;
        // Key 7 is beyond both key counts in the table, 0 and 2, and must still give the node's
        // constant position.
        data->GetTransformAtKey(m, 7);
        EXPECT_EQ(m.GetTranslation(), Vector3(1, 2, 3));
        TrackDataMgr::Instance().ReleaseTrackData(data);
    }
}

TEST(TrackData, MemorySizeCountsTheKeyTimesAndEachNode) {
    zubo::testing::ResFolderFiles files{ZUBO_SFX_FILES};
    TrackData* data = TrackDataMgr::Instance().GetTrackData("tracks/data_forms.ztrk");
    ASSERT_NE(data, nullptr);
    // The nodes are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(data->nodes.size(), 4u);
    // All three channels constant: one value each although three keys exist.
    EXPECT_EQ(data->nodes[0].GetMemSize(), sizeof(TransformKeyBlock) + 40);
    EXPECT_EQ(data->nodes[1].GetMemSize(), sizeof(TransformKeyBlock) + 36);
    // Here every channel is keyed, so the same 40 bytes are stored for each of the three keys, 120
    // in all.
    EXPECT_EQ(data->nodes[2].GetMemSize(), sizeof(TransformKeyBlock) + 3 * 40);
    // One channel is keyed, 3 * 12 = 36 bytes, between two constant ones of 12 each, which makes
    // 60.
    EXPECT_EQ(data->nodes[3].GetMemSize(), sizeof(TransformKeyBlock) + 12 + 3 * 12 + 12);
    uint32_t nodes = 0;
    for (const TransformKeyBlock& node : data->nodes)
        nodes += node.GetMemSize();
    // The key times take one 4-byte entry more than there are keys: four entries, 16 bytes, for
    // three keys.
    EXPECT_EQ(data->GetMemSize(), sizeof(TrackData) + 4 * (3 + 1) + nodes);
    // The remembered size has to agree with one worked out again from the same data.
    EXPECT_EQ(data->GetLastMemorySize(), data->GetMemSize());
    TrackDataMgr::Instance().ReleaseTrackData(data);
}

}  // namespace
}  // namespace zubo::world
