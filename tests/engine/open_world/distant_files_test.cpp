// The ".abts" and ".pre" readers on files packed with Python's struct (distant_fixtures.inc): both tree
// versions, damaged files of every kind the reader refuses, every cut of each file and byte-flipped
// copies, all safe under AddressSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "distant_fixtures.inc"
#include "engine/open_world/abts_file.h"
#include "engine/open_world/pre_file.h"

namespace zubo::world {
namespace {

// Feeds fixture bytes straight to the two file readers, without a file system or renderer, and
// checks what they return. Whole files must give the expected trees, damaged or cut ones must be
// refused and leave the output empty, and randomly changed ones may go either way as long as
// whatever is accepted is consistent. For visible sets the accepted tree is also walked, since its
// links and id ranges matter only then.
AbtsReadResult Read(const std::vector<uint8_t>& bytes, AbtsFile& file) {
    return ReadAbtsFile(bytes.data(), bytes.size(), file);
}

TEST(AbtsFileTest, TagsAreTheWordsOfTheirReversedCharacters) {
    // The first character lands in the highest byte: A is 0x41, B 0x42, T 0x54 and D 0x44. Stored
    // as a little-endian word, the tag therefore appears in the file as DTBA.
    EXPECT_EQ(AbtsTag("ABTD"), 0x41425444u);
    EXPECT_EQ(AbtsTag("SNHD"), 0x534E4844u);
    EXPECT_EQ(AbtsTag("TEND"), 0x54454E44u);
}

TEST(AbtsFileTest, VersionTwoTreesEndAtTheirTendChunksWhateverLiesBetween) {
    AbtsFile file;
    ASSERT_EQ(Read(kVersion2, file), AbtsReadResult::kRead);
    ASSERT_EQ(file.trees.size(), 2u);
    AbtsFile plain;
    // The second fixture holds the same two trees without the additional chunks, so equal contents
    // show that the reader skips those chunks and doesn't let them spill into a tree.
    ASSERT_EQ(Read(kVersion2Plain, plain), AbtsReadResult::kRead);
    ASSERT_EQ(plain.trees.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(*file.trees[i].indices, *plain.trees[i].indices);
        EXPECT_EQ(*file.trees[i].vertices, *plain.trees[i].vertices);
        EXPECT_EQ(file.trees[i].header.technique, plain.trees[i].header.technique);
    }
    const AbtsTree& first = file.trees[0];
    EXPECT_EQ(first.header.technique, 202u);
    EXPECT_EQ(first.header.textureBaseId, 100u);
    // 33 sets bits 0 and 5, so the light-map list has two ids in use and its second one is 9.
    EXPECT_EQ(first.header.variants[0].textureMask, 33);
    EXPECT_EQ(first.header.variants[0].lightmapMask, 33);
    EXPECT_EQ(first.header.variants[0].lightmapIds[1], 9);
    EXPECT_EQ(first.header.variants[0].materialId, 3u);
    EXPECT_EQ(first.nodes->size(), 3u);
    // Four unpacked vertices of format 5 at 20 bytes each; the second tree below has three of
    // format 9 at 28 bytes.
    EXPECT_EQ(first.vertices->size(), 4u * 20);
    EXPECT_EQ(*first.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(first.materialVectors.size(), 3u);
    EXPECT_EQ(first.materialVectors[1].name, "baseLightMapAdd_params");
    EXPECT_EQ(first.materialVectors[1].value, (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(first.materialVectors[2].name, "LightMapScale");
    EXPECT_EQ(first.materialVectors[2].value, (std::array<float, 4>{1.0f, 0.5f, 0.25f, 0.125f}));
    const AbtsTree& second = file.trees[1];
    EXPECT_EQ(second.header.positionOffset, (std::array<int32_t, 3>{1, -2, 3}));
    EXPECT_EQ(second.vertices->size(), 3u * 28);
    EXPECT_EQ(file.regionHalfExtents, (std::array<float, 3>{100, 100, 100}));
    EXPECT_EQ(file.boundsHalfExtents, (std::array<float, 3>{50, 50, 50}));
}

TEST(AbtsFileTest, VersionOneRecordsBecomeTreesOfTheirVertexKind) {
    AbtsFile file;
    ASSERT_EQ(Read(kVersion1, file), AbtsReadResult::kRead);
    ASSERT_EQ(file.trees.size(), 3u);
    // Version 1 has no such header. The reader builds one from the older record, so that later
    // steps can handle both versions alike.
    const AbtsTreeHeader& alpha = file.trees[0].header;
    EXPECT_EQ(alpha.technique, 202u);
    EXPECT_EQ(alpha.flags, AbtsTreeHeader::kFlagA);
    EXPECT_EQ(alpha.vertexKind, 2);
    // All variants are filled the same way. Vertex kind 2 means format 9 with a light map, while
    // the light-map id 0xFFFF and kNoMaterial mark what the record does not name and the loader
    // has to choose.
    for (const AbtsVariant& variant : alpha.variants) {
        EXPECT_EQ(variant.vertexFormat, 9u);
        EXPECT_EQ(variant.textureMask, 1);
        EXPECT_EQ(variant.lightmapMask, 32);
        EXPECT_EQ(variant.lightmapIds[0], 0xFFFF);
        EXPECT_EQ(variant.materialId, AbtsVariant::kNoMaterial);
    }
    EXPECT_EQ(file.trees[0].record.lightScale, (std::array<float, 3>{0.5f, 0.25f, 2.0f}));
    EXPECT_EQ(file.trees[1].header.technique, 200u);
    EXPECT_EQ(file.trees[1].header.flags, AbtsTreeHeader::kMergedTexture);
    const AbtsTreeHeader& plain = file.trees[2].header;
    // Vertex kind 1 becomes format 5, which has no light map, so its mask is 0.
    EXPECT_EQ(plain.vertexKind, 1);
    EXPECT_EQ(plain.variants[0].vertexFormat, 5u);
    EXPECT_EQ(plain.variants[0].lightmapMask, 0);
    EXPECT_EQ(file.trees[2].vertices->size(), 4u * 20);
}

TEST(AbtsFileTest, OtherVersionsReadNoTree) {
    std::vector<uint8_t> bytes = kVersion2;
    bytes[0] = 3;
    AbtsFile file;
    // Kept apart from kDamaged because the loader still makes an empty node for another version
    // but none for a damaged file.
    EXPECT_EQ(Read(bytes, file), AbtsReadResult::kOtherVersion);
    EXPECT_TRUE(file.trees.empty());
}

TEST(AbtsFileTest, DamagedFilesLeaveNoTree) {
    for (const auto& [name, bytes] : kDamagedAbts) {
        AbtsFile file;
        EXPECT_EQ(Read(bytes, file), AbtsReadResult::kDamaged) << name;
        EXPECT_TRUE(file.trees.empty()) << name;
    }
}

TEST(AbtsFileTest, EveryCutOfAFileIsDamaged) {
    for (const std::vector<uint8_t>* whole : {&kVersion2, &kVersion1, &kLocalTables}) {
        // The full length is left out, because only true cuts have to be refused; length 0 is
        // among them.
        for (size_t size = 0; size < whole->size(); ++size) {
            AbtsFile file;
            // Each cut is copied into a vector of its own, so a read past its end leaves the
            // allocation and AddressSanitizer can report it.
            const std::vector<uint8_t> cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_EQ(Read(cut, file), AbtsReadResult::kDamaged) << size;
        }
    }
}

// Byte-flipped files read, or are refused, within their bytes; what is read is a sound tree.
TEST(AbtsFileTest, FlippedBytesNeverReachBeyondTheFile) {
    std::mt19937 random(191);
    for (const std::vector<uint8_t>* whole : {&kVersion2, &kVersion1}) {
        for (int round = 0; round < 3000; ++round) {
            std::vector<uint8_t> bytes = *whole;
            for (int flips = 1 + round % 4; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            AbtsFile file;
            // A refusal is a valid answer for a changed file, so only accepted files are looked at
            // further.
            if (Read(bytes, file) != AbtsReadResult::kRead)
                continue;
            for (const AbtsTree& tree : file.trees) {
                // The node tree is checked only if there are indices for its leaves to refer to.
                EXPECT_TRUE(tree.indices->empty() || IsSoundAbt(*tree.nodes, tree.indices->size()));
                // An index at or above the vertex count would make a draw read past the vertex
                // buffer.
                for (uint16_t index : *tree.indices)
                    EXPECT_LT(index, tree.abt.vertexCount);
            }
        }
    }
}

TEST(AbtsFileTest, VertexSizesFollowTheFormatAndPacking) {
    // Each row holds the format, its unpacked size and its packed size. Format 5 has five
    // components, so it takes 20 bytes as floats and 10 as halves. Packed sizes are tight and may
    // be odd, such as 17, and a format the reader does not know, here 6, has size 0.
    const std::vector<std::array<uint32_t, 3>> table = {{5, 20, 10},    {9, 28, 14},    {265, 32, 17},
                                                        {777, 36, 20},  {1033, 32, 18}, {3081, 36, 22},
                                                        {4105, 32, 17}, {8201, 32, 18}, {6, 0, 0}};
    for (const auto& [format, size, packed] : table) {
        EXPECT_EQ(AbtsVertexSize(format, false), size) << format;
        EXPECT_EQ(AbtsVertexSize(format, true), packed) << format;
    }
}

TEST(PreFileTest, ReadsTheTreeAndRefusesDamagedFiles) {
    PreViewTree tree;
    ASSERT_TRUE(ReadPreFile(kPre.data(), kPre.size(), tree));
    EXPECT_GT(tree.nodes.size(), 8u);
    for (const auto& [name, bytes] : kDamagedPre) {
        // The same tree object is used again on purpose: it was filled by the good read, so
        // finding it empty shows that a failed read clears its output.
        EXPECT_FALSE(ReadPreFile(bytes.data(), bytes.size(), tree)) << name;
        EXPECT_TRUE(tree.nodes.empty()) << name;
    }
    for (size_t size = 0; size < kPre.size(); ++size)
        EXPECT_FALSE(ReadPreFile(kPre.data(), size, tree)) << size;
}

TEST(PreFileTest, FlippedBytesNeverReachBeyondTheFile) {
    std::mt19937 random(1910);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = kPre;
        // One to four bytes change per round, at places drawn from a fixed seed, so every run
        // tries the same files.
        for (int flips = 1 + round % 4; flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        PreViewTree tree;
        if (!ReadPreFile(bytes.data(), bytes.size(), tree))
            continue;
        std::set<uint16_t> ids;
        // Walking the tree is part of the test: a bad link that got past the reader could lead
        // outside the node list or keep the walk from ending. Both walks may add to one set, since
        // only membership is checked afterwards.
        CollectVisibleIds(tree, {0, 0, 0}, ids);
        CollectVisibleIds(tree, {50, -20, 10}, ids);
        // Every answer is an id of the file's list.
        for (uint16_t id : ids)
            EXPECT_NE(std::find(tree.ids.begin(), tree.ids.end(), id), tree.ids.end()) << id;
    }
}

}  // namespace
}  // namespace zubo::world
