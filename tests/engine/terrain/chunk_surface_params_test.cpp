/*
 * Fills a hand-built parameter table from a fixture chunk and reads it back by hashed name, to
 * show which chunk values land in which shader parameters. The fixture loads the chunk before each
 * test, and each test builds its own table, calls ApplyChunkSurfaceParams and compares. The last
 * test stands apart and checks EnvironmentRadius on plain boxes.
 */
#include "engine/terrain/chunk_surface_params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "chunk_fixtures.inc"
#include "engine/render/i_virtual_texture.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/terrain/chunk_data.h"
#include "engine/utils/hashing.h"
#include "tests/engine/terrain/named_textures.h"

namespace zubo::terrain {
namespace {

using common::HashString;

// Tables are given back through Release, not delete, so a TablePtr can own what Create returns and
// free it on every way out of a test.
struct TableReleaser {
    void operator()(render::ParamTable* table) const { table->Release(); }
};
using TablePtr = std::unique_ptr<render::ParamTable, TableReleaser>;

// A surface shader's parameter table: every name the chunk fills.
TablePtr SurfaceTable(bool withRoughness) {
    TablePtr table(render::ParamTable::Create());
    for (const char* name : {"g_fBumpScaling", "g_fAOIntensity", "g_fSpecularIntensity", "g_fReflectionIntensity",
                             "g_fDiffusionIntensity", "g_fMetal", "g_fMaxEnvironmentRadius"})
        table->AddParam(name, 0, render::kParamFloat, 1);
    // The one optional parameter: the tests use its absence to stand for a shader that takes no
    // chunk surface values.
    if (withRoughness)
        table->AddParam("g_fRoughness", 0, render::kParamFloat, 1);
    for (const char* name : {"g_pfBumpIntensity", "g_pfAOIntensity", "g_pfFresnelScaling", "g_pfMetal",
                             "g_pfSpecularIntensity", "g_pfReflectionIntensity", "g_pfDiffusionIntensity"})
        table->AddParam(name, 0, render::kParamFloat4, 1);
    for (const char* name : {"texEnvironment", "texDiffusion", "texChunkUnwrapped", "texEnvironment3"})
        table->AddParam(name, 0, render::kParamTexture, 1);
    return table;
}

class ChunkSurfaceParamsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test compares values of a chunk
    // that did not load.
    void SetUp() override { ASSERT_TRUE(chunk.LoadBytes({kSurfaceChunk, sizeof(kSurfaceChunk)}, false)); }
    // An unknown parameter, one with no reference and one whose reference has no texture differ in
    // cause: the first and last both give an empty string, which EXPECT_STREQ can compare without
    // a null check.
    const char* TextureName(render::ParamTable& table, const char* parameter) {
        render::IVirtualTexture* reference = nullptr;
        if (!table.GetTexture(HashString(parameter), reference) || reference->GetTexture() == nullptr)
            return "";
        return reference->GetTexture()->GetName();
    }

    // Declared before the chunk, so it is built first and destroyed last, and covers the chunk's
    // whole life.
    testing::NamedTextureScope textures;
    ChunkData chunk{1, 2};
};

TEST_F(ChunkSurfaceParamsTest, ScalarsVectorsAndTexturesGoByTheirFileTags) {
    TablePtr table = SurfaceTable(true);
    const float radius = 37.5f;
    ApplyChunkSurfaceParams(chunk, *table, &radius);
    struct Scalar {
        const char* name;
        float value;
    };
    // The seven chunk values are all different, so two parameters filled from each other's tags
    // would show. The radius is not the chunk's: it is the 37.5 passed in.
    for (const Scalar& s :
         {Scalar{"g_fSpecularIntensity", 0.1f}, Scalar{"g_fReflectionIntensity", 0.2f},
          Scalar{"g_fDiffusionIntensity", 0.3f}, Scalar{"g_fRoughness", 0.4f}, Scalar{"g_fMetal", 0.5f},
          Scalar{"g_fBumpScaling", 0.6f}, Scalar{"g_fAOIntensity", 0.7f}, Scalar{"g_fMaxEnvironmentRadius", 37.5f}}) {
        float value = 0.0f;
        ASSERT_TRUE(table->GetFloat(HashString(s.name), value)) << s.name;
        EXPECT_FLOAT_EQ(value, s.value) << s.name;
    }
    struct Vector {
        const char* name;
        float first;
    };
    // Only the first component is compared. The values run from 32 to 39 without 35, which none of
    // these parameters expects.
    for (const Vector& v :
         {Vector{"g_pfBumpIntensity", 32.0f}, Vector{"g_pfAOIntensity", 33.0f}, Vector{"g_pfFresnelScaling", 34.0f},
          Vector{"g_pfMetal", 36.0f}, Vector{"g_pfSpecularIntensity", 37.0f}, Vector{"g_pfReflectionIntensity", 38.0f},
          Vector{"g_pfDiffusionIntensity", 39.0f}}) {
        float value[4] = {};
        ASSERT_TRUE(table->GetVector4(HashString(v.name), value)) << v.name;
        EXPECT_FLOAT_EQ(value[0], v.first) << v.name;
    }
    EXPECT_STREQ(TextureName(*table, "texEnvironment"), "env\\e28.dds");
    EXPECT_STREQ(TextureName(*table, "texDiffusion"), "env\\e29.dds");
    EXPECT_STREQ(TextureName(*table, "texChunkUnwrapped"), "env\\e30.dds");
    // The fourth texture has its own parameter and leaves the radius a float.
    EXPECT_STREQ(TextureName(*table, "texEnvironment3"), "env\\e31.dds");
}

TEST_F(ChunkSurfaceParamsTest, ATableWithoutRoughnessOrARangeIsLeftAlone) {
    TablePtr plain = SurfaceTable(false);
    const float radius = 10.0f;
    ApplyChunkSurfaceParams(chunk, *plain, &radius);
    // Starts at a value the table should not hold, so the 0 below must have been read from it. The
    // same chunk gives g_fMetal 0.5 when the table has g_fRoughness.
    float value = -1.0f;
    ASSERT_TRUE(plain->GetFloat(HashString("g_fMetal"), value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_STREQ(TextureName(*plain, "texEnvironment"), "");

    // With roughness present but a null range, the radius parameter keeps its initial 0.
    TablePtr noRange = SurfaceTable(true);
    ApplyChunkSurfaceParams(chunk, *noRange, nullptr);
    ASSERT_TRUE(noRange->GetFloat(HashString("g_fMaxEnvironmentRadius"), value));
    EXPECT_EQ(value, 0.0f);
}

TEST(EnvironmentRadiusTest, HalfTheLargerHalfExtentWithinItsBounds) {
    struct Case {
        float width;
        float depth;
        float radius;
    };
    // For 400 by 200 the half extents are 200 and 100, and half the larger is 100. A result out of
    // bounds is not clamped but replaced by 100: 300000 would give 75000, and a width of 2 gets
    // 100 where a width of 3 still gets 25 / 2 = 12.5.
    for (const Case& c : {Case{400.0f, 200.0f, 100.0f}, Case{100.0f, 600.0f, 150.0f}, Case{2.0f, 50.0f, 100.0f},
                          Case{3.0f, 50.0f, 12.5f}, Case{300000.0f, 10.0f, 100.0f}}) {
        // The centre lies off the origin, so a radius taken from corner coordinates instead of
        // extents would fail: 400 wide reaches x = 205, not 200.
        const math3d::BoundingBox box =
            math3d::BoundingBox::FromCenter(Vector3(5.0f, 0.0f, -5.0f), Vector3(c.width / 2, 10.0f, c.depth / 2));
        EXPECT_FLOAT_EQ(EnvironmentRadius(box), c.radius) << c.width << " " << c.depth;
    }
}

}  // namespace
}  // namespace zubo::terrain
