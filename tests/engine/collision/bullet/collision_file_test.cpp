// A scene world's collision file as other readers see it: the block's fields where the format puts them,
// and the tree bytes that the library's own file parser (bParse, libbullet-extras-dev) reads as a tree.
#include <BulletFileLoader/btBulletFile.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "tests/engine/collision/bullet/scene_world.h"

namespace zubo::collision {
namespace {

// Copying the bytes avoids a misaligned read. The caller must make sure that four bytes remain at
// the offset, as nothing is checked here.
int32_t IntAt(const std::vector<char>& bytes, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

TEST(CollisionFileTest, TheStoredTreeIsOneTheLibrarysParserReads) {
    testing::SceneWorld world;
    auto* mesh = static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(0.0f));
    const Vector3 vertices[] = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {0, 3, 0}};
    // Two triangles form the floor and the third stands on its edge, sharing vertices 0 and 1.
    const uint16_t indices[] = {0, 1, 2, 3, 2, 1, 0, 1, 4};
    ASSERT_TRUE(mesh->AddTriangles(vertices, nullptr, indices, 5, 3, nullptr, 0x33));
    ASSERT_TRUE(mesh->Build());
    world.Add(mesh, {0, 0, 0});
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zubo_collision_file_test.col";
    ASSERT_TRUE(world.scene.Save(path.c_str(), false));
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The bytes are already in memory, so the file is removed before the checks and a failed one
    // leaves nothing behind.
    std::filesystem::remove(path);

    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(IntAt(bytes, 0), 1);
    const int32_t size = IntAt(bytes, 4);
    EXPECT_EQ(IntAt(bytes, 8), 3);
    EXPECT_EQ(IntAt(bytes, 12), 5);
    // The 16 byte header is followed by five vertices of three floats, so the next count is at 76.
    size_t at = 16 + 5 * 12;
    EXPECT_EQ(IntAt(bytes, at), 3);
    EXPECT_EQ(IntAt(bytes, at + 4), 0x33);
    // Skips the count and one 32-bit value per triangle, from 76 to 92.
    at += 4 + 3 * 4;
    EXPECT_EQ(IntAt(bytes, at), 9);
    // Indices went in as 16 bits but take four bytes each here, which puts the tree size at 132
    // and the tree at 136.
    at += 4 + 9 * 4;
    const int32_t treeSize = IntAt(bytes, at);
    at += 4;
    ASSERT_EQ(bytes.size(), at + size_t(treeSize)) << "one record, nothing after it";
    // That is 124 plus the tree, 12 less than the whole file.
    EXPECT_EQ(size, 16 + treeSize + 4 * (3 * 5 + 3 + 9));

    std::vector<char> tree(bytes.begin() + std::ptrdiff_t(at), bytes.end());
    EXPECT_EQ(std::string(tree.data(), 12), "BULLETf-v324");
    bParse::btBulletFile parsed(tree.data(), int(tree.size()));
    // Checked before parsing for the header and again afterwards for the contents.
    EXPECT_TRUE((parsed.getFlags() & bParse::FD_OK) != 0);
    parsed.parse(0);
    EXPECT_TRUE((parsed.getFlags() & bParse::FD_OK) != 0);
    EXPECT_EQ(parsed.m_bvhs.size(), 1);
}

}  // namespace
}  // namespace zubo::collision
