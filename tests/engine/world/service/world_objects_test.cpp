/*
 * Drives the process-wide World through its documents, replacements, statistics and creation
 * calls, and checks what reaches its units. The fixture mounts a folder of test documents, puts
 * recording units into the world and then runs Init. Those units write each call they note as a
 * line of text into one shared journal, so a test compares whole journals and with them the order
 * of calls. Messages go to a recording log that the tests search. Tests that expect the name
 * node_0 run in a fresh process, because that name depends on how many unnamed nodes were made
 * before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/memory_usage_entry.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_object_maker.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/recording_units.h"
#include "tests/support/recording_log.h"
#include "tests/support/command_output.h"
#include "tests/support/fresh_process.h"

namespace zubo::world {
namespace {

using testing::Journal;

// The world outlives each test, so SetUp lends it this object's log, files and units, and TearDown
// withdraws the file service and the log before the members behind them die.
class WorldObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log goes in first so that messages from the rest of the set-up are caught as well.
        common::SetEngineLog(&log);
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", ZUBO_WORLD_FIXTURES, 0}});
        resFiles.SetCacheEnabled(false);
        GetWorldServices().resFileSystem = &resFiles;
        // The units must be in place before Init, which then works on the recorders.
        world.SetUnits(units.Units());
        ASSERT_TRUE(world.Init(30));
        // Drops what Init itself noted, so that a test's journal starts with its own first call.
        journal.clear();
    }
    void TearDown() override {
        // A node left by a test goes first, while the world it was loaded into is still set up.
        if (node != nullptr)
            SpaceNode::Destroy(node);
        world.Prerelease();
        GetWorldServices().resFileSystem = nullptr;
        game::FileSystem::Res().Renew();
        common::SetEngineLog(nullptr);
    }

    // Declared first, so it is built before every other member and destroyed after them.
    const testing::KeptWorldState kept;
    ::zubo::testing::RecordingLog log;
    game::ResFileSystem resFiles{game::FileSystem::Res()};
    // Stands before units, which writes into it.
    Journal journal;
    testing::RecordingUnits units{journal};
    World& world = World::Instance();
    // The node a test has loaded, or null. A test only stores it here, and TearDown destroys it.
    SpaceNode* node = nullptr;
};

// The expected journal fixes the order: effects, then models, then lights, all under one node.
TEST_F(WorldObjectsTest, AnObjectListBecomesOneNodeWithItsEffectsModelsAndLights) {
    // The unnamed node is the process's first.
    zubo::testing::ExpectInFreshProcess([this] {
        node = world.LoadNodeFromFile("objects.xml");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetName(), "objects.xml");
        // The node is made unnamed before the first object, then takes the document's path.
        EXPECT_EQ(
            journal,
            (Journal{"SfxMgr load fx/fire.sfx under node_0", "ModelFactory load model/tree.gim under node_0",
                     "LightFactory light sun under node_0 static", "LightFactory light lamp under node_0 static"}));
        // Four objects share a single node.
        EXPECT_EQ(SpaceNode::GetLiveCount(), 1u);
    });
}

// None of the three documents may reach a factory or leave a node behind, whether it holds no
// objects, is absent or cannot be read.
TEST_F(WorldObjectsTest, DocumentsWithoutObjectsOrFilesGiveNoNode) {
    struct Case {
        const char* path;
        // Null means that the row makes no claim about the log, not that the log must be empty.
        const char* logged;
    };
    const Case cases[] = {{"skipped.xml", nullptr},
                          {"missing.xml", "unable to open missing.xml"},
                          {"broken.xml", "unable to read broken.xml"}};
    for (const Case& test : cases) {
        EXPECT_EQ(world.LoadNodeFromFile(test.path), nullptr) << test.path;
        if (test.logged != nullptr) {
            EXPECT_TRUE(log.Contains(test.logged)) << test.path;
        }
    }
    EXPECT_TRUE(journal.empty());
    // Counts live nodes, so a node made early and then forgotten would show here although the call
    // returned null.
    EXPECT_EQ(SpaceNode::GetLiveCount(), 0u);
}

TEST_F(WorldObjectsTest, LightsAloneMakeANodeAndFollowTheStaticLightSwitch) {
    zubo::testing::ExpectInFreshProcess([this] {
        // With the switch off, the light's entry lacks the closing word "static" that entries
        // carry in the tests which leave the switch alone.
        world.SetIgnoreStaticLight(false);
        node = world.LoadNodeFromFile("lights_only.xml");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(journal, (Journal{"LightFactory light moon under node_0"}));
    });
}

// Two loads give one entry: the missing file adds a log line and no light. The words "under
// nothing" stand for the absent parent.
TEST_F(WorldObjectsTest, ALightConfigurationIsReadWithoutAParent) {
    world.LoadLightConfig("light.xml");
    world.LoadLightConfig("missing.xml");
    EXPECT_EQ(journal, (Journal{"LightFactory light key under nothing static"}));
    EXPECT_TRUE(log.Contains("unable to open missing.xml"));
}

// The rows build on each other. Each gives both replacements as they must stand after its call, so
// a refused call shows as unchanged values, and moving a row would change what the later ones
// expect.
TEST_F(WorldObjectsTest, ReplaceResourceTakesModelsAndEffectsAndRefusesTheRest) {
    // One character below the capacity is the longest path taken, and a path of the full capacity
    // is refused. Both strings must outlive the table, which holds pointers into them.
    const std::string longest(World::kPathCapacity - 1, 'm');
    const std::string tooLong(World::kPathCapacity, 'x');
    struct Case {
        uint32_t kind;
        const char* path;
        const char* model;
        const char* effect;
        const char* logged;
    };
    const Case cases[] = {
        {kObjectKindModel, "", "invalidres/model.gim", "invalidres/invalid_sfx.sfx", nullptr},
        {kObjectKindModel, nullptr, "invalidres/model.gim", "invalidres/invalid_sfx.sfx", nullptr},
        {5, "x.gim", "invalidres/model.gim", "invalidres/invalid_sfx.sfx",
         "Resource replacement for object type 5 is not supported!"},
        {kObjectKindModel, "res/bad.gim", "res/bad.gim", "invalidres/invalid_sfx.sfx", nullptr},
        {kObjectKindEffect, "res/bad.sfx", "res/bad.gim", "res/bad.sfx", nullptr},
        {kObjectKindEffect, tooLong.c_str(), "res/bad.gim", "res/bad.sfx", "Resource replacement path is too long"},
        {kObjectKindModel, longest.c_str(), longest.c_str(), "res/bad.sfx", nullptr},
    };
    for (const Case& test : cases) {
        // Cleared for each row, so the line count below is that row's own: one line for a refusal,
        // none otherwise.
        log.Clear();
        world.ReplaceResource(test.kind, test.path);
        EXPECT_EQ(world.GetReplacement(kObjectKindModel), test.model);
        EXPECT_EQ(world.GetReplacement(kObjectKindEffect), test.effect);
        EXPECT_EQ(log.Lines().size(), test.logged != nullptr ? 1u : 0u);
        if (test.logged != nullptr) {
            EXPECT_TRUE(log.Contains(test.logged));
        }
    }
}

// An outside parser, run as a command, reads the saved dump, so the check does not rest on the
// engine's own XML code.
TEST_F(WorldObjectsTest, TheMemoryDumpIsWellFormedXmlWithOneElementPerUnit) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Memory"));
    world.DumpMemoryStatistics(*document.Get());
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "world_memory_dump.xml";
    ASSERT_TRUE(document->SaveFile(file.string().c_str()));
    // The query joins four facts with blanks: the number of elements under World, the names of the
    // first and the eighth, and ModelFactory's mem_size.
    const std::string command = std::string(ZUBO_XMLLINT) +
                                " --xpath 'concat(count(/Memory/World/*),\" \","
                                "name(/Memory/World/*[1]),\" \",name(/Memory/World/*[8]),\" \","
                                "/Memory/World/ModelFactory/@mem_size)' " +
                                file.string();
    const std::string answer = zubo::testing::CommandOutput(command);
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(file);
    // Cuts the newlines at the end. For an answer of newlines alone or none at all,
    // find_last_not_of gives npos, adding 1 wraps to 0, and the comparison fails on an empty
    // string instead of throwing.
    EXPECT_EQ(answer.substr(0, answer.find_last_not_of('\n') + 1), "8 MeshDataMgr AnimationCache 1.500000");
}

TEST_F(WorldObjectsTest, ResourceStatisticsAreChosenByTheExtension) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Statistics"));
    // Two of the six paths are served. The match heeds case, so "GIS" is passed over, as are
    // "nav", a name without an extension and a dot that belongs to the folder.
    for (const char* path : {"a/hero.gis", "a/town.scn", "a/town.nav", "a/hero.GIS", "a/noextension", "a.b/c"})
        world.OpenResourceByType(path, *document.Get());
    EXPECT_EQ(journal, (Journal{"SkelAnimsDataMgr statistics a/hero.gis", "SceneMgr statistics a/town.scn"}));
}

// Flag 1 puts three children under Render. Flag 2 asks the current scene for its statistics and
// adds nothing when there is no scene. The flags combine, as 3 shows.
TEST_F(WorldObjectsTest, DebugInfoGoesUnderRenderByItsFlags) {
    struct Case {
        uint32_t flags;
        bool withScene;
        int dumped;
        Journal steps;
    };
    const Case cases[] = {{0, true, 0, {}},
                          {1, false, 3, {}},
                          {2, false, 0, {}},
                          {2, true, 0, {"scene statistics"}},
                          {3, true, 3, {"scene statistics"}}};
    for (const Case& test : cases) {
        // Cleared before the scene is made, so the expected steps also say that making and setting
        // a scene notes nothing.
        journal.clear();
        ASSERT_TRUE(world.SetCurrentScene(test.withScene ? world.CreateScene(0.0f, 0.0f, 0.0f, 0) : nullptr));
        utils::XmlDocHandle document;
        ASSERT_TRUE(document.NewDocument("Debug"));
        world.DumpDebugInfo(document.Get(), test.flags);
        // Starts at 1 so that the 0 expected below must come from the read and not from this
        // variable.
        uint32_t mark = 1;
        EXPECT_TRUE(document->GetAttrUInt("", "mark", &mark, 1));
        EXPECT_EQ(mark, 0u);
        EXPECT_EQ(document->GetChildCount("Render"), test.dumped) << test.flags;
        EXPECT_EQ(journal, test.steps) << test.flags;
    }
}

TEST_F(WorldObjectsTest, MemoryInfoHoldsTheSkeletalDataSize) {
    std::vector<utils::MemoryUsageEntry> entries;
    world.GetMemoryInfo(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "skel_mem_size");
    EXPECT_EQ(entries[0].size, 4096);
}

// Null and empty names differ by call: CreateModel passes both on as an empty name, LoadTrack
// returns null for a null path without asking the factory, and an empty configuration path is
// dropped.
TEST_F(WorldObjectsTest, CreationGoesThroughTheFactories) {
    world.CreateModel("", 0);
    world.CreateModel(nullptr, 0);
    // The cast picks the overload that takes a path; the next call uses the one that takes a
    // number.
    EXPECT_EQ(world.LoadTrack(static_cast<const char*>(nullptr)), nullptr);
    world.LoadTrack(7u);
    world.SetGimTypeConfigFile("");
    world.SetGimTypeConfigFile("gim_types.xml");
    EXPECT_TRUE(world.ResetEffectState());
    EXPECT_EQ(journal, (Journal{"ModelFactory create model ''", "ModelFactory create model ''", "TrackFactory track 7",
                                "MeshDataMgr gim types gim_types.xml"}));
}

// From Init on, models make their socket objects through the world.
TEST_F(WorldObjectsTest, TheWorldMakesTheObjectsOfModelSockets) {
    // The test calls nothing first, since SetUp has run Init. A maker that was never installed
    // fails too, as the cast of null gives null.
    EXPECT_NE(dynamic_cast<WorldObjectMaker*>(GetModelObjectMaker()), nullptr);
}

}  // namespace
}  // namespace zubo::world
