/*
 * Runs a real scene's effect manager through the bookkeeping it does as effects enter and leave:
 * merge buckets per name hash, path bounds per data, the shutdown queue, camera and
 * level-of-detail services, and the debug dump. Small recording types stand at the interfaces and
 * note the calls they get, and the tests compare those notes with what the manager reports.
 * Effects reach the manager through nodes added to the scene. The fixture owns the scene, while
 * nodes that a test takes out of it are released by that test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_lod_groups.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/effects/emitter_path_bounds.h"
#include "engine/world/effects/particle_merge_bucket.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/scene/scene.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/sfx_mgr.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// A particle system of a chosen name hash that notes the buckets it is handed.
class BucketParticle final : public SfxBase {
public:
    // The hash goes straight into nameHash, so these particles need neither an effect file nor a
    // data record to be sorted into buckets.
    explicit BucketParticle(uint32_t hash) : SfxBase(SfxBaseData::kParticlePoly) { nameHash = hash; }
    // Null is noted as well, so the last entry tells whether the particle holds a bucket at
    // present.
    void ResetNodeBounds(ParticleMergeBucket* bucket) override { buckets.push_back(bucket); }
    std::vector<ParticleMergeBucket*> buckets;
};

// Notes the effects it is told of and answers ShouldDetach as set.
class ShutdownNoticeListener final : public SfxBase::IListener {
public:
    bool ShouldDetach() override { return detach; }
    void OnShutDown(SfxBase* effect) override { heard.push_back(effect); }
    bool detach = false;
    std::vector<SfxBase*> heard;
};

// Stands in for the scene's level-of-detail groups. Whichever call brings an object in, it lands
// in one list, and both ways out share the other, so a test need not know which call the scene
// chose.
class LodGroupsRecord final : public ILodGroups {
public:
    void Join(IVisibleObject* object) override { registered.push_back(object); }
    void Register(IVisibleObject* object) override { registered.push_back(object); }
    void Unregister(IVisibleObject* object) override { unregistered.push_back(object); }
    bool AddEffect(ILodEffect* effect) override {
        // An ILodEffect is a different base of the object than IVisibleObject, so this is a cast
        // across the class. The result can then be compared with a static_cast of the same effect
        // to IVisibleObject.
        registered.push_back(dynamic_cast<IVisibleObject*>(effect));
        return true;
    }
    bool RemoveEffect(ILodEffect* effect) override {
        unregistered.push_back(dynamic_cast<IVisibleObject*>(effect));
        return true;
    }
    std::vector<IVisibleObject*> registered;
    std::vector<IVisibleObject*> unregistered;
};

class SfxMgrTest : public ::testing::Test {
protected:
    // Members are destroyed after this body has run, so the scene is reset by hand to go before
    // the factory destroys its effects. The data goes last, once neither scene nor effects are
    // there to use it.
    ~SfxMgrTest() override {
        scene.reset();
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
    }

    // The manager is dereferenced unchecked; the first test asserts that the cast succeeds.
    SfxMgr& Effects() { return *dynamic_cast<SfxMgr*>(scene->GetObjectMgr(kEffectObject)); }
    // A particle on its own node in the scene.
    BucketParticle* AddParticle(uint32_t hash) {
        // The caller gets a bare pointer. The particle stays reachable through its node, and a
        // test ends it by releasing that node.
        auto* particle = new BucketParticle(hash);
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->AttachObject(particle);
        EXPECT_TRUE(scene->AddNode(node));
        return particle;
    }

    // Members are built in this order, so the folder, settings and renderer are in place before
    // the scene is made.
    testing::SfxFilesFolder folder;
    testing::RecordingSfxSettings settings;
    testing::RenderStandIn renderer;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SfxMgrTest, ParticleSystemsOfOneNameShareABucketThatGoesWithTheLast) {
    ASSERT_NE(dynamic_cast<SfxMgr*>(scene->GetObjectMgr(kEffectObject)), nullptr) << "the scene's effect manager";
    BucketParticle* first = AddParticle(7);
    BucketParticle* second = AddParticle(7);
    BucketParticle* other = AddParticle(9);
    ParticleMergeBucket* bucket = Effects().GetBucket(7);
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(first->buckets, (std::vector<ParticleMergeBucket*>{bucket}));
    EXPECT_EQ(second->buckets, (std::vector<ParticleMergeBucket*>{bucket}));
    EXPECT_NE(Effects().GetBucket(9), bucket);
    // Three particles with hashes 7, 7 and 9 make two buckets, while the count of effects stays at
    // three.
    EXPECT_EQ(Effects().GetBucketCount(), 2u);
    EXPECT_EQ(Effects().GetCount(), 3);
    // Leaving the parent takes the particle out of the scene but does not end it: its notes are
    // read next, and its node is released at the end of the test.
    first->GetSpaceNode()->RemoveFromParent();
    EXPECT_EQ(first->buckets.back(), nullptr) << "an effect that leaves keeps no bucket";
    EXPECT_EQ(Effects().GetBucket(7), bucket);
    // This releases the node while it is still in the scene. It held the last particle of hash 7,
    // so that bucket goes and the one of hash 9 remains.
    second->GetSpaceNode()->Release();
    EXPECT_EQ(Effects().GetBucket(7), nullptr);
    EXPECT_EQ(Effects().GetBucketCount(), 1u);
    other->GetSpaceNode()->Release();
    // This particle gave up its bucket when it left the scene, so the count is already zero
    // through the release of the other one.
    first->GetSpaceNode()->Release();
    EXPECT_EQ(Effects().GetBucketCount(), 0u);
}

TEST_F(SfxMgrTest, ParticleSystemsOfOneDataShareThePathBoundsTheirNodesTake) {
    ParticlePolyFxData data;
    data.texture[0] = 't';
    data.particlesPerSecond = 10.0f;
    // Equal minimum and maximum leave no spread in lifespan or speed: 3 units a second for 2
    // seconds gives the 6 units that the length check below relies on.
    data.minSpriteLifespan = data.maxSpriteLifespan = 2.0f;
    data.emissionLifeSpan = 100.0f;
    data.minSpriteVelocity.AddKey(0.0f, 3.0f);
    data.maxSpriteVelocity.AddKey(0.0f, 3.0f);
    // The group is shared by both effects and belongs to the test, which releases it after their
    // nodes.
    FxGroup* group = FxGroup::Create();
    std::vector<ParticlePoly*> made;
    for (int i = 0; i < 2; ++i) {
        ParticlePoly* effect = ParticlePoly::Create();
        effect->SetGroup(group);
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        SpaceNode* node = SpaceNode::Create(nullptr);
        node->AttachObject(effect);
        ASSERT_TRUE(scene->AddNode(node));
        made.push_back(effect);
    }
    // Both effects were initialised from the same data, so the id of either one finds the shared
    // record, used twice.
    const EmitterPathBounds* record = Effects().GetPathBounds().Find(made[0]->GetDataId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetUseCount(), 2);
    for (ParticlePoly* effect : made) {
        EXPECT_EQ(effect->GetPathBounds(), record);
        // The node's local box is compared exactly with the record's bounds, because it is taken
        // over and not worked out anew.
        const math3d::BoundingBox& box = effect->GetSpaceNode()->GetBoundingBox(kLocalSpace);
        EXPECT_EQ(box.max, record->GetBounds().max);
        EXPECT_EQ(box.min, record->GetBounds().min);
    }
    // The particles fly 6 units in their life: the box reaches beyond the start.
    EXPECT_GT((record->GetBounds().max - record->GetBounds().min).Length(), 5.0f);
    // With one user left the record lives on, so the pointer may still be read. After the second
    // removal it may not, which is why the record is looked up by id again.
    ASSERT_TRUE(scene->RemoveObject(made[0]));
    EXPECT_EQ(record->GetUseCount(), 1);
    EXPECT_EQ(made[0]->GetPathBounds(), nullptr);
    ASSERT_TRUE(scene->RemoveObject(made[1]));
    EXPECT_EQ(Effects().GetPathBounds().Find(made[1]->GetDataId()), nullptr);
    // RemoveObject takes the effects out of the scene without destroying them, so their nodes are
    // still the test's to release.
    for (ParticlePoly* effect : made) {
        effect->GetSpaceNode()->Release();
    }
    group->Release();
}

TEST_F(SfxMgrTest, TheSceneTellsTheShutDownListenersAtItsNextUpdate) {
    ShutdownNoticeListener kept;
    ShutdownNoticeListener detaching;
    detaching.detach = true;
    SfxBase* first = SfxFactory::Instance().CreateSfx("fx/plain.sfx", false, 0);
    SfxBase* second = SfxFactory::Instance().CreateSfx("fx/plain.sfx", false, 0);
    SfxBase* silent = SfxFactory::Instance().CreateSfx("fx/plain.sfx", false, 0);
    // The third effect is left without a listener on purpose, to bring out the error message
    // counted below.
    first->SetShutdownListener(&kept);
    second->SetShutdownListener(&detaching);
    for (SfxBase* effect : {first, second, silent})
        ASSERT_TRUE(scene->AddNode(static_cast<SpaceNode*>(effect->GetSpaceNode())));
    first->Shutdown(false);
    second->Shutdown(false);
    EXPECT_TRUE(Effects().IsQueued(first));
    // The effect is queued already through its Shutdown; queueing it again must not make its
    // listener hear of it twice.
    Effects().QueueShutdown(first);
    Effects().QueueShutdown(silent);
    scene->Update();
    EXPECT_EQ(kept.heard, (std::vector<SfxBase*>{first}));
    EXPECT_EQ(detaching.heard, (std::vector<SfxBase*>{second}));
    // A listener that answers ShouldDetach with true is dropped from its effect after the notice,
    // while the other stays set.
    EXPECT_EQ(second->GetShutdownListener(), nullptr);
    EXPECT_EQ(first->GetShutdownListener(), &kept);
    EXPECT_EQ(folder.files.log.Count("fatal internal error, unable to notify shutdown listener!"), 1u);
    EXPECT_FALSE(Effects().IsQueued(first));
    // An effect that leaves the scene leaves the queue with it.
    Effects().QueueShutdown(first);
    // No update runs between queueing and leaving, so it is the departure itself that must clear
    // the entry.
    first->GetSpaceNode()->RemoveFromParent();
    EXPECT_FALSE(Effects().IsQueued(first));
    first->GetSpaceNode()->Release();
}

TEST_F(SfxMgrTest, ShutdownAllShutsEveryEffectDown) {
    SfxBase* effect = SfxFactory::Instance().CreateSfx("fx/plain.sfx", false, 0);
    ASSERT_TRUE(scene->AddNode(static_cast<SpaceNode*>(effect->GetSpaceNode())));
    Effects().ShutdownAll();
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
}

TEST_F(SfxMgrTest, EffectsReadTheCameraAndLodGroupsOfTheirScene) {
    SfxBase* effect = SfxFactory::Instance().CreateSfx("fx/plain.sfx", false, 0);
    ASSERT_TRUE(scene->AddNode(static_cast<SpaceNode*>(effect->GetSpaceNode())));
    ISfxSceneServices* services = effect->GetSceneServices();
    ASSERT_EQ(services, scene->GetSfxSceneServices());
    Vector3 position;
    EXPECT_FALSE(services->GetCameraPosition(position)) << "no active camera";
    // With the groups set to null the service answers false instead of calling into them.
    scene->SetLodGroups(nullptr);
    EXPECT_FALSE(services->AddToLodGroup(effect)) << "no level-of-detail groups";
    Camera* camera = CameraFactory::Instance().CreateCamera();
    ASSERT_TRUE(scene->SetActiveCamera(camera));
    camera->GetSpaceNode()->SetWorldPosition({4, 5, 6});
    ASSERT_TRUE(services->GetCameraPosition(position));
    EXPECT_EQ(position, (Vector3{4, 5, 6}));
    math3d::Matrix3 rotation;
    EXPECT_TRUE(services->GetCameraRotation(rotation));
    LodGroupsRecord groups;
    scene->SetLodGroups(&groups);
    EXPECT_TRUE(services->AddToLodGroup(effect));
    services->RemoveFromLodGroup(effect);
    // Just the newest entry is compared, so the test does not depend on what else was registered
    // before.
    EXPECT_EQ(groups.registered.back(), static_cast<IVisibleObject*>(effect));
    EXPECT_EQ(groups.unregistered.back(), static_cast<IVisibleObject*>(effect));
    EXPECT_TRUE(services->IsObjectDisplayOn());
    EXPECT_EQ(services->GetSceneMacroCount(), 0u);
    // The groups are a local of this test and the scene outlives it until the fixture's
    // destructor, so the scene must let go of them here.
    scene->SetLodGroups(nullptr);
}

TEST_F(SfxMgrTest, TheDebugDumpListsTheEffectFiles) {
    for (const char* name : {"fx/plain.sfx", "fx/fallback.sfx"}) {
        SfxBase* effect = SfxFactory::Instance().CreateSfx(name, false, 0);
        ASSERT_TRUE(scene->AddNode(static_cast<SpaceNode*>(effect->GetSpaceNode())));
    }
    utils::XmlDocHandle document;
    // The length is that of the text without its terminator: 9 characters.
    ASSERT_TRUE(document.LoadBuffer("<Render/>", 9));
    scene->DumpManagerStatistics(*document.Get());
    const std::string path = zubo::testing::TempPath("sfx_dump.xml");
    ASSERT_TRUE(document->SaveFile(path.c_str()));
    // ElementTree reads the dump back: the count, then one file name per effect (members included).
    const std::string read = zubo::testing::CommandOutput(
        "python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "m = E.parse(sys.argv[1]).getroot().find('SfxMgr')\n"
        "print(m.get('num'), len(m.findall('SfxData')), '|'.join(sorted(set(d.get('name') for d in "
        "m.findall('SfxData')))))\" " +
        path);
    // The script sorts the distinct names, so the two expected names are put in the same order
    // with min and max.
    const std::string plain = folder.Normalised("fx/plain.sfx");
    const std::string fallback = folder.Normalised("fx/fallback.sfx");
    const std::string first = std::min(plain, fallback);
    const std::string last = std::max(plain, fallback);
    // The number comes from the manager and is not written as 2, since members of an effect count
    // as well.
    const std::string count = std::to_string(Effects().GetCount());
    EXPECT_EQ(read, count + " " + count + " " + first + "|" + last + "\n");
}

}  // namespace
}  // namespace zubo::world
