/*
 * Holds merged pixel decals to results worked out outside C++ and to the rules of batching. Two
 * tests compare batch keys and merged vertices with tables of expected values. Three more feed a
 * PixelDecalGroups through Add and DrawAll, where one DrawAll stands for the end of a frame: it
 * hands out spans of decals that share texture and blend mode, then leaves the groups empty. The
 * last test checks the projector pose made from a decal's world matrix.
 */
#include "engine/world/effects/pixel_decal_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "decal_expectations.inc"
#include "engine/world/effects/decal_projector_pose.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// No object lives at these addresses. The pointers serve as identities for keys and grouping and
// must not be dereferenced.
const render::ITexture* TextureAt(uintptr_t address) { return reinterpret_cast<const render::ITexture*>(address); }

// Python's integer arithmetic stands behind the keys (make_decal_expectations.py).
TEST(PixelDecalBatchTest, KeysEqualPythonsJenkinsHash) {
    for (const DecalKeyCase& c : kDecalKeyCases)
        EXPECT_EQ(PixelDecalBatchKey(TextureAt(c.identity), c.blend), c.key) << std::hex << c.identity;
    // The blend mode lives in the low four bits of the key: with those bits zero for mode 0,
    // adding 7 sets them without a carry into the texture's part.
    const uint32_t mode0 = PixelDecalBatchKey(TextureAt(0x1000), 0);
    EXPECT_EQ(PixelDecalBatchKey(TextureAt(0x1000), 7), mode0 + 7);
    EXPECT_EQ(mode0 & 0xF, 0u);
}

// numpy's corners through the world matrix and numpy's inverse stand behind the vertices.
TEST(PixelDecalBatchTest, MergedVerticesEqualNumpy) {
    std::vector<MergedDecalInput> inputs;
    for (const PlacedDecalCase& c : kPlacedDecalCases) {
        MergedDecalInput input;
        std::copy(std::begin(c.world), std::end(c.world), input.world.Data());
        std::copy(std::begin(c.rect), std::end(c.rect), input.uvRect.begin());
        std::copy(std::begin(c.color), std::end(c.color), input.color.begin());
        inputs.push_back(input);
    }
    const size_t n = inputs.size();
    // The builder gets bare pointers without sizes, so both buffers must already have room for n
    // whole cubes.
    std::vector<MergedDecalVertex> vertices(n * kDecalCubeVertices);
    std::vector<uint16_t> indices(n * kDecalCubeIndices);
    BuildMergedDecalVertices(inputs, vertices.data(), indices.data());
    for (size_t k = 0; k < n; ++k) {
        const PlacedDecalCase& c = kPlacedDecalCases[k];
        // Indices count on through the shared vertex buffer: decal 2 uses the cube's triangles
        // shifted by 16 to reach its own corners.
        for (uint32_t i = 0; i < kDecalCubeIndices; ++i)
            EXPECT_EQ(indices[k * kDecalCubeIndices + i], kDecalCubeTriangles[i] + 8 * k);
        for (uint32_t v = 0; v < kDecalCubeVertices; ++v) {
            const MergedDecalVertex& out = vertices[k * kDecalCubeVertices + v];
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(out.position[j], c.positions[v * 3 + j], 1e-4f) << "decal " << k << " corner " << v;
                // Direction, inverse, rectangle and colour belong to the decal, so the same values
                // are expected at every corner.
                EXPECT_NEAR(out.direction[j], c.direction[j], 1e-5f);
            }
            for (int j = 0; j < 16; ++j)
                EXPECT_NEAR(out.inverse[j], c.inverse[j], 1e-4f) << "decal " << k << " element " << j;
            for (int j = 0; j < 4; ++j) {
                // Rectangle and colour pass through without arithmetic, hence the exact
                // comparison.
                EXPECT_EQ(out.uvRect[j], c.rect[j]);
                EXPECT_EQ(out.color[j], c.color[j]);
            }
        }
    }
}

TEST(PixelDecalBatchTest, GroupsHoldOneTextureAndBlendModeEachInKeyOrder) {
    // Textures whose addresses agree in their low 32 bits share a key on a 64-bit machine.
    const render::ITexture* a = TextureAt(0x1000);
    const render::ITexture* b = TextureAt(sizeof(uintptr_t) > 4 ? static_cast<uintptr_t>(0x1000) | (uintptr_t{1} << 40)
                                                                : static_cast<uintptr_t>(0x2000));
    // Decals 0 and 2 are (a, 0), 1 and 4 are (b, 0), 3 and 5 are (a, 2), which makes three groups.
    // Grouping by key alone would put 1 and 4 in with 0 and 2 where a and b share a key.
    std::vector<const render::ITexture*> textureOf = {a, b, a, a, b, a};
    std::vector<int32_t> blendOf = {0, 0, 0, 2, 0, 2};
    PixelDecalGroups<int> groups;
    for (int d = 0; d < 6; ++d)
        groups.Add(d, textureOf[d], blendOf[d]);
    EXPECT_EQ(groups.GetGroupCount(), 3u);
    std::vector<uint32_t> keys;
    groups.DrawAll([&](std::span<const int> decals) {
        for (int d : decals) {
            EXPECT_EQ(textureOf[d], textureOf[decals[0]]);
            EXPECT_EQ(blendOf[d], blendOf[decals[0]]);
        }
        keys.push_back(PixelDecalBatchKey(textureOf[decals[0]], blendOf[decals[0]]));
    });
    EXPECT_EQ(keys.size(), 3u);
    // Equal neighbours count as sorted, which matters because the two groups of mode 0 may have
    // the same key.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(groups.GetGroupCount(), 0u);
}

// Past a thousand a group keeps drawing in further draws; the frame where that begins warns once, and
// so does the next one after a frame within the limit.
TEST(PixelDecalBatchTest, LargeGroupsDrawAThousandAtATimeAndWarnWhenTheyBegin) {
    zubo::testing::EngineWideLog log;
    PixelDecalGroups<int> groups;
    const char* warning = "decal of same type out of range---1000";
    // Frame by frame: 2500 warns, 1001 stays silent as the overflow goes on, 1000 is within the
    // limit and rearms the warning, 1001 warns again.
    for (const int count : {2500, 1001, 1000, 1001}) {
        for (int d = 0; d < count; ++d)
            groups.Add(d, TextureAt(0x1000), 1);
        std::vector<size_t> sizes;
        groups.DrawAll([&](std::span<const int> decals) { sizes.push_back(decals.size()); });
        if (count == 2500) {
            EXPECT_EQ(sizes, (std::vector<size_t>{1000, 1000, 500}));
        }
        if (count == 1001) {
            EXPECT_EQ(sizes, (std::vector<size_t>{1000, 1}));
        }
    }
    EXPECT_EQ(log.Count(warning), 2u) << "the first frame, and the one after a frame within the limit";
}

TEST(PixelDecalBatchTest, GroupsKeptFromAnEarlierFrameDrawOnlyWhatThisFrameAdded) {
    PixelDecalGroups<int> groups;
    groups.Add(1, TextureAt(0x1000), 0);
    groups.Add(2, TextureAt(0x2000), 0);
    groups.DrawAll([](std::span<const int>) {});
    // Only 0x2000 is used from here on. The group of 0x1000 must neither be counted nor reach the
    // callback with an empty span.
    for (int frame = 0; frame < 3; ++frame) {
        groups.Add(10 + frame, TextureAt(0x2000), 0);
        EXPECT_EQ(groups.GetGroupCount(), 1u);
        std::vector<std::vector<int>> drawn;
        groups.DrawAll([&](std::span<const int> decals) { drawn.emplace_back(decals.begin(), decals.end()); });
        EXPECT_EQ(drawn, (std::vector<std::vector<int>>{{10 + frame}})) << "no empty group, no decal of a past frame";
        EXPECT_EQ(groups.GetGroupCount(), 0u);
    }
}

TEST(PixelDecalBatchTest, ProjectorSpansTheScaledBox) {
    // For a unit box the scales become its edges: X gives the projector's width of 2, Z its height
    // of 4 and Y its depth of 3.
    Matrix world = Matrix::MakeScaling(2, 3, 4);
    Matrix turned;
    Matrix::Multiply(turned, world, Matrix::MakeRotationY(0.7f));
    // Set after the product, so neither the scale nor the turn alters it.
    turned.SetTranslation({5, 1, -2});
    const DecalProjectorPose pose = AlignDecalProjector(turned);
    EXPECT_NEAR(pose.width, 2.0f, 1e-5f);
    EXPECT_NEAR(pose.height, 4.0f, 1e-5f);
    EXPECT_EQ(pose.nearZ, 1.0f);
    EXPECT_NEAR(pose.farZ, 3.0f, 1e-5f);
    // The top face's centre is the eye; the box's bottom lies straight ahead at its height.
    const Vector3 eye = Vector3(0, 0.5f, 0).TransformAffine(turned).TransformAffine(pose.view);
    const Vector3 bottom = Vector3(0, -0.5f, 0).TransformAffine(turned).TransformAffine(pose.view);
    EXPECT_NEAR(eye.Length(), 0.0f, 1e-4f);
    EXPECT_NEAR(bottom.x, 0.0f, 1e-4f);
    EXPECT_NEAR(bottom.y, 0.0f, 1e-4f);
    EXPECT_NEAR(bottom.z, 3.0f, 1e-4f);
    // The box's Z is the projector's up.
    const Vector3 front = Vector3(0, 0.5f, 0.5f).TransformAffine(turned).TransformAffine(pose.view);
    // Half the box's Z edge of 4, so this point lies on the upper border of the projection.
    EXPECT_NEAR(front.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace zubo::world
