/*
 * Builds small effect trees from XML on a test stage and checks how a group passes time, state and
 * settings on to its members. Most tests set the stage's frame time, call Update or a setter on
 * the group and then read the members. Plain members and extras such as SpeedRate are counted
 * apart, with the extras listed last. The stage also records drawn seeds and played paths, which
 * is how the tests see what a group asked of the world.
 */
#include "engine/world/effects/fx_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/sfx_track_link.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

TEST(FxGroup, StartDelaysComeFromTheirRange) {
    SfxStage fixed;
    // A maximum below the minimum is ignored, so the delay is the minimum itself; a range wholly
    // below zero gives no delay.
    ASSERT_TRUE(fixed.Build(R"(<Effect FxStartDelayMin="0.5" FxStartDelayMax="0.2"/>)"));
    EXPECT_EQ(fixed.group->GetCurrentDelay(), 0.5f);
    SfxStage negative;
    ASSERT_TRUE(negative.Build(R"(<Effect FxStartDelayMin="-3" FxStartDelayMax="-1"/>)"));
    EXPECT_EQ(negative.group->GetCurrentDelay(), 0.0f);
    SfxStage ranged;
    ASSERT_TRUE(ranged.Build(R"(<Effect FxStartDelayMin="0.2" FxStartDelayMax="0.6"/>)"));
    EXPECT_GE(ranged.group->GetCurrentDelay(), 0.2f);
    EXPECT_LE(ranged.group->GetCurrentDelay(), 0.6f);
}

TEST(FxGroup, TheGroupStreamIsSeededFromTheWorld) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect/>)"));
    EXPECT_EQ(stage.settings.seedsDrawn, std::vector<bool>{true});
    // Multiplying by 0x10001 puts the seed into both 16-bit halves of the state: 7 becomes
    // 0x00070007.
    EXPECT_EQ(stage.group->random.state, 7u * 0x10001u);
    FxGroup* generated = FxGroup::Create();
    // The last argument is what makes this draw be recorded as false, with a seed of 3 in place of
    // 7.
    ASSERT_TRUE(generated->InitFromFile(nullptr, &stage.data, 0, true));
    EXPECT_EQ(stage.settings.seedsDrawn, (std::vector<bool>{true, false}));
    EXPECT_EQ(generated->random.state, 3u * 0x10001u);
    // The stage does not own this group, so the test releases it.
    generated->Release();
}

TEST(FxGroup, SetCurTimeReachesTheMembersPastTheirStart) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(
        R"(<Effect FxStartDelayMin="0.3"><Dummy FxStartTime="0.5" FxLifeSpan="2"/>)"
        R"(<Dummy FxStartTime="0.9" FxLifeSpan="2"/><SpeedRate FxStartTime="0.1" FxLifeSpan="2"/></Effect>)"));
    // The delay of 0.3 comes off first and leaves 0.7. The member starting at 0.5 is then at 0.2
    // and the one at 0.1 is at 0.6, while the one at 0.9 has not begun and stays inactive at 0.
    stage.group->SetCurTime(1.0f);
    EXPECT_FLOAT_EQ(stage.Member(0).GetCurTime(), 0.2f);
    EXPECT_FLOAT_EQ(stage.Member(1).GetCurTime(), 0.0f);
    EXPECT_FLOAT_EQ(stage.Member(2).GetCurTime(), 0.6f);
    EXPECT_EQ(stage.Member(0).GetState(), ISfxBase::kActive);
    EXPECT_EQ(stage.Member(1).GetState(), ISfxBase::kInactive);
    stage.group->SetCurTimeDirectly(2.0f);
    EXPECT_FLOAT_EQ(stage.group->GetCurTime(), 2.0f);
    // The delay counts here too: 2.0 - 0.3 - 0.9 = 0.8.
    EXPECT_FLOAT_EQ(stage.Member(1).GetCurTime(), 0.8f);
}

TEST(FxGroup, AnExpiredLoopRestartsAtOneHundredth) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect FxLifeSpan="1" Loop="true"><Dummy FxStartTime="0" FxLifeSpan="1"/></Effect>)",
                            SfxBase::kFlagLoopFromData));
    FxGroup& group = *stage.group;
    // Two frames of 0.6 s make 1.2 s, past the life of 1 s. The restart sets the time to 0.01 and
    // does not carry over the 0.2 s beyond the end.
    stage.settings.frameTimeMs = 600;
    group.Update();
    group.Update();
    EXPECT_FLOAT_EQ(group.GetCurTime(), 0.01f);
    EXPECT_FLOAT_EQ(stage.Member(0).GetCurTime(), 0.01f);
    EXPECT_NE(group.GetState(), ISfxBase::kShutdown);

    // Without looping the group expires once nothing of it runs.
    SfxStage once;
    ASSERT_TRUE(once.Build(R"(<Effect FxLifeSpan="1"><SpeedRate FxLifeSpan="1"/></Effect>)"));
    once.settings.frameTimeMs = 700;
    once.group->Update();
    once.group->Update();
    EXPECT_EQ(once.Member(0).GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(once.group->GetRunningExtraCount(), 0);
    // The extra ended during the two frames of 0.7 s; a further update lets the group itself
    // close.
    once.group->Update();
    EXPECT_EQ(once.group->GetState(), ISfxBase::kShutdown);
}

TEST(FxGroup, AMemberStillClosingKeepsItsGroupsClosing) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(
        R"(<Effect><Dummy Name="plain"/><FxGroup Name="inner"><Lingering Name="slow"/></FxGroup></Effect>)"));
    auto* inner = static_cast<FxGroup*>(stage.group->FindSubFx("inner"));
    ASSERT_NE(inner, nullptr);
    // Closing without force lets the lingering member finish. It holds the inner group open, which
    // in turn holds the outer one, while the plain member closes at once.
    stage.group->Shutdown(false);
    EXPECT_EQ(inner->FindSubFx("slow")->GetState(), ISfxBase::kShuttingDown);
    EXPECT_EQ(inner->GetState(), ISfxBase::kShuttingDown);
    EXPECT_EQ(stage.group->GetState(), ISfxBase::kShuttingDown);
    EXPECT_EQ(stage.group->FindSubFx("plain")->GetState(), ISfxBase::kShutdown);
    // The one still running is the inner group.
    EXPECT_EQ(stage.group->GetRunningCount(), 1);
    // Leaving the scene closes what was closing.
    stage.root->RemoveChild(stage.groupNode);
    EXPECT_EQ(stage.group->GetState(), ISfxBase::kShutdown);

    SfxStage direct;
    ASSERT_TRUE(direct.Build(R"(<Effect><Lingering/></Effect>)"));
    // Forced closing does not wait, even for a lingering member.
    direct.group->Shutdown(true);
    EXPECT_EQ(direct.group->GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(direct.group->GetRunningCount(), 0);
}

TEST(FxGroup, SubEffectsInCreationOrderThenExtras) {
    SfxStage stage;
    ASSERT_TRUE(
        stage.Build(R"(<Effect><Dummy Name="a"/><SpeedRate Name="s1"/><Dummy Name="b"><Dummy Name="c"/></Dummy>)"
                    R"(<SpeedRate Name="s2"/></Effect>)"));
    FxGroup& group = *stage.group;
    std::vector<std::string> names;
    for (uint32_t i = 0; i < group.GetSubFxCount(); ++i)
        names.push_back(group.GetSubFx(i)->GetSfxName());
    // Plain members come first in the order they were created, with a nested one straight after
    // its parent, and the extras follow although s1 stands before b in the data.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "s1", "s2"}));
    EXPECT_EQ(group.GetSubFx(3), group.FindSubFx("s1"));
    // An index past the end gives null, and names are matched with their case.
    EXPECT_EQ(group.GetSubFx(5), nullptr);
    EXPECT_EQ(group.FindSubFx("B"), nullptr);
    // "c" hangs under "b"'s link.
    EXPECT_EQ(group.GetLink(2)->GetParent(), group.GetLink(1));
}

TEST(FxGroup, RestartsNeedAScene) {
    // Created before the stage, so that it is listening when the restart is refused.
    zubo::testing::EngineWideLog log;
    SfxStage stage;
    // The last argument keeps the group out of the scene until Enter is called.
    ASSERT_TRUE(stage.Build(R"(<Effect Name="lonely"><Dummy/></Effect>)", 0, false));
    stage.group->Restart();
    EXPECT_TRUE(log.Contains("Sfx lonely is not in scene, can not restart!"));
    // A refused restart must not count as a played path.
    EXPECT_TRUE(stage.settings.recorded.empty());
    stage.Enter();
    // Entering restarts the group, and both hand the file to the played-path record.
    EXPECT_EQ(stage.settings.recorded, (std::vector<std::string>{"fx/test.sfx", "fx/test.sfx"}));
    stage.group->Restart();
    EXPECT_EQ(stage.settings.recorded.size(), 3u);
}

TEST(FxGroup, FinishedMembersLeaveTheRunningOnesUntilARestart) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect><Dummy Name="a"/><Dummy Name="b"/><SpeedRate Name="s"/></Effect>)"));
    FxGroup& group = *stage.group;
    SfxBase& a = *group.FindSubFx("a");
    // Removal takes the member off the running ones and detaches its node, but the group still
    // knows it, which is why Restart can bring it back under the group's node.
    group.RemoveChild(&a);
    EXPECT_EQ(group.GetRunningCount(), 1);
    EXPECT_EQ(a.GetSpaceNode()->GetParent(), nullptr);
    group.RemoveChild(group.FindSubFx("s"));
    EXPECT_EQ(group.GetRunningExtraCount(), 0);
    group.Restart();
    EXPECT_EQ(group.GetRunningCount(), 2);
    EXPECT_EQ(group.GetRunningExtraCount(), 1);
    EXPECT_EQ(a.GetSpaceNode()->GetParent(), stage.groupNode);
    group.RemoveChild(&a);
    // One member is taken out just before, so the release has to cover those no longer running as
    // well.
    group.ReleaseChildren();
    EXPECT_EQ(group.GetRunningCount(), 0);
    EXPECT_EQ(group.GetSubFxCount(), 0u);
}

TEST(FxGroup, MembersThatInheritOnceKeepThePlacementOfThatMoment) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(
        R"(<Effect><Dummy Name="once" InheritPrsOnce="true" PosOffset="1,0,0"/><Dummy Name="always"/></Effect>)"));
    FxGroup& group = *stage.group;
    stage.groupNode->SetPosition({5, 0, 0});
    // Has to follow the move, since the link takes the group's placement as it is at this call:
    // (5, 0, 0), without the member's own offset of 1.
    group.ApplyInheritPrsOnce(0);
    SfxBase& once = *group.FindSubFx("once");
    SfxTrackLink* link = group.GetLink(once.GetMemberIndex());
    EXPECT_EQ(link->GetLocal().translation, (Vector3{5, 0, 0}));
    // The node must no longer follow its parent, or the group's placement would count twice.
    EXPECT_EQ(once.GetSpaceNode()->GetInheritFlag() & 0x107u, 0u);
    EXPECT_NE(group.FindSubFx("always")->GetSpaceNode()->GetInheritFlag() & INHERIT_TRANSFORM, 0u);
}

TEST(FxGroup, VelocityFollowsTheNode) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect FxLifeSpan="10"><Dummy FxLifeSpan="10"/></Effect>)"));
    FxGroup& group = *stage.group;
    stage.settings.frameTimeMs = 100;
    // Gives the group a frame at its old place, against which the next one measures the move.
    group.Update();
    stage.groupNode->SetPosition({1, 0, 2});
    group.Update();
    // A move of (1, 0, 2) within 0.1 s is a velocity of (10, 0, 20). The following frame has no
    // move and brings it back to zero.
    EXPECT_EQ(group.velocityOffset, (Vector3{10, 0, 20}));
    group.Update();
    EXPECT_EQ(group.velocityOffset, (Vector3{0, 0, 0}));
}

TEST(FxGroup, SettingsPassDownAndParticleShares) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(
        R"(<Effect ParticlePercentL="0.25" ParticlePercentM="0.5" ParticlePercentH="0.75" ParticleControl="true">)"
        R"(<Dummy RenderLevel="2"/><SpeedRate RenderLevel="2"/></Effect>)"));
    FxGroup& group = *stage.group;
    EXPECT_EQ(group.GetParticlePercent(0), 0.25f);
    EXPECT_EQ(group.GetParticlePercent(2), 0.5f);
    EXPECT_EQ(group.GetParticlePercent(4), 0.75f);
    // A level without a share of its own gets the full amount.
    EXPECT_EQ(group.GetParticlePercent(1), 1.0f);
    EXPECT_TRUE(group.IsParticleControlled());
    group.SetFrameRate(2.0f);
    group.SetLoop(true);
    EXPECT_EQ(stage.Member(0).GetFrameRate(), 2.0f);
    EXPECT_TRUE(stage.Member(1).IsLoop());
    // Both members have render level 2, so a cap of 1 hides them and a cap of 4 shows them.
    group.SetRenderLevelCap(1);
    EXPECT_FALSE(stage.Member(0).IsLevelVisible());
    EXPECT_FALSE(stage.Member(1).IsLevelVisible());
    group.SetRenderLevelCap(4);
    EXPECT_TRUE(stage.Member(0).IsLevelVisible());
    // The cap is still 4 here, so the distance level is enough to hide a member by itself.
    group.SetDistanceLevel(0);
    EXPECT_FALSE(stage.Member(0).IsLevelVisible());
}

TEST(FxGroup, DumpsAndQueries) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(
        R"(<Effect Name="root"><Dummy Name="a" TrackType="1"><TrackLine EndPos="0,4,0" TimeLen="2"/></Dummy>)"
        R"(<SpeedRate Name="s"/></Effect>)"));
    FxGroup& group = *stage.group;
    utils::XmlDocHandle report;
    ASSERT_TRUE(report.NewDocument("Dump"));
    // Writes one child for the group and one for each member, in the order of the sub effects.
    group.DumpInfo(*report.Get());
    ASSERT_EQ(report->GetChildCount(""), 3);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::string name;
        report->GetChildAttrString("", i, "name", &name, "");
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "s"}));
    std::string type;
    report->GetChildAttrString("", 0, "type", &type, "");
    EXPECT_EQ(type, "15");
    EXPECT_FALSE(report->HasChildAttribute("", 2, "position"));

    SfxBase& a = stage.Member(0);
    Vector3 position;
    // The group has no track, so the query reports failure and the position is not read.
    EXPECT_FALSE(group.GetTrackTransform(&position, nullptr, nullptr));
    // Halfway through a line of 2 s that ends at y = 4, so y is 2.
    a.SetCurTime(1.0f);
    ASSERT_TRUE(a.GetTrackTransform(&position, nullptr, nullptr));
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    // The size grows with the length of the file path, and the track of this member has to add to
    // it. The extra has no track and matches the sum exactly.
    EXPECT_GT(a.GetMemSize(), 460u + std::string("fx/test.sfx").size());
    EXPECT_EQ(stage.Member(1).GetMemSize(), 460u + std::string("fx/test.sfx").size());

    // The setters are called on the group only; the checks read them back from a plain member or
    // from the extra.
    group.SetAlphaPercent(0.5f);
    group.SetFirstPerson(false);
    group.SetForegroundBypass(true);
    EXPECT_EQ(stage.Member(1).GetAlphaPercent(), 0.5f);
    EXPECT_FALSE(a.IsFirstPerson());
    EXPECT_TRUE(stage.Member(1).IsForegroundBypass());
    EXPECT_EQ(a.GetKindFlag(), 1);
    group.EnableFrameSkipping(false);
    EXPECT_FALSE(a.IsFrameSkippingEnabled());
    EXPECT_FALSE(group.IsFacingCaster());
    EXPECT_EQ(group.GetSpritePercent(), 1.0f);
}

}  // namespace
}  // namespace zubo::world
