#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/python/python_options.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/worker_thread_pool.h"
#include "engine/world/space/i_model_physics_maker.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/model_objects/bone_data.h"
#include "engine/world/model_objects/bone_palette_manager.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/space/space_node.h"
#include "engine/world/scene/world_content_makers.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_animation_node.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/physics_description.h"
#include "engine/world/model/socket.h"
#include "tests/engine/math3d/eigen_reference.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/null_ragdoll.h"
#include "tests/support/null_game.h"

namespace zubo::world::testing {
namespace {

// skin_body.gim: a leg of five bones (root, hip, knee, foot, head) over skin_anims.gis, whose
// "Stand" holds the bind placement and whose "Walk" moves the root by (1, 0.5, 0.25) per 100 ms
// key; its companion document starts "Stand". skin_cape.gim has the same skeleton and a cloth
// sub-mesh, so it never skins on the GPU.
class ModelSkeletalTest : public ModelTest {
protected:
    void SetUp() override {
        savedSwitches = GetWorldSwitches();
        RegisterSkelAnimsData();
        RegisterSkeletalMeshData();
        FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
        ModelSkeletal::SetFrameCounter([] { return frame; });
    }
    void TearDown() override {
        ModelTest::TearDown();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        ModelSkeletal::SetFrameCounter(nullptr);
        GetWorldSwitches() = savedSwitches;
        GetModelFactorySwitches().gpuSkinning = false;
    }

    ModelSkeletal* CreateSkinned(const char* path) {
        Model* model = Create(path);
        auto* skinned = dynamic_cast<ModelSkeletal*>(model);
        EXPECT_NE(skinned, nullptr) << path;
        return skinned;
    }
    static uint16_t Clip(ModelSkeletal& model, const char* name) { return model.GetAnimation()->FindAnimation(name); }
    static void Play(ModelSkeletal& model, const char* name) {
        ASSERT_TRUE(model.GetAnimation()->PlayAnimation(Clip(model, name), 0.0f, 0, 0.0f, 4, 1.0f, 1)) << name;
    }
    static Vector3 RootSkinTranslation(ModelSkeletal& model) {
        const Matrix& root = model.GetMesh(0)->GetSkinMatrices()[0];
        return Vector3(root.m[3][0], root.m[3][1], root.m[3][2]);
    }

    static inline uint32_t frame = 0;
    WorldSwitches savedSwitches;
};

// The world's mesh data of a skinned file makes a skeletal model from the skinned pool, whose
// animation component holds the mesh's skeleton and the animation file it names.
TEST_F(ModelSkeletalTest, ASkinnedFileMakesASkeletalModelWithItsAnimation) {
    const size_t before = ModelFactory::GetPooledCount();
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(ModelFactory::GetPooledCount(), before + 1);
    EXPECT_TRUE(model->IsSkeletal());
    EXPECT_TRUE(model->IsAnimated());
    AnimationComponent* animation = model->GetAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->HasSkeletonData());
    EXPECT_EQ(animation->GetAnimator().boneNames, (std::vector<std::string>{"root", "hip", "knee", "foot", "head"}));
    EXPECT_NE(Clip(*model, "Walk"), AnimationComponent::kNone);
    EXPECT_EQ(model->GetMeshCount(), 1u);
    EXPECT_EQ(model->GetMesh(0)->GetBoneCount(), 5);
    // A static file still makes a plain model.
    Model* plain = Create("head.gim");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsSkeletal());
}

// The physics' side of the skeleton: a bone it drives keeps the world matrix written to it through the
// animation's refresh, its children follow it from their own poses, and handed back it is animated again.
TEST_F(ModelSkeletalTest, ABonePhysicsDrivesKeepsItsWorldMatrixAndLeadsItsChildren) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    Play(*model, "Stand");
    model->Update();
    const uint16_t hip = 1;
    const uint16_t knee = 2;
    Matrix animated;
    ASSERT_TRUE(model->GetBoneMatrixInSpace(hip, animated, AnimationComponent::kSpaceWorld, -1.0f));
    const Matrix placed = Matrix::MakeRotationZ(0.5f) * Matrix::MakeTranslation(2.0f, 5.0f, -1.0f);
    model->SetBonePhysics(hip, true);
    EXPECT_TRUE(model->IsBonePhysics(hip));
    model->SetBoneWorldMatrix(hip, placed);
    model->UpdateBones();
    Matrix out;
    ASSERT_TRUE(model->GetBoneMatrixInSpace(hip, out, AnimationComponent::kSpaceWorld, -1.0f));
    EXPECT_TRUE(out.NearlyEquals(placed));
    // The knee stands (0, -1.5, 0.3) from the hip, now in the hip's turned frame.
    ASSERT_TRUE(model->GetBoneMatrixInSpace(knee, out, AnimationComponent::kSpaceWorld, -1.0f));
    EXPECT_TRUE(out.NearlyEquals(Matrix::MakeTranslation(0.0f, -1.5f, 0.3f) * placed));
    model->SetBonePhysics(hip, false);
    model->UpdateBones();
    ASSERT_TRUE(model->GetBoneMatrixInSpace(hip, out, AnimationComponent::kSpaceWorld, -1.0f));
    EXPECT_TRUE(out.NearlyEquals(animated));
}

// A ragdoll moves the bones of a model that plays no clip: each update skins the pose it wrote, so that the
// drawn figure falls with its bodies.
TEST_F(ModelSkeletalTest, AnActiveRagdollsBonesAreSkinnedWithoutAClip) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetAnimation()->GetCurrentAnimation(), AnimationComponent::kNone);
    model->Update();
    const Vector3 rest = RootSkinTranslation(*model);
    auto* physics = new RecordingPhysicsListener;
    model->SetPhysicsListener(physics);
    model->SetPhysicsEnable(true);
    ASSERT_TRUE(model->HasActivePhysics());
    const uint16_t root = 0;
    model->SetBonePhysics(root, true);
    model->SetBoneWorldMatrix(root, Matrix::MakeTranslation(0.0f, -3.0f, 0.0f));
    model->Update();
    EXPECT_NEAR(RootSkinTranslation(*model).y, rest.y - 3.0f, 1e-4f);
    // Switched off, the still model is left as it stands.
    model->SetPhysicsEnable(false);
    model->SetBoneWorldMatrix(root, Matrix::MakeTranslation(0.0f, 2.0f, 0.0f));
    model->Update();
    EXPECT_NEAR(RootSkinTranslation(*model).y, rest.y - 3.0f, 1e-4f);
}

// A physics listener that asks its model for bones as it goes, as a ragdoll handing its bones back does.
class BoneAskingListener final : public ISpaceObject::IPhysicsListener {
public:
    BoneAskingListener(ModelSkeletal& model, int& bones) : model(model), bones(bones) {}
    void Release() override {
        bones = model.GetBoneCount();
        delete this;
    }
    void OnEnterScene(INodeScene*) override {}
    void OnLeaveScene(INodeScene*) override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }
    void GetBoundingBox(math3d::BoundingBox&) const override {}

private:
    ModelSkeletal& model;
    int& bones;
};

TEST_F(ModelSkeletalTest, ItsPhysicsListenerGoesWhileTheSkeletonIsStillThere) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    int bones = -1;
    model->SetPhysicsListener(new BoneAskingListener(*model, bones));
    model->Release();
    EXPECT_EQ(bones, 5);
}

// The collision module's side as the test sets it: a ragdoll that notes what it is handed.
class SoundNotingRagdoll final : public NullRagdoll {
public:
    explicit SoundNotingRagdoll(std::vector<std::string>& journal) : journal(journal) {}
    void SetEnabled(bool on) override { journal.push_back(on ? "enabled" : "disabled"); }
    void LoadSounds(utils::IXmlDoc& section) override {
        std::string active;
        std::string first;
        section.GetAttrString(nullptr, "ActiveSound", &active, "");
        section.GetChildAttrString("RigidBodys", 0, "Sound", &first, "");
        journal.push_back("sounds " + active + " " + first);
    }

private:
    std::vector<std::string>& journal;
};

class RagdollMaker final : public IModelPhysicsMaker {
public:
    RagdollMaker() { SetModelPhysicsMaker(this); }
    ~RagdollMaker() override { SetModelPhysicsMaker(nullptr); }
    bool MakesPhysical(IModelBase&, const PhysicsDescription&) override { return false; }
    ISpaceObject::IPhysicsListener* CreateListener(IModelBase&, const PhysicsDescription&) override {
        return new SoundNotingRagdoll(journal);
    }
    std::vector<std::string> journal;
};

TEST_F(ModelSkeletalTest, ItsRagdollIsMadeDisabledAndTakesTheDescriptionsSounds) {
    RagdollMaker maker;
    ModelSkeletal* model = CreateSkinned("skin_ragdoll.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetRagdoll(), nullptr);
    EXPECT_NE(model->Model::GetSegment(0)->GetMeshData()->GetPhysicsSound(), nullptr);
    EXPECT_EQ(maker.journal, (std::vector<std::string>{"disabled", "sounds sound/fall.fev:event/start thump"}));
}

// Entering a scene plays the current clip, else the file's initial one ("Stand").
TEST_F(ModelSkeletalTest, EnteringASceneStartsTheAutomaticAnimation) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetAnimation()->GetCurrentAnimation(), AnimationComponent::kNone);
    model->OnEnterScene(nullptr);
    EXPECT_EQ(model->GetAnimation()->GetCurrentAnimation(), Clip(*model, "Stand"));
    EXPECT_TRUE(model->GetAnimation()->IsPlaying(Clip(*model, "Stand"), AnimationComponent::kKindSkeletal));
}

// A scene file's skinned model of a single clip plays it as it is read; one of two clips waits for its scene.
TEST_F(ModelSkeletalTest, ASceneFilesModelOfOneClipPlaysIt) {
    const char* text =
        R"(<Root><Scene><Entities><AllFiles><F Path="skin_one.gim"/><F Path="skin_body.gim"/></AllFiles>)"
        R"(<Models><M FilePathIndex="0" Flag="2" Name="one"/><M FilePathIndex="1" Flag="2" Name="two"/></Models>)"
        R"(</Entities></Scene></Root>)";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(text, std::strlen(text)));
    SceneUnserializer reader(WorldContentMakers::Instance());
    ASSERT_TRUE(reader.LoadDocument(*document.Get(), "town.scn", nullptr, nullptr, nullptr));
    ASSERT_EQ(reader.GetCreatedObjects().size(), 2u);
    auto* one = dynamic_cast<ModelSkeletal*>(reader.GetCreatedObjects()[0]);
    auto* two = dynamic_cast<ModelSkeletal*>(reader.GetCreatedObjects()[1]);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->GetAnimation()->GetCurrentAnimation(), Clip(*one, "Walk"));
    EXPECT_TRUE(one->GetAnimation()->IsPlaying(Clip(*one, "Walk"), AnimationComponent::kKindSkeletal));
    EXPECT_EQ(two->GetAnimation()->GetCurrentAnimation(), AnimationComponent::kNone);
}

// Processor skinning: 20 frames of 10 ms into "Walk" pose the segment's vertices as numpy skins
// them (vertex times inverse bind times the posed model matrix of its bone).
TEST_F(ModelSkeletalTest, ProcessorSkinningPosesTheVerticesAsNumpyDoes) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->IsGpuSkinning());
    // Drawing prepares the segment's own copies of the arrays.
    MeshSegment* segment = model->Model::GetSegment(0);
    segment->PrepareVertexArrays();
    Play(*model, "Walk");
    for (int i = 0; i < 20; ++i)
        model->Update();
    const std::vector<float> expected = ReadModelExpectation<float>("skin_body.walk200");
    ASSERT_EQ(expected.size(), size_t{segment->GetVertexCount()} * 3);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(segment->GetPositions()[i], expected[i], 1e-4f) << i;
}

// A game whose frame the test counts.
class FrameGame final : public zubo::testing::NullGame {
public:
    int32_t GetFrameCount() override { return frameCount; }
    int32_t frameCount = 0;
};

// One step per game frame, whoever asks: a model updated twice in each frame (the scene, then a script)
// walks as far as one updated once, and a new frame steps it again.
TEST_F(ModelSkeletalTest, ASecondUpdateInTheSameFrameDoesNotStepAgain) {
    FrameGame game;
    GetWorldServices().game = &game;
    ModelSkeletal* once = CreateSkinned("skin_body.gim");
    ModelSkeletal* twice = CreateSkinned("skin_body.gim");
    ASSERT_NE(once, nullptr);
    ASSERT_NE(twice, nullptr);
    Play(*once, "Walk");
    Play(*twice, "Walk");
    for (game.frameCount = 1; game.frameCount <= 10; ++game.frameCount) {
        once->Update();
        twice->Update();
        twice->Update();
    }
    GetWorldServices().game = nullptr;
    EXPECT_GT(RootSkinTranslation(*once).x, 0.5f);
    EXPECT_EQ(RootSkinTranslation(*twice), RootSkinTranslation(*once));
}

// A member of another model's instancing basket never evaluates its own pose.
TEST_F(ModelSkeletalTest, AFollowerDoesNotUpdateItsPose) {
    ModelSkeletal* leader = CreateSkinned("skin_body.gim");
    ModelSkeletal* follower = CreateSkinned("skin_body.gim");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(follower, nullptr);
    follower->SetFollower(true);
    for (ModelSkeletal* model : {leader, follower}) {
        Play(*model, "Walk");
        for (int i = 0; i < 10; ++i)
            model->Update();
    }
    EXPECT_GT(RootSkinTranslation(*leader).x, 0.5f);
    EXPECT_EQ(RootSkinTranslation(*follower).x, 0.0f);
}

// The frame-skipping rule on the model: with the thresholds set and no camera to measure by, the
// ratio is 0, below d4, so the model evaluates on odd frames only; unset thresholds update always.
TEST_F(ModelSkeletalTest, FrameSkippingFollowsTheFrameCounterAndTheModelNumber) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    Play(*model, "Walk");
    WorldController::Instance().SetAnimSkipThresholds({0.4f, 0.3f, 0.2f, 0.1f});
    int updated = 0;
    for (frame = 0; frame < 10; ++frame) {
        const float before = RootSkinTranslation(*model).x;
        model->Update();
        updated += RootSkinTranslation(*model).x != before ? 1 : 0;
    }
    WorldController::Instance().SetAnimSkipThresholds({});
    EXPECT_EQ(updated, 5);
}

// GPU skinning is one choice over a model's segments: a second mesh that cannot skin on the GPU
// is refused by a GPU-skinned model with the consistency line, and the model keeps one mesh.
TEST_F(ModelSkeletalTest, AGpuSkinnedModelRefusesAMeshThatCannotFollow) {
    GetModelFactorySwitches().gpuSkinning = true;
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->IsGpuSkinning());
    EXPECT_FALSE(model->AddMeshFile("skin_cape.gim"));
    EXPECT_TRUE(files.log.Contains(
        "Not all meshsegment are GpuSkin (skin_cape.gim's gpu_skin_enable is false), that is rather faint!"));
    EXPECT_EQ(model->Model::GetSegmentCount(), 1u);
    EXPECT_EQ(model->GetMeshCount(), 1u);
}

// A processor-skinned model takes the same second mesh and skins both.
TEST_F(ModelSkeletalTest, AProcessorSkinnedModelTakesASecondMesh) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AddMeshFile("skin_cape.gim"));
    EXPECT_EQ(model->GetMeshCount(), 2u);
    Play(*model, "Walk");
    for (int i = 0; i < 10; ++i)
        model->Update();
    const Matrix& first = model->GetMesh(0)->GetSkinMatrices()[0];
    const Matrix& second = model->GetMesh(1)->GetSkinMatrices()[0];
    EXPECT_TRUE(first == second);
    EXPECT_GT(first.m[3][0], 0.5f);
}

// Cached poses: a model not updated by steps cannot cache; two models of one mesh share the
// poses one of them stores, a model of another mesh does not see them.
TEST_F(ModelSkeletalTest, ModelsOfOneMeshShareCachedPoses) {
    GetWorldSwitches().cacheAnimation = true;
    ModelSkeletal* first = CreateSkinned("skin_body.gim");
    ModelSkeletal* second = CreateSkinned("skin_body.gim");
    ModelSkeletal* other = CreateSkinned("skin_cape.gim");
    ASSERT_TRUE(first != nullptr && second != nullptr && other != nullptr);
    const uint16_t walk = Clip(*first, "Walk");
    first->CacheAnimation(walk);
    EXPECT_TRUE(files.log.Contains("To cache animation, animation of model skin_body.gim must be updated by step."));
    EXPECT_FALSE(first->IsAnimationCacheOn());
    for (ModelSkeletal* model : {first, second, other}) {
        model->SetUpdatedByStep(true);
        model->CacheAnimation(walk);
        EXPECT_TRUE(model->IsAnimationCacheOn());
        EXPECT_TRUE(model->PrepareCache(walk));
    }
    Matrix pose = Matrix::Identity();
    pose.m[3][0] = 7.0f;
    PoseBlock stored;
    ASSERT_TRUE(first->StoreCachedBone(walk, 3, 2, pose, Vector3(7.0f, 8.0f, 9.0f), stored));
    EXPECT_EQ(stored.position.y, 8.0f);
    PoseBlock shared;
    ASSERT_TRUE(second->GetCachedBone(walk, 3, 2, shared));
    EXPECT_EQ(shared.position.z, 9.0f);
    PoseBlock elsewhere;
    EXPECT_FALSE(other->GetCachedBone(walk, 3, 2, elsewhere) && elsewhere.position.z == 9.0f);
    EXPECT_FALSE(first->GetCachedBone(walk, 3, 9, elsewhere));
}

// Skinning over the shared pose cache, processor- and GPU-skinned, stepped one 100 ms key per update so
// every update lands on a key: a model of its own and two cached models of one mesh. The first stores
// each key's whole pose as it computes it (a GPU-skinned renderer alone would store only the bones its
// vertices use), the second reads every frame whole from the one entry they share (and so does the first
// on its second lap); all three give the same skinning matrices at every frame, and after two frames the
// processor-skinned reader's vertices are numpy's. A fade out of the cached clip starts from the true pose.
class ModelSkeletalPoseCacheTest : public ModelSkeletalTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Skinning, ModelSkeletalPoseCacheTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gpu" : "Processor"; });

TEST_P(ModelSkeletalPoseCacheTest, SkinnedModelsReadTheSharedPoseCache) {
    const bool gpu = GetParam();
    GetModelFactorySwitches().gpuSkinning = gpu;
    FrameTimeControl::Instance().SetFixedFrameTime(100.0f);
    GetWorldSwitches().cacheAnimation = true;
    ModelSkeletal* plain = CreateSkinned("skin_body.gim");
    ModelSkeletal* first = CreateSkinned("skin_body.gim");
    ModelSkeletal* second = CreateSkinned("skin_body.gim");
    ASSERT_TRUE(plain != nullptr && first != nullptr && second != nullptr);
    ASSERT_EQ(second->IsGpuSkinning(), gpu);
    const uint16_t walk = Clip(*first, "Walk");
    const uint16_t frames = first->GetClipFrameCount(walk);
    ASSERT_GT(frames, 2);
    for (ModelSkeletal* model : {first, second}) {
        model->SetUpdatedByStep(true);
        model->CacheAnimation(walk);
    }
    if (!gpu)
        second->Model::GetSegment(0)->PrepareVertexArrays();
    for (ModelSkeletal* model : {plain, first, second})
        Play(*model, "Walk");
    AnimationCache& cache = AnimationCache::Instance();
    const uint32_t identity = first->GetMeshResourceIdentity();
    AnimationCache::Entry* entry = cache.Find(identity, walk);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->references, 2);
    const uint16_t bones = first->GetMesh(0)->GetBoneCount();
    auto expectSame = [&](ModelSkeletal& model, int step) {
        for (uint16_t b = 0; b < bones; ++b) {
            const Matrix& want = plain->GetMesh(0)->GetSkinMatrices()[b];
            const Matrix& got = model.GetMesh(0)->GetSkinMatrices()[b];
            for (int i = 0; i < 16; ++i)
                ASSERT_NEAR(got.Data()[i], want.Data()[i], 1e-4f) << "step " << step << " bone " << b << " at " << i;
        }
    };
    // What a GPU-skinned renderer reads for the frame: the cached rotation, translation and scale of
    // every bone, as the plain model's own upload would be.
    auto expectCachedSame = [&](ModelSkeletal& model, int step) {
        const uint16_t at = model.GetAnimation()->GetCurrentFrame();
        for (uint16_t b = 0; b < bones; ++b) {
            PoseBlock block;
            ASSERT_TRUE(model.GetCachedBone(walk, at, b, block)) << "step " << step << " bone " << b;
            const auto bone = static_cast<uint8_t>(b);
            BoneData want;
            FillBoneData(&bone, 1, plain->GetMesh(0)->GetSkinMatrices(), bones, &want);
            const Quaternion rotation(want.rotation[0], want.rotation[1], want.rotation[2], want.rotation[3]);
            EXPECT_NEAR(std::abs(block.rotation.Dot(rotation)), 1.0f, 1e-4f) << "step " << step << " bone " << b;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(block.position[i], want.translation[i], 1e-4f) << "step " << step << " bone " << b;
            EXPECT_NEAR(std::bit_cast<float>(block.word), want.scale, 1e-4f) << "step " << step << " bone " << b;
        }
    };
    for (int step = 0; step < 2 * frames; ++step) {
        for (ModelSkeletal* model : {plain, first, second})
            model->Update();
        if (gpu)
            expectCachedSame(*first, step);
        else
            expectSame(*first, step);
        expectSame(*second, step);
        if (step == 1 && !gpu) {
            const std::vector<float> expected = ReadModelExpectation<float>("skin_body.walk200");
            MeshSegment* segment = second->Model::GetSegment(0);
            ASSERT_EQ(expected.size(), size_t{segment->GetVertexCount()} * 3);
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_NEAR(segment->GetPositions()[i], expected[i], 1e-4f) << i;
        }
    }
    // One entry filled once: every bone of every key the loop lands on (all but the last, which is the
    // loop's end), each key whole; the second reads from its first frame on, the first on its second lap.
    EXPECT_EQ(std::count(entry->completeFrames.begin(), entry->completeFrames.end(), true), frames - 1);
    EXPECT_EQ(entry->filledCount, uint32_t{frames - 1u} * bones);
    EXPECT_TRUE(first->GetClipCache().IsClipCached(walk, frames));
    if (gpu) {
        // A GPU-skinned model whose clip is whole stops posing: its renderer reads the cache. The reader
        // that never stored poses goes on reading every frame.
        EXPECT_GE(entry->hits, uint32_t{2} * frames - 1u);
        EXPECT_EQ(entry->hitModels, 1u);
    } else {
        EXPECT_GE(entry->hits, uint32_t{3} * (frames - 1u) - 1u);
        EXPECT_EQ(entry->hitModels, 2u);
    }
    EXPECT_TRUE(second->GetAnimation()->GetAnimator().poseFromCache);
    // A fade into "Stand" over three keys starts from the pose the cached model shows, as the plain one does.
    for (ModelSkeletal* model : {plain, first, second})
        ASSERT_TRUE(model->GetAnimation()->PlayAnimation(Clip(*model, "Stand"), 300.0f, 1, 0.0f, 4, 1.0f, 1));
    for (int step = 0; step < 4; ++step) {
        for (ModelSkeletal* model : {plain, first, second})
            model->Update();
        expectSame(*second, 100 + step);
    }
}

// A model whose first mesh goes lets go of the entries it took under that mesh and of its frame
// records; asked again, it caches under the identity of the mesh that is first now.
TEST_F(ModelSkeletalTest, LosingTheFirstMeshReleasesItsCachedPoses) {
    GetWorldSwitches().cacheAnimation = true;
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AddMeshFile("skin_cape.gim"));
    const uint16_t walk = Clip(*model, "Walk");
    model->SetUpdatedByStep(true);
    model->CacheAnimation(walk);
    const uint32_t before = model->GetMeshResourceIdentity();
    Play(*model, "Walk");
    for (int i = 0; i < 30; ++i)
        model->Update();
    ASSERT_NE(AnimationCache::Instance().Find(before, walk), nullptr);
    ASSERT_GT(model->GetClipCache().GetCachedCount(walk), 0);
    ASSERT_TRUE(model->RemoveMesh("skin_body.gim", false));
    EXPECT_EQ(AnimationCache::Instance().Find(before, walk), nullptr);
    EXPECT_FALSE(model->IsAnimationCacheOn());
    EXPECT_FALSE(model->IsClipInCacheBuffer(walk));
    const uint32_t after = model->GetMeshResourceIdentity();
    ASSERT_NE(after, before);
    model->CacheAnimation(walk);
    EXPECT_TRUE(model->IsAnimationCacheOn());
    EXPECT_NE(AnimationCache::Instance().Find(after, walk), nullptr);
    for (int i = 0; i < 30; ++i)
        model->Update();
    EXPECT_GT(model->GetClipCache().GetCachedCount(walk), 0);
    EXPECT_EQ(AnimationCache::Instance().Find(before, walk), nullptr);
}

// GPU-skinned models pack their sub-meshes' bones into the shared palettes: every influence of every
// vertex reads, through its packed slot, the rotation, translation and scale of the bone it names in
// the unpacked upload, and the rotation is Eigen's of the skinning matrix. Two models of one mesh hold
// one pack; the last to go empties it. With packing off, records keep their own palettes.
TEST_F(ModelSkeletalTest, PackedPalettesSkinAsTheUnpackedBones) {
    GetModelFactorySwitches().gpuSkinning = true;
    for (const bool packing : {false, true}) {
        GetModelFactorySwitches().packBonePalettes = packing;
        ModelSkeletal* model = CreateSkinned("skin_body.gim");
        ModelSkeletal* second = CreateSkinned("skin_body.gim");
        ASSERT_TRUE(model != nullptr && second != nullptr);
        ASSERT_TRUE(model->IsGpuSkinning());
        EXPECT_EQ(model->IsPackingBones(), packing);
        Play(*model, "Walk");
        for (int i = 0; i < 12; ++i) {
            ++frame;
            model->Update();
        }
        SubMesh* record = model->Model::GetSegment(0)->GetSubMesh(0);
        ASSERT_NE(record, nullptr);
        const void* skeleton = model->GetAnimation()->GetAnimator().animSets[0];
        if (!packing) {
            EXPECT_EQ(record->GetPaletteIndex(), SubMesh::kNoPalette);
            EXPECT_TRUE(model->GetAnimation()->GetPaletteBuffers().empty());
            model->Release();
            second->Release();
            continue;
        }
        EXPECT_EQ(BonePaletteManager::Instance().GetPackCount(skeleton), 1u);
        ASSERT_EQ(record->GetPaletteIndex(), 0u);
        ASSERT_EQ(second->Model::GetSegment(0)->GetSubMesh(0)->GetPaletteIndex(), 0u);
        auto& data = static_cast<MeshSkelVertexData&>(*model->Model::GetSegment(0)->GetVertexData());
        const std::vector<float>& palette = model->GetAnimation()->GetPaletteBuffers()[0];
        const std::vector<uint8_t>& pack = data.GetSecondPalettes()[0];
        IAnimSkinnedMesh& mesh = *model->GetMesh(0);
        ASSERT_EQ(palette.size(), pack.size() * 8);
        int influences = 0;
        for (size_t i = 0; i < data.GetBoneIndices().size(); ++i) {
            const uint8_t bone = data.GetBoneIndices()[i];
            const uint8_t slot = data.GetPaletteMap()[i];
            if (bone == 255) {
                EXPECT_EQ(slot, 255);
                continue;
            }
            ASSERT_LT(slot, pack.size());
            EXPECT_EQ(pack[slot], bone);
            BoneData unpacked;
            FillBoneData(&bone, 1, mesh.GetSkinMatrices(), mesh.GetBoneCount(), &unpacked);
            const float* packed = &palette[slot * 8];
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR(packed[k], reinterpret_cast<const float*>(&unpacked)[k], 1e-5f) << int(bone) << " " << k;
            const Eigen::Matrix4f skin = math3d::testing::ToEigen(mesh.GetSkinMatrices()[bone]);
            const float scale = skin.block<1, 3>(0, 0).norm();
            EXPECT_NEAR(packed[7], scale, 1e-5f);
            const Eigen::Quaternionf q(packed[3], packed[0], packed[1], packed[2]);
            const Eigen::Matrix3f rotation = skin.block<3, 3>(0, 0) / scale;
            EXPECT_TRUE(q.toRotationMatrix().transpose().isApprox(rotation, 1e-4f)) << int(bone);
            ++influences;
        }
        EXPECT_GT(influences, 0);
        model->Release();
        EXPECT_EQ(BonePaletteManager::Instance().GetPackCount(skeleton), 1u);
        second->Release();
        EXPECT_EQ(BonePaletteManager::Instance().GetPackCount(skeleton), 0u);
    }
    GetModelFactorySwitches().packBonePalettes = true;
}

// A packed model that loses a mesh lays its palettes out again from the mesh that stays, which keeps
// drawing with them; a reset lets the manager go.
TEST_F(ModelSkeletalTest, APackedModelRepacksWhenItLosesAMesh) {
    GetModelFactorySwitches().gpuSkinning = true;
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->IsPackingBones());
    ASSERT_TRUE(model->AddMeshFile("skin_trig.gim"));
    const void* skeleton = model->GetAnimation()->GetAnimator().animSets[0];
    EXPECT_EQ(model->GetSegmentCount(), 2u);
    EXPECT_EQ(BonePaletteManager::Instance().GetPackCount(skeleton), 1u);
    ASSERT_TRUE(model->RemoveMesh("skin_body.gim", false));
    EXPECT_EQ(model->GetSegmentCount(), 1u);
    EXPECT_EQ(model->GetAnimation()->GetPaletteBuffers().size(), 1u);
    EXPECT_EQ(model->Model::GetSegment(0)->GetSubMesh(0)->GetPaletteIndex(), 0u);
    Play(*model, "Walk");
    for (int i = 0; i < 5; ++i) {
        ++frame;
        model->Update();
    }
    const std::vector<float>& palette = model->GetAnimation()->GetPaletteBuffers()[0];
    ASSERT_GE(palette.size(), 8u);
    EXPECT_NEAR(palette[7], 1.0f, 1e-4f);
    model->Reset();
    EXPECT_EQ(BonePaletteManager::Instance().GetPackCount(skeleton), 0u);
    EXPECT_TRUE(model->GetAnimation()->GetPaletteBuffers().empty());
}

// With the animation thread on, each model's update runs as a worker task; a model has at most one
// posted at a time (its next frame finishes the last first) and its late half runs on the main
// thread. Run under ThreadSanitizer too.
TEST_F(ModelSkeletalTest, PostedUpdatesRunOnWorkersOneAtATimePerModel) {
    GetWorldSwitches().animationThread = true;
    std::vector<ModelSkeletal*> models;
    for (int i = 0; i < 6; ++i) {
        models.push_back(CreateSkinned(i % 2 == 0 ? "skin_body.gim" : "skin_cape.gim"));
        ASSERT_NE(models.back(), nullptr);
        Play(*models.back(), "Walk");
    }
    for (int i = 0; i < 10; ++i) {
        for (ModelSkeletal* model : models) {
            model->Update();
            EXPECT_TRUE(model->IsTaskPosted());
        }
    }
    for (ModelSkeletal* model : models) {
        model->FinishPostedUpdate();
        EXPECT_FALSE(model->IsTaskPosted());
        EXPECT_GT(RootSkinTranslation(*model).x, 0.5f);
    }
}

// Cached poses with the animation thread on: six models of one mesh tick on the workers, reading the
// shared entry while the main thread's late halves fill it, and skin as a model without the cache does.
// Run under ThreadSanitizer too.
TEST_F(ModelSkeletalTest, PostedUpdatesReadTheSharedPoseCache) {
    FrameTimeControl::Instance().SetFixedFrameTime(100.0f);
    GetWorldSwitches().cacheAnimation = true;
    GetWorldSwitches().animationThread = true;
    std::vector<ModelSkeletal*> models;
    for (int i = 0; i < 7; ++i) {
        models.push_back(CreateSkinned("skin_body.gim"));
        ASSERT_NE(models.back(), nullptr);
        if (i != 0) {
            models.back()->SetUpdatedByStep(true);
            models.back()->CacheAnimation(Clip(*models.back(), "Walk"));
        }
        Play(*models.back(), "Walk");
    }
    for (int step = 0; step < 20; ++step) {
        for (ModelSkeletal* model : models)
            model->Update();
        for (ModelSkeletal* model : models)
            model->FinishPostedUpdate();
        for (size_t m = 1; m < models.size(); ++m) {
            for (uint16_t b = 0; b < models[0]->GetMesh(0)->GetBoneCount(); ++b) {
                const Matrix& want = models[0]->GetMesh(0)->GetSkinMatrices()[b];
                const Matrix& got = models[m]->GetMesh(0)->GetSkinMatrices()[b];
                for (int i = 0; i < 16; ++i)
                    ASSERT_NEAR(got.Data()[i], want.Data()[i], 1e-4f) << "step " << step << " model " << m;
            }
        }
    }
    const AnimationCache::Entry* entry =
        AnimationCache::Instance().Find(models[1]->GetMeshResourceIdentity(), Clip(*models[1], "Walk"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->hitModels, 6u);
}

// A mesh added, or the current clip asked for, while the model's update is posted waits for the
// worker: the new mesh changes the skeleton's packing and skins from the pose the worker writes.
// Run under ThreadSanitizer too.
TEST_F(ModelSkeletalTest, PostedUpdatesFinishBeforeAMeshIsAdded) {
    GetWorldSwitches().animationThread = true;
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    Play(*model, "Walk");
    for (int i = 0; i < 5; ++i)
        model->Update();
    ASSERT_TRUE(model->IsTaskPosted());
    EXPECT_EQ(model->GetCurrentAnimation(0), Clip(*model, "Walk"));
    model->Update();
    ASSERT_TRUE(model->AddMeshFile("skin_cape.gim"));
    model->Update();
    model->FinishPostedUpdate();
    EXPECT_TRUE(model->GetMesh(0)->GetSkinMatrices()[0] == model->GetMesh(1)->GetSkinMatrices()[0]);
}

// A tree set while the model's tick is posted waits for the worker that walks the old tree, so the
// tree is never switched under the walk, even with the interpreter lock held as a script holds it; a
// tree set from the walk itself is refused without waiting. Run under ThreadSanitizer too.
TEST_F(ModelSkeletalTest, TreeChangesWaitForThePostedTick) {
    GetWorldSwitches().animationThread = true;
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    Play(*model, "Walk");
    python::ThreadEnableOption().value = true;
    {
        python::testing::HostHarness harness;
        ASSERT_TRUE(harness.Start());
        Animator& animator = model->GetAnimation()->GetAnimator();
        for (int i = 0; i < 20; ++i) {
            model->Update();
            ASSERT_TRUE(model->IsTaskPosted());
            ScriptLockScope lock;
            IAnimationNode* tree = animator.CreateNode("Blend", "");
            ASSERT_NE(tree, nullptr);
            ASSERT_TRUE(animator.SetAnimationTree(tree, i % 2 == 0));
            EXPECT_EQ(animator.GetRoot(), tree);
            // The late half still runs on the next frame.
            EXPECT_TRUE(model->IsTaskPosted());
        }
        model->FinishPostedUpdate();
        {
            const Animator::TreeWalk walk(&animator);
            EXPECT_FALSE(animator.SetAnimationTree(nullptr, false));
        }
        EXPECT_TRUE(animator.SetAnimationTree(nullptr, false));
        EXPECT_FALSE(animator.HasAnimationTree());
        ModelTest::TearDown();
        harness.Shutdown();
    }
    python::ThreadEnableOption().value = false;
}

// Two skinned files sharing an animation file load on two threads at once; each one's music
// document moves a key of the shared file by its time ratio (under the file's lock), and a ratio of
// -1 adds none. Run under ThreadSanitizer too.
TEST_F(ModelSkeletalTest, MusicKeyTimesOfASharedFileOnLoaderThreads) {
    MeshData* body = nullptr;
    MeshData* cape = nullptr;
    std::thread first([&] { body = Load("skin_body.gim"); });
    std::thread second([&] { cape = Load("skin_cape.gim"); });
    first.join();
    second.join();
    ASSERT_TRUE(body != nullptr && cape != nullptr);
    auto* shared = dynamic_cast<GisData*>(static_cast<MeshSkeletalData*>(body)->GetAnimData().at(0));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(static_cast<MeshSkeletalData*>(cape)->GetAnimData().at(0), shared);
    const uint16_t walk = shared->GetAnimIndex("Walk");
    const CueEvent* hit = shared->FindCueEvent(walk, "hit");
    const CueEvent* step = shared->FindCueEvent(walk, "step");
    ASSERT_TRUE(hit != nullptr && step != nullptr);
    EXPECT_FLOAT_EQ(hit->time, 300.0f);
    EXPECT_FLOAT_EQ(step->time, 150.0f);
    EXPECT_EQ(shared->FindCueEvent(walk, "miss"), nullptr);
    body->Release();
    cape->Release();
}

// The music document's sockets: a socket the mesh has takes their flag and object entries, a new
// name adds a socket, a nameless one adds nothing.
TEST_F(ModelSkeletalTest, TheMusicDocumentAddsSocketsAndEntries) {
    MeshData* body = Load("skin_body.gim");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetSocketCount(), 3u);
    const Socket* toe = body->FindSocket("toe");
    ASSERT_NE(toe, nullptr);
    EXPECT_EQ(toe->GetFlag(), 5u);
    ASSERT_EQ(toe->GetObjectCount(), 1);
    EXPECT_STREQ(const_cast<Socket*>(toe)->GetObjectEntry(0)->path, "fx/toe.sfx");
    EXPECT_FALSE(toe->IsObjectActive(0));
    EXPECT_STREQ(toe->GetBoneName(), "foot");
    const Socket* spark = body->FindSocket("spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetFlag(), 2u);
    EXPECT_EQ(body->FindSocketIndex("spark"), 2);
    body->Release();
}

// Our row-vector matrices as Eigen's, multiplied in the same order (a point is a row on the left).
Eigen::Matrix4f Row(const Matrix& m) { return math3d::testing::ToEigen(m); }

void ExpectMatrix(const Matrix& actual, const Eigen::Matrix4f& expected, const char* what) {
    const Eigen::Matrix4f got = Row(actual);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got(r, c), expected(r, c), 1e-4f) << what << " " << r << "," << c;
}

// A socket's matrix in the three spaces is Eigen's product of its matrix to the bone, the bone's
// model-space pose and the node's local or world matrix; a socket without a bone skips the pose,
// and a node without a parent answers the parent space as the world.
TEST_F(ModelSkeletalTest, SocketMatricesInTheThreeSpacesAreTheProductsOfTheirMatrices) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    Play(*model, "Walk");
    for (int i = 0; i < 20; ++i)
        model->Update();
    const uint16_t toe = static_cast<uint16_t>(model->GetSocketIndex("toe"));
    const uint16_t mark = static_cast<uint16_t>(model->GetSocketIndex("mark"));
    ASSERT_EQ(model->GetSocketBoneIndex(toe), 3);
    Matrix matrix;
    ASSERT_TRUE(model->GetSocketMatrix(toe, matrix, AnimationComponent::kSpaceWorld));
    EXPECT_TRUE(files.log.Contains("can not get WORLD/PARENT socket matrix when is has no space node"));

    SpaceNode* parent = SpaceNode::Create("parent");
    parent->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(model);
    node->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    node->SetScale(Vector3(2.0f, 2.0f, 2.0f));
    Matrix local;
    Matrix foot;
    ASSERT_TRUE(model->GetSocketLocalMatrix(toe, local));
    ASSERT_TRUE(model->GetAnimation()->GetBoneMatrix(3, foot, AnimationComponent::kSpaceLocal, -1.0f));
    EXPECT_NEAR(foot.m[3][0], 2.0f, 1e-5f);
    const Eigen::Matrix4f onBone = Row(local) * Row(foot);
    ASSERT_TRUE(model->GetSocketMatrix(toe, matrix, AnimationComponent::kSpaceWorld));
    ExpectMatrix(matrix, onBone * Row(node->GetWorldMatrix()), "world, no parent");
    ASSERT_TRUE(model->GetSocketMatrix(toe, matrix, AnimationComponent::kSpaceParent));
    ExpectMatrix(matrix, onBone * Row(node->GetWorldMatrix()), "parent, no parent");

    ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(node), false));
    ASSERT_TRUE(model->GetSocketMatrix(toe, matrix, AnimationComponent::kSpaceLocal));
    ExpectMatrix(matrix, onBone, "local");
    ASSERT_TRUE(model->GetSocketMatrix(toe, matrix, AnimationComponent::kSpaceParent));
    ExpectMatrix(matrix, onBone * Row(node->GetLocalMatrix()), "parent");
    ASSERT_TRUE(model->GetSocketMatrix(toe, matrix, AnimationComponent::kSpaceWorld));
    ExpectMatrix(matrix, onBone * Row(node->GetWorldMatrix()), "world");
    ASSERT_TRUE(model->GetSocketLocalMatrix(mark, local));
    ASSERT_TRUE(model->GetSocketMatrix(mark, matrix, AnimationComponent::kSpaceWorld));
    ExpectMatrix(matrix, Row(local) * Row(node->GetWorldMatrix()), "without a bone");
    const Matrix before = matrix;
    EXPECT_FALSE(model->GetSocketMatrix(9, matrix, AnimationComponent::kSpaceWorld));
    EXPECT_TRUE(matrix == before);
    parent->Release();
}

// The bone-follow matrix is the root bone's current pose inverted (Eigen's inverse), then the node's local
// transform: taken with the node and again when the bones are reset; the identity without a node.
TEST_F(ModelSkeletalTest, TheBoneFollowMatrixUndoesTheRootPoseOnTheNodesTransform) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetBoneFollowMatrix() == Matrix::Identity());
    Play(*model, "Walk");
    for (int i = 0; i < 7; ++i)
        model->Update();
    const auto expectFollow = [&](const char* what) {
        const int16_t root = model->GetRootBone(0);
        ASSERT_GE(root, 0);
        Matrix pose;
        ASSERT_TRUE(
            model->GetBoneMatrixInSpace(static_cast<uint16_t>(root), pose, AnimationComponent::kSpaceLocal, -1.0f));
        ExpectMatrix(model->GetBoneFollowMatrix(),
                     Eigen::Matrix4f(Row(pose).inverse()) * Row(model->GetSpaceNode()->GetLocalMatrix()), what);
    };
    SpaceNode* node = SpaceNode::Create("node");
    node->SetPosition(Vector3(1.0f, 2.0f, -3.0f));
    node->AttachObject(model);
    expectFollow("taking the node");
    node->SetPosition(Vector3(4.0f, 0.5f, 0.0f));
    node->SetScale(Vector3(2.0f, 2.0f, 2.0f));
    model->ResetBones();
    expectFollow("reset bones");
    EXPECT_FALSE(model->GetBoneFollowMatrix() == Matrix::Identity());
    node->Release();
}

// A child bound to a bone: inherit flags 0x7F for bind type 0, 0x7A for translate-in-world with
// rotate (its position kept); a model without a node gets one; refusals are logged.
TEST_F(ModelSkeletalTest, AttachingToABoneSetsTheInheritFlagsAndMakesTheNode) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    Model* first = Create("head.gim");
    Model* second = Create("head.gim");
    SpaceNode::Create("second")->AttachObject(second);
    second->GetSpaceNode()->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(model->GetSpaceNode(), nullptr);
    ISpaceNode* node = model->AttachToBone(first, 3, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(model->GetSpaceNode(), nullptr);
    EXPECT_TRUE(files.log.Contains("auto create space node for model"));
    EXPECT_EQ(node->GetInheritFlag(), 0x7Fu);
    ISpaceNode* kept = model->AttachToBone(second, 4, ModelSkeletal::kBindTranslateWorld | 2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetInheritFlag(), 0x7Au);
    EXPECT_EQ(kept->GetPosition().y, 2.0f);
    uint16_t bone = 0;
    uint32_t type = 0;
    kept->GetBindInfo(&bone, nullptr, nullptr, &type);
    EXPECT_EQ(bone, 4);
    EXPECT_EQ(type, kBindToBone);
    std::vector<uint16_t> attached;
    model->GetAttachedBones(attached);
    EXPECT_EQ(attached, (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(model->AttachToBone(nullptr, 1, 0), nullptr);
    EXPECT_TRUE(files.log.Contains("Model::AttachToBone failed: invalid child pointer!"));
    EXPECT_EQ(model->AttachToBone(second, 5, 0), nullptr);
    EXPECT_TRUE(files.log.Contains("Model::AttachToBone failed: Invalid bone index 5"));
    model->GetSpaceNode()->Release();
}

// A collision body bound to a bone by name (any case) is placed by its local matrix on the bone's
// world matrix each frame; a name the skeleton lacks leaves its body where it was.
TEST_F(ModelSkeletalTest, BodiesBoundToABoneFollowIt) {
    class Body final : public ICollisionBody {
    public:
        void SetPosition(const Vector3&) override {}
        void AddRef() override {}
        void Release() override {}
        void SetLocalMatrix(const Matrix& value) override { local = value; }
        const Matrix& GetLocalMatrix() const override { return local; }
        void SetWorldMatrix(const Matrix& value) override {
            ++placed;
            world = value;
        }
        Matrix local;
        Matrix world;
        int placed = 0;
    };
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->FindBone("Foot"), 3);
    EXPECT_EQ(model->FindBone("tail"), -1);
    EXPECT_EQ(model->FindBone(nullptr), -1);
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(model);
    node->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    Body onFoot, lost;
    onFoot.local.SetTranslation(Vector3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(model->BindColObj(&onFoot, "FOOT"));
    ASSERT_TRUE(model->BindColObj(&lost, "tail"));
    Play(*model, "Walk");
    for (int i = 0; i < 20; ++i)
        model->Update();
    model->Update();
    Matrix foot;
    ASSERT_TRUE(model->GetBoneMatrix(3, foot));
    ASSERT_GT(onFoot.placed, 0);
    ExpectMatrix(onFoot.world, Row(onFoot.local) * Row(foot), "local on the bone");
    EXPECT_GT(foot.m[3][0], 1.5f) << "the walk moved the foot";
    EXPECT_EQ(lost.placed, 0);
    node->Release();
}

// A sub-mesh's box follows the root bone: 20 frames of 10 ms into "Walk" move it by two of the root's
// keys, (2, 1, 0.5), in the model's space.
TEST_F(ModelSkeletalTest, SubMeshBoxesFollowTheRootBone) {
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(model);
    math3d::BoundingBox rest;
    ASSERT_TRUE(model->GetSubMeshBoundingVolume(0, Model::kModelSpace, rest));
    Play(*model, "Walk");
    for (int i = 0; i < 20; ++i)
        model->Update();
    math3d::BoundingBox posed;
    ASSERT_TRUE(model->GetSubMeshBoundingVolume(0, Model::kModelSpace, posed));
    const Vector3 moved = posed.GetCenter() - rest.GetCenter();
    EXPECT_NEAR(moved.x, 2.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 1.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.5f, 1e-4f);
    EXPECT_NEAR(posed.halfExtents.x, rest.halfExtents.x, 1e-5f) << "moved, not grown";
    EXPECT_FALSE(model->GetSubMeshBoundingVolume(1, Model::kModelSpace, posed));
    node->Release();
}

// skin_bend.gim is picked where its triangles are drawn, drawn or not. numpy's rays (skin_bend.rays)
// go down through the bent head and through where the head rests: on a model at rest only the second
// hits, at numpy's parameter and triangle; on one bent by "Bend" only the first, by either form of the
// test and by the scene's. A clip the mesh's files lack tests no mesh, and a parameter that shrinks the
// bounds to a point lets no ray through.
TEST_F(ModelSkeletalTest, RaysPickTheTrianglesOfTheCurrentPose) {
    const std::vector<float> rays = ReadModelExpectation<float>("skin_bend.rays");
    ASSERT_EQ(rays.size(), 24u);
    ModelSkeletal* bent = CreateSkinned("skin_bend.gim");
    ModelSkeletal* resting = CreateSkinned("skin_bend.gim");
    ASSERT_NE(bent, nullptr);
    ASSERT_NE(resting, nullptr);
    ASSERT_FALSE(bent->IsGpuSkinning());
    SpaceNode* node = SpaceNode::Create("bent");
    node->AttachObject(bent);
    SpaceNode* other = SpaceNode::Create("resting");
    other->AttachObject(resting);
    const auto ends = [&](size_t ray, Vector3& origin, Vector3& end) {
        const float* r = &rays[12 * ray];
        origin = Vector3(r[0], r[1], r[2]);
        end = Vector3(r[3], r[4], r[5]);
    };
    const auto expectCast = [&](Model& model, size_t ray, size_t column, const Model::RayPick& pick, const char* what) {
        SCOPED_TRACE(::testing::Message() << what << ", ray " << ray);
        Vector3 origin, end;
        ends(ray, origin, end);
        float t = 1.0f;
        int32_t subMesh = -1;
        int32_t triangle = -1;
        const bool hit = model.HitByRayAt(origin, end - origin, t, true, &subMesh, &triangle, nullptr, pick);
        ASSERT_EQ(hit, rays[12 * ray + column] == 1.0f);
        if (!hit)
            return;
        EXPECT_NEAR(t, rays[12 * ray + column + 1], 1e-4f);
        EXPECT_EQ(subMesh, 0);
        EXPECT_EQ(triangle, static_cast<int32_t>(rays[12 * ray + column + 2]));
    };
    constexpr size_t kBent = 6;
    constexpr size_t kResting = 9;
    Play(*bent, "Bend");
    for (int i = 0; i < 3; ++i)
        bent->Update();
    Model::RayPick bend;
    bend.animName = "Bend";
    auto* data = static_cast<MeshSkeletalData*>(bent->Model::GetSegment(0)->GetMeshData());
    ASSERT_EQ(data->GetAnimCacheFlag(), MeshSkeletalData::kAnimCacheUnknown);
    for (size_t ray = 0; ray < 2; ++ray) {
        expectCast(*resting, ray, kResting, Model::RayPick(), "at rest");
        expectCast(*bent, ray, kBent, Model::RayPick(), "bent");
        expectCast(*bent, ray, kBent, bend, "bent, by its clip");
    }
    Vector3 origin, end;
    ends(0, origin, end);
    int32_t triangle = -1;
    EXPECT_TRUE(bent->HitByRay(origin, end, 0, nullptr, &triangle, nullptr));
    EXPECT_EQ(triangle, static_cast<int32_t>(rays[kBent + 2]));
    // The skinned pick settled whether the mesh's poses may come from the animation cache.
    EXPECT_NE(data->GetAnimCacheFlag(), MeshSkeletalData::kAnimCacheUnknown);
    float t = 1.0f;
    EXPECT_TRUE(
        static_cast<IPickableModel&>(*bent).HitByRayAt(origin, end - origin, t, true, nullptr, nullptr, nullptr));
    EXPECT_NEAR(t, rays[kBent + 1], 1e-4f);
    Model::RayPick walk;
    walk.animName = "Walk";
    t = 1.0f;
    EXPECT_FALSE(bent->HitByRayAt(origin, end - origin, t, true, nullptr, nullptr, nullptr, walk));
    Model::RayPick point;
    point.param = 0.0f;
    t = 1.0f;
    EXPECT_FALSE(bent->HitByRayAt(origin, end - origin, t, true, nullptr, nullptr, nullptr, point));
    node->Release();
    other->Release();
}

// While an active physics listener drives a skinned model, the model's box is the listener's: as it
// is in the world, moved by the node's world position in the model's space; the update gives the node
// the box and leaves the model to be prepared again. An inactive listener leaves the node's box.
TEST_F(ModelSkeletalTest, AnActivePhysicsListenerGivesTheBoxes) {
    const auto expectCorners = [](const math3d::BoundingBox& box, const Vector3& low, const Vector3& high,
                                  const char* what) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(box.min[c], low[c], 1e-5f) << what << " " << c;
            EXPECT_NEAR(box.max[c], high[c], 1e-5f) << what << " " << c;
        }
    };
    ModelSkeletal* model = CreateSkinned("skin_body.gim");
    ASSERT_NE(model, nullptr);
    SpaceNode* node = SpaceNode::Create("node");
    node->AttachObject(model);
    Matrix placed = Matrix::Identity();
    placed.SetTranslation(Vector3(1.0f, 1.0f, 1.0f));
    node->SetWorldMatrix(placed);
    const math3d::BoundingBox rest = node->GetBoundingBox(Model::kModelSpace);
    auto* physics = new RecordingPhysicsListener;
    physics->box = math3d::BoundingBox::FromCenter(Vector3(4.0f, 5.0f, 6.0f), Vector3(1.0f, 2.0f, 3.0f));
    model->SetPhysicsListener(physics);
    math3d::BoundingBox box;
    model->GetBoundingVolume(Model::kModelSpace, box);
    expectCorners(box, rest.min, rest.max, "inactive: the node's");
    EXPECT_FALSE(model->HasActivePhysics());
    model->Update();
    EXPECT_EQ(physics->asked, 0);
    model->SetPhysicsEnable(true);
    EXPECT_TRUE(model->HasActivePhysics());
    model->GetBoundingVolume(Model::kWorldSpace, box);
    expectCorners(box, Vector3(3.0f, 3.0f, 3.0f), Vector3(5.0f, 7.0f, 9.0f), "world");
    model->GetBoundingVolume(Model::kModelSpace, box);
    expectCorners(box, Vector3(2.0f, 2.0f, 2.0f), Vector3(4.0f, 6.0f, 8.0f), "the model's space");
    ASSERT_TRUE(model->IsPrepared());
    model->Update();
    EXPECT_FALSE(model->IsPrepared());
    expectCorners(node->GetBoundingBox(Model::kWorldSpace), Vector3(3.0f, 3.0f, 3.0f), Vector3(5.0f, 7.0f, 9.0f),
                  "the node's after the update");
    node->Release();
}

}  // namespace
}  // namespace zubo::world::testing
