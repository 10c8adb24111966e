/*
 * Checks three small helpers of texture loading: a list of unused names that gives up its oldest
 * entry first, a table of image sizes looked up by the hash of a path, and the rule that derives
 * an alpha file's name. None of them needs a device or a file here, so the tests feed them
 * literals. The size table takes raw bytes, which AppendRecord builds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/renderer/async_image_sizes.h"
#include "engine/mirel2d/mirel/renderer/separate_alpha_name.h"
#include "engine/mirel2d/mirel/renderer/unused_texture_list.h"

namespace {

using mirel2d::AsyncImageSizes;
using mirel2d::UnusedTextureList;

TEST(MirelUnusedTextureListTest, TheOldestUnusedNameLeavesFirst) {
    UnusedTextureList list;
    EXPECT_EQ(list.popOldest(), "");
    EXPECT_TRUE(list.put("a"));
    EXPECT_TRUE(list.put("b"));
    EXPECT_TRUE(list.put("c"));
    // Put again: only moves to the recent end.
    EXPECT_FALSE(list.put("a"));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.remove("c"));
    EXPECT_FALSE(list.remove("c"));
    // The order went from a, b, c to b, c, a by the second put of a, then to b, a by the removal.
    EXPECT_EQ(list.popOldest(), "b");
    EXPECT_EQ(list.popOldest(), "a");
    EXPECT_EQ(list.popOldest(), "");
    // A popped name is forgotten, so it counts as new.
    EXPECT_TRUE(list.put("b"));
    EXPECT_EQ(list.size(), 1u);
}

TEST(MirelAsyncImageSizesTest, PathsHashWithThePublishedFnv1a) {
    // The FNV-1a 32-bit test vectors of its authors.
    EXPECT_EQ(AsyncImageSizes::hashOf(""), 0x811c9dc5u);
    EXPECT_EQ(AsyncImageSizes::hashOf("a"), 0xe40c292cu);
    EXPECT_EQ(AsyncImageSizes::hashOf("foobar"), 0xbf9cf968u);
}

// One little-endian record as the scripts hand them.
void AppendRecord(std::vector<uint8_t>* bytes, uint32_t hash, uint16_t width, uint16_t height) {
    // Lowest byte first. A record is 8 bytes: 4 of hash, 2 of width, 2 of height.
    for (int i = 0; i < 4; ++i) {
        bytes->push_back(static_cast<uint8_t>(hash >> (8 * i)));
    }
    for (uint16_t value : {width, height}) {
        bytes->push_back(static_cast<uint8_t>(value));
        bytes->push_back(static_cast<uint8_t>(value >> 8));
    }
}

TEST(MirelAsyncImageSizesTest, RecordsAreReadWholeSortedAndFoundByPath) {
    AsyncImageSizes sizes;
    std::vector<uint8_t> bytes;
    AppendRecord(&bytes, AsyncImageSizes::hashOf("ui/b.png"), 512, 256);
    // 40000 does not fit a signed 16-bit value, so it shows that sizes are read as unsigned.
    AppendRecord(&bytes, AsyncImageSizes::hashOf("ui/a.png"), 300, 40000);
    bytes.insert(bytes.end(), {1, 2, 3, 4});  // a partial record
    sizes.assign(bytes.data(), bytes.size());
    // 20 bytes make two whole records; the 4 left over are dropped.
    ASSERT_EQ(sizes.size(), 2u);
    const AsyncImageSizes::Record* a = sizes.find("ui/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 300);
    EXPECT_EQ(a->height, 40000);
    EXPECT_EQ(sizes.find("ui/b.png")->width, 512);
    EXPECT_EQ(sizes.find("ui/c.png"), nullptr);

    // A second record of the same path stands beside the first, which is the one found.
    sizes.add("ui/a.png", 1, 1);
    sizes.add("ui/c.png", 7, 9);
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes.find("ui/a.png")->width, 300);
    EXPECT_EQ(sizes.find("ui/c.png")->height, 9);
    // assign replaces the whole table, added records included.
    sizes.assign(nullptr, 0);
    EXPECT_EQ(sizes.size(), 0u);
}

TEST(MirelSeparateAlphaNameTest, AlphaGoesBeforeTheLastDot) {
    struct Case {
        const char* path;
        const char* alpha;
    };
    // Only the last dot counts: d.pvr.ccz becomes d.pvr.alpha.ccz, and the dot in the directory
    // b.c plays no part.
    const Case cases[] = {
        {"ui/btn.png", "ui/btn.alpha.png"},
        {"a/b.c/d.pvr.ccz", "a/b.c/d.pvr.alpha.ccz"},
        {"ui/btn.alpha.png", ""},
        {"noextension", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mirel2d::separateAlphaNameOf(c.path), c.alpha) << c.path;
    }
}

}  // namespace
