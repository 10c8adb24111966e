/*
 * Loads binary model fixtures through LoadGim and checks the arrays, ranges, materials and bounds
 * that come out, for the most part against expectation files read back by ReadExpected. Later
 * tests take loaded data a step further, into DecideGpuSkin, the bone palettes and the render
 * adapter. A refused file shows up as a null pointer plus a log line, so the failure tests look at
 * both. The renderer interface and the factory's skinning switch are shared beyond one test, and a
 * test that sets one puts it back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/model/gpu_skin.h"
#include "engine/world/model/i_render_data_adapter.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_vertex_data_loader.h"
#include "engine/world/model/model_factory_switches.h"
#include "tests/engine/world/model/mesh_test_support.h"

namespace zubo::world::testing {
namespace {

// Takes ownership at once, so the data is deleted when the pointer leaves scope, and a refused
// file becomes a null pointer the tests can compare.
VertexDataPtr Load(const std::string& gim) { return VertexDataPtr(LoadGim(gim.c_str(), nullptr, nullptr, 0)); }

// Bit-for-bit: NaNs included.
void ExpectSameBits(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what) {
    // Equal sizes are settled first, or memcmp could read past the shorter array. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // Stricter than == in the other direction too: 0.0 and -0.0 compare equal as floats but differ
    // here.
    EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0) << what;
}

// GoogleTest builds a new fixture object for each test, so both members are in place before a body
// runs and go away after it.
class MeshVertexDataTest : public ::testing::Test {
protected:
    MeshFixtureFiles files;
    // Registers itself as the track reader when built and sets the reader back to null when
    // destroyed, so it has to live as long as files are being loaded.
    StandInTrackReader tracks;
};

// The arrays of each file equal what the writer put in, as numpy reads them back.
TEST_F(MeshVertexDataTest, ArraysEqualTheWritersArrays) {
    struct Case {
        const char* name;
        uint32_t vertices;
        uint32_t triangles;
        uint8_t layers;
        bool tangents;
    };
    // The two static files have the same counts and differ in tangents; half50002 is the one row
    // with a second UV layer.
    const Case cases[] = {
        {"static50000", 7, 3, 1, false}, {"static50001", 7, 3, 1, true},  {"half50002", 6, 2, 2, false},
        {"tracks50001", 7, 3, 1, false}, {"tracks50003", 7, 3, 1, false},
    };
    for (const Case& c : cases) {
        VertexDataPtr data = Load(std::string(c.name) + ".gim");
        // Ends the whole test, so rows after a file that fails to load are not tried.
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(data->GetVertexCount(), c.vertices) << c.name;
        EXPECT_EQ(data->GetTriangleCount(), c.triangles) << c.name;
        EXPECT_EQ(data->GetUvLayerCount(), c.layers) << c.name;
        EXPECT_EQ(data->HasTangents(), c.tangents) << c.name;
        const std::string base = c.name;
        ExpectSameBits(data->GetPositions(), ReadExpected<float>(base + ".positions"), base + " positions");
        ExpectSameBits(data->GetNormals(), ReadExpected<float>(base + ".normals"), base + " normals");
        ExpectSameBits(data->GetUvs(0), ReadExpected<float>(base + ".uv0"), base + " uv0");
        EXPECT_EQ(data->GetColours(), ReadExpected<uint32_t>(base + ".colours")) << c.name;
        // A second layer is asked for only where the row promises one; the other rows have no uv1
        // expectation to read.
        if (c.layers > 1) {
            ExpectSameBits(data->GetUvs(1), ReadExpected<float>(base + ".uv1"), base + " uv1");
        }
        if (c.tangents) {
            ExpectSameBits(data->GetTangents(), ReadExpected<float>(base + ".tangents"), base + " tangents");
        }
    }
}

TEST_F(MeshVertexDataTest, SubMeshRangesAreRunningSums) {
    VertexDataPtr data = Load("static50000.gim");
    ASSERT_NE(data, nullptr);
    const std::vector<SubMeshRange>& ranges = data->GetRanges();
    ASSERT_EQ(ranges.size(), 2u);
    // Sub-mesh 0 has 3 vertices and one triangle, so sub-mesh 1 starts at vertex 3 and index 3.
    // The totals agree with the table above: 3 + 4 = 7 vertices, and 3 + 6 = 9 indices, or 3
    // triangles.
    EXPECT_EQ(ranges[0].firstVertex, 0u);
    EXPECT_EQ(ranges[1].firstVertex, 3u);
    EXPECT_EQ(ranges[1].firstIndex, 3u);
    EXPECT_EQ(ranges[1].vertexCount, 4u);
    EXPECT_EQ(ranges[1].indexCount, 6u);
    EXPECT_EQ(data->GetExtraStride(), 4u + 8u);
    EXPECT_EQ(std::string(data->GetSubMeshes()[1].name), "sub1");
    // One side is a std::string, so characters are compared; two bare char pointers would compare
    // addresses.
    EXPECT_EQ(data->GetName().c_str(), std::string("static50000.gim"));
}

// Versions outside 0x50000 to 0x50003 are refused with their line.
TEST_F(MeshVertexDataTest, VersionsOutsideTheRangeAreRefused) {
    // Null alone would not tell the two refusals apart, so each load is followed by a look for its
    // own log line.
    EXPECT_EQ(Load("too_new.gim"), nullptr);
    EXPECT_TRUE(files.log.Contains("gim file version is too new"));
    EXPECT_EQ(Load("too_old.gim"), nullptr);
    EXPECT_TRUE(files.log.Contains("gim file version is too old"));
}

TEST_F(MeshVertexDataTest, MissingFilesAreLogged) {
    EXPECT_EQ(Load("absent.gim"), nullptr);
    EXPECT_TRUE(files.log.Contains("gim file absent.gim is not found!"));
    // Here the description exists and its mesh does not: the loader gets past the first file and
    // looks for a mesh under the same base name.
    EXPECT_EQ(Load("lonely.gim"), nullptr);
    EXPECT_TRUE(files.log.Contains("mesh file lonely.mesh is not found!"));
}

TEST_F(MeshVertexDataTest, NamedMeshFileServesTheDescription) {
    VertexDataPtr data = Load("named_mesh.gim");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetVertexCount(), 7u);
}

// Generated tangents equal the numpy computation of the same method.
TEST_F(MeshVertexDataTest, GeneratedTangentsEqualTheNumpyReference) {
    for (const char* name : {"tangents_mirrored", "tangents_degenerate"}) {
        VertexDataPtr data = Load(std::string(name) + ".gim");
        ASSERT_NE(data, nullptr) << name;
        ASSERT_TRUE(data->HasTangents()) << name;
        const std::vector<float> expected = ReadExpected<float>(std::string(name) + ".tangents");
        const std::vector<float>& actual = data->GetTangents();
        ASSERT_EQ(actual.size(), expected.size()) << name;
        for (size_t i = 0; i < actual.size(); ++i) {
            // A tolerance instead of equal bits, because these values are calculated at load time
            // and rounding may differ between the two computations.
            EXPECT_NEAR(actual[i], expected[i], 2e-4f) << name << " component " << i;
        }
    }
}

// Lengths carry the handedness: 3 on the mirrored half, 1 elsewhere; degenerate vertices get the
// turned normal (about X for normals along Y).
TEST_F(MeshVertexDataTest, TangentLengthsAndTurnedNormals) {
    VertexDataPtr mirrored = Load("tangents_mirrored.gim");
    ASSERT_NE(mirrored, nullptr);
    int longOnes = 0;
    int unitOnes = 0;
    const std::vector<float>& t = mirrored->GetTangents();
    for (size_t v = 0; v < t.size() / 3; ++v) {
        const float length = std::sqrt(t[v * 3] * t[v * 3] + t[v * 3 + 1] * t[v * 3 + 1] + t[v * 3 + 2] * t[v * 3 + 2]);
        // Each comparison adds 0 or 1. The two windows cannot overlap, so the sum below reaches
        // the vertex count only if every tangent has one of the two lengths; a length of 2, or a
        // NaN, is counted in neither.
        longOnes += std::fabs(length - 3.0f) < 1e-3f;
        unitOnes += std::fabs(length - 1.0f) < 1e-3f;
    }
    EXPECT_GT(longOnes, 0);
    EXPECT_GT(unitOnes, 0);
    EXPECT_EQ(longOnes + unitOnes, static_cast<int>(t.size() / 3));

    VertexDataPtr degenerate = Load("tangents_degenerate.gim");
    ASSERT_NE(degenerate, nullptr);
    // Index of the sixth vertex from the end, which needs a mesh of at least six vertices. This
    // one has its normal along Y, and the next one has a sideways normal.
    const size_t up = degenerate->GetVertexCount() - 6;
    const float* upTangent = &degenerate->GetTangents()[up * 3];
    EXPECT_FLOAT_EQ(upTangent[0], 0.0f);
    EXPECT_FLOAT_EQ(upTangent[1], 0.0f);
    EXPECT_FLOAT_EQ(upTangent[2], 1.0f);
    const float* n = &degenerate->GetNormals()[(up + 1) * 3];
    const float* side = &degenerate->GetTangents()[(up + 1) * 3];
    // The normal (x, y, z) gives a tangent with z first and -x last. Those parts cancel in the dot
    // product, x*z - z*x = 0, so the tangent stays at right angles to the normal. For a normal
    // along Y both would be 0, which is why that case above needs a different turn.
    EXPECT_FLOAT_EQ(side[0], n[2]);
    EXPECT_FLOAT_EQ(side[2], -n[0]);
}

TEST_F(MeshVertexDataTest, SkinnedFilesReadBonesWithAndWithoutMask) {
    for (const char* name : {"skinned50002", "skinned50003"}) {
        VertexDataPtr data = Load(std::string(name) + ".gim");
        ASSERT_NE(data, nullptr) << name;
        ASSERT_TRUE(data->IsSkinned());
        // Valid only because IsSkinned was asserted just before; plain vertex data must not be
        // cast this way.
        auto& skinned = static_cast<MeshSkelVertexData&>(*data);
        ExpectSameBits(data->GetPositions(), ReadExpected<float>(std::string(name) + ".positions"), name);
        EXPECT_EQ(skinned.GetBoneIndices(), ReadExpected<uint8_t>(std::string(name) + ".bones")) << name;
        ExpectSameBits(skinned.GetWeights(), ReadExpected<float>(std::string(name) + ".weights"), name);
        const bool masked = std::string(name) == "skinned50003";
        // Without a mask in the file the set stays empty. With one it holds six bones, among them
        // 200, which is in neither palette of this same file, so the set is not gathered from the
        // vertices.
        EXPECT_EQ(skinned.GetBonesInUse().count(), masked ? 6u : 0u) << name;
        EXPECT_EQ(skinned.GetBonesInUse().test(200), masked) << name;
    }
}

// The GPU is chosen only with the factory's switch on and every sub-mesh fit for it.
TEST_F(MeshVertexDataTest, GpuSkinChoice) {
    MaterialRenderer renderer;
    NamedTechnique shaded("model.fx::TSkin", false);
    NamedTechnique lost("model.fx::TShader", true);
    auto skinnable = MacroMaterial(&shaded, {"GPU_SKIN_ENABLE"});
    auto plain = MacroMaterial(&shaded, {});
    auto broken = MacroMaterial(&lost, {"GPU_SKIN_ENABLE"});
    // Declares no macro, like plain, but uses the renderer's plain technique; the last row expects
    // that to be fit for the GPU all the same.
    auto noShader = MacroMaterial(&renderer.plainTechnique, {});
    struct Case {
        const char* what;
        bool switchOn;
        render::IMaterial* second;
        const char* cloth;
        bool gpu;
    };
    // Each row changes one thing from the first. Only the second sub-mesh varies, so a false
    // result shows that a single unfit sub-mesh moves the whole mesh to the CPU.
    const Case cases[] = {
        {"all fit", true, skinnable.get(), "", true},         {"switch off", false, skinnable.get(), "", false},
        {"cloth", true, skinnable.get(), "cape", false},      {"lost effect", true, broken.get(), "", false},
        {"no GPU_SKIN_ENABLE", true, plain.get(), "", false}, {"plain technique", true, noShader.get(), "", true},
    };
    // Declared after the materials and so destroyed before them; the sub-meshes hold bare pointers
    // to materials the test owns.
    VertexDataPtr data = Load("skinned50003.gim");
    ASSERT_NE(data, nullptr);
    auto& skinned = static_cast<MeshSkelVertexData&>(*data);
    for (const Case& c : cases) {
        GetModelFactorySwitches().gpuSkinning = c.switchOn;
        // Palettes left by an earlier row would spoil the emptiness check below. The flag is not
        // cleared here, so the second row also shows that DecideGpuSkin lowers a flag the first
        // row raised.
        skinned.GetPalettes().clear();
        skinned.GetSubMeshes()[0].material = skinnable.get();
        skinned.GetSubMeshes()[1].material = c.second;
        skinned.GetSubMeshes()[1].apexCloth = c.cloth;
        DecideGpuSkin(skinned);
        EXPECT_EQ(skinned.GetFlag(MeshVertexData::kGpuSkin), c.gpu) << c.what;
        EXPECT_EQ(skinned.GetPalettes().empty(), !c.gpu) << c.what;
    }
    EXPECT_TRUE(files.log.Contains("had lost some effect files, so GpuSkin convert to CpuSkin!"));
    // The switch outlives this test, so it is turned off again for those that follow.
    GetModelFactorySwitches().gpuSkinning = false;
}

// Palettes list each sub-mesh's bones in the order of first use, without "no influence".
TEST_F(MeshVertexDataTest, BonePalettesFollowFirstUse) {
    VertexDataPtr data = Load("skinned50003.gim");
    ASSERT_NE(data, nullptr);
    auto& skinned = static_cast<MeshSkelVertexData&>(*data);
    // Must come before FillPaletteSlots, which looks bones up in these lists.
    BuildBonePalettes(skinned);
    ASSERT_EQ(skinned.GetPalettes().size(), 2u);
    EXPECT_EQ(skinned.GetPalettes()[0], (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(skinned.GetPalettes()[1], (std::vector<uint8_t>{3, 4}));
    EXPECT_GE(skinned.GetSecondPalettes()[1].capacity(), MeshSkelVertexData::kReservedPaletteEntries);
    // One entry for each of the four influences of the 6 vertices, all still 255 until the slots
    // are filled.
    EXPECT_EQ(skinned.GetPaletteMap(), std::vector<uint8_t>(6 * 4, 255));
    // The slots name each vertex's bones in its sub-mesh's palette; no influence stays 255.
    FillPaletteSlots(skinned);
    const std::vector<uint8_t>& slots = skinned.GetPaletteMap();
    int named = 0;
    for (size_t sub = 0; sub < 2; ++sub) {
        const SubMeshRange& range = skinned.GetRanges()[sub];
        // Ranges count vertices and this array counts influences, four to a vertex: 3 vertices
        // from vertex 3 on would be entries 12 to 23.
        for (size_t k = range.firstVertex * 4; k < (range.firstVertex + range.vertexCount) * 4; ++k) {
            const uint8_t bone = skinned.GetBoneIndices()[k];
            if (bone == 255) {
                EXPECT_EQ(slots[k], 255) << k;
                continue;
            }
            // Stops before the lookup below, since a slot left at 255 would index far past a
            // palette of two or three bones.
            ASSERT_LT(slots[k], skinned.GetPalettes()[sub].size()) << k;
            // Slots start again at 0 in each sub-mesh: bone 3 is slot 0 and bone 4 slot 1 in the
            // second palette.
            EXPECT_EQ(skinned.GetPalettes()[sub][slots[k]], bone) << k;
            ++named;
        }
    }
    // The palettes hold 3 + 2 bones, each used at least once. This also keeps the loop from
    // passing on a mesh where no influence names a bone.
    EXPECT_GE(named, 5);
}

TEST_F(MeshVertexDataTest, AdapterReadsTheArrays) {
    VertexDataPtr data = Load("skinned50003.gim");
    VertexDataPtr plain = Load("static50000.gim");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(plain, nullptr);
    IRenderDataAdapter& adapter = data->GetRenderDataAdapter();
    // Repeated calls give the same adapter object.
    EXPECT_EQ(&adapter, &data->GetRenderDataAdapter());
    // Pointers are compared, not contents: the adapter exposes the data's own arrays, so what it
    // returns is good only while the data lives and its arrays are not reallocated.
    EXPECT_EQ(adapter.GetPositions(), data->GetPositions().data());
    EXPECT_EQ(adapter.GetSubMeshCount(), 2u);
    EXPECT_EQ(adapter.GetBoneIndices(), static_cast<MeshSkelVertexData&>(*data).GetBoneIndices().data());
    IRenderDataAdapter& plainAdapter = plain->GetRenderDataAdapter();
    // Arrays the mesh does not have are reported as null, so a user of the adapter has to check
    // before reading.
    EXPECT_EQ(plainAdapter.GetBoneIndices(), nullptr);
    EXPECT_EQ(plainAdapter.GetBoneWeights(), nullptr);
    EXPECT_EQ(plainAdapter.GetTangents(), nullptr);
    EXPECT_EQ(plainAdapter.GetUvArrays()[0], plain->GetUvs(0).data());
    EXPECT_EQ(plainAdapter.GetUvArrays()[1], nullptr);
    EXPECT_EQ(plainAdapter.GetIndices(), plain->GetIndices().data());
    EXPECT_EQ(plainAdapter.GetSubMeshRanges(), plain->GetRanges().data());
}

// A group's materials are linked by unique value or index, an index beyond the group mended to
// 0; without a group every distinct value gets a material of the plain technique.
TEST_F(MeshVertexDataTest, MaterialsFromTheGroupOrReplacements) {
    MaterialRenderer renderer;
    SetEngineInterface(EngineInterface::kRenderer, &renderer);
    auto first = MacroMaterial(nullptr, {});
    auto second = MacroMaterial(nullptr, {});
    MemoryMaterialGroupData group;
    group.materials = {first.get(), second.get()};
    // Identifiers pair with materials by position: the first belongs to first, the second to
    // second.
    group.ids = {render::MaterialId{{1, 2, 3, 4}}, render::MaterialId{{9, 9, 9, 9}}};
    renderer.group = &group;
    {
        VertexDataPtr data = Load("materials.gim");
        ASSERT_NE(data, nullptr);
        // The group's path is the description's name with another extension, and it is requested
        // once for the whole file, not once per sub-mesh.
        EXPECT_EQ(renderer.groupRequests, std::vector<std::string>{"materials.mtg"});
        EXPECT_TRUE(files.log.Has(1, "[WARNING] SubMesh 1 ref to a wrong Material id 2") ||
                    files.log.Contains("SubMesh 1 ref to a wrong Material id 2"));
        // The group has two materials, so 0 and 1 are valid and the file's 2 is replaced by 0.
        EXPECT_EQ(data->GetSubMeshes()[1].materialIndex, 0u);
        // Linked by value: the second sub-mesh's value is the first material's identifier.
        EXPECT_EQ(data->GetSubMeshes()[1].material, first.get());
        EXPECT_EQ(data->GetSubMeshes()[0].material, first.get());
        EXPECT_EQ(data->GetSubMeshes()[1].linkedIndex, 0u);
        // The renderer added one reference when it handed the group out; the loaded data holds it
        // until the end of this scope.
        EXPECT_EQ(group.references, 2);
    }
    EXPECT_EQ(group.references, 1);
    // From here on the renderer answers group requests with null, which leads the loader to make
    // replacements.
    renderer.group = nullptr;
    {
        VertexDataPtr data = Load("static50000.gim");
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(files.log.Contains("CreateMaterialGroupData static50000.mtg failed"));
        EXPECT_TRUE(files.log.Contains("Failed to load static50000.mtg"));
        // Both sub-meshes carry no value: one replacement serves them.
        EXPECT_EQ(renderer.made.size(), 1u);
        EXPECT_EQ(data->GetSubMeshes()[0].material, renderer.made[0].get());
        EXPECT_EQ(data->GetSubMeshes()[1].material, renderer.made[0].get());
        EXPECT_EQ(renderer.techniqueRequests, std::vector<std::string>{"<ModelNormalTech>::TNoShader"});
    }
    // The renderer still owns the replacement, so it can be read after the data is gone. A count
    // of 0 shows the data gave back what it took.
    EXPECT_EQ(renderer.made[0]->references, 0);
    // The renderer is a local of this test, so the interface must let go of it before it is
    // destroyed.
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
}

// Empty bounds become the box around the sub-mesh's vertices; given ones stay.
TEST_F(MeshVertexDataTest, EmptyBoundsAreComputed) {
    VertexDataPtr data = Load("bounds.gim");
    ASSERT_NE(data, nullptr);
    const SubMeshDesc& given = data->GetSubMeshes()[1];
    // These come from the file; the sub-mesh below has empty bounds there and gets them from its
    // vertices.
    EXPECT_FLOAT_EQ(given.center[1], 2.0f);
    EXPECT_FLOAT_EQ(given.radius, 4.0f);
    const SubMeshDesc& computed = data->GetSubMeshes()[0];
    const std::vector<float>& p = data->GetPositions();
    for (int axis = 0; axis < 3; ++axis) {
        // Sub-mesh 0 is the first three vertices, with three floats each, so the Y values are
        // p[1], p[4] and p[7].
        const float low = std::min({p[axis], p[3 + axis], p[6 + axis]});
        const float high = std::max({p[axis], p[3 + axis], p[6 + axis]});
        // Middle and half width of the span: from 1 to 5 the centre is 3 and the half extent 2.
        EXPECT_FLOAT_EQ(computed.center[axis], (low + high) / 2) << axis;
        EXPECT_FLOAT_EQ(computed.halfExtents[axis], (high - low) / 2) << axis;
    }
    // The radius is the largest half extent, not half the box's diagonal: extents of 1, 2 and 3
    // give 3.
    EXPECT_FLOAT_EQ(computed.radius,
                    std::max({computed.halfExtents[0], computed.halfExtents[1], computed.halfExtents[2]}));
}

}  // namespace
}  // namespace zubo::world::testing
