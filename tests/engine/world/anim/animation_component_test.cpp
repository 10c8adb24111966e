#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/model/model_files.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

using testing::ComponentRig;
using Kind = AnimationComponent;

class AnimComponent : public ::testing::Test, public ComponentRig {
protected:
    bool Play(uint16_t clip, float rate = 1.0f) { return component->PlayAnimation(clip, 0.0f, 0, 0.0f, 4, rate, 1); }
};

TEST_F(AnimComponent, TicksAtTheModelsUpdateInterval) {
    ASSERT_EQ(added, 1);
    ASSERT_TRUE(Play(kWalk));
    model.interval = 0.025f;
    // The clock moves 10 ms a frame; a tick runs once 25 ms have passed since the last.
    std::vector<double> times;
    for (int i = 0; i < 6; ++i) {
        Frame();
        times.push_back(Anim().current.clock.Time());
    }
    EXPECT_EQ(times, (std::vector<double>{10.0, 10.0, 10.0, 20.0, 20.0, 20.0}));
    EXPECT_FALSE(model.stalePose);
    // A frame without a pose still moves time on, and asks the model for no late work.
    model.interval = 0.0f;
    model.stalePose = true;
    const int refreshes = model.boundsRefreshes;
    Frame(false);
    EXPECT_DOUBLE_EQ(Anim().current.clock.Time(), 30.0);
    EXPECT_TRUE(model.stalePose);
    EXPECT_EQ(model.boundsRefreshes, refreshes);
    Frame(true);
    EXPECT_EQ(model.boundsRefreshes, refreshes + 1);
    EXPECT_EQ(hooks.dispatches, 8);
}

TEST_F(AnimComponent, RatesBelowZeroPlayInReverse) {
    ASSERT_TRUE(Play(kWalk, -2.0f));
    EXPECT_TRUE(Anim().current.clock.Reversed());
    EXPECT_FLOAT_EQ(Anim().current.clock.Speed(), 2.0f);
    ASSERT_TRUE(Play(kRun, 0.0f));
    EXPECT_FALSE(Anim().current.clock.Reversed());
    EXPECT_FALSE(component->PlayAnimation(40, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    EXPECT_EQ(component->GetCurrentAnimation(), kRun);
}

TEST_F(AnimComponent, OnlyALeftAnimationTellsItsTriggers) {
    ASSERT_TRUE(Play(kWalk));
    ASSERT_TRUE(Play(kWalk));
    EXPECT_TRUE(hooks.left.empty());
    ASSERT_TRUE(Play(kRun));
    EXPECT_EQ(hooks.left, (std::vector<uint16_t>{kWalk}));
    EXPECT_EQ(hooks.effectStops, 1);
    // A group play tells them whenever an animation is current.
    const int16_t mix = data->FindGroup("Mix");
    ASSERT_GE(mix, 0);
    ASSERT_TRUE(component->PlayGroup(static_cast<uint16_t>(mix), 0.0f, 0, 1.0f));
    EXPECT_EQ(hooks.left.size(), 2u);
    EXPECT_FALSE(component->PlayGroupByName("Nothing", 0.0f, 0, 1.0f));
    EXPECT_TRUE(files.log.Contains("No animation group named Nothing!"));
}

TEST_F(AnimComponent, StopKindsOneTwoAndEight) {
    ASSERT_TRUE(component->PlaySequence("Steps"));
    // Kind 2 tells the triggers and stops the effects, nothing more.
    component->StopAnimation(kRun, 2);
    EXPECT_EQ(hooks.stopped, (std::vector<uint16_t>{kWalk}));
    EXPECT_TRUE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
    EXPECT_TRUE(component->IsPlaying(Kind::kNone, Kind::kKindSequence));
    // Kind 8 during a sequence is kind 1, whatever animation it names.
    component->StopAnimation(kOnce, Kind::kKindSequence);
    EXPECT_FALSE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
    EXPECT_FALSE(component->IsPlaying(Kind::kNone, Kind::kKindSequence));
    EXPECT_EQ(component->GetSequenceIndex(), Kind::kNone);
    EXPECT_FALSE(Track(kWalk)->playing);
    EXPECT_EQ(model.movingTrack, nullptr);
    // Without a sequence kind 8 only tells.
    ASSERT_TRUE(Play(kRun));
    component->StopAnimation(kWalk, Kind::kKindSequence);
    EXPECT_TRUE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
    EXPECT_EQ(hooks.stopped.back(), kRun);
    EXPECT_FALSE(component->IsPlaying(kRun, Kind::kKindMorph));
}

TEST_F(AnimComponent, ASequenceWaitsForDurationsAndEnds) {
    ASSERT_TRUE(component->PlaySequence("Steps"));
    EXPECT_EQ(component->GetSequenceStep(), 0);
    EXPECT_EQ(component->GetCurrentAnimation(), kWalk);
    // Duration 0: the next late update goes on.
    Frame();
    EXPECT_EQ(component->GetSequenceStep(), 1);
    EXPECT_EQ(component->GetCurrentAnimation(), kOnce);
    // Duration -1: until the 200 ms animation is at its end.
    int frames = 0;
    while (component->GetSequenceStep() == 1 && frames < 50) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 20, 1);
    EXPECT_EQ(component->GetCurrentAnimation(), kStand);
    // Duration 50 ms: five frames, then the sequence has run out and the main layer stops.
    Frames(4);
    EXPECT_TRUE(component->IsSequenceActive());
    Frame();
    EXPECT_FALSE(component->IsSequenceActive());
    EXPECT_TRUE(component->IsAnimAtEnd(Kind::kNone, Kind::kKindSequence));
    EXPECT_EQ(component->GetSequenceIndex(), Kind::kNone);
    EXPECT_FALSE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
}

TEST_F(AnimComponent, SequencesThatCannotPlay) {
    struct Case {
        const char* name;
        const char* log;
    };
    const Case cases[] = {
        {"Nothing", "No animation sequence named Nothing!"},
        {"Void", "Failed to play animation sequence Void! No animations in this sequence!"},
        // Its one step is a group without members.
        {"Dead", "Failed to play animation group Empty! No animations in this group!"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(component->PlaySequence(c.name)) << c.name;
        EXPECT_TRUE(files.log.Contains(c.log)) << c.name;
        EXPECT_EQ(component->GetSequenceIndex(), Kind::kNone) << c.name;
        EXPECT_FALSE(component->IsSequenceActive()) << c.name;
    }
    // A segment step, then a group step.
    ASSERT_TRUE(component->PlaySequence("Parts"));
    EXPECT_EQ(component->GetCurrentAnimation(), kWalk);
    EXPECT_DOUBLE_EQ(Anim().current.clock.RangeStart(), 100.0);
    Frame();
    EXPECT_EQ(component->GetSequenceStep(), 1);
}

TEST_F(AnimComponent, APlayFromOutsideEndsTheSequence) {
    ASSERT_TRUE(component->PlaySequence("Steps"));
    ASSERT_TRUE(Play(kRun));
    EXPECT_FALSE(component->IsSequenceActive());
    Frames(3);
    EXPECT_EQ(component->GetSequenceStep(), 0);
    EXPECT_EQ(component->GetCurrentAnimation(), kRun);
}

TEST_F(AnimComponent, ChildrenPlayTheAnimationOfTheSameName) {
    // Two children inherit animation (one has no Stand), one does not inherit.
    testing::RecordingAnimModel sameModel;
    testing::RecordingAnimModel otherModel;
    testing::RecordingAnimModel freeModel;
    testing::GisPtr other = testing::LoadGis("play53.gis");
    AnimationComponent same(sameModel, &frameClock);
    AnimationComponent different(otherModel, &frameClock);
    AnimationComponent free(freeModel, &frameClock);
    data->AddRef();
    data->AddRef();
    other->AddRef();
    ASSERT_EQ(same.AddSkelAnimsData(data.get(), 0x20010), 1);
    ASSERT_EQ(free.AddSkelAnimsData(data.get(), 0x20010), 1);
    ASSERT_EQ(different.AddSkelAnimsData(other.get(), 0x20010), 1);
    ASSERT_TRUE(different.PlayAnimation(1, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    model.children = {{testing::RecordingAnimModel::kInheritAnimation, &same, false},
                      {testing::RecordingAnimModel::kInheritAnimation, &different, false},
                      {0, &free, false}};
    ASSERT_TRUE(Play(kStand));
    EXPECT_EQ(same.GetCurrentAnimation(), kStand);
    EXPECT_EQ(different.GetCurrentAnimation(), 1);
    EXPECT_EQ(free.GetCurrentAnimation(), Kind::kNone);
    // Rates reach children only while inheritance is on.
    model.children.push_back({0, nullptr, true});
    component->SetAnimRate(1.5f, Kind::kNone, Kind::kKindSkeletal);
    EXPECT_FLOAT_EQ(same.GetAnimRate(Kind::kNone), 1.0f);
    model.options.inheritSpeedRate = true;
    component->SetAnimRate(1.5f, Kind::kNone, Kind::kKindSkeletal);
    EXPECT_FLOAT_EQ(same.GetAnimRate(Kind::kNone), 1.5f);
    EXPECT_FLOAT_EQ(component->GetAnimRate(Kind::kNone), 1.5f);
    ASSERT_EQ(model.effectRates.size(), 1u);
    EXPECT_EQ(model.effectRates[0].first, 3u);
}

TEST_F(AnimComponent, RootMotionModes) {
    // Walk's root moves (1, 0.5, 0.25) per 100 ms, so (0.1, 0.05, 0.025) a 10 ms frame.
    struct Case {
        int16_t mode;
        Vector3 perFrame;
    };
    const Case cases[] = {
        {0, {0.0f, 0.0f, 0.0f}},  {1, {0.0f, 0.0f, 0.0f}},    {2, {0.1f, 0.0f, 0.025f}},
        {3, {0.0f, 0.05f, 0.0f}}, {4, {0.1f, 0.05f, 0.025f}},
    };
    for (const Case& c : cases) {
        model.position = {5.0f, 5.0f, 5.0f};
        component->SetRootMotionType(c.mode);
        ASSERT_TRUE(Play(kWalk));
        Frame();
        const Vector3 start = model.position;
        Frames(4);
        const Vector3 moved = model.position - start;
        EXPECT_NEAR(moved.x, 4.0f * c.perFrame.x, 1e-4f) << c.mode;
        EXPECT_NEAR(moved.y, 4.0f * c.perFrame.y, 1e-4f) << c.mode;
        EXPECT_NEAR(moved.z, 4.0f * c.perFrame.z, 1e-4f) << c.mode;
    }
    // A late update without a new tick moves the node no further.
    const Vector3 before = model.position;
    component->LateUpdate();
    EXPECT_EQ(model.position, before);
}

TEST_F(AnimComponent, NodeMotionTracksContinueUnderTheirFlags) {
    // One track per animation with a pivot track, made once for the data set.
    ASSERT_EQ(model.madeTracks.size(), 3u);
    EXPECT_EQ(Track(kStand), nullptr);
    EXPECT_EQ(Track(kOnce), nullptr);
    // The first play has nothing to continue.
    ASSERT_TRUE(component->PlayAnimation(kWalk, 150.0f, 0, 0.0f, 4, 1.0f, 1));
    ASSERT_EQ(model.moves.size(), 1u);
    EXPECT_EQ(model.moves[0].track, Track(kWalk));
    EXPECT_TRUE(model.moves[0].restart);
    EXPECT_EQ(model.moves[0].flags, 7u);
    EXPECT_TRUE(Track(kWalk)->playing);
    EXPECT_TRUE(Track(kWalk)->loop);
    // 0x800 on both: Jog takes over Walk's state.
    ASSERT_TRUE(component->PlayAnimation(kJog, 150.0f, 0, 0.0f, 4, 1.0f, 1));
    EXPECT_EQ(Track(kJog)->continuedFrom, Track(kWalk));
    EXPECT_FALSE(model.moves.back().restart);
    EXPECT_FLOAT_EQ(model.moves.back().transitTime, 150.0f);
    // Run's track reports 0x1000: it restarts, without a transition.
    ASSERT_TRUE(component->PlayAnimation(kRun, 150.0f, 0, 0.0f, 4, 1.0f, 1));
    EXPECT_EQ(Track(kRun)->continuedFrom, nullptr);
    EXPECT_TRUE(model.moves.back().restart);
    EXPECT_FLOAT_EQ(model.moves.back().transitTime, 0.0f);
    // Stand has no track: the node's track movement ends.
    ASSERT_TRUE(component->PlayAnimation(kStand, 80.0f, 0, 0.0f, 4, 1.0f, 1));
    EXPECT_EQ(model.removals, (std::vector<float>{80.0f}));
    // Times and rates reach the current animation's track.
    ASSERT_TRUE(Play(kWalk));
    component->SetAnimTime(250.0f, Kind::kNone, Kind::kKindSkeletal);
    component->SetTrackRate(3.0f, Kind::kNone, Kind::kKindSkeletal);
    EXPECT_FLOAT_EQ(Track(kWalk)->time, 250.0f);
    EXPECT_FLOAT_EQ(Track(kWalk)->rate, 3.0f);
    EXPECT_DOUBLE_EQ(Anim().current.clock.Time(), 250.0);
}

TEST_F(AnimComponent, EnteringASceneStartsTheAnimation) {
    struct Case {
        bool autoAnim;
        uint32_t nodeFlags;
        uint16_t expected;
    };
    const Case cases[] = {
        {true, 0, kStand},
        {false, 0, Kind::kNone},
        {true, testing::RecordingAnimModel::kNoAutoAnim, Kind::kNone},
    };
    for (const Case& c : cases) {
        ResetChannel(Anim().current);
        model.options.autoAnim = c.autoAnim;
        model.nodeFlags = c.nodeFlags;
        component->OnEnterScene();
        EXPECT_EQ(component->GetCurrentAnimation(), c.expected);
    }
    // The current animation plays on.
    model.nodeFlags = 0;
    ASSERT_TRUE(Play(kRun));
    component->OnEnterScene();
    EXPECT_EQ(component->GetCurrentAnimation(), kRun);
}

TEST_F(AnimComponent, CacheLevelsRaiseTheBoundObjectRequests) {
    model.options.onDemandBoundObject = true;
    const int32_t levels[] = {1, 0, 2, 2, 3};
    for (const int32_t level : levels) {
        component->CacheAnimation("Walk", level);
    }
    EXPECT_EQ(hooks.boundRequests, (std::vector<std::string>{"Walk:1", "Walk:2"}));
    EXPECT_EQ(component->GetAnimLoadLevel("Walk"), 2);
    EXPECT_TRUE(data->AreKeysLoaded(kWalk));
    component->CacheAnimation("Nothing", 1);
    EXPECT_EQ(component->GetAnimLoadLevel("Nothing"), 1);
    model.options.onDemandBoundObject = false;
    component->CacheAnimation("Run", 1);
    EXPECT_EQ(component->GetAnimLoadLevel("Run"), -1);
}

TEST_F(AnimComponent, RemovingTheDataResetsTheMainLayer) {
    EXPECT_EQ(hooks.rebuilds, 1);
    ASSERT_TRUE(Play(kWalk));
    EXPECT_FALSE(component->RemoveSkelAnimsData("comp44.ags"));
    EXPECT_EQ(component->GetCurrentAnimation(), kWalk);
    ASSERT_TRUE(component->RemoveSkelAnimsData("comp44.gis"));
    EXPECT_EQ(component->GetCurrentAnimation(), Kind::kNone);
    EXPECT_FALSE(component->HasSkeletonData());
    EXPECT_EQ(component->GetMotionTrack(kWalk), nullptr);
    EXPECT_EQ(model.releasedTracks.size(), 3u);
    // Without data every query answers nothing and every play refuses.
    EXPECT_FALSE(Play(kWalk));
    EXPECT_FALSE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
    EXPECT_FLOAT_EQ(component->GetAnimRate(Kind::kNone), 0.0f);
}

TEST_F(AnimComponent, RemovingADataSetBelowKeepsTheAnimationPlaying) {
    testing::GisPtr second = testing::LoadGis("play53.gis");
    second->SetName(second->GetName(), common::HashString(NormalizeResPath("play53.gis").c_str()));
    second->AddRef();
    ASSERT_EQ(component->AddSkelAnimsData(second.get(), 0x20010), 1);
    // play53's Walk is numbered after comp44's five animations.
    const uint16_t walk = component->FindAnimation("Walk");
    ASSERT_EQ(walk, kWalk);
    ASSERT_TRUE(component->PlayAnimation(5 + 1, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    EXPECT_EQ(Anim().current.setNumber, 1);
    ASSERT_TRUE(component->RemoveSkelAnimsData("comp44.gis"));
    EXPECT_EQ(Anim().current.setNumber, 0);
    EXPECT_EQ(component->GetCurrentAnimation(), 1);
    EXPECT_STREQ(Anim().GetAnimName(Kind::kNone), "Walk");
    EXPECT_TRUE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
    // Every change of the data set makes the tracks again; the new main data has none.
    EXPECT_EQ(model.madeTracks.size(), 6u);
    EXPECT_EQ(model.releasedTracks.size(), 6u);
    EXPECT_EQ(component->GetMotionTrack(1), nullptr);
    component->RemoveSkelAnimsData("play53.gis");
}

// play53's animations that comp44 does not name join the main data after its own, sharing their
// records; the file's own data is left as other models share it; the main layer starts anew. A file
// merged before, or one not loaded, changes nothing.
TEST_F(AnimComponent, MergingAnActionFileSharesItsAnimations) {
    testing::GisPtr action = testing::LoadGis("play53.gis");
    action->AddRef();
    // As the data manager's load leaves it.
    action->SetState(common::AsyncData::kLoaded);
    GisData* main = Anim().animSets[0];
    ASSERT_TRUE(Play(kWalk));
    const size_t tracksBefore = model.madeTracks.size();
    ASSERT_TRUE(component->MergeAction(action.get()));
    GisData* merged = Anim().animSets[0];
    ASSERT_NE(merged, main);
    EXPECT_EQ(main->GetAnimCount(), 5u);
    ASSERT_EQ(merged->GetAnimCount(), 9u);
    const char* const names[] = {"Stand", "Walk", "Run", "Once", "Jog", "Idle", "Arm", "Flat", "Still"};
    for (uint16_t i = 0; i < 9; ++i)
        EXPECT_EQ(component->FindAnimation(names[i]), i) << names[i];
    EXPECT_EQ(merged->GetAnim(kWalk), main->GetAnim(kWalk)) << "comp44's Walk, not play53's";
    EXPECT_EQ(merged->GetAnim(5), action->GetAnim(0)) << "Idle is play53's record";
    EXPECT_EQ(component->GetCurrentAnimation(), Kind::kNone);
    EXPECT_GT(model.madeTracks.size(), tracksBefore) << "the tracks are made again";
    ASSERT_TRUE(Play(component->FindAnimation("Arm")));
    EXPECT_TRUE(component->IsPlaying(Kind::kNone, Kind::kKindSkeletal));
    EXPECT_FLOAT_EQ(Anim().GetAnimLength(component->FindAnimation("Arm")), 200.0f);

    EXPECT_FALSE(component->MergeAction(action.get())) << "merged before";
    EXPECT_EQ(Anim().animSets[0]->GetAnimCount(), 9u);
    testing::GisPtr unread(new GisData());
    unread->SetName("unread.gis", 0);
    EXPECT_FALSE(component->MergeAction(unread.get()));
    EXPECT_TRUE(files.log.Contains("SkelAnimsData [unread.gis] is not loaded(0, 0)."));
    EXPECT_EQ(Anim().animSets[0], merged);
    // The merged set goes before the test's file does.
    ASSERT_TRUE(component->RemoveSkelAnimsData("comp44.gis"));
    EXPECT_EQ(action->GetReferenceCount(), 1);
}

// With the main mesh exchanged the tables are made anew and bound-object use is forgotten; with
// auto_cut_bone the bones the new mesh does not skin are cut.
TEST_F(AnimComponent, ExchangingTheMainMeshRebuildsTheTables) {
    testing::RecordingMesh main("hero", 5);
    main.usedBones = {0, 1, 2, 3, 4};
    model.meshes = {&main};
    const int rebuilds = hooks.rebuilds;
    component->ChangeMainMesh();
    EXPECT_EQ(hooks.rebuilds, rebuilds + 1);
    EXPECT_EQ(hooks.useForgotten, 1);
    EXPECT_FALSE(Anim().IsBoneDisconnected(3)) << "no cutting without auto_cut_bone";
    component->SetAutoCutBones(true);
    testing::RecordingMesh slim("slim", 5);
    slim.usedBones = {0, 1, 2};
    model.meshes = {&slim};
    component->ChangeMainMesh();
    EXPECT_TRUE(Anim().IsBoneDisconnected(3));
    EXPECT_TRUE(Anim().IsBoneDisconnected(4));
    EXPECT_FALSE(Anim().IsBoneDisconnected(2));
}

// The reset leaves every mesh's matrices of the main mesh's bones at the identity and the player
// empty: nothing to play, no tracks.
TEST_F(AnimComponent, ResettingTheAnimationStateEmptiesThePlayer) {
    testing::RecordingMesh main("hero", 3);
    testing::RecordingMesh cape("cape", 5);
    model.meshes = {&main, &cape};
    ASSERT_TRUE(Play(kWalk));
    component->ResetAnimationState();
    for (const Matrix& m : main.skin)
        EXPECT_EQ(m, Matrix::Identity());
    EXPECT_EQ(cape.skin[2], Matrix::Identity());
    EXPECT_EQ(cape.skin[3], Matrix::Zero()) << "beyond the main mesh's bones";
    EXPECT_FALSE(component->HasSkeletonData());
    EXPECT_EQ(component->GetCurrentAnimation(), Kind::kNone);
    EXPECT_EQ(component->GetMotionTrack(kWalk), nullptr);
    EXPECT_FALSE(Play(kWalk));
}

TEST_F(AnimComponent, MeshesTheModelRefuses) {
    testing::RecordingMesh main("hero", 5);
    model.meshes = {&main};
    testing::RecordingMesh sword("sword", 1);
    sword.skinned = false;
    testing::RecordingMesh other("other", 5);
    other.sameTree = false;
    testing::RecordingMesh cape("cape", 5);
    EXPECT_FALSE(component->CheckMeshCompatible(sword));
    EXPECT_TRUE(files.log.Contains("sword.gim gim is the static model, and hero.gim gim is the skeletal model"));
    EXPECT_FALSE(component->CheckMeshCompatible(other));
    EXPECT_TRUE(files.log.Contains("other.gim and hero.gim have different bone tree"));
    EXPECT_TRUE(component->CheckMeshCompatible(cape));
    ASSERT_TRUE(component->RemoveSkelAnimsData("comp44.gis"));
    EXPECT_FALSE(component->CheckMeshCompatible(cape));
    EXPECT_TRUE(files.log.Contains("cape.gim gim is the skeletal model, and hero.gim gim is the static model"));
}

TEST_F(AnimComponent, TheMainMeshsSocketsAreLinkedToTheirAnimations) {
    testing::RecordingMesh main("hero", 5);
    model.meshes = {&main};
    main.sockets = {{"hand", "Walk", 100.0f, -1}, {"back", "Walk", 600.0f, -1}, {"hat", "Nope", 50.0f, 3}};
    component->OnMeshAdded(0);
    EXPECT_EQ(main.sockets[0].animationIndex, kWalk);
    EXPECT_FLOAT_EQ(main.sockets[0].startTime, 100.0f);
    // A start at the animation's length starts at 0.
    EXPECT_FLOAT_EQ(main.sockets[1].startTime, 0.0f);
    EXPECT_TRUE(files.log.Contains(
        "Socket back is linked to animation Walk, starting at time 600.000000 ms, but its time length is only "
        "600.000000 ms!"));
    EXPECT_EQ(main.sockets[2].animationIndex, -1);
    EXPECT_TRUE(files.log.Contains("Socket hat is linked to animation Nope, but no animation named Nope exist!"));
    // The tracks are made again; the segments' names come in the companion document's order.
    EXPECT_EQ(model.madeTracks.size(), 6u);
    ASSERT_EQ(component->GetSegmentNameCount(), 1u);
    EXPECT_STREQ(component->GetSegmentName(0), "WalkPart");
    EXPECT_EQ(component->GetSegmentName(1), nullptr);
    // An older socket block keeps its start times.
    main.socketVersion = 2;
    main.sockets[1].startTime = 700.0f;
    component->OnMeshAdded(0);
    EXPECT_FLOAT_EQ(main.sockets[1].startTime, 700.0f);
    EXPECT_TRUE(files.log.Contains("Socket version too old hero.gim"));
}

}  // namespace
}  // namespace zubo::world
