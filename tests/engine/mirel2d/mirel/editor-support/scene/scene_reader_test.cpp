/*
 * Checks that the scene reader builds the same node tree from the JSON and the binary form of a
 * scene, and that it refuses files it can't use. Tests build a scene by name through the shared
 * SceneReader instance, then look nodes up by tag in the tree just built, so the create call has
 * to come before any lookup that expects a node. A recursive comparison walks the built nodes
 * beside a stored JSON description, and the captured log shows which messages a read gave. The
 * last test rewrites damaged copies of both forms and reads each one.
 */
#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_attribute.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_render.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "scene_scope.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mutation_run.h"
#include "tests/support/temp_path.h"
#include "tests/support/text_mutation.h"

namespace mirelstudio {
namespace {

using testing::Fixture;

// Binary mode keeps the bytes of a .csb scene as they are, with no line-end translation. A file
// that can't be opened gives an empty string instead of an error, so a caller that needs the
// content has to check for it, as the JSON parse check in the first test does.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SceneReaderTest : public ::testing::Test {
protected:
    // Lets the tests name scenes without a folder, as in "scene.json".
    void SetUp() override { mirel2d::FileUtils::getInstance()->addSearchPath(kSceneFixtures, true); }

    // The node against Python's account of the tree it should be, with the path for messages.
    static void expectTree(mirel2d::Node* node, const rapidjson::Value& expected, const std::string& path) {
        // An ASSERT in this helper returns from the current call only. The comparison of the
        // siblings goes on in the caller, so one bad node can report several failures.
        ASSERT_NE(node, nullptr) << path;
        // An entry with "render" stands for a node that a ComRender of the parent brought in. It
        // is matched by that component's name and by identity, and the early return matters: such
        // an entry need not hold the members read below, and rapidjson's operator[] must not be
        // used for a member that is absent.
        if (expected.HasMember("render")) {
            auto* render = dynamic_cast<ComRender*>(node->getParent()->getComponent(expected["render"].GetString()));
            ASSERT_NE(render, nullptr) << path << " " << expected["render"].GetString();
            EXPECT_EQ(render->getNode(), node) << path;
            return;
        }
        const std::string at = path + "/" + expected["name"].GetString();
        EXPECT_EQ(node->getName(), expected["name"].GetString()) << at;
        EXPECT_EQ(node->getTag(), expected["tag"].GetInt()) << at;
        EXPECT_FLOAT_EQ(node->getPositionX(), expected["x"].GetFloat()) << at;
        EXPECT_FLOAT_EQ(node->getPositionY(), expected["y"].GetFloat()) << at;
        EXPECT_EQ(node->isVisible(), expected["visible"].GetBool()) << at;
        EXPECT_EQ(node->getLocalZOrder(), expected["zorder"].GetInt()) << at;
        EXPECT_FLOAT_EQ(node->getScaleX(), expected["scalex"].GetFloat()) << at;
        EXPECT_FLOAT_EQ(node->getScaleY(), expected["scaley"].GetFloat()) << at;
        EXPECT_FLOAT_EQ(node->getRotation(), expected["rotation"].GetFloat()) << at;
        for (const auto& name : expected["components"].GetArray()) {
            EXPECT_NE(node->getComponent(name.GetString()), nullptr) << at << " " << name.GetString();
        }
        // The size is compared only where the description gives one, and exactly, unlike the float
        // properties above.
        if (expected.HasMember("width")) {
            EXPECT_EQ(node->getContentSize().width, expected["width"].GetFloat()) << at;
            EXPECT_EQ(node->getContentSize().height, expected["height"].GetFloat()) << at;
        }
        const auto& children = expected["children"].GetArray();
        // The counts have to agree before the loop, since it uses one index for both lists. ASSERT
        // leaves here when they differ, so at(i) stays in range.
        ASSERT_EQ(node->getChildren().size(), children.Size()) << at;
        for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
            // Children are compared by position, so a right set of children in the wrong order
            // fails too.
            expectTree(node->getChildren().at(i), children[i], at);
        }
    }

    // Being a member, it is built before SetUp and destroyed after the test body, so the reader
    // and the caches are torn down between tests and none starts with a scene left by another.
    testing::SceneScope scope;
};

// Both forms of the scene give the tree Python expects (".json" in lower case taken as JSON); the
// components outside the class table, and those that read nothing, are not added.
TEST_F(SceneReaderTest, BothFormsBuildTheExpectedTree) {
    rapidjson::Document expected;
    expected.Parse(fileText(Fixture("scene.expected.json")).c_str());
    ASSERT_FALSE(expected.HasParseError());
    for (const char* file : {"scene.json", "scene.csb"}) {
        SCOPED_TRACE(file);
        // Made inside the loop so that each form has a capture of its own, and the binary read
        // can't pass on messages logged by the JSON one.
        zubo::testing::CapturedMirelLog log;
        mirel2d::Node* root = SceneReader::getInstance()->createNodeWithSceneFile(file);
        expectTree(root, expected, "");
        EXPECT_TRUE(log.Contains("classname = CCSprite"));
        EXPECT_TRUE(log.Contains("1.0.0.0"));
        EXPECT_FALSE(log.Contains("classname = CCNoSuchComponent"));
        // The lookup goes to the tree built last, so in the second pass this is the node from the
        // binary form.
        mirel2d::Node* sounds = SceneReader::getInstance()->getNodeByTag(70);
        ASSERT_NE(sounds, nullptr);
        EXPECT_EQ(sounds->getComponent("unknown"), nullptr);
        EXPECT_EQ(sounds->getComponent("not-drawn"), nullptr);
        // The cast gives null both for a missing component and for one of another class, so the
        // ASSERT covers the two cases before the pointer is used.
        auto* music = dynamic_cast<ComAudio*>(sounds->getComponent("music"));
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->isLoop());
        auto* stats = dynamic_cast<ComAttribute*>(sounds->getComponent("stats"));
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->getInt("hp"), 30);
        auto* looks = dynamic_cast<ComRender*>(SceneReader::getInstance()->getNodeByTag(10)->getComponent("looks"));
        ASSERT_NE(looks, nullptr);
        EXPECT_NE(dynamic_cast<mirel2d::Sprite*>(looks->getNode()), nullptr);
    }
}

// Components naming one file share its lookup within a read; each gets the path the files give
// for its name, found or not, and a file made between reads is found by the next.
TEST_F(SceneReaderTest, ComponentsGetTheirFilesFullPaths) {
    const std::string folder = zubo::testing::TempPath("scene-audio") + "/";
    std::filesystem::create_directories(folder);
    // The name on disk differs in case from the "hit.wav" and "HIT.wav" that the scene asks for.
    // The path expected below carries the spelling on disk. The temporary stream closes at the end
    // of the statement, so the file is complete before any read.
    std::ofstream(folder + "Hit.WAV") << "hit";
    // Gives the JSON text of one game object with a single audio component: object(2, "gone.wav")
    // is a node of tag 2 whose "sound" names gone.wav. The tag is how the loop below finds the
    // node again.
    auto object = [](int tag, const char* file) {
        return std::string(R"({"classname": "CCNode", "name": "o", "objecttag": )") + std::to_string(tag) +
               R"(, "components": [{"classname": "CCComAudio", "name": "sound", "fileData": {"path": ")" + file +
               R"(", "resourceType": 0}}], "gameobjects": []})";
    };
    std::ofstream(folder + "sounds.json")
        << R"({"classname": "CCNode", "name": "root", "objecttag": 0, "components": [], "gameobjects": [)"
        << object(1, "hit.wav") << "," << object(2, "gone.wav") << "," << object(3, "HIT.wav") << ","
        << object(4, "hit.wav") << "," << object(5, "gone.wav") << R"(], "Triggers": []})";
    mirel2d::FileUtils::getInstance()->addSearchPath(folder, true);
    zubo::testing::CapturedMirelLog log;
    // Two reads of the same scene file. Before the one that names gone.wav, that file is created,
    // so a missing result remembered from the earlier read would show up as a wrong path.
    for (const char* gone : {"", "gone.wav"}) {
        if (gone[0] != '\0') {
            std::ofstream(folder + gone) << "late";
        }
        ASSERT_NE(SceneReader::getInstance()->createNodeWithSceneFile(folder + "sounds.json"), nullptr);
        // Entry tag - 1 belongs to the object of that tag. Tags 1, 3 and 4 share Hit.WAV whichever
        // case they ask in; tags 2 and 5 get a path only in the pass that has made gone.wav. The
        // repeated names are there to exercise the shared lookup.
        const std::string expected[] = {folder + "Hit.WAV", gone[0] != '\0' ? folder + gone : "", folder + "Hit.WAV",
                                        folder + "Hit.WAV", gone[0] != '\0' ? folder + gone : ""};
        for (int tag = 1; tag <= 5; ++tag) {
            SCOPED_TRACE(tag);
            mirel2d::Node* node = SceneReader::getInstance()->getNodeByTag(tag);
            ASSERT_NE(node, nullptr);
            auto* sound = dynamic_cast<ComAudio*>(node->getComponent("sound"));
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->getFile(), expected[tag - 1]);
        }
    }
}

// With render nodes attached, a game object with a render component is that component's node.
TEST_F(SceneReaderTest, RenderNodesBecomeTheirGameObjects) {
    // The second argument selects the mode. The tests that leave it out find the render component
    // still on its game object, with the sprite reached through getNode().
    mirel2d::Node* root = SceneReader::getInstance()->createNodeWithSceneFile("scene.json", SceneReader::RENDER_NODE);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(SceneReader::getInstance()->getAttachComponentType(), SceneReader::RENDER_NODE);
    mirel2d::Node* sprite = SceneReader::getInstance()->getNodeByTag(10);
    ASSERT_NE(dynamic_cast<mirel2d::Sprite*>(sprite), nullptr);
    EXPECT_EQ(sprite->getName(), "sprite");
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    // In this mode the component isn't kept on the node, because the node is what the component
    // would have held. The name and scale checked above still come from the game object.
    EXPECT_EQ(sprite->getComponent("looks"), nullptr);
    EXPECT_EQ(sprite->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<Armature*>(SceneReader::getInstance()->getNodeByTag(50)), nullptr);
    mirel2d::Node* sounds = SceneReader::getInstance()->getNodeByTag(70);
    // A game object without a render component stays a node that is not a sprite, even in this
    // mode.
    EXPECT_EQ(dynamic_cast<mirel2d::Sprite*>(sounds), nullptr);
}

// Depth first: the sprite's child tagged 20 comes before the later sibling tagged 20.
TEST_F(SceneReaderTest, NodesByTagAreFoundDepthFirst) {
    // No scene has been read yet, so the search has no root and has to give null.
    EXPECT_EQ(SceneReader::getInstance()->getNodeByTag(1), nullptr);
    mirel2d::Node* root = SceneReader::getInstance()->createNodeWithSceneFile("scene.json");
    EXPECT_EQ(SceneReader::getInstance()->getNodeByTag(1), root);
    ASSERT_NE(SceneReader::getInstance()->getNodeByTag(20), nullptr);
    EXPECT_EQ(SceneReader::getInstance()->getNodeByTag(20)->getName(), "under-sprite");
    EXPECT_EQ(SceneReader::getInstance()->getNodeByTag(81), nullptr);
    EXPECT_EQ(SceneReader::getInstance()->getNodeByTag(999), nullptr);
    // Nobody else holds the root: the reader keeps it for the search.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    // A root that had been held by the autorelease pool alone would be gone after the clear, and
    // this search would walk freed nodes.
    EXPECT_EQ(SceneReader::getInstance()->getNodeByTag(20)->getName(), "under-sprite");
}

// Each component made is handed to the target with the record it read.
TEST_F(SceneReaderTest, TheTargetSeesEveryComponent) {
    std::vector<std::string> seen;
    // Set before the read, since the components are reported while the scene is being built. The
    // object arrives as a plain Ref, and the static_cast relies on the reader passing components
    // here.
    SceneReader::getInstance()->setTarget([&](mirel2d::Ref* object, void* record) {
        EXPECT_NE(record, nullptr);
        seen.push_back(static_cast<mirel2d::Component*>(object)->getName());
    });
    SceneReader::getInstance()->createNodeWithSceneFile("scene.csb");
    // The order is part of the check, and names may repeat, as "arm" and "panel" do. "not-drawn"
    // is in the list although the first test finds it on no node: a component is reported once
    // made, even if it is not added. "unknown" was never made, so it is absent.
    const std::vector<std::string> expected = {
        "CCComController", "looks", "framed", "map",   "fire",  "arm",      "arm",
        "panel",           "panel", "effect", "music", "stats", "not-drawn"};
    EXPECT_EQ(seen, expected);
}

// Files that are no scene give null with a line; nesting past the limit is refused.
TEST_F(SceneReaderTest, UnreadableScenesGiveNothing) {
    zubo::testing::CapturedMirelLog log;
    const std::string refused[] = {"scene.xml", "none.json", "none.csb", "red.png.json", "attributes"};
    for (const std::string& file : refused) {
        EXPECT_EQ(SceneReader::getInstance()->createNodeWithSceneFile(file), nullptr) << file;
        // The message carries the name as the caller gave it, so each refused file is told apart
        // in the one shared log.
        EXPECT_TRUE(log.Contains("[" + file + "] error!")) << file;
    }
    EXPECT_EQ(SceneReader::getInstance()->createNodeWithSceneFile("deep.json"), nullptr);
    EXPECT_TRUE(log.Contains("nests game objects deeper than 64 levels"));
    // The limit is checked from both sides: deep.json goes past it and gives null, while
    // deep_ok.json is accepted and its node of tag 64 can be found.
    EXPECT_NE(SceneReader::getInstance()->createNodeWithSceneFile("deep_ok.json"), nullptr);
    EXPECT_NE(SceneReader::getInstance()->getNodeByTag(64), nullptr);
}

// Seeded mutations of both forms under AddressSanitizer and UBSan: whatever is built, nothing is
// read wrongly.
TEST_F(SceneReaderTest, MutatedScenesReadSafely) {
    zubo::testing::ScratchFolder folder("zubo-scene");
    ASSERT_FALSE(folder.Path().empty());
    const int runs = zubo::testing::MutationCount("ZUBO_SCENE_MUTATIONS", 150);
    static constexpr const char* kPieces[] = {"{",
                                              "}",
                                              "[",
                                              "]",
                                              "\"gameobjects\":",
                                              "\"components\":",
                                              "null",
                                              "-1",
                                              "\"CCNode\"",
                                              "\"CCArmature\"",
                                              ",",
                                              "\"fileData\":{}"};
    const zubo::testing::TextMutation how{.pieces = kPieces, .longestSpan = 200, .mostCopies = 4, .largest = 1 << 20};
    zubo::testing::CapturedMirelLog quiet;
    for (const char* form : {"scene.json", "scene.csb"}) {
        const std::string original = fileText(Fixture(form));
        const std::string path = (folder.Path() / form).string();
        // The seed is fixed and set anew for each form, so a failing run can be repeated and the
        // runs of one form do not depend on how many numbers the other drew.
        std::mt19937 random(7);
        for (int run = 0; run < runs; ++run) {
            // Each run starts from the original text, not from the last mutation, so damage does
            // not pile up until nothing is left to parse.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << zubo::testing::MutateText(original, random, how);
            // The same path gets new content on each run, so what the file utilities have cached
            // is dropped before the next read.
            mirel2d::FileUtils::getInstance()->purgeCachedEntries();
            // The result is ignored on purpose: null and a partly built tree are both acceptable.
            // The lookup after it walks whatever was built, so that bad nodes are touched as well.
            SceneReader::getInstance()->createNodeWithSceneFile(path);
            SceneReader::getInstance()->getNodeByTag(20);
        }
    }
}

}  // namespace
}  // namespace mirelstudio
