/*
 * Checks both ends of the armature node's way through a layout: an editor element written as a
 * flat table, and such a table loaded as a live Armature. The fixture puts a small armature file
 * into a temporary folder, and layout() builds in memory a layout whose one child entry points at
 * that file. CSLoader then turns the layout into nodes, which the last test inspects. The loader
 * and caches are singletons, so they are destroyed after each test.
 */
#include "engine/mirel2d/mirel/editor-support/armature/node_reader/armature_node_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>
#include <tinyxml2.h>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirelstudio {
namespace {

namespace fs = std::filesystem;

// A looping two-frame movement "wave" of the armature "waver".
constexpr const char* kArmatureFile = R"({
  "armature_data": [{"name": "waver", "version": 1.0, "bone_data": [{"name": "hand"}]}],
  "animation_data": [{"name": "waver", "mov_data": [{"name": "wave", "dr": 20, "lp": true, "mov_bone_data": [
    {"name": "hand", "frame_data": [{"fi": 0, "x": 0}, {"fi": 20, "x": 40}]}]}]}]
})";

class ArmatureNodeReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("zubo-armature-" + std::to_string(seed()));
        fs::create_directories(folder);
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before a loader opens it.
        std::ofstream(folder / "waver.json") << kArmatureFile;
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the singletons go while
        // scope still exists. Left alive, they would carry the data of one test into the next.
        mirel2d::CSLoader::destroyInstance();
        ArmatureDataManager::destroyInstance();
        mirel2d::SpriteFrameCache::destroyInstance();
        // With an error code the removal reports failure instead of throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A root node holding one armature entry.
    const csb::NodeTree* layout(bool autoPlay, bool loop) {
        // A flat buffer grows from the leaves up: strings and child tables must be finished before
        // the table that refers to them is started. Creating them as call arguments keeps that
        // order, since arguments are evaluated before the call.
        flatbuffers::FlatBufferBuilder builder;
        const csb::Scale scale(1, 1);
        const auto options = [&](const char* name) {
            return csb::CreateWidgetOptions(builder, builder.CreateString(name), 0, nullptr, 0, true, 255, 0, nullptr,
                                            &scale);
        };
        const auto file =
            csb::CreateArmatureFileData(builder, 0, builder.CreateString((folder / "waver.json").string()));
        // The schema takes loop before autoPlay, the reverse of layout()'s own parameters. Both
        // are bool, so a swap would compile without a word.
        const auto armature = csb::CreateArmatureNodeOptions(builder, options("waving"), file, loop, autoPlay,
                                                             builder.CreateString("wave"));
        // The options slot is typed as OptionsData, so the raw offset is wrapped again under that
        // type. The buffer does not record the real table type; a reader has to know it from
        // elsewhere, such as the class name string.
        const auto entry =
            csb::CreateNodeTree(builder, builder.CreateString("ArmatureNode"), 0,
                                csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(armature.o)));
        const auto rootOptions = options("root");
        const auto root =
            csb::CreateNodeTree(builder, builder.CreateString("Node"), builder.CreateVector(std::vector{entry}),
                                csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(rootOptions.o)));
        builder.Finish(csb::CreateLayoutRoot(builder, builder.CreateString("2.1.0.0"), 0, 0, root));
        // The builder dies with this call, so the finished bytes move to the member. The returned
        // tree points into them and is valid until the next layout() call replaces them.
        bytes.assign(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
        return csb::GetLayoutRoot(bytes.data())->nodeTree();
    }

    zubo::testing::DrawingScope scope;
    fs::path folder;
    std::vector<unsigned char> bytes;
};

TEST_F(ArmatureNodeReaderTest, NamesComeFromTheFile) {
    // Both kinds of separator count, and a dot in a folder is no extension: "dir.v2/hero" gives
    // "hero", not "dir".
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/hero.ExportJson", "hero"}, {"a\\b\\hero.json", "hero"}, {"hero", "hero"}, {"dir.v2/hero", "hero"}};
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(ArmatureNodeReader::getArmatureName(path), name) << path;
    }
}

// The editor's element written as a table: absent switches are stored as false, the file's type is not kept.
TEST_F(ArmatureNodeReaderTest, TheEditorsElementIsWrittenWithItsSwitchesAndFile) {
    const struct {
        const char* element;
        bool loop, autoPlay;
        const char* movement;
    } cases[] = {
        {R"(<AbstractNodeData Name="a" IsLoop="True" IsAutoPlay="True" CurrentAnimationName="wave">)"
         R"(<FileData Type="Normal" Path="anim/waver.json"/></AbstractNodeData>)",
         true, true, "wave"},
        {R"(<AbstractNodeData Name="b"><FileData Type="Default" Path="anim/waver.json"/></AbstractNodeData>)", false,
         false, ""},
    };
    for (const auto& c : cases) {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.element), tinyxml2::XML_SUCCESS);
        flatbuffers::FlatBufferBuilder builder;
        builder.Finish(
            ArmatureNodeReader::getInstance()->createOptionsWithFlatBuffers(document.RootElement(), builder));
        flatbuffers::Verifier verifier(builder.GetBufferPointer(), builder.GetSize());
        // Fatal on failure, because the reads below follow offsets that only a verified buffer
        // guarantees.
        ASSERT_TRUE(verifier.VerifyBuffer<csb::ArmatureNodeOptions>(nullptr)) << c.element;
        const auto* options = flatbuffers::GetRoot<csb::ArmatureNodeOptions>(builder.GetBufferPointer());
        EXPECT_EQ(options->isLoop(), c.loop) << c.element;
        EXPECT_EQ(options->isAutoPlay(), c.autoPlay) << c.element;
        // The string is dereferenced without a null check, so the second case also needs a stored
        // string although its element has no such attribute.
        EXPECT_EQ(options->currentAnimationName()->str(), c.movement) << c.element;
        EXPECT_EQ(options->fileData()->path()->str(), "anim/waver.json");
        EXPECT_EQ(options->fileData()->resourceType(), 0);
        // Index 24 is the letter inside Name="…": 18 characters up to and including the space,
        // then the six of Name=" before it.
        EXPECT_EQ(options->nodeOptions()->name()->str(), c.element[24] == 'a' ? "a" : "b");
    }
}

// Entries give armatures that play their movement, looping or once, or stand paused at frame 0.
TEST_F(ArmatureNodeReaderTest, EntriesGivePlayingArmatures) {
    const struct {
        bool autoPlay, loop;
        bool paused;
    } cases[] = {{true, true, false}, {true, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        mirel2d::Node* root = mirel2d::CSLoader::getInstance()->nodeWithFlatBuffers(layout(c.autoPlay, c.loop));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildren().size(), 1u);
        // The cast gives null if the entry became another kind of node.
        auto* armature = dynamic_cast<Armature*>(root->getChildren().at(0));
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getName(), "waving");
        ArmatureAnimation* player = armature->getAnimation();
        // The movement is current in all three cases; with autoPlay off it is chosen all the same
        // and then held by the pause.
        EXPECT_EQ(player->getCurrentMovementID(), "wave");
        EXPECT_EQ(player->isPause(), c.paused);
        // The entry's movement has no blend-in: the first update already left it, looping or playing once.
        EXPECT_EQ(player->loopType, c.loop ? ANIMATION_LOOP_FRONT : ANIMATION_MAX);
        EXPECT_NE(armature->getBone("hand"), nullptr);
    }
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("waver"), nullptr);
}

}  // namespace
}  // namespace mirelstudio
