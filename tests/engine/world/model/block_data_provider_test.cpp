/*
 * Checks how a model's shared vertex arrays become the streams of one sub-mesh. An adapter offers
 * the arrays and the sub-mesh ranges; BlockDataProvider steps to the range's first vertex or index
 * and either returns a pointer into the array or converts floats to halves.
 * ApexClothingDataProvider is another such adapter, filled from a cloth output by Bind, and the
 * last test reads it through the same block provider. Where the expectations compare pointers,
 * they show that nothing was copied.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/device/vertex_declaration.h"
#include "engine/utils/float_to_half.h"
#include "engine/world/model/block_data_provider.h"
#include "engine/world/model/clothing_data_provider.h"
#include "engine/world/model/model_factory_switches.h"

namespace zubo::world {
namespace {

using device::kComponentFloat;
using device::kComponentHalf;

// Arrays of 40 vertices of random floats, two sub-meshes starting at vertices 0 and 10.
class ArrayAdapter final : public IRenderDataAdapter {
public:
    ArrayAdapter() {
        // A fixed seed, so a failure comes back with the same values on the next run.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
        for (auto* values : {&positions, &normals, &tangents, &weights, &uv0, &uv1}) {
            // Four floats per vertex is the widest stream used here (the weights); streams of two
            // or three components read just the front part of their array.
            values->resize(40 * 4);
            for (float& value : *values) {
                value = any(random);
            }
        }
        // Pointers into the vectors, so uv0 and uv1 must not be resized after this. Entries 2 and
        // 3 stay null and stand for missing coordinate sets.
        uvs[0] = uv0.data();
        uvs[1] = uv1.data();
        for (uint32_t i = 0; i < 40; ++i) {
            colours.push_back(0xFF000000u | i);
        }
        // Four bytes for each of the 40 vertices. One array counts up and the other down from 255,
        // so they differ at every position: entry 40 is 40 in the palette and 215 in the bones.
        for (uint32_t i = 0; i < 160; ++i) {
            palette.push_back(static_cast<uint8_t>(i));
            bones.push_back(static_cast<uint8_t>(255 - i));
        }
        for (uint16_t i = 0; i < 60; ++i) {
            indices.push_back(i);
        }
        // The first sub-mesh has vertices 0 to 9 and indices 0 to 29, the second vertices 10 to 39
        // and indices 30 to 59. The tests use the second, where a forgotten offset shows.
        ranges[0].vertexCount = 10;
        ranges[0].indexCount = 30;
        ranges[1].firstVertex = 10;
        ranges[1].vertexCount = 30;
        ranges[1].firstIndex = 30;
        ranges[1].indexCount = 30;
    }
    const float* GetPositions() override { return positions.data(); }
    const float* GetNormals() override { return normals.data(); }
    const uint32_t* GetColours() override { return colours.data(); }
    const float* const* GetUvArrays() override { return uvs; }
    const float* GetTangents() override { return tangents.data(); }
    uint32_t GetSubMeshCount() override { return 2; }
    const SubMeshRange* GetSubMeshRanges() override { return ranges; }
    const uint16_t* GetIndices() override { return indices.data(); }
    const float* GetBoneWeights() override { return weights.data(); }
    const uint8_t* GetPaletteMap() override { return palette.data(); }
    const uint8_t* GetBoneIndices() override { return bones.data(); }

    std::vector<float> positions, normals, tangents, weights, uv0, uv1;
    const float* uvs[4] = {};
    std::vector<uint32_t> colours;
    std::vector<uint8_t> palette, bones;
    std::vector<uint16_t> indices;
    SubMeshRange ranges[2];
};

// One stream to check: the usage asked for, its floats per vertex and the adapter array it should
// come from.
struct StreamCase {
    uint32_t usage;
    uint32_t components;
    const std::vector<float> ArrayAdapter::*values;
};

TEST(BlockDataProvider, StreamsStartAtTheFirstVertexAndHalvesAreFloatToHalf) {
    ArrayAdapter adapter;
    const StreamCase cases[] = {
        {device::kUsagePosition, 3, &ArrayAdapter::positions}, {device::kUsageNormal, 3, &ArrayAdapter::normals},
        {device::kUsageTangent, 3, &ArrayAdapter::tangents},   {device::kUsageBlendWeight, 4, &ArrayAdapter::weights},
        {device::kUsageTexCoord0, 2, &ArrayAdapter::uv0},      {device::kUsageTexCoord0 + 1, 2, &ArrayAdapter::uv1},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.usage);
        const std::vector<float>& values = adapter.*c.values;
        BlockDataProvider whole(adapter, adapter.ranges[1], 1);
        // The arrays are tightly packed, so the offset depends on the component count: vertex 10
        // starts at float 30 for positions, 40 for weights and 20 for texture coordinates.
        EXPECT_EQ(whole.GetElementData(c.usage, kComponentFloat), values.data() + 10 * c.components);
        // A fresh provider, because the one above has already answered this usage with floats.
        BlockDataProvider halved(adapter, adapter.ranges[1], 1);
        const auto* halves = static_cast<const uint16_t*>(halved.GetElementData(c.usage, kComponentHalf));
        ASSERT_NE(halves, nullptr);
        // Covers the sub-mesh's 30 vertices and no more: 90 halves for positions, compared with
        // floats 30 to 119 of the array.
        for (uint32_t i = 0; i < 30 * c.components; ++i) {
            ASSERT_EQ(halves[i], FloatToHalf(values[10 * c.components + i])) << i;
        }
        // The first answer stands, whatever type comes next, until the access ends.
        EXPECT_EQ(halved.GetElementData(c.usage, kComponentFloat), halves);
        halved.EndAccess();
        EXPECT_EQ(halved.GetElementData(c.usage, kComponentFloat), values.data() + 10 * c.components);
    }
}

TEST(BlockDataProvider, ColoursIndicesAndUnknownUsages) {
    ArrayAdapter adapter;
    BlockDataProvider provider(adapter, adapter.ranges[1], 1);
    // Colours and blend indices are not floats, so the request for halves leaves them as they are.
    EXPECT_EQ(provider.GetElementData(device::kUsageColor0, kComponentHalf), adapter.colours.data() + 10);
    // Four bytes per vertex put vertex 10 at byte 40.
    EXPECT_EQ(provider.GetElementData(device::kUsageBlendIndices, kComponentHalf), adapter.palette.data() + 40);
    // The same provider changes from the palette map to the bone indices without an EndAccess in
    // between, so the switch is looked at on each request for this usage. It is shared and has to
    // be put back for the other tests.
    GetModelFactorySwitches().fullMatrixSkinning = true;
    EXPECT_EQ(provider.GetElementData(device::kUsageBlendIndices, kComponentHalf), adapter.bones.data() + 40);
    GetModelFactorySwitches().fullMatrixSkinning = false;
    // Usages the adapter has no array for give null rather than a made-up stream, so a caller has
    // to check.
    EXPECT_EQ(provider.GetElementData(device::kUsageTexCoord0 + 2, kComponentFloat), nullptr);
    EXPECT_EQ(provider.GetElementData(device::kUsageBinormal, kComponentFloat), nullptr);
    EXPECT_EQ(provider.GetElementData(device::kUsageColor1, kComponentFloat), nullptr);
    EXPECT_EQ(provider.GetIndices(), adapter.indices.data() + 30);
    // The base is the range's first vertex, not its first index, which is 30.
    EXPECT_EQ(provider.GetIndexBase(), 10u);
    EXPECT_EQ(provider.GetEntry(), 1u);
}

TEST(ApexClothingDataProvider, OneSubMeshOfTheOutputWithSharedWhiteColours) {
    // Sized for 5000 vertices: two floats each for the texture coordinates, three for the others.
    std::vector<float> uvs(10000), positions(15000), normals(15000), tangents(15000);
    std::vector<uint16_t> indices(300);
    // Holds bare pointers into the vectors above, which therefore have to outlive the providers
    // bound to it.
    ClothOutput big{uvs.data(), positions.data(), normals.data(), tangents.data(), indices.data(), 5000, 300};
    ApexClothingDataProvider cloth;
    EXPECT_FALSE(cloth.IsBound());
    cloth.Bind(&big);
    EXPECT_TRUE(cloth.IsBound());
    EXPECT_EQ(cloth.GetPositions(), positions.data());
    EXPECT_EQ(cloth.GetNormals(), normals.data());
    EXPECT_EQ(cloth.GetTangents(), tangents.data());
    EXPECT_EQ(cloth.GetUvArrays()[0], uvs.data());
    // The cloth has a single set of texture coordinates; the next entry is null, as in a model
    // without a second set.
    EXPECT_EQ(cloth.GetUvArrays()[1], nullptr);
    EXPECT_EQ(cloth.GetIndices(), indices.data());
    EXPECT_EQ(cloth.GetSubMeshCount(), 1u);
    const SubMeshRange& range = *cloth.GetSubMeshRanges();
    EXPECT_EQ(range.firstVertex, 0u);
    EXPECT_EQ(range.firstIndex, 0u);
    EXPECT_EQ(range.vertexCount, 5000u);
    EXPECT_EQ(range.indexCount, 300u);
    // Null tells a reader that the cloth has no skinning data.
    EXPECT_EQ(cloth.GetBoneWeights(), nullptr);
    EXPECT_EQ(cloth.GetBoneIndices(), nullptr);
    const uint32_t* white = cloth.GetColours();
    // The white array has to cover the whole vertex count, since a block reads one colour per
    // vertex.
    for (uint32_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(white[i], 0xFFFFFFFFu) << i;
    }

    // Smaller than the first output and bound after it, so the white array made for 5000 vertices
    // is long enough and the same pointer comes back.
    ClothOutput small{uvs.data(), positions.data(), normals.data(), tangents.data(), indices.data(), 3000, 30};
    ApexClothingDataProvider second;
    second.Bind(&small);
    EXPECT_EQ(second.GetColours(), white);

    // A block of the cloth reads it like any other adapter.
    BlockDataProvider block(second, *second.GetSubMeshRanges(), 0);
    // The range starts at vertex 0, so these pointers are the starts of the arrays themselves.
    EXPECT_EQ(block.GetElementData(device::kUsageColor0, kComponentFloat), white);
    EXPECT_EQ(block.GetElementData(device::kUsageNormal, kComponentFloat), normals.data());
}

}  // namespace
}  // namespace zubo::world
