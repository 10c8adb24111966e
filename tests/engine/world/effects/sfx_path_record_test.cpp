/*
 * Checks the list of effect names that is kept while recording is switched on: one entry per name
 * in order of first arrival, with its hash and a count of repeats. Names come in through Record
 * and leave through TakeNames, which empties the list, as switching recording off does.
 */
#include "engine/world/effects/sfx_path_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/hashing.h"

namespace zubo::world {
namespace {

TEST(SfxPathRecord, ListsEachNameOnceWhileRecording) {
    SfxPathRecord record;
    record.Record("fx/a.sfx");
    EXPECT_TRUE(record.GetEntries().empty());
    record.SetRecording(true);
    // The first name arrives three times, so its entry counts two repeats beyond the first
    // arrival. The empty name and the null one leave no entry.
    for (const char* name : {"fx/a.sfx", "", "fx/b.sfx", "fx/a.sfx", "fx/a.sfx"})
        record.Record(name);
    record.Record(nullptr);
    ASSERT_EQ(record.GetEntries().size(), 2u);
    EXPECT_EQ(record.GetEntries()[0].repeats, 2u);
    EXPECT_EQ(record.GetEntries()[0].hash, common::HashString("fx/a.sfx"));
    EXPECT_EQ(record.GetEntries()[1].repeats, 0u);
    EXPECT_EQ(record.TakeNames(), (std::vector<std::string>{"fx/a.sfx", "fx/b.sfx"}));
    EXPECT_TRUE(record.GetEntries().empty());
}

TEST(SfxPathRecord, KeepsAHundredNamesOfAtMost255Characters) {
    SfxPathRecord record;
    record.SetRecording(true);
    for (int i = 0; i < 120; ++i)
        record.Record(("fx/" + std::to_string(i) + ".sfx").c_str());
    EXPECT_EQ(record.GetEntries().size(), SfxPathRecord::kMaxEntries);
    // A full record counts no repeats either.
    record.Record("fx/5.sfx");
    EXPECT_EQ(record.GetEntries()[5].repeats, 0u);
    record.SetRecording(false);
    EXPECT_TRUE(record.GetEntries().empty());
    record.SetRecording(true);
    // A name too long to keep whole is not kept: cut, two files would share it.
    record.Record(std::string(400, 'x').c_str());
    // 255 characters and one more make 256, just past the limit; the 255 alone are kept below.
    record.Record((std::string(255, 'x') + "a").c_str());
    EXPECT_TRUE(record.GetEntries().empty());
    record.Record(std::string(255, 'x').c_str());
    ASSERT_EQ(record.GetEntries().size(), 1u);
    EXPECT_EQ(record.GetEntries()[0].name.size(), SfxPathRecord::kMaxNameLength);
}

}  // namespace
}  // namespace zubo::world
