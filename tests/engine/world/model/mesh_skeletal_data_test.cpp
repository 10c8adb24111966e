#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/anim_trigger_sets.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/skel_anims_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "engine/world/model/socket.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {
namespace {

class MeshSkeletalDataTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSkeletalMeshData(); }
    void TearDown() override {
        MeshDataMgr::Instance().ClearAll();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
    }

    // Loaded now; null when the load fails.
    MeshSkeletalData* Load(const char* name) {
        return static_cast<MeshSkeletalData*>(MeshDataMgr::Instance().LoadMeshData(name, true));
    }

    MeshFixtureFiles files;
};

void ExpectMatricesNear(const Matrix* actual, const std::vector<float>& expected, size_t count) {
    ASSERT_EQ(expected.size(), count * 16);
    for (size_t i = 0; i < count * 16; ++i) {
        const float want = expected[i];
        EXPECT_NEAR(actual[i / 16].Data()[i % 16], want, 1e-5f * std::max(1.0f, std::fabs(want))) << i;
    }
}

// Parents, lower-cased names, the single root, the bind matrices and numpy's inverses, the
// description's bounding bone and animation files, the animation blocks stepped over.
TEST_F(MeshSkeletalDataTest, SkeletonOfTheMeshFile) {
    MeshSkeletalData* data = Load("skel_tree.gim");
    ASSERT_NE(data, nullptr);
    const MeshSkeleton& skeleton = data->GetSkeleton();
    ASSERT_EQ(data->GetBoneCount(), 5);
    EXPECT_EQ(data->GetRootBone(), 0);
    EXPECT_EQ(data->GetBoundingBone(), 2);
    const uint8_t parents[] = {255, 0, 1, 1, 1};
    const char* names[] = {"root", "spine", "hand_l", "hand_r", "head"};
    for (uint16_t bone = 0; bone < 5; ++bone) {
        EXPECT_EQ(skeleton.GetParent(bone), parents[bone]);
        EXPECT_STREQ(skeleton.GetBoneName(bone), names[bone]);
    }
    EXPECT_EQ(skeleton.FindBone("HEAD"), 4);
    EXPECT_EQ(skeleton.GetChildLists()[1], (std::vector<uint8_t>{2, 3, 4}));
    ExpectMatricesNear(skeleton.GetBindMatrices(), ReadExpected<float>("skel_tree.bind"), 5);
    ExpectMatricesNear(data->GetInverseBindMatrices(), ReadExpected<float>("skel_tree.inverse"), 5);
    const Matrix root = data->GetRootBindMatrix();
    const std::vector<float> bind = ReadExpected<float>("skel_tree.bind");
    ExpectMatricesNear(&root, {bind.begin(), bind.begin() + 16}, 1);
    EXPECT_EQ(data->GetAnimFileNames(), (std::vector<std::string>{"anims/walk.gis", "anims/run.gis"}));
    EXPECT_EQ(data->GetOutstandingParts(), 0);
    data->Release();
}

// The bones' boxes: made from the vertices when the file carries none (numpy's boxes of the vertices
// each bone weighs, in the bone's space), kept as written when it does, made again when its first
// record ends in NaN; a bone past the skeleton has none.
TEST_F(MeshSkeletalDataTest, BoneBoxesFromTheFileOrFromTheVertices) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"skel_boxes.gim", "skel_boxes.boxes"},
        {"skel_records.gim", "skel_records.boxes"},
        {"skel_nan_records.gim", "skel_boxes.boxes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MeshSkeletalData* data = Load(c.file);
        ASSERT_NE(data, nullptr);
        const MeshSkeleton& skeleton = data->GetSkeleton();
        const std::vector<float> want = ReadExpected<float>(c.expected);
        ASSERT_EQ(want.size(), size_t{5} * MeshSkeleton::kPoseFloats);
        ASSERT_EQ(skeleton.GetBoneRecords().size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(skeleton.GetBoneRecords()[i], want[i], 1e-5f * std::max(1.0f, std::fabs(want[i]))) << i;
        }
        for (uint16_t bone = 0; bone < 5; ++bone) {
            math3d::BoundingBox box;
            ASSERT_TRUE(skeleton.GetBoneBounds(bone, box));
            const float* r = want.data() + bone * MeshSkeleton::kPoseFloats;
            EXPECT_NEAR(box.halfExtents.y, r[4], 1e-5f);
            EXPECT_NEAR(box.GetCenter().z, r[2], 1e-5f);
            EXPECT_NEAR(box.max.x, r[0] + r[3], 1e-5f);
        }
        math3d::BoundingBox none;
        EXPECT_FALSE(skeleton.GetBoneBounds(5, none));
        data->Release();
    }
}

// Two parentless bones leave no root, whose bind matrix is then the identity; a name that fills
// all 32 bytes reads as its first 31 characters.
TEST_F(MeshSkeletalDataTest, TwoRootsAndAFullName) {
    MeshSkeletalData* data = Load("skel_two_roots.gim");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetRootBone(), 255);
    EXPECT_TRUE(data->GetRootBindMatrix() == Matrix::Identity());
    EXPECT_EQ(std::string(data->GetSkeleton().GetBoneName(2)), std::string(31, 'x'));
    data->SetBoneName(1, "Renamed");
    EXPECT_EQ(data->GetSkeleton().FindBone("renamed"), 1);
    data->SetBindMatrices(nullptr);
    EXPECT_TRUE(data->GetInverseBindMatrices()[2] == Matrix::Identity());
    data->Release();
}

// A parent beyond the bones or a cycle of parents refuses the file.
TEST_F(MeshSkeletalDataTest, BrokenParentsAreRefused) {
    for (const char* name : {"skel_parent_out_of_range.gim", "skel_cycle.gim"}) {
        EXPECT_EQ(Load(name), nullptr) << name;
    }
    EXPECT_EQ(files.log.Count("a parent index is out of range or forms a cycle"), 2u);
}

// A socket takes the index of its bone by name; one whose bone is missing loses its bone name.
TEST_F(MeshSkeletalDataTest, SocketsLinkToBones) {
    MeshSkeletalData* data = Load("skel_tree.gim");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->FindSocket("weapon")->GetBoneIndex(), 3);
    EXPECT_STREQ(data->GetSocketBoneName(1), "");
    EXPECT_TRUE(files.log.Contains("Socket ghost is linked to bone tail, but no bone named tail exist!"));
    data->Release();
}

// The same bones in another sibling order match; a skeleton with fewer bones fails at once.
TEST_F(MeshSkeletalDataTest, MatchSkeletonAcrossSiblingOrders) {
    MeshSkeletalData* tree = Load("skel_tree.gim");
    MeshSkeletalData* reordered = Load("skel_reordered.gim");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(reordered, nullptr);
    MeshSkeleton::BoneMap map{};
    ASSERT_TRUE(tree->MatchSkeleton(*reordered, map));
    const uint8_t expected[] = {0, 1, 5, 3, 2};
    for (int bone = 0; bone < 5; ++bone) {
        EXPECT_EQ(map[bone], expected[bone]) << bone;
    }
    EXPECT_EQ(map[5], 255);
    EXPECT_FALSE(reordered->MatchSkeleton(*tree, map));
    tree->Release();
    reordered->Release();
}

std::string RootName(utils::IXmlDoc* doc) {
    char name[64] = {};
    return doc != nullptr && doc->GetName(name, sizeof(name), "") ? name : "";
}

// The ".ags" event tracks leave out type 1 actions and "Morph" children; the music document's
// triggers keep their time ratio (0 and -1) and take no bone index.
TEST_F(MeshSkeletalDataTest, EventTracksAndMusicTriggers) {
    MeshSkeletalData* data = Load("skel_tree.gim");
    ASSERT_NE(data, nullptr);
    const AnimTriggerSets& sets = data->GetTriggerSets();
    EXPECT_EQ(sets.GetSets().size(), 3u);
    const AnimTriggerSet* step = sets.Find("walk", "step");
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->actions.size(), 1u);
    const AnimTriggerAction& action = step->actions[0];
    EXPECT_EQ(action.type, 2);
    EXPECT_EQ(action.socket, 1);
    EXPECT_EQ(action.object, 3);
    EXPECT_EQ(action.socketEnd, 0);
    EXPECT_EQ(action.spark, AnimTriggerAction::kSparkStart);
    EXPECT_EQ(sets.Find("walk", "blink"), nullptr);
    EXPECT_EQ(sets.Find("walk", "never"), nullptr);
    const AnimTriggerSet* hit = sets.Find("walk", "hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->timeRatio, 0.0f);
    ASSERT_EQ(hit->actions.size(), 1u);
    EXPECT_EQ(hit->actions[0].bone, 255);
    EXPECT_EQ(hit->actions[0].spark, AnimTriggerAction::kSparkStop);
    ASSERT_NE(sets.Find("walk", "miss"), nullptr);
    EXPECT_EQ(sets.Find("walk", "miss")->timeRatio, -1.0f);
    data->Release();
}

// The description's own trigger list, the "_l.gim" music fallback and the empty ".ags" document
// that stands for a missing one.
TEST_F(MeshSkeletalDataTest, DescriptionTriggersAndMusicFallback) {
    MeshSkeletalData* data = Load("skel_hero_l.gim");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(RootName(data->GetAgsDoc()), "InvalidAgsDoc");
    EXPECT_EQ(RootName(data->GetMusicDoc()), "Root");
    const AnimTriggerSets& sets = data->GetTriggerSets();
    EXPECT_NE(sets.Find("idle", "look"), nullptr);
    const AnimTriggerSet* land = sets.Find("run", "land");
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(land->actions.size(), 2u);
    const AnimTriggerAction& created = land->actions[0];
    EXPECT_EQ(created.type, 3);
    EXPECT_EQ(created.socket, 0);
    EXPECT_EQ(created.object, 1);
    EXPECT_FALSE(created.createNew);
    EXPECT_EQ(created.param, "dust");
    EXPECT_TRUE(created.animStoppedRespond);
    EXPECT_EQ(created.socketEnd, AnimTriggerAction::kNone);
    const AnimTriggerAction& boned = land->actions[1];
    EXPECT_EQ(boned.bone, 4);
    EXPECT_TRUE(boned.smooth);
    EXPECT_FALSE(boned.animChangedRespond);
    EXPECT_EQ(boned.socket, AnimTriggerAction::kNone);
    EXPECT_EQ(boned.object, AnimTriggerAction::kNone);
    data->Release();
}

// Mesh data without sockets of their own take those of the ".ags" document, linked to bones;
// without a music document an empty one stands in.
TEST_F(MeshSkeletalDataTest, SocketsAndTriggersOfTheAgsDocument) {
    MeshSkeletalData* data = Load("skel_reordered.gim");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetSocketCount(), 1u);
    EXPECT_EQ(data->FindSocket("hip")->GetBoneIndex(), 1);
    ASSERT_NE(data->GetTriggerSets().Find("run", "jump"), nullptr);
    EXPECT_EQ(data->GetTriggerSets().Find("run", "jump")->actions[0].socket, 0);
    EXPECT_EQ(RootName(data->GetMusicDoc()), "InvalidMusicDoc");
    data->Release();
}

// The statistics child is well-formed XML; the skeletal share counts 1484 bytes, 32 per bone
// name, 128 per bone for the two matrix arrays, 6 per animation file with its terminated name,
// and per trigger set 4, its two names and 4 per action.
TEST_F(MeshSkeletalDataTest, StatisticsCountTheSkeleton) {
    MeshSkeletalData* data = Load("skel_tree.gim");
    ASSERT_NE(data, nullptr);
    utils::XmlDocHandle doc;
    ASSERT_TRUE(doc.NewDocument("Statistics"));
    data->WriteStatistics(*doc.Get());
    const std::string text = doc->ToText();
    const std::string path = zubo::testing::TempPath("skeletal_statistics.xml");
    std::ofstream(path) << text;
    EXPECT_EQ(std::system((std::string(ZUBO_XMLLINT) + " --noout " + path).c_str()), 0) << text;
    // The bones' boxes made from the vertices count as records held.
    const size_t skeletal =
        1484 + 5 * 32 + 5 * 28 + 5 * 128 + (6 + 15) + (6 + 14) + (4 + 4 + 4 + 4) + (4 + 4 + 3 + 4) + (4 + 4 + 4);
    const std::string memory = std::to_string(data->GetLastMemorySize());
    EXPECT_NE(text.find("<MeshSkeletalData name=\"skel_tree.gim\" mem_size=\"" + memory + "\" sk_mem_size=\"" +
                        std::to_string(skeletal) + "\" ref_count=\"1\" sub_count=\"1\">"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<VertexInfo />"), std::string::npos) << text;
    data->Release();
}

// Animation data whose own flag is set for the files named "run"; counts those alive.
class FlaggedAnims final : public SkelAnimsData {
public:
    explicit FlaggedAnims(int& live) : live(live) { ++live; }
    ~FlaggedAnims() override { --live; }
    int32_t Load() override { return 0; }
    size_t GetMemorySize() override { return 0; }
    uint32_t GetVersion() override { return 0; }
    uint32_t GetAnimationCount() override { return 0; }
    void Apply(void*) override {}
    bool SetTriggerKeyTime(const char*, const char*, float) override { return false; }
    bool NeedsFullPoses() override { return std::string(GetName().c_str()).find("run") != std::string::npos; }

private:
    int& live;
};

class MeshSkeletalAnimFilesTest : public MeshSkeletalDataTest {
protected:
    void SetUp() override {
        MeshSkeletalDataTest::SetUp();
        SkelAnimsDataMgr::Instance().SetFactory([this] { return new FlaggedAnims(live); });
    }
    void TearDown() override {
        MeshSkeletalDataTest::TearDown();
        SkelAnimsDataMgr::Instance().ReportLeaks();
        SkelAnimsDataMgr::Instance().SetFactory(nullptr);
        GetModelFactorySwitches().capability = false;
    }
    int live = 0;
};

// Unknown until asked; then 1, unless the manager loads the data apart, or a file's own flag (the run file's)
// counts while the factory lacks the capability.
TEST_F(MeshSkeletalAnimFilesTest, TheAnimationCacheFlagFollowsTheLoadFlagTheFilesAndTheCapability) {
    struct Case {
        bool loadFlag;
        bool capability;
        bool dropRun;
        uint8_t flag;
    };
    const Case cases[] = {
        {false, false, false, 0}, {false, true, false, 1}, {true, true, false, 0},
        {false, false, true, 1},  {true, false, true, 0},
    };
    for (const Case& c : cases) {
        MeshSkeletalData* data = Load("skel_tree.gim");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetAnimCacheFlag(), MeshSkeletalData::kAnimCacheUnknown);
        if (c.dropRun)
            data->RemoveAnimFile(1);
        data->SetManagerLoadFlag(c.loadFlag);
        GetModelFactorySwitches().capability = c.capability;
        data->UpdateAnimCacheFlag();
        EXPECT_EQ(data->GetAnimCacheFlag(), c.flag) << c.loadFlag << c.capability << c.dropRun;
        data->Release();
        MeshDataMgr::Instance().ClearAll();
    }
}

// A file leaves both lists and gives its data back; the next one becomes the first; out of range nothing.
TEST_F(MeshSkeletalAnimFilesTest, RemovingAnAnimationFile) {
    MeshSkeletalData* data = Load("skel_tree.gim");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetAnimData().size(), 2u);
    ASSERT_EQ(live, 2);
    SkelAnimsData* run = data->GetAnimData()[1];
    data->RemoveAnimFile(2);
    EXPECT_EQ(data->GetAnimFileNames().size(), 2u);
    data->RemoveAnimFile(0);
    EXPECT_EQ(data->GetAnimFileNames(), std::vector<std::string>{"anims/run.gis"});
    EXPECT_EQ(data->GetAnimData(), std::vector<SkelAnimsData*>{run});
    EXPECT_EQ(live, 1);
    data->RemoveAnimFile(0);
    EXPECT_TRUE(data->GetAnimFileNames().empty());
    EXPECT_TRUE(data->GetAnimData().empty());
    EXPECT_EQ(live, 0);
    data->Release();
}

}  // namespace
}  // namespace zubo::world::testing
