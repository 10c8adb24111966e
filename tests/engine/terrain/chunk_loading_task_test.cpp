/*
 * Writes chunk files into a scratch folder, serves them as resources through ResFolderFiles and
 * takes a ChunkLoadingTask from Init through Load to TakeResult. A file that is absent or refused
 * makes Load return false and leaves no result to take. The key test pins how column and row share
 * 32 bits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chunk_fixtures.inc"
#include "engine/terrain/chunk_loading_task.h"
#include "engine/terrain/chunk_lod.h"
#include "tests/engine/terrain/named_textures.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::terrain {
namespace {

TEST(ChunkLoadingTaskTest, AChunkFileOfTheResourcesBecomesAPlacedChunk) {
    testing::NamedTextureScope textures;
    zubo::testing::ScratchFolder folder("terrain_tasks");
    std::filesystem::create_directories(folder.Path() / "land");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the task reads the file.
    std::ofstream(folder.Path() / "land" / "1_2.chunk", std::ios::binary)
        .write(reinterpret_cast<const char*>(kCanonicalChunk), sizeof(kCanonicalChunk));
    zubo::testing::ResFolderFiles files(folder.Path().c_str());

    ChunkLoadingTask task;
    task.Init(1, 2, "land\\", false);
    EXPECT_EQ(task.GetPath(), "land\\1_2.chunk");
    ASSERT_TRUE(task.Load());
    const std::unique_ptr<ChunkLod> chunk = task.TakeResult();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetKey(), (1 << 16) | 2);
    EXPECT_EQ(chunk->GetData().GetPath(), "land\\1_2.chunk");
    // Column 1 and row 2 give x = 8 and z = 16, so chunks lie 8 units apart on both axes.
    EXPECT_EQ(chunk->GetOrigin(), (Vector3{8.0f, 0.0f, 16.0f}));
    EXPECT_EQ(task.TakeResult(), nullptr) << "handed over once";

    ChunkLoadingTask missing;
    missing.Init(5, -3, "land\\", false);
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.TakeResult(), nullptr);

    std::ofstream(folder.Path() / "land" / "0_0.chunk", std::ios::binary)
        .write(reinterpret_cast<const char*>(kVersion12Chunk), sizeof(kVersion12Chunk));
    ChunkLoadingTask refused;
    refused.Init(0, 0, "land\\", false);
    EXPECT_FALSE(refused.Load());
    EXPECT_EQ(refused.TakeResult(), nullptr);
}

TEST(ChunkKeyTest, ColumnHighRowLow) {
    EXPECT_EQ(MakeChunkKey(0, 0), 0);
    EXPECT_EQ(MakeChunkKey(2, 3), 0x20003);
    EXPECT_EQ(MakeChunkKey(-1, 0), static_cast<int32_t>(0xFFFF0000u));
    // The row is cut to 16 bits; a sign-extended -1 would overwrite the column half.
    EXPECT_EQ(MakeChunkKey(0, -1), 0xFFFF);
}

}  // namespace
}  // namespace zubo::terrain
