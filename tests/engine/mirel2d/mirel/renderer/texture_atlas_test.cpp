/*
 * Drives an atlas with room for six quads through writes, inserts, removals, moves and resizes.
 * Quads are made from a tag number and turned back into tags, so one list of integers shows both
 * order and content. The fixture makes a new texture and atlas for each test; a test fills the
 * atlas, changes it and compares the tags. Some checks read up to the capacity and not just up to
 * the total, because the slots past the last quad matter too.
 */
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::Texture2D;
using mirel2d::TextureAtlas;
using mirel2d::V3F_C4B_T2F_Quad;
using zubo::testing::CapturedMirelLog;

// A quad told apart by its tag (0 for a zeroed quad).
V3F_C4B_T2F_Quad Tagged(int tag) {
    V3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = static_cast<float>(tag);
    // The tag goes into two corners, so that Tags can notice a quad that was copied only in part.
    quad.br.texCoords.v = static_cast<float>(tag);
    return quad;
}

// Reads the store directly, so count may pass getTotalQuads() but must not pass the capacity.
std::vector<int> Tags(TextureAtlas& atlas, ssize_t count) {
    std::vector<int> tags;
    const V3F_C4B_T2F_Quad* quads = atlas.getQuads();
    for (ssize_t i = 0; i < count; ++i) {
        EXPECT_EQ(quads[i].tl.vertices.x, quads[i].br.texCoords.v);
        tags.push_back(static_cast<int>(quads[i].tl.vertices.x));
    }
    return tags;
}

class MirelTextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture = new Texture2D();
        atlas = new TextureAtlas();
        ASSERT_TRUE(atlas->initWithTexture(texture, 6));
    }
    void TearDown() override {
        atlas->release();
        texture->release();
    }
    // Writes the tags from index 0 up and clears nothing: quads past the end of the list stay as
    // they were.
    void Fill(std::initializer_list<int> tags) {
        int index = 0;
        for (int tag : tags) {
            const V3F_C4B_T2F_Quad quad = Tagged(tag);
            ASSERT_TRUE(atlas->updateQuad(&quad, index++));
        }
    }
    Texture2D* texture = nullptr;
    TextureAtlas* atlas = nullptr;
};

TEST_F(MirelTextureAtlasTest, StartsZeroedAndHoldsItsTexture) {
    EXPECT_EQ(atlas->getCapacity(), 6);
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    EXPECT_EQ(Tags(*atlas, 6), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 0>");
    Texture2D* other = new Texture2D();
    atlas->setTexture(other);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(other->getReferenceCount(), 2u);
    // The atlas lets go of other here, so the release below drops its last reference, and texture
    // has its second holder again.
    atlas->setTexture(texture);
    other->release();
}

TEST_F(MirelTextureAtlasTest, UpdatesInsertsAndRemovals) {
    const V3F_C4B_T2F_Quad five = Tagged(5);
    // A write past the end raises the total to the index plus one: index 2 in an empty atlas gives
    // 3.
    EXPECT_TRUE(atlas->updateQuad(&five, 2));
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    // The flag is cleared first, so the check after Fill shows that updateQuad set it.
    atlas->setDirty(false);
    Fill({1, 2, 3});
    EXPECT_TRUE(atlas->isDirty());
    const V3F_C4B_T2F_Quad nine = Tagged(9);
    EXPECT_TRUE(atlas->insertQuad(&nine, 1));
    EXPECT_EQ(Tags(*atlas, atlas->getTotalQuads()), (std::vector<int>{1, 9, 2, 3}));
    EXPECT_TRUE(atlas->removeQuadAtIndex(0));
    EXPECT_EQ(Tags(*atlas, atlas->getTotalQuads()), (std::vector<int>{9, 2, 3}));
    EXPECT_TRUE(atlas->removeQuadsAtIndex(1, 2));
    EXPECT_EQ(Tags(*atlas, atlas->getTotalQuads()), (std::vector<int>{9}));
    EXPECT_TRUE(atlas->increaseTotalQuadsWith(2));
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    atlas->removeAllQuads();
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 0>");
}

TEST_F(MirelTextureAtlasTest, MovesBlocksAndTails) {
    // newIndex is where the block's first quad stands after the move, not a gap in the old order:
    // {0, 2, 3} takes tags 1 and 2 out and puts 1 at index 3.
    struct MoveCase {
        ssize_t oldIndex;
        ssize_t amount;
        ssize_t newIndex;
        std::vector<int> expected;
    };
    const MoveCase cases[] = {
        {0, 2, 3, {3, 4, 5, 1, 2}},  // forward
        {3, 2, 0, {4, 5, 1, 2, 3}},  // back
        {1, 1, 1, {1, 2, 3, 4, 5}},  // in place
        {4, 1, 0, {5, 1, 2, 3, 4}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldIndex << " x" << c.amount << " -> " << c.newIndex);
        Fill({1, 2, 3, 4, 5});
        EXPECT_TRUE(atlas->moveQuadsFromIndex(c.oldIndex, c.amount, c.newIndex));
        EXPECT_EQ(Tags(*atlas, 5), c.expected);
    }
    Fill({1, 2, 3, 4, 5});
    // Without an amount the whole tail moves: tags 4 and 5 go from index 3 to 4. Slot 3 keeps its
    // old 4, and the total stays 5 though index 5 is now written.
    EXPECT_TRUE(atlas->moveQuadsFromIndex(3, 4));
    EXPECT_EQ(Tags(*atlas, 6), (std::vector<int>{1, 2, 3, 4, 4, 5}));
    EXPECT_TRUE(atlas->fillWithEmptyQuadsFromIndex(1, 2));
    EXPECT_EQ(Tags(*atlas, 6), (std::vector<int>{1, 0, 0, 4, 4, 5}));
    EXPECT_EQ(atlas->getTotalQuads(), 5);
}

TEST_F(MirelTextureAtlasTest, ResizingKeepsWhatFitsAndZeroesTheRest) {
    Fill({1, 2, 3, 4, 5});
    // Shrinking below the total cuts the total too, from 5 to 3. Tags 4 and 5 are lost: growing to
    // 8 below brings zeroes in their place.
    ASSERT_TRUE(atlas->resizeCapacity(3));
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    ASSERT_TRUE(atlas->resizeCapacity(3));
    ASSERT_TRUE(atlas->resizeCapacity(8));
    EXPECT_EQ(atlas->getCapacity(), 8);
    EXPECT_EQ(Tags(*atlas, 8), (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(atlas->resizeCapacity(0));
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    EXPECT_FALSE(atlas->resizeCapacity(-1));
}

// Changes that would write or count past the capacity are refused and leave the quads as they
// were; after a failed growth the capacity is 0 and nothing can be written.
TEST_F(MirelTextureAtlasTest, ChangesPastTheCapacityAreRefused) {
    Fill({1, 2, 3, 4, 5, 6});
    const V3F_C4B_T2F_Quad seven = Tagged(7);
    EXPECT_FALSE(atlas->updateQuad(&seven, 6));
    EXPECT_FALSE(atlas->updateQuad(&seven, -1));
    EXPECT_FALSE(atlas->insertQuad(&seven, 0));
    EXPECT_FALSE(atlas->increaseTotalQuadsWith(1));
    EXPECT_FALSE(atlas->removeQuadsAtIndex(5, 2));
    EXPECT_FALSE(atlas->removeQuadAtIndex(6));
    // Three quads from index 4 would end at 7, past the six. In the next line the tail of five
    // from index 1, moved to 2, would also end at 7.
    EXPECT_FALSE(atlas->moveQuadsFromIndex(0, 3, 4));
    EXPECT_FALSE(atlas->moveQuadsFromIndex(1, 2));
    EXPECT_FALSE(atlas->fillWithEmptyQuadsFromIndex(5, 2));
    EXPECT_EQ(Tags(*atlas, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    CapturedMirelLog log;
    // A failed resize does not keep the old store. The atlas can still be used: resizeCapacity(2)
    // below gives it two zeroed slots.
    EXPECT_FALSE(atlas->resizeCapacity(PTRDIFF_MAX));
    EXPECT_TRUE(log.Contains("mirel2d: TextureAtlas: not enough memory"));
    EXPECT_EQ(atlas->getCapacity(), 0);
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    EXPECT_FALSE(atlas->updateQuad(&seven, 0));
    EXPECT_FALSE(atlas->insertQuad(&seven, 0));
    EXPECT_TRUE(atlas->resizeCapacity(2));
    EXPECT_TRUE(atlas->insertQuad(&seven, 0));
    EXPECT_EQ(Tags(*atlas, 2), (std::vector<int>{7, 0}));
}

TEST(MirelTextureAtlasCreateTest, AQuadStoreTooLargeForMemoryIsNotMade) {
    Texture2D* texture = new Texture2D();
    EXPECT_EQ(TextureAtlas::createWithTexture(texture, PTRDIFF_MAX), nullptr);
    // The failed atlas has left no reference behind.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

}  // namespace
