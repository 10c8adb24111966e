/*
 * Exercises how effects come into being and how they end. The kind registry makes single members,
 * the factory builds them into a group on a space node from a shared description, and it counts
 * the group as live until that node is released. The fixture registers a dummy that draws, so
 * tests can read render levels from the members of small effect files. Registry, factory and data
 * manager are process-wide, so teardown has to put them back. Other tests cover the fallback
 * effect, the 2D camera, frame-time scaling, the memory report and the ways the world and object
 * lists reach the factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/null_game.h"

namespace zubo::world {
namespace {

// A dummy that draws: its render object shows the level byte, and it counts the render-level notices.
class DrawnDummy final : public SfxBase {
public:
    // The constructor body runs after the members are built, so the base receives the address of a
    // finished render object that belongs to this effect.
    DrawnDummy() : SfxBase(SfxBaseData::kDummy) { SetRenderObject(&drawn); }
    // Appends instead of overwriting, so a test sees how many notices came as well as their
    // values.
    void OnRenderLevelChanged(int32_t level) override { levelNotices.push_back(level); }

    SfxRenderObject drawn;
    std::vector<int32_t> levelNotices;
};

class SfxFactoryTest : public ::testing::Test {
protected:
    // Has to come before a test creates its first effect, since the members of a file are made by
    // whichever creator is registered for their kind at that moment.
    SfxFactoryTest() {
        RegisterSfxKind(SfxBaseData::kDummy, [] { return static_cast<SfxBase*>(new DrawnDummy); });
    }
    // Effects hold their descriptions, so they go before the data. Registering the program's
    // creators again replaces the drawing dummy, which would otherwise stay for later tests.
    ~SfxFactoryTest() override {
        factory.DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
        RegisterSfxCreators();
    }

    // Neither cast is checked: the effect must be a group and the member at the index a dummy made
    // by the fixture's creator.
    static DrawnDummy& Member(SfxBase* effect, uint32_t index) {
        return *static_cast<DrawnDummy*>(static_cast<FxGroup*>(effect)->GetSubFx(index));
    }

    testing::SfxFilesFolder folder;
    testing::RecordingSfxSettings settings;
    SfxFactory& factory = SfxFactory::Instance();
};

TEST_F(SfxFactoryTest, TheRegistryHoldsTheProgramsKindsAndNeverTwentyOne) {
    // Registers an extra kind beforehand, so that the list below can show it gone after the
    // program's creators are registered.
    RegisterSfxKind(24, [] { return static_cast<SfxBase*>(new DrawnDummy); });
    RegisterSfxCreators();
    EXPECT_EQ(GetRegisteredSfxKinds(), (std::vector<int32_t>{SfxBaseData::kParticlePoly, SfxBaseData::kParticleModel,
                                                             SfxBaseData::kParticleRes,  SfxBaseData::kParticlePolyTube,
                                                             SfxBaseData::kModel,        SfxBaseData::kVegCollision,
                                                             SfxBaseData::kSprite,       SfxBaseData::kLeading,
                                                             SfxBaseData::kLeadingEx,    SfxBaseData::kLighting,
                                                             SfxBaseData::kSoundWav,     SfxBaseData::kSoundFmod,
                                                             SfxBaseData::kPolyTube,     SfxBaseData::kPolyTubeEx,
                                                             SfxBaseData::kDummy,        SfxBaseData::kGroup,
                                                             SfxBaseData::kSpeedRate,    SfxBaseData::kMtlCtrl,
                                                             SfxBaseData::kShaderCtrl,   SfxBaseData::kCameraShake,
                                                             SfxBaseData::kPostProcess,  SfxBaseData::kForceMagnet,
                                                             SfxBaseData::kForceVortex}))
        << "the start replaces whatever was registered before";
    // A kind without a creator yields null, both for 21 and for 24, whose creator was just
    // dropped.
    EXPECT_EQ(CreateSfxByKind(21), nullptr);
    EXPECT_EQ(CreateSfxByKind(24), nullptr);
    for (int32_t kind : {SfxBaseData::kMtlCtrl, SfxBaseData::kShaderCtrl}) {
        SfxBase* made = CreateSfxByKind(kind);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->GetSfxType(), kind);
        // An effect made straight from the registry is released itself, whereas those from the
        // factory are released through their space node.
        made->Release();
    }
    SfxBase* dummy = CreateSfxByKind(SfxBaseData::kDummy);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetSfxType(), SfxBaseData::kDummy);
    dummy->Release();
}

TEST_F(SfxFactoryTest, EffectsAreGroupsOnNodesNamedInTurnAndLiveUntilReleased) {
    SfxBase* first = factory.CreateSfx("fx/plain.sfx", false, 0);
    SfxBase* second = factory.CreateSfx("fx/plain.sfx", false, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsGroup());
    ASSERT_NE(first->GetSpaceNode(), nullptr);
    EXPECT_EQ(static_cast<FxGroup*>(first)->GetSubFxCount(), 2u);
    // The running number depends on what was created earlier in the process, so only its step is
    // checked: if the first is sfx_7, the second must be sfx_8. The four characters skipped are
    // the prefix.
    const std::string name = first->GetName();
    ASSERT_EQ(name.rfind("sfx_", 0), 0u) << name;
    EXPECT_EQ(second->GetName(), "sfx_" + std::to_string(std::stoi(name.substr(4)) + 1));
    EXPECT_EQ(first->GetFilename(), folder.Normalised("fx/plain.sfx"));
    EXPECT_EQ(factory.GetLiveCount(), 2u);
    // Both groups hold the one shared description; the factory kept no reference of its own.
    SfxFileData* data = SfxDataMgr::Instance().CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    // Two references are held by the groups and the third is the one CreateRes just returned,
    // which the test gives back at once.
    EXPECT_EQ(data->GetReferenceCount(), 3);
    data->Release();
    first->GetSpaceNode()->Release();
    // Releasing the node ends the effect, and only that one: the second, made from the same
    // description, lives on.
    EXPECT_FALSE(factory.IsLive(first));
    EXPECT_TRUE(factory.IsLive(second));
    second->GetSpaceNode()->Release();
    EXPECT_EQ(SfxDataMgr::Instance().GetSharedCount(), 0u) << "the last group let the description go";
}

// One row is one CreateSfx call under a given fallback setting, where an empty fallback means
// there is none to try.
struct SfxFallbackCase {
    const char* name;
    const char* fallback;
    bool made;
    int refusals;  // "Unable to create sfx" lines
};

TEST_F(SfxFactoryTest, AnEffectThatCannotBeMadeFallsBackOnce) {
    // The two files fail at different stages. The refused one has data but is turned down by the
    // factory, which logs a line and tries the fallback; the bad one is replaced by fallback data
    // in the data manager, so the factory has nothing to refuse and logs no line.
    const SfxFallbackCase cases[] = {
        {"fx/refused.sfx", "fx/fallback.sfx", true, 1},
        {"fx/bad.sfx", "fx/fallback.sfx", true, 0},
        {"fx/refused.sfx", "", false, 1},
        {"fx/bad.sfx", "", false, 0},
        // A fallback spelt otherwise than its normalised name: not tried for itself, and tried once when
        // it is refused too.
        {"fx/refused.sfx", "./fx//refused.sfx", false, 1},
        {"fx/refused.sfx", "./fx//refused_too.sfx", false, 2},
    };
    for (const SfxFallbackCase& row : cases) {
        settings.fallbackPath = row.fallback;
        // The log grows over all rows, so only the difference belongs to this call. After the
        // first row the count is 1, and the second row must leave it at 1.
        const auto before = static_cast<int>(folder.files.log.Count("Unable to create sfx["));
        SfxBase* effect = factory.CreateSfx(row.name, false, 0);
        EXPECT_EQ(effect != nullptr, row.made) << row.name << " / " << row.fallback;
        EXPECT_EQ(static_cast<int>(folder.files.log.Count("Unable to create sfx[")) - before, row.refusals)
            << row.name << " / " << row.fallback;
        if (effect == nullptr)
            continue;
        // The member's name shows that the fallback's content was built and not that of the file
        // asked for.
        EXPECT_STREQ(static_cast<FxGroup*>(effect)->GetSubFx(0)->GetSfxName(), "fallback member");
        // The factory's fallback plays with its description's loop setting (flags 2); the data manager's
        // fallback data serves the caller's flags.
        EXPECT_EQ(effect->IsLoop(), row.refusals > 0) << row.name;
        effect->GetSpaceNode()->Release();
    }
    // The message carries the normalised path, not the spelling the caller used.
    EXPECT_TRUE(folder.files.log.Contains("Unable to create sfx[" + folder.Normalised("fx/refused.sfx") + "]"));
    EXPECT_EQ(factory.GetLiveCount(), 0u);
}

TEST_F(SfxFactoryTest, DataThatIsNotLoadedEffectDataMakesNothing) {
    // Made by hand and not passed through a load, so it has a name but no loaded state. The test
    // holds its own reference and drops it below.
    auto* idle = new SfxFileData();
    idle->AddRef();
    idle->SetName(common::SharedString("fx/idle.sfx"), 1);
    EXPECT_EQ(factory.CreateSfxFromData(idle, false, 0), nullptr);
    EXPECT_TRUE(folder.files.log.Contains("[fx/idle.sfx] is not loaded!"));
    idle->Release();
    EXPECT_EQ(factory.CreateSfxFromData(nullptr, false, 0), nullptr);
    EXPECT_EQ(factory.CreateCompositeSfx("fx/many.sfx"), nullptr);
    EXPECT_TRUE(folder.files.log.Contains("Unable to create composite sfx[fx/many.sfx]"));
}

TEST_F(SfxFactoryTest, ThePostProcessSwitchPlacesTheMembersAfterPostProcessing) {
    // A new effect is made under each setting: with the switch on its drawn member sits before
    // post-processing, with it off after.
    for (bool postProcess : {true, false}) {
        settings.postProcess = postProcess;
        SfxBase* effect = factory.CreateSfx("fx/plain.sfx", false, 0);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(Member(effect, 0).drawn.level,
                  postProcess ? SfxRenderObject::kBeforePostProcess : SfxRenderObject::kAfterPostProcess);
        effect->GetSpaceNode()->Release();
    }
}

TEST_F(SfxFactoryTest, ARenderLevelChangeReachesEveryLiveEffect) {
    // One member asks for level 1 and the other for level 3, so a setting of 2 separates them: 1
    // is within it and stays visible, 3 is above it and is hidden.
    folder.Write("fx/levels.sfx",
                 "<Effect><Dummy Name=\"low\" RenderLevel=\"1\"/><Dummy Name=\"high\" "
                 "RenderLevel=\"3\"/></Effect>");
    SfxBase* effect = factory.CreateSfx("fx/levels.sfx", false, 0);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(Member(effect, 1).IsLevelVisible());
    settings.renderLevel = 2;
    factory.ApplyRenderLevel();
    EXPECT_TRUE(Member(effect, 0).IsLevelVisible());
    EXPECT_FALSE(Member(effect, 1).IsLevelVisible());
    // The notice carries 0 and not the new setting of 2; a member's visibility has to be read from
    // the member.
    EXPECT_EQ(Member(effect, 0).levelNotices, (std::vector<int32_t>{0}));
    settings.renderLevel = 4;
    factory.ApplyRenderLevel();
    EXPECT_TRUE(Member(effect, 1).IsLevelVisible());
    // The scripts' level setter applies it at once.
    WorldController::Instance().SetSfxRenderLevel(9);
    // Three notices for three changes: settings 2 and 4 applied through the factory, and 9 through
    // the controller. Creation added none.
    EXPECT_EQ(Member(effect, 1).levelNotices, (std::vector<int32_t>{0, 0, 0}));
    // The controller is shared by the whole process, so the level 9 must not stay behind.
    WorldController::Instance().Reset();
    effect->GetSpaceNode()->Release();
}

TEST_F(SfxFactoryTest, DestroyAllNamesAndReleasesTheEffectsLeftAndGivesTheCameraBack) {
    // Must exist before Start, which makes the 2D camera through the renderer.
    testing::RenderStandIn renderer(render::DepthRange::MinusOneToOne, 800, 600);
    ASSERT_TRUE(factory.Start());
    render::ICameraBase* camera = factory.Get2DCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsOrthographic());
    Vector3 eye;
    // The origin of view space is the eye, so transforming it gives the camera's place in the
    // world. The far plane, checked next, lies 3000 from the eye, twice the eye's distance from
    // the world's origin.
    camera->ViewToWorld({0.0f, 0.0f, 0.0f}, eye);
    EXPECT_EQ(eye, (Vector3{0.0f, 0.0f, -1500.0f}));
    float nearZ = 0.0f;
    float farZ = 0.0f;
    camera->GetNearFar(nearZ, farZ);
    EXPECT_FLOAT_EQ(farZ, 3000.0f);
    SfxBase* first = factory.CreateSfx("fx/plain.sfx", false, 0);
    SfxBase* second = factory.CreateSfx("fx/fallback.sfx", false, 0);
    ASSERT_NE(second, nullptr);
    // One effect hangs on another's node: releasing the first takes the second with it, once.
    ASSERT_TRUE(first->GetSpaceNode()->AddChild(second->GetSpaceNode(), false));
    // Copied now because the effect no longer exists when the log is checked.
    const std::string firstName = first->GetName();
    factory.DestroyAll();
    // The count is that of the effects found at the start, 2, although releasing the first already
    // ends the second.
    EXPECT_TRUE(folder.files.log.Contains("There're 2 sfx in the factory"));
    EXPECT_TRUE(folder.files.log.Contains("\t" + firstName));
    EXPECT_EQ(factory.GetLiveCount(), 0u);
    EXPECT_EQ(factory.Get2DCamera(), nullptr);
    EXPECT_EQ(renderer.camerasDestroyed, 1);
    EXPECT_EQ(SfxDataMgr::Instance().GetSharedCount(), 0u);
}

// Notes the frame-time controls registered with it.
class RegisteringGame final : public zubo::testing::NullGame {
public:
    // Keeps repeated registrations too, so a second one from the same control would show up in the
    // list.
    void AddFrameTimeControl(IFrameTimeControl* control) override { controls.push_back(control); }
    std::vector<IFrameTimeControl*> controls;
};

TEST_F(SfxFactoryTest, TheFrameTimeControlIsRegisteredOnceAndScalesTheRawTime) {
    RegisteringGame game;
    GetWorldServices().game = &game;
    factory.Start();
    factory.Start();
    // The game is a local object, so the shared services must not keep its address beyond this
    // test.
    GetWorldServices().game = nullptr;
    EXPECT_EQ(game.controls, (std::vector<IFrameTimeControl*>{&factory.GetTimeControl()}));

    // A control of its own, so that the steps leave no factors behind in the factory's.
    SfxFrameTimeControl control;
    // Raw and fixed times are in milliseconds, the two results in seconds; the index says which
    // factor the scale is stored in.
    struct Step {
        float raw;
        float scale;
        int index;
        float fixed;
        float seconds;
        float partly;
    };
    // Scales multiply: index 1 is left out of the partly scaled time; a fixed time overrides both.
    const Step steps[] = {
        {50.0f, 1.0f, 0, 0.0f, 0.05f, 0.05f},  {50.0f, 2.0f, 1, 0.0f, 0.1f, 0.05f},
        {50.0f, 0.5f, 2, 0.0f, 0.05f, 0.025f}, {50.0f, 3.0f, 7, 0.0f, 0.05f, 0.025f},
        {20.0f, 1.0f, 0, 0.0f, 0.02f, 0.01f},  {20.0f, 1.0f, 0, 40.0f, 0.04f, 0.01f},
    };
    // Factors last from row to row. After row two the factor at index 1 is 2, giving 0.1 s, or
    // 0.05 s without it. Row three adds 0.5 at index 2: 50 ms times 2 times 0.5 is 0.05 s, and
    // 0.025 s without index 1. Index 7 changes nothing. With 20 ms the same factors give 0.02 and
    // 0.01, and a fixed 40 ms then gives 0.04 while the partly scaled time stays 0.01.
    for (const Step& step : steps) {
        control.SetBaseFrameTime(step.raw);
        control.SetFactor(step.scale, step.index);
        control.SetFixedFrameTime(step.fixed);
        EXPECT_FLOAT_EQ(control.GetFrameTime(), step.seconds) << step.raw << " " << step.index;
        EXPECT_FLOAT_EQ(control.GetPartlyScaledFrameTime(), step.partly) << step.raw << " " << step.index;
    }
}

// An effect file's sprite and leading members are of their kinds, with their descriptions' textures; a
// member whose texture will not load fails the whole effect.
TEST_F(SfxFactoryTest, SpriteAndLeadingMembersOfEffectFilesAreOfTheirKinds) {
    testing::RenderStandIn renderer;
    folder.Write("fx/sprite.sfx",
                 "<Effect><Sprite Name=\"spark\" Texture=\"fx/spark.dds\" Radius=\"2\"/>"
                 "<Leading Name=\"lead\" Texture=\"fx/lead.dds\"/><LeadingEx Name=\"strands\" "
                 "Texture=\"fx/strand.dds\"/></Effect>");
    folder.Write("fx/broken.sfx", "<Effect><Sprite Name=\"none\" Texture=\"fx/missing.dds\"/></Effect>");
    SfxBase* effect = factory.CreateSfx("fx/sprite.sfx", false, 0);
    ASSERT_NE(effect, nullptr);
    // In the order of the elements in the file, which is also the order of the group's members.
    const int32_t kinds[] = {SfxBaseData::kSprite, SfxBaseData::kLeading, SfxBaseData::kLeadingEx};
    for (uint32_t i = 0; i < 3; ++i) {
        SfxBase* member = static_cast<FxGroup*>(effect)->GetSubFx(i);
        ASSERT_NE(member, nullptr) << i;
        EXPECT_EQ(member->GetSfxType(), kinds[i]);
    }
    // One texture for each of the three members, all held while the effect lives.
    EXPECT_EQ(renderer.liveTextures, 3);
    effect->GetSpaceNode()->Release();
    EXPECT_EQ(factory.CreateSfx("fx/broken.sfx", false, 0), nullptr);
}

TEST_F(SfxFactoryTest, ObjectListsAndTheWorldMakeEffectsThroughTheFactory) {
    EXPECT_EQ(World::DefaultUnits().effectFactory, &factory);
    SpaceNode* node = SpaceNode::Create("list");
    utils::XmlDocHandle entry;
    // The length counts the characters of the text without its terminating zero.
    ASSERT_TRUE(entry.LoadBuffer("<Fx/>", 5));
    EXPECT_TRUE(factory.LoadUnder(*node, "fx/plain.sfx", *entry.Get()));
    EXPECT_FALSE(factory.LoadUnder(*node, "fx/missing.sfx", *entry.Get()));
    // The failed load must not leave an empty node behind, so only the first effect hangs under
    // the list's node.
    ASSERT_EQ(node->GetChildCount(), 1);
    EXPECT_TRUE(node->GetChild(0)->GetObject()->GetType() == kEffectObject);
    // The effect's node is a child, so releasing the parent is enough to end the effect.
    node->Release();
    EXPECT_EQ(factory.GetLiveCount(), 0u);

    World::Instance().SetUnits(World::DefaultUnits());
    ISfxBase* effect = World::Instance().CreateSfx("fx/plain.sfx", 0);
    ASSERT_NE(effect, nullptr);
    // The downcast holds because the default units make the world's effects through this same
    // factory.
    EXPECT_TRUE(factory.IsLive(static_cast<SfxBase*>(effect)));
    effect->GetSpaceNode()->Release();
}

TEST_F(SfxFactoryTest, TheMemoryReportCountsTheLiveEffectsPoolsAndData) {
    SfxBase* effect = factory.CreateSfx("fx/plain.sfx", false, 0);
    utils::XmlDocHandle report;
    ASSERT_TRUE(report.LoadBuffer("<World/>", 8));
    factory.DumpMemory(*report.Get());
    float mib = 0.0f;
    // The size is stored in MiB on a child element of the report's root, so the bytes below are
    // divided by 1048576 before the comparison.
    EXPECT_TRUE(report->GetAttrFloat("SfxMgr", "mem_size", &mib, -1.0f));
    // Counts only the effect and the loaded descriptions, so the reported total has to be strictly
    // greater once the pools' blocks are in it.
    const float lowest =
        static_cast<float>(effect->GetMemSize() + SfxDataMgr::Instance().GetDataMemSize()) / 1048576.0f;
    EXPECT_GT(mib, lowest) << "the pools add their blocks";
    effect->GetSpaceNode()->Release();
}

}  // namespace
}  // namespace zubo::world
