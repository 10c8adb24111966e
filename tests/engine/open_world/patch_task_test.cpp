// Patch loading through the resource file system with a recording renderer: ".qtm" files Python's struct
// packs (tests/fixtures/open_world/make_patch_fixtures.py) read back as written, the files a key names,
// both layers' materials and textures by vertex size, the patch box, missing files, another version, and
// damaged, cut and byte-flipped files, every load ending idle and every list it keeps inside its lists.
#include <gtest/gtest.h>

#include <random>

#include "engine/math3d/matrix4.h"
#include "engine/open_world/open_world_lod_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/open_world/qtm_file.h"
#include "engine/open_world/quad_tree_lod_node.h"
#include "engine/render/camera_base.h"
#include "patch_fixtures.inc"
#include "tests/engine/open_world/distant_test_support.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::world {
namespace {

using testing::HullRenderer;

// Every name and index shown.
class OpenScene final : public IPatchScene {
public:
    // The -1 stands for a name the scene does not know. With both answers fixed, only the cover
    // state and the frustum decide what a patch draws in these tests.
    int32_t FindIndex(const std::string&) override { return -1; }
    bool IsIndexVisible(int32_t) override { return true; }
};

std::vector<float> Params(render::IMaterial* material, const char* name) {
    return static_cast<render::stand_in::StandInMaterial*>(material)->floatArrays[name];
}

// Every part range inside the index list and every index inside the vertices of the layer.
bool ListsAgree(const PatchLayer& layer) {
    // A null list counts as zero, so an empty layer agrees only if it has no indices and its parts
    // ask for none.
    const size_t vertices = (layer.vertices != nullptr ? layer.vertices->size() : 0) +
                            (layer.vertices2 != nullptr ? layer.vertices2->size() : 0);
    const size_t indices = layer.indices != nullptr ? layer.indices->size() : 0;
    for (const QtmPart& part : layer.parts) {
        // The sum is widened to 64 bits because a flipped byte can put firstIndex near the 32-bit
        // limit: 0xFFFFFFFF + 2 would wrap to 1 and pass as inside the list.
        if (uint64_t{part.firstIndex} + part.indexCount > indices)
            return false;
    }
    for (size_t i = 0; i < indices; ++i) {
        if ((*layer.indices)[i] >= vertices)
            return false;
    }
    return true;
}

TEST(QtmFileTest, FilesReadAsPythonPackedThemAndWriteBackTheSame) {
    QtmMesh mesh;
    ASSERT_TRUE(ReadQtmFile(kPatchOpaque.data(), kPatchOpaque.size(), QtmLayer::kOpaque, mesh));
    EXPECT_EQ(mesh.header.version, 1);
    EXPECT_EQ(mesh.header.vertexSize, 20u);
    EXPECT_EQ(mesh.header.lightScale, (std::array<float, 3>{0.5f, 1.0f, 2.0f}));
    ASSERT_EQ(mesh.parts.size(), 4u);
    // The last part ends exactly at the end of the index list: 90 + 30 = 120.
    EXPECT_EQ(mesh.parts[3].id, 3);
    EXPECT_EQ(mesh.parts[3].firstIndex, 90u);
    EXPECT_EQ(mesh.parts[3].indexCount, 30u);
    EXPECT_EQ(mesh.parts[1].centre, (std::array<float, 3>{30.0f, 0.0f, 10.0f}));
    ASSERT_EQ(mesh.vertices.size(), 40u);
    EXPECT_EQ(mesh.vertices[7].position, (std::array<float, 3>{7.0f, 7.0f, 7.0f}));
    EXPECT_EQ(mesh.indices.size(), 120u);
    EXPECT_EQ(WriteQtmFile(mesh), kPatchOpaque);

    // The same mesh object is read into again, so the empty one-UV list below also shows that a
    // read drops the 40 vertices left by the previous one.
    ASSERT_TRUE(ReadQtmFile(kPatchAlphaTwoUv.data(), kPatchAlphaTwoUv.size(), QtmLayer::kAlpha, mesh));
    EXPECT_EQ(mesh.vertices2.size(), 4u);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_EQ(mesh.parts[0].id, 0x105);
    EXPECT_EQ(WriteQtmFile(mesh), kPatchAlphaTwoUv);
    // The opaque layer takes no two UV sets: its indices follow the parts.
    ASSERT_TRUE(ReadQtmFile(kPatchOpaqueTwoUv.data(), kPatchOpaqueTwoUv.size(), QtmLayer::kOpaque, mesh));
    EXPECT_TRUE(mesh.vertices2.empty());
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 2}));

    // Counts beyond the bytes are refused before anything is allocated for them; ranges and indices
    // beyond the lists are the task's to refuse.
    for (const auto& [name, bytes] : kDamagedPatches) {
        // rfind with position 0 is a prefix test: the cases whose names start with "more", and the
        // cut header, must fail in the reader, while the other damaged files must read
        // successfully here.
        const bool counts = name.rfind("more", 0) == 0 || name == "a cut header";
        EXPECT_EQ(ReadQtmFile(bytes.data(), bytes.size(), QtmLayer::kOpaque, mesh), !counts) << name;
    }
    // Each proper prefix must fail, from no bytes up to one byte short; the full size is left out
    // because that file reads.
    for (size_t size = 0; size < kPatchOpaque.size(); ++size)
        EXPECT_FALSE(ReadQtmFile(kPatchOpaque.data(), size, QtmLayer::kOpaque, mesh)) << size;
}

class PatchTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        data->SetPath("ow");
        ASSERT_TRUE(data->Initialize());
    }
    // Progress goes from 1 to 0 within the call, as Load finishes before it returns. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<OpenWorldLodTask> Loaded(const LodNodeKey& key) {
        auto task = OpenWorldLodTask::Create(key, data);
        EXPECT_EQ(task->GetProgress(), 1);
        task->Load();
        EXPECT_EQ(task->GetProgress(), 0);
        return task;
    }

    // Members are destroyed in reverse order, so the render data goes first, while the folder and
    // the renderer still exist.
    HullRenderer renderer;
    testing::DistantFolder folder;
    std::shared_ptr<OWLodRenderData> data = std::make_shared<OWLodRenderData>();
};

TEST_F(PatchTaskTest, TheKeyNamesItsFilesDepthFirstAndEachLayerItsMaterialAndTexture) {
    // The third field of the key comes first in the name: {12, 7, 5} gives 5, then 12, then 7.
    EXPECT_EQ(OpenWorldLodTask::BaseName({12, 7, 5}), "5_12_7");
    folder.Write("5_12_7.qtm", kPatchOpaque);
    folder.Write("5_12_7_alpha.qtm", kPatchAlphaOneUv);
    const auto task = Loaded({12, 7, 5});
    EXPECT_STREQ(task->GetName().c_str(), "OpenWorldTask");
    const std::shared_ptr<QuadTreeLodNode> node = task->GetResult();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetKey(), (LodNodeKey{12, 7, 5}));
    ASSERT_EQ(node->GetOpaque().parts.size(), 4u);
    ASSERT_EQ(node->GetAlpha().parts.size(), 1u);
    render::IMaterial* opaque = node->GetOpaque().material.get();
    EXPECT_STREQ(opaque->GetName(), "instance of shader\\openworldmesh.zfx::OpenWorldTech");
    EXPECT_EQ(HullRenderer::Slots(opaque), (std::map<uint32_t, std::string>{{1, "ow\\5_12_7.png"}}));
    // The first three values are the light scale from the file's header; the fourth, 1, is added
    // by the load.
    EXPECT_EQ(Params(opaque, "lightscale_params"), (std::vector<float>{0.5f, 1.0f, 2.0f, 1.0f}));
    // An alpha file of another version is read; with one UV set it takes the alpha material and its own texture.
    render::IMaterial* alpha = node->GetAlpha().material.get();
    EXPECT_STREQ(alpha->GetName(), "instance of shader\\openworldmesh_alpha.zfx::OpenWorldTech_alpha");
    EXPECT_EQ(HullRenderer::Slots(alpha), (std::map<uint32_t, std::string>{{1, "ow\\5_12_7_alpha.png"}}));
    EXPECT_EQ(folder.files.log.Count("is not found"), 0u);
    // TakeResult hands the node over and leaves the task empty, whereas the GetResult call above
    // left it in place.
    EXPECT_EQ(task->TakeResult(), node);
    EXPECT_EQ(task->GetResult(), nullptr);
}

TEST_F(PatchTaskTest, AnAlphaLayerOfTwoUvSetsTakesTheDetailMaterialTheMergedTextureAndItsLightMap) {
    folder.Write("2_1_3.qtm", kPatchOpaque);
    folder.Write("2_1_3_alpha.qtm", kPatchAlphaTwoUv);
    // The task is a temporary that dies with this statement; the returned shared pointer alone
    // keeps the node alive.
    const auto node = Loaded({1, 3, 2})->GetResult();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetAlpha().vertices2, nullptr);
    EXPECT_EQ(node->GetAlpha().vertices2->size(), 4u);
    EXPECT_EQ(node->GetAlpha().vertices, nullptr);
    render::IMaterial* alpha = node->GetAlpha().material.get();
    EXPECT_STREQ(alpha->GetName(),
                 "instance of shader\\openworldmesh_alpha.zfx::OpenWorldTech_alpha ENABLE_DETAIL=TRUE");
    // Slot 1 takes a texture whose name has no patch key in it, while the light map in slot 5 is
    // named after this patch.
    EXPECT_EQ(HullRenderer::Slots(alpha),
              (std::map<uint32_t, std::string>{{1, "ow\\merge_alpha.png"}, {5, "ow\\2_1_3_alpha_lightmap.png"}}));
    EXPECT_EQ(Params(alpha, "lightscale_params"), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The part boxes widen the patch box: (10, 0, 10) ± (5, 2, 5) among them, and the alpha part's.
    const math3d::BoundingBox& box = node->GetBounds();
    EXPECT_EQ(box.valid, 1u);
    EXPECT_EQ(box.min, (Vector3{5.0f, -2.0f, 5.0f}));
    EXPECT_EQ(box.max, (Vector3{35.0f, 2.0f, 35.0f}));
    // Half of each side: (35 - 5) / 2 = 15 in x and z, (2 - -2) / 2 = 2 in y.
    EXPECT_EQ(box.halfExtents, (Vector3{15.0f, 2.0f, 15.0f}));
}

TEST_F(PatchTaskTest, MissingFilesLeaveANodeOfTwoEmptyLayersThatDrawsNothing) {
    // Declared before the node so that it is destroyed after it.
    zubo::testing::RecordingDevice device;
    const auto node = Loaded({1, 2, 3})->GetResult();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->GetOpaque().parts.empty());
    EXPECT_TRUE(node->GetAlpha().parts.empty());
    EXPECT_TRUE(folder.files.log.Has(0, " OpenWorldLodTask node \"ow\\3_1_2\" is not found!"));
    EXPECT_TRUE(folder.files.log.Has(0, " OpenWorldLodTask alpha node \"ow\\3_1_2_alpha\" is not found!"));
    // Preparation must succeed with nothing to build, or a patch without files would never count
    // as prepared.
    node->Prepare();
    EXPECT_TRUE(node->IsPrepared());
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    OpenScene scene;
    node->Cull(scene, camera.GetFrustum());
    testing::RecordingSink sink;
    node->Draw(sink, 0, 0);
    EXPECT_TRUE(sink.submitted.empty());
}

TEST_F(PatchTaskTest, AnOpaqueFileOfAnotherVersionEndsTheLoadIdleWithoutANode) {
    folder.Write("1_0_0.qtm", kPatchOpaqueVersion2);
    folder.Write("1_0_0_alpha.qtm", kPatchAlphaOneUv);
    const auto task = Loaded({0, 0, 1});
    // Idle does not mean loaded: progress is 0 yet there is no node, even though the alpha file is
    // present. Missing or damaged files differ, as they still give a node with empty layers, so
    // callers have to check the result.
    EXPECT_EQ(task->GetResult(), nullptr);
    EXPECT_EQ(folder.files.log.Count("qtm file version error!"), 1u);
}

// Counts, ranges and indices beyond their lists leave the layer empty, logged, and the load ends idle.
TEST_F(PatchTaskTest, DamagedLayersDrawNothing) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = kDamagedPatches;
    // The reader accepts this file, as the first test shows, so the refusal has to come from the
    // task's own checks.
    cases.emplace_back("vertices of two UV sets in the opaque layer", kPatchOpaqueTwoUv);
    for (const auto& [name, bytes] : cases) {
        folder.Write("1_0_0.qtm", bytes);
        folder.Write("1_0_0_alpha.qtm", bytes);
        const auto node = Loaded({0, 0, 1})->GetResult();
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(node->GetOpaque().parts.empty()) << name;
        EXPECT_EQ(node->GetOpaque().material, nullptr) << name;
        EXPECT_EQ(folder.files.log.Count("OpenWorldLodTask file \"ow\\1_0_0.qtm\" is damaged!"), 1u) << name;
        // Cleared for each case, because the count of exactly one above would otherwise include
        // the messages of earlier cases.
        folder.files.log.Clear();
    }
}

// Cut and byte-flipped files through the whole load and the node's preparation, culling and drawing.
TEST_F(PatchTaskTest, CutAndFlippedFilesEndIdleWithListsInsideTheirBounds) {
    zubo::testing::RecordingDevice device;
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    camera.SetPerspective(90.0f, 1.0f, 1.0f, 10000.0f);
    Matrix at = Matrix::Identity();
    // From z = -100 the nearest part edge, z = 5, is 105 away, where a 90 degree view reaches 105
    // to each side; the parts span only 15 either side of x = 20, so the frustum leaves them all
    // in.
    at.SetTranslation({20.0f, 0.0f, -100.0f});
    camera.SetWorldMatrix(at);
    OpenScene scene;
    // A fixed seed gives the same damaged files on each run, so a failure can be repeated.
    std::mt19937 random(1133);
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> files;
    // Starts with an empty file and grows by five bytes; each cut opaque file is paired with an
    // intact alpha file.
    for (size_t size = 0; size <= kPatchOpaque.size(); size += 5)
        files.emplace_back(std::vector<uint8_t>(kPatchOpaque.begin(), kPatchOpaque.begin() + size), kPatchAlphaTwoUv);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> opaque = kPatchOpaque, alpha = kPatchAlphaTwoUv;
        // One to four writes per file, e.g. round 6 makes 1 + 6 % 4 = 3. A write may hit the same
        // byte twice or store the value already there, so some files change less.
        for (int flips = 1 + round % 4; flips > 0; --flips) {
            opaque[random() % opaque.size()] = static_cast<uint8_t>(random());
            alpha[random() % alpha.size()] = static_cast<uint8_t>(random());
        }
        files.emplace_back(std::move(opaque), std::move(alpha));
    }
    size_t drawn = 0;
    for (const auto& [opaque, alpha] : files) {
        folder.Write("1_0_0.qtm", opaque);
        folder.Write("1_0_0_alpha.qtm", alpha);
        const auto node = Loaded({0, 0, 1})->GetResult();
        // No node is a valid outcome here, for example when a flip changes the opaque file's
        // version.
        if (node == nullptr)
            continue;
        // The lists must be checked before Prepare, which releases them once the buffers are made.
        EXPECT_TRUE(ListsAgree(node->GetOpaque()));
        EXPECT_TRUE(ListsAgree(node->GetAlpha()));
        node->Prepare();
        // Both drawing paths run on each file: whole draws the patch despite the mask, uncovered
        // goes part by part and leaves out chunk 1.
        for (CoverState state : {CoverState::kWhole, CoverState::kUncovered}) {
            node->SetCover(CoverMask().set(1), state);
            node->Cull(scene, camera.GetFrustum());
            testing::RecordingSink sink;
            node->Draw(sink, 0, 0);
            drawn += sink.submitted.size();
        }
    }
    // Without this lower bound the test would also pass if every file were refused and nothing
    // reached the drawing code.
    EXPECT_GT(drawn, 100u) << "most flips leave a patch to draw";
    folder.files.log.Clear();
}

}  // namespace
}  // namespace zubo::world
