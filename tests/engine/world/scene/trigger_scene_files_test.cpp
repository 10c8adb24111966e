// Scene files whose "Triggers" sections Python's ElementTree wrote (checked with xmllint) load into
// triggers whose zones and events act as the fixture's tables say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/space/space_node.h"
#include "engine/world/scene/trigger_events.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/engine/world/trigger_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"
#include "trigger_scene_files.inc"

namespace zubo::world::testing {
namespace {

// Each test starts with the table's files written to a scratch folder and the global file system
// pointed at them. Members are destroyed in reverse order of declaration, so files, which is built
// from the folder's path, has to stay below folder.
class TriggerSceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, text] : kTriggerSceneFiles) {
            const std::filesystem::path path = folder.Path() / name;
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so the file is flushed and closed when this statement
            // ends, before xmllint opens it by path. Binary mode keeps line endings as the table
            // has them.
            std::ofstream(path, std::ios::binary) << text;
            if (path.extension() == ".scn")
                zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout " + path.string());
        }
        GetWorldServices().resFileSystem = &files->resFiles;
    }
    void TearDown() override {
        // The scene goes first, while the global still points at live files. The pointer is
        // cleared next, because files is destroyed after TearDown returns and the global would
        // otherwise dangle.
        scene.reset();
        GetWorldServices().resFileSystem = nullptr;
    }

    zubo::testing::ScratchFolder folder{"trigger-scene-files"};
    std::unique_ptr<zubo::testing::ResFolderFiles> files =
        std::make_unique<zubo::testing::ResFolderFiles>(folder.Path().c_str());
    RenderStandIn renderer;
    FakeTriggerClock clock;
    Journal journal;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(TriggerSceneFilesTest, TheWrittenTriggersFireAsTheTablesSay) {
    auto* cart = new KindObject(journal, 0x4000, "cart");
    ASSERT_TRUE(scene->AddObject(cart));
    cart->GetSpaceNode()->SetPosition({1, 0, 0});
    ASSERT_TRUE(scene->GetObjectGroup("carts", true)->AddMember(cart));
    uint32_t id = 0;
    ASSERT_NE(scene->LoadFromFile("town/triggers.scn", &id, nullptr), nullptr);
    ASSERT_EQ(scene->GetTriggers().size(), 3u);
    SceneTrigger& gate = *scene->FindTrigger("gate");
    SceneTrigger& pond = *scene->FindTrigger("pond");
    EXPECT_EQ(gate.GetEventCount(), 4u);
    EXPECT_EQ(pond.GetEventCount(), 2u) << "types 0 and 14 make no event";
    EXPECT_EQ(scene->FindTrigger("bad")->GetZoneType(), 0);
    EXPECT_TRUE(files->log.Contains("scene trigger checker type [7] is wrong!"));

    // The advanced light read its file through the resource file system.
    auto& dusk = static_cast<SceneAdvancedLightEvent&>(*gate.GetEvent(3));
    EXPECT_FLOAT_EQ(dusk.GetFileColor().g, 102.0f / 255.0f);
    EXPECT_FLOAT_EQ(dusk.GetFileSet()[3], 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(dusk.GetFileSet()[17], 150.0f / 255.0f);

    RecordingTriggersCallback callback;
    scene->SetTriggerCallback(&callback);
    double now = 0.0;
    for (const TriggerScenePoint& point : kTriggerScenePoints) {
        clock.Set(now += 5000.0);
        scene->UpdateTriggers({point.p[0], point.p[1], point.p[2]});
        SceneTrigger* active = scene->GetActiveTrigger();
        // With no active trigger the pointer is null, and the conditional keeps GetName from being
        // called through it.
        EXPECT_STREQ(active != nullptr ? active->GetName() : "", point.inside)
            << point.p[0] << "," << point.p[1] << "," << point.p[2];
        if (active == &gate) {
            EXPECT_DOUBLE_EQ(callback.values[11], 3.5);
            // A second update at the same point, 5000 later, comes before the fog and ambient
            // checks. A gate visit therefore moves the clock by 10000, and between two pond
            // entries that counts towards the cart's travel time.
            clock.Set(now += 5000.0);
            scene->UpdateTriggers({point.p[0], point.p[1], point.p[2]});
            FogInfo fog;
            scene->GetFogBlock(fog);
            EXPECT_EQ(fog.shaderDensity, 2.0f);
            EXPECT_EQ(fog.starts[0], 40.0f);
            EXPECT_EQ(fog.end, 80.0f);
            EXPECT_EQ(scene->GetFogColorBlend().to.g, 1.0f);
            EXPECT_EQ(scene->GetAmbientBlend().to.r, 0.0f);
        }
    }
    // The pond's speaker event is once-only: entered twice, it fired once. The route's first step only
    // took the time; the step on the second entry covers the 15 s since, 2 units a second from x = 1:
    // 31 along a route of 8 wraps to 7.
    size_t speakers = 0;
    for (const std::string& call : callback.calls)
        speakers += call == "enter 3" ? 1 : 0;
    EXPECT_EQ(speakers, 1u);
    EXPECT_EQ(pond.GetEnterCount(), 2u);
    // The 15 s are three clock steps of 5000. The cart covers 30 from x = 1, and 31 less three
    // laps of 8 leaves 7, so changing the step, the points or the cart's start moves this number.
    EXPECT_NEAR(cart->GetSpaceNode()->GetPosition().x, 7.0f, 1e-4f);
    scene->RemoveObject(cart);
    cart->GetSpaceNode()->Release();
}

}  // namespace
}  // namespace zubo::world::testing
