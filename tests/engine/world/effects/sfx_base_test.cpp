/*
 * Builds small effect groups from XML texts and checks the behaviour that effects share: states,
 * activation windows, frame skipping, level of detail, distance fades, visibility, render levels
 * and the making of children. A test sets the inputs on the stage, such as the camera, the frame
 * number or a global switch, then calls one method and reads the result from the group or a
 * member. Group and members are used through the same base type, and many settings of the group
 * pass down to its members. Within a test the state carries over from one step to the next, so the
 * order of the checks matters.
 */
#include "engine/world/effects/sfx_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_track_link.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// Fills the flags argument where a test has to give the one after it.
constexpr uint32_t kNoFlags = 0;

TEST(SfxBase, StatesFollowTheTable) {
    zubo::testing::EngineWideLog log;
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect><Dummy Name="a" FxLifeSpan="1"/></Effect>)", SfxBase::kFlagEndless));
    SfxBase& member = stage.Member(0);
    EXPECT_EQ(member.GetState(), ISfxBase::kInactive);
    EXPECT_TRUE(member.IsEndless());

    // Asking for the active state directly logs a message, yet the state still changes.
    member.SetState(ISfxBase::kActive);
    EXPECT_TRUE(log.Contains("sfx SetState not support FX_STATE_INACTIVE or FX_STATE_ACTIVE anymore"));
    EXPECT_EQ(member.GetState(), ISfxBase::kActive);
    // Closing suspends endless play; a restart brings it back.
    member.SetState(ISfxBase::kShuttingDown);
    EXPECT_EQ(member.GetState(), ISfxBase::kShuttingDown);
    EXPECT_FALSE(member.IsEndless());
    // Restart leads back to inactive, not to active; the activation window decides when play
    // begins again.
    member.Restart();
    EXPECT_EQ(member.GetState(), ISfxBase::kInactive);
    EXPECT_TRUE(member.IsEndless());
    member.SetState(ISfxBase::kShutdown);
    EXPECT_EQ(member.GetState(), ISfxBase::kShutdown);

    SfxStage shut;
    // The start flag shuts down the group and its members alike, while DefActive="false" in the
    // second stage shuts only the group and leaves the member inactive.
    ASSERT_TRUE(shut.Build(R"(<Effect><Dummy/></Effect>)", SfxBase::kFlagStartShutDown, false));
    EXPECT_EQ(shut.group->GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(shut.Member(0).GetState(), ISfxBase::kShutdown);
    SfxStage inactive;
    ASSERT_TRUE(inactive.Build(R"(<Effect DefActive="false"><Dummy/></Effect>)", kNoFlags, false));
    EXPECT_EQ(inactive.group->GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(inactive.Member(0).GetState(), ISfxBase::kInactive);
}

TEST(SfxBase, ActivationWindowsShiftByTheStartDelay) {
    SfxStage stage;
    // The minimum delay is above the maximum, and the minimum wins: the delay is exactly 0.5.
    ASSERT_TRUE(stage.Build(R"(<Effect FxStartDelayMin="0.5" FxStartDelayMax="0.2">)"
                            R"(<Dummy FxStartTime="0.25" FxLifeSpan="1"/></Effect>)"));
    SfxBase& member = stage.Member(0);
    ASSERT_EQ(stage.group->GetCurrentDelay(), 0.5f);
    struct Case {
        float groupTime;
        int32_t state;
    };
    // The window runs from 0.25 + 0.5 = 0.75 to 0.75 + 1 = 1.75. At exactly 0.75 the member is
    // still inactive, and going back from 1.76 to 1.0 activates it again, so the state follows the
    // time and not the history.
    for (const Case& c :
         {Case{0.7f, 0}, Case{0.76f, 1}, Case{1.7f, 1}, Case{1.76f, 0}, Case{1.0f, 1}, Case{0.75f, 0}}) {
        member.UpdateActivation(c.groupTime);
        EXPECT_EQ(member.GetState(), c.state) << c.groupTime;
    }
    // 1.0 lies inside the window, so the global switch alone makes the member inactive.
    stage.settings.sfxEnabled = false;
    member.UpdateActivation(1.0f);
    EXPECT_EQ(member.GetState(), ISfxBase::kInactive);

    // Endless play stays active beyond the window's end.
    SfxStage endless;
    ASSERT_TRUE(endless.Build(R"(<Effect><Dummy FxLifeSpan="0.5"/></Effect>)", SfxBase::kFlagEndless));
    SfxBase& forever = endless.Member(0);
    // The first update, inside the window, activates the member; at 5.0 the window of 0.5 s is
    // long past.
    forever.UpdateActivation(0.1f);
    forever.UpdateActivation(5.0f);
    EXPECT_EQ(forever.GetState(), ISfxBase::kActive);
}

TEST(SfxBase, SetCurTimeChoosesTheState) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect><Dummy FxLifeSpan="1"/></Effect>)"));
    SfxBase& member = stage.Member(0);
    // The window is open at its start and closed at its end: 0.0 is inactive and 1.0 still active.
    // The time is kept as given even when it falls outside the window.
    for (auto [time, state] : {std::pair{2.0f, 0}, std::pair{0.5f, 1}, std::pair{0.0f, 0}, std::pair{1.0f, 1}}) {
        member.SetCurTime(time);
        EXPECT_EQ(member.GetState(), state) << time;
        EXPECT_EQ(member.GetCurTime(), time);
    }
}

TEST(SfxBase, FarEffectsSkipFramesByTheDistanceTable) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect/>)"));
    FxGroup& group = *stage.group;
    struct Case {
        float x;                    // the camera's distance along x
        const char* skippedFrames;  // of frames 0 to 5
    };
    // Strictly greater comparisons: d² exactly 160000 takes the multiple-of-3 rule.
    const Case cases[] = {{401, "101010"}, {400, "100100"}, {201, "100100"}, {200, "100000"},
                          {151, "100000"}, {150, "000000"}, {10, "000000"}};
    // Squared distances are compared. 401 gives 160801, above 160000, and skips the even frames;
    // 400 and 201 skip every third; 200 gives exactly 40000 and skips only frame 0 of these six;
    // 150 gives 22500 and skips none.
    for (const Case& c : cases) {
        stage.scene.camera = {c.x, 0, 0};
        std::string skipped;
        for (uint32_t frame = 0; frame < 6; ++frame) {
            stage.settings.frame = frame;
            skipped += group.ShouldSkipFrame() ? '1' : '0';
        }
        EXPECT_EQ(skipped, c.skippedFrames) << c.x;
    }
    // At 500 frame 0 would be skipped, so each of the two overrides has to be what lets it
    // through. Forcing is turned off again before the second one is tried.
    stage.scene.camera = {500, 0, 0};
    stage.settings.frame = 0;
    group.SetForceUpdate(true);
    EXPECT_FALSE(group.ShouldSkipFrame());
    group.SetForceUpdate(false);
    group.EnableFrameSkipping(false);
    EXPECT_FALSE(group.ShouldSkipFrame());
}

TEST(SfxBase, LevelOfDetailDistancesAndGroups) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect RenderLevel="1"/>)"));
    FxGroup& fx = *stage.group;
    float far = 0, near = 0;
    fx.GetLodDistance(far, near);
    // -1 means that no distance is set.
    EXPECT_EQ(far, -1.0f);
    EXPECT_EQ(near, -1.0f);
    const float thirty = 30;
    // The near distance comes first and the far one through a pointer; with a null pointer the one
    // value serves as both, as in the call with 40 below.
    fx.SetLodDistance(10, &thirty);
    fx.GetLodDistance(far, near);
    EXPECT_EQ(far, 30.0f);
    EXPECT_EQ(near, 10.0f);
    EXPECT_EQ(stage.scene.lod.count(&fx), 1u);
    fx.SetLodDistance(40, nullptr);
    fx.GetLodDistance(far, near);
    EXPECT_EQ(far, 40.0f);
    EXPECT_EQ(near, 40.0f);
    const float forty = 40;
    fx.SetLodDistance(10, &forty);
    const float none = -1;
    // Setting both to -1 takes the effect off the scene's level-of-detail list, where the first
    // distance had put it.
    fx.SetLodDistance(-1, &none);
    EXPECT_EQ(stage.scene.lod.count(&fx), 0u);
    fx.SetLodDistance(10, &forty);

    // Beyond the far distance hidden, between the two at reduced detail (a level cap of 0, below this
    // effect's level 1), nearer at full detail.
    struct Case {
        float x;
        bool shown;
        bool fullDetail;
    };
    // With near 10 and far 40, 50 and 45 are hidden, 20 is reduced and 5 is full. The hidden cases
    // come between shown ones, so the effect also has to come back.
    for (const Case& c : {Case{50, false, false}, Case{20, true, false}, Case{45, false, false}, Case{5, true, true}}) {
        fx.UpdateLod({c.x, 0, 0});
        EXPECT_EQ(fx.IsVisible(), c.shown) << c.x;
        if (c.shown) {
            EXPECT_EQ(fx.IsLevelVisible(), c.fullDetail) << c.x;
        }
    }
    // A marked node shows only while the world's switch is on.
    stage.groupNode->SetUserFlag(0x400);
    stage.settings.markedNodeSwitch = false;
    // 5 is nearer than the near distance, so only the mark on the node can hide the effect here.
    fx.UpdateLod({5, 0, 0});
    EXPECT_FALSE(fx.IsVisible());
    stage.groupNode->SetUserFlag(0x80000000u);
    fx.UpdateLod({500, 0, 0});
    EXPECT_FALSE(fx.IsVisible());
    // The mark is removed so that the checks below depend on distance alone.
    stage.groupNode->SetUserFlag(0);

    // Groups: a refused group changes nothing; clearing one is no level of detail again.
    stage.scene.refuseLod = true;
    // The scene refuses the group, and the effect must not keep a name the scene does not know.
    fx.SetLodGroup("crowd");
    EXPECT_STREQ(fx.GetLodGroup(), "");
    stage.scene.refuseLod = false;
    const std::string longName(60, 'g');
    fx.SetLodGroup(longName.c_str());
    // A name of 60 characters is cut to fit the field, with one place kept for the terminator.
    EXPECT_EQ(std::string(fx.GetLodGroup()), std::string(SfxBase::kLodGroupField - 1, 'g'));
    // An empty name also drops the distances 10 and 40 set earlier and the entry in the scene, so
    // the effect is visible again even at 1000.
    fx.SetLodGroup("");
    fx.GetLodDistance(far, near);
    EXPECT_EQ(far, -1.0f);
    EXPECT_EQ(near, -1.0f);
    EXPECT_EQ(stage.scene.lod.count(&fx), 0u);
    fx.UpdateLod({1000, 0, 0});
    EXPECT_TRUE(fx.IsVisible());
}

TEST(SfxBase, DistanceFadesFromTheCamera) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect FarCullEnable="true" FarCull="100" FarFade="50" NearCullEnable="true")"
                            R"( NearCull="5" NearFade="10"/>)"));
    FxGroup& fx = *stage.group;
    struct Case {
        float x;
        float alpha;
    };
    // Both fades are linear between two distances: 75 gives (100 - 75) / (100 - 50) = 0.5 and 7.5
    // gives (7.5 - 5) / (10 - 5) = 0.5. Past a cull distance the alpha is 0, and that is also when
    // the effect counts as culled; at 30 neither fade applies.
    for (const Case& c : {Case{75, 0.5f}, Case{120, 0}, Case{30, 1}, Case{7.5f, 0.5f}, Case{2, 0}}) {
        stage.scene.camera = {c.x, 0, 0};
        fx.UpdateDistanceFade();
        EXPECT_FLOAT_EQ(fx.GetDistanceAlpha(), c.alpha) << c.x;
        EXPECT_EQ(fx.IsCulledByDistance(), c.alpha == 0) << c.x;
    }
}

TEST(SfxBase, VisibilityIsKeptAndRestoredThroughChildNodes) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect><Dummy Name="a"/><Dummy Name="b"/></Effect>)"));
    SfxBase& a = stage.Member(0);
    SfxBase& b = stage.Member(1);
    // The checks below rely on nodes passing visibility down by default.
    ASSERT_NE(a.GetSpaceNode()->GetInheritFlag() & INHERIT_VISIBLE, 0u);
    // Hidden on its own account before the group is. With true as the second argument the group's
    // return gives each member back its own state, so a stays hidden; with false it forces the
    // group's value on a as well.
    a.SetVisible(false, true, false);
    stage.group->SetVisible(false, true, false);
    EXPECT_FALSE(b.IsVisible());
    stage.group->SetVisible(true, true, false);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_TRUE(b.IsVisible());
    stage.group->SetVisible(true, false, false);
    EXPECT_TRUE(a.IsVisible());
    // Without flag bit 8 the walk skips a member.
    b.GetSpaceNode()->SetInheritFlag(b.GetSpaceNode()->GetInheritFlag() & ~INHERIT_VISIBLE);
    stage.group->SetVisible(false, false, false);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_FALSE(a.IsVisible());
}

TEST(SfxBase, LevelBytesOfTheRenderObject) {
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect><Dummy FakeDecal="true"/></Effect>)"));
    SfxBase& member = stage.Member(0);
    SfxRenderObject object;
    member.SetRenderObject(&object);
    member.SetRenderBias(3);
    // The bias is added to a base of 0x60, so -2 borrows from the high digit and gives 0x5E.
    EXPECT_EQ(object.level, 0x63);
    member.SetRenderBias(-2);
    EXPECT_EQ(object.level, 0x5E);
    member.SetRenderBias(9);
    EXPECT_EQ(object.level, 0x69);
    // The bias of 9 reached the level byte, but the getter still answers -2, the value set before
    // it.
    EXPECT_EQ(member.GetRenderBias(), -2);
    // With post-processing off the base becomes 0xD0, hence 0xD3 for a bias of 3. The member's own
    // switch then moves it between the two bases.
    stage.settings.postProcess = false;
    member.SetRenderBias(3);
    EXPECT_EQ(object.level, 0xD3);
    member.EnablePostProcess(true);
    EXPECT_EQ(object.level, 0x63);
    member.EnablePostProcess(false);
    EXPECT_EQ(object.level, 0xD3);
    // Any distinct address will do for a camera here: the pointer is compared but must never be
    // followed.
    auto* camera = reinterpret_cast<render::ICameraBase*>(&stage);
    stage.settings.camera2D = camera;
    member.SetMode2D(true);
    EXPECT_EQ(object.level, 0xD3);
    EXPECT_EQ(object.camera, camera);
    // Leaving 2D mode clears the camera and gives the 0x60 base, not the 0xD3 that was there
    // before 2D mode was entered.
    member.SetMode2D(false);
    EXPECT_EQ(object.level, 0x63);
    EXPECT_EQ(object.camera, nullptr);
    // A fake decal has a base of 0x30, again with the bias of 3 added.
    member.ApplyFakeDecalLevel();
    EXPECT_EQ(object.level, 0x33);
    object.decal = true;
    member.ApplyDecalFlag();
    EXPECT_FALSE(object.decal);
    member.SetObjectFlag(0);
    EXPECT_EQ(object.objectFlag, 0);
}

TEST(SfxBase, ChildrenAreMadeFromTheDescription) {
    SfxStage stage;
    // Sets the finest level to be made, so the member of level 3 is left out while level 1 passes.
    stage.settings.renderLevel = 2;
    ASSERT_TRUE(stage.Build(R"(<Effect FxLifeSpan="2" PreRunTime="9" RenderLevel="2">)"
                            R"(<Dummy Name="kept" FxStartTime="1" FxLifeSpan="3" RenderLevel="1" RenderBias="2"/>)"
                            R"(<Dummy Name="ignored" FxIgnore="true"/><Dummy Name="too fine" RenderLevel="3"/>)"
                            R"(<SpeedRate Name="speed"/><Lingering Name="second"/></Effect>)"));
    FxGroup& group = *stage.group;
    ASSERT_EQ(group.GetSubFxCount(), 3u);
    EXPECT_STREQ(group.GetSubFx(0)->GetSfxName(), "kept");
    EXPECT_STREQ(group.GetSubFx(1)->GetSfxName(), "second");
    // The speed member stands before "second" in the text but comes last in the list. It has no
    // space node and is counted apart from the two ordinary members.
    EXPECT_STREQ(group.GetSubFx(2)->GetSfxName(), "speed");
    EXPECT_EQ(group.GetSubFx(2)->GetSpaceNode(), nullptr);
    EXPECT_EQ(group.GetRunningCount(), 2);
    EXPECT_EQ(group.GetRunningExtraCount(), 1);
    // The group's own 2 s are stretched to the end of its longest member, 1 + 3 = 4, and the
    // pre-run time of 9 is then cut to those 4.
    EXPECT_EQ(group.GetLifeSpan(), 4.0f);
    EXPECT_EQ(group.GetLevel(), 0);
    EXPECT_EQ(group.GetPreRunTime(), 4.0f);
    EXPECT_EQ(group.GetSubFx(0)->GetRenderBias(), 2);
    EXPECT_EQ(group.GetSubFx(0)->GetSpaceNode()->GetName(), "ChildSfx_0");
    // Nodes are numbered by the members made, not by their place in the text, where this one is
    // fifth.
    EXPECT_EQ(group.GetSubFx(1)->GetSpaceNode()->GetName(), "ChildSfx_1");
    EXPECT_EQ(group.GetSubFx(0)->GetName(), "kept");

    SfxStage ignoredAll;
    // A group whose members are all ignored is a valid, empty group and not a failure.
    EXPECT_TRUE(ignoredAll.Build(R"(<Effect><Dummy FxIgnore="true"/><Dummy FxIgnore="true"/></Effect>)"));
    EXPECT_EQ(ignoredAll.group->GetSubFxCount(), 0u);

    // The failing member comes after one that was already made, so a failed build has to drop the
    // earlier members and set the running count back to 0.
    for (const char* failing : {R"(<Effect><Dummy/><Failing/><SpeedRate/></Effect>)",
                                R"(<Effect><Dummy/><SpeedRate/><GpuParticle/></Effect>)"}) {
        SfxStage broken;
        EXPECT_FALSE(broken.Build(failing)) << failing;
        EXPECT_EQ(broken.group->GetSubFxCount(), 0u) << failing;
        EXPECT_EQ(broken.group->GetRunningCount(), 0) << failing;
    }
}

TEST(SfxBase, FlagWordsReachTheMembers) {
    struct Case {
        const char* text;
        uint32_t flags;
        bool groupLoop, memberLoop, memberEndless, memberFirstPerson, initA, initB, keepVisible;
    };
    // Loop in the text has no effect without a loop flag, as the fourth case shows, whereas
    // endless play needs no flag and reaches a member unless the member declines it. The first
    // start flag is on and the second off by default. Mode2d ends with the first one off even
    // though its flag asks for it.
    const Case cases[] = {
        {R"(<Effect><Dummy/></Effect>)", 0, false, false, false, false, true, false, false},
        {R"(<Effect Loop="true"><Dummy/></Effect>)", SfxBase::kFlagLoopFromData, true, true, false, false, true, false,
         false},
        {R"(<Effect Loop="true"><Dummy/></Effect>)", SfxBase::kFlagLoop, true, true, false, false, true, false, false},
        {R"(<Effect Loop="true"><Dummy/></Effect>)", 0, false, false, false, false, true, false, false},
        {R"(<Effect EndLessPlay="true" OnlyShowFirstPerson="true"><Dummy/></Effect>)", 0, false, false, true, true,
         true, false, false},
        {R"(<Effect EndLessPlay="true"><Dummy InheritEndLessPlay="false"/></Effect>)", 0, false, false, false, false,
         true, false, false},
        {R"(<Effect><Dummy/></Effect>)", SfxBase::kFlagClearInitA | SfxBase::kFlagSetInitB | SfxBase::kFlagKeepVisible,
         false, false, false, false, false, true, true},
        {R"(<Effect Mode2d="true"><Dummy/></Effect>)", SfxBase::kFlagSetInitA, false, false, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SfxStage stage;
        ASSERT_TRUE(stage.Build(c.text, c.flags));
        SfxBase& member = stage.Member(0);
        // Outside first person a member limited to it is hidden, which makes the inherited setting
        // readable through IsPersonVisible.
        member.SetFirstPerson(false);
        EXPECT_EQ(stage.group->IsLoop(), c.groupLoop) << c.text;
        EXPECT_EQ(member.IsLoop(), c.memberLoop) << c.text;
        EXPECT_EQ(member.IsEndless(), c.memberEndless) << c.text;
        EXPECT_EQ(member.IsPersonVisible(), !c.memberFirstPerson) << c.text;
        EXPECT_EQ(member.GetInitFlagA(), c.initA) << c.text;
        EXPECT_EQ(member.GetInitFlagB(), c.initB) << c.text;
        EXPECT_EQ(member.KeepsVisibleAfterShutdown(), c.keepVisible) << c.text;
    }
}

TEST(SfxBase, GatesAndTheHostModel) {
    SfxStage stage;
    ASSERT_TRUE(
        stage.Build(R"(<Effect OnlyShowFirstPerson="true"><Dummy SocketType="1" SocketName="hand"/></Effect>)"));
    FxGroup& fx = *stage.group;
    fx.SetFirstPerson(false);
    EXPECT_FALSE(fx.IsPersonVisible());
    EXPECT_FALSE(fx.IsRenderable());
    // Forcing updates overrides the first-person gate for rendering; it is turned off again so
    // that the next check tests the gate itself.
    fx.SetForceUpdate(true);
    EXPECT_TRUE(fx.IsRenderable());
    fx.SetForceUpdate(false);
    fx.SetFirstPerson(true);
    EXPECT_TRUE(fx.IsRenderable());
    // A cap of -1 is below even level 0. It is raised again because the drawing checks further
    // down need the level visible.
    fx.SetRenderLevelCap(-1);
    EXPECT_FALSE(fx.IsLevelVisible());
    fx.SetRenderLevelCap(4);

    // A member on a model's node takes the socket's matrix as its link's world.
    auto* host = new testing::RecordingHostModel;
    host->sockets.push_back({"hand", Matrix::MakeTranslation(1, 2, 3)});
    SpaceNode* modelNode = SpaceNode::Create("model");
    modelNode->AttachObject(host);
    stage.root->AddChild(modelNode, false);
    // The group's node leaves the root before it goes under the model, because a node hangs under
    // one parent at a time. The member then finds the host by way of its parent nodes.
    stage.root->RemoveChild(stage.groupNode);
    modelNode->AddChild(stage.groupNode, false);
    SfxBase& member = stage.Member(0);
    EXPECT_EQ(member.FindHostModel(), host);
    // The link takes the socket's matrix during the frame update, so it must run before the link
    // is read.
    member.UpdateFrame();
    EXPECT_EQ(member.GetTrackLink()->GetWorld().translation, (Vector3{1, 2, 3}));
    EXPECT_TRUE(member.CanDrawInScene());
    host->hidden = true;
    EXPECT_FALSE(member.CanDrawInScene());
    host->hidden = false;
    // The host is visible again, so it is the scene's display switch together with the host's
    // script flag that stops the drawing.
    stage.scene.objectDisplay = false;
    host->scriptFlag = true;
    EXPECT_FALSE(member.CanDrawInScene());
    // The group's node moves back to the root before the model node is released, since a released
    // node takes its children with it.
    modelNode->RemoveChild(stage.groupNode);
    stage.root->AddChild(stage.groupNode, false);
    modelNode->Release();
    // The display switch is still off. With the host gone, the mark now comes from the group, and
    // the member inherits it.
    stage.group->SetScriptCreated(true);
    EXPECT_TRUE(member.IsScriptCreated());
    EXPECT_FALSE(member.CanDrawInScene());
}

TEST(SfxBase, ShutDownEffectsQueueTheirListenerOnce) {
    // Declared before the stage so that it outlives the member holding a pointer to it.
    class Listener final : public SfxBase::IListener {
    public:
        bool ShouldDetach() override { return false; }
        void OnShutDown(SfxBase*) override {}
    } listener;
    SfxStage stage;
    ASSERT_TRUE(stage.Build(R"(<Effect><Dummy/></Effect>)"));
    SfxBase& member = stage.Member(0);
    member.SetShutdownListener(&listener);
    // The first call puts a notice on the scene's list and the second adds none, because the
    // member is already shut down.
    member.Shutdown(false);
    member.Shutdown(false);
    EXPECT_EQ(stage.scene.notices, (std::vector<SfxBase*>{&member}));
}

}  // namespace
}  // namespace zubo::world
