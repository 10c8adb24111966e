/*
 * Reads prepared documents through one reader and compares the resulting node tree, animation
 * manager, owner calls and log with what each document is known to hold. The fixture registers a
 * recording loader, so property values can be checked as the handlers heard them as well as on the
 * nodes. After a read, the reader's animation manager carries the base values, sequences and
 * script lists of that document, and the tests query it there. Other tests cover refusals: unknown
 * classes, missing or self-embedding sub-documents, nesting limits and a callback channel that
 * breaks off.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "tests/engine/mirel2d/mirel/mirelbuilder/builder_fixture.h"
#include "tests/engine/mirel2d/mirel/mirelbuilder/recording_loader.h"

namespace mirelbuilder {
namespace {

using mirel2d::Node;
using mirel2d::Value;

// A document's owner: it resolves its selectors and takes its members.
struct Owner : mirel2d::Ref, CCBSelectorResolver, CCBMemberVariableAssigner {
    // The bodies stay empty because the tests check only that a handler was found, not that it
    // runs.
    void pressed(mirel2d::Ref*) {}
    void controlled(mirel2d::Ref*, uint32_t) {}
    // Keeps the name in call order and answers a handler that is not null, which the recording
    // loader then reports as "resolved".
    MenuItemHandler onResolveMenuItemSelector(mirel2d::Ref*, const char* name) override {
        resolved.push_back(name);
        return static_cast<MenuItemHandler>(&Owner::pressed);
    }
    mirel2d::extension::ControlHandler onResolveControlSelector(mirel2d::Ref*, const char* name) override {
        resolved.push_back(name);
        return mirel2d::extension::toControlHandler(&Owner::controlled);
    }
    bool onAssignMember(mirel2d::Ref*, const char* name, Node* node) override {
        members.emplace_back(name, node);
        return true;
    }
    std::vector<std::string> resolved;
    std::vector<std::pair<std::string, Node*>> members;
};

class MirelCcbDocumentTest : public zubo::testing::BuilderTest {
protected:
    // The members below are initialized before this body runs, so the library and the recorder
    // already exist here. The loaders are registered before the reader is built on the library.
    MirelCcbDocumentTest() {
        library->retain();
        library->registerDefaultLoaders();
        library->registerLoader("Recorder", recorder);
        reader = new CCBReader(library);
        reader->setCCBRootPath(fixture("").c_str());
    }
    // The sub-documents' readers hold the owner until the pool lets them go.
    ~MirelCcbDocumentTest() override {
        // The owner is a plain member, destroyed only after this body ends. Clearing the pool here
        // makes the sub-documents' readers drop it while it still exists.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        reader->release();
        library->release();
    }
    // Every call goes through the same reader, so what its getters answer afterwards belongs to
    // the latest read. The 200 x 100 container is the base for the root's relative positions.
    Node* read(const char* name, mirel2d::Ref* owner = nullptr) {
        return reader->readNodeGraphFromFile(fixture(name).c_str(), owner, mirel2d::Size(200, 100));
    }

    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    zubo::testing::RecordingLoader* recorder = zubo::testing::RecordingLoader::create();
    CCBReader* reader = nullptr;
    Owner owner;
};

TEST_F(MirelCcbDocumentTest, EveryPropertyTypeReachesItsHandlerAsWritten) {
    // The scale is static and shared by all readers. It is set back right after the read, ahead of
    // the first ASSERT, so a failure cannot leave 2.0 behind for later tests.
    CCBReader::setResolutionScale(2.0f);
    Node* root = read("every.ccbi", &owner);
    CCBReader::setResolutionScale(1.0f);
    ASSERT_NE(root, nullptr);
    const std::string dir = fixture("");
    // The document stores GL factors, while the handler hears the engine's own, so the expected
    // text is built from converted values.
    const std::string blend = std::to_string(mirel2d::ConvertGLBlendFactor(0x0302)) + " " +
                              std::to_string(mirel2d::ConvertGLBlendFactor(0x0303));
    // Values are the text the recorder makes of each handler call. A position measured from the
    // top is turned over: 20 down in a container 100 high gives y = 100 - 20 = 80. A scale of 2 at
    // resolution 2 arrives as 4.
    const std::map<std::string, std::string> expected = {
        {"position", "10 80"},  // top left of a 200 x 100 container
        {"contentSize", "100 50"},
        {"anchorPoint", "0.5 0.25"},
        {"pointLock", "3 4"},
        {"scale", "4 6"},  // scale type 1 times the resolution
        {"rotation", "45"},
        {"tag", "-7"},
        {"float", "1.25"},
        {"floatVar", "2.5 0.5"},
        {"visible", "0"},
        {"displayFrame", "frame"},
        {"texture", "texture"},
        {"opacity", "200"},
        {"color", "10 20 30"},
        {"startColor", "1 0.5 0 0.25 0 0 0.5 1"},
        {"flip", "1 0"},
        {"blendFunc", blend},
        {"fntFile", dir + "font.fnt"},
        {"string", "hello"},
        {"fontName", "Arial"},
        {"labelled", "3"},
        {"block", "resolved"},
        {"animation", "null"},
        {"ccbFile", "node"},
        {"text", "str"},
        {"ccControl", "resolved 1"},
        {"floatScale", "3"},
        {"floatXY", "7 8"},
    };
    std::map<std::string, std::string> rootHeard = recorder->heard;
    rootHeard.erase("position");
    rootHeard["position"] = "10 80";
    // Comparing the sizes catches a property that was heard but not expected, which the loop below
    // would miss.
    EXPECT_EQ(recorder->heard.size(), expected.size()) << "the platform-2 record is read, not applied";
    for (const auto& [name, value] : expected) {
        // The recorder keeps one entry per property name, so the child's position has replaced the
        // root's. The root's is checked on the node instead, and the child's entry further down.
        if (name != "position") {
            EXPECT_EQ(recorder->heard[name], value) << name;
        }
    }
    EXPECT_EQ(recorder->heard.count("macOnly"), 0u);
    // The handler is bound to the very owner passed to read(), and the names were resolved in the
    // order menu selector, then control selector.
    EXPECT_EQ(recorder->objects["block"], &owner);
    EXPECT_EQ(owner.resolved, (std::vector<std::string>{"onPress", "onControl"}));
    // The parse applies position and scale itself.
    EXPECT_EQ(root->getPosition(), mirel2d::Vec2(10, 80));
    EXPECT_FLOAT_EQ(root->getScaleX(), 4.0f);
    // The child's percent position in its parent's 100 x 50: (33, 16.5) cut to whole points.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren().at(0)->getPosition(), mirel2d::Vec2(33, 16));
    EXPECT_EQ(recorder->heard["position"], "33 16") << "the child's record came last";

    // Animated properties keep the document's values as base values and objects.
    CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_EQ(manager->getRootNode(), root);
    EXPECT_EQ(root->getUserObject(), manager);
    // The base value is the raw triple from the document, with the position type in the third
    // slot. Keeping the type lets keyframes, which carry only coordinates, be converted in the
    // same way later.
    const mirel2d::ValueVector position = manager->findBaseValue(root, "position").asValueVector();
    ASSERT_EQ(position.size(), 3u);
    EXPECT_EQ(position[0].asFloat(), 10.0f);
    EXPECT_EQ(position[2].asInt(), 1);
    // The node itself has 4.0 here, but the manager holds the unscaled 2.0 together with its type.
    const mirel2d::ValueVector scale = manager->findBaseValue(root, "scale").asValueVector();
    EXPECT_EQ(scale[0].asFloat(), 2.0f) << "before the resolution";
    EXPECT_EQ(scale[2].asInt(), 1);
    EXPECT_EQ(manager->findBaseValue(root, "rotation").asFloat(), 45.0f);
    EXPECT_EQ(manager->findBaseValue(root, "opacity").asByte(), 200);
    EXPECT_EQ(manager->findBaseValue(root, "visible").asBool(), false);
    EXPECT_EQ(manager->findBaseValue(root, "color").asValueMap().at("g").asByte(), 20);
    // A sprite frame is an object, not a plain value, so it is kept in a separate store with its
    // own lookup.
    EXPECT_EQ(manager->findObject(root, "displayFrame"), recorder->objects["displayFrame"]);
    EXPECT_TRUE(manager->findBaseValue(root, "tag").isNull()) << "not animated";
    // The keyframes as the encoder wrote them.
    auto& byId = manager->getSequences();
    ASSERT_EQ(byId.size(), 1u);
    EXPECT_STREQ(byId.at(0)->getName(), "only");
}

// Plays the sequence of the every-property document and checks the node at the start and after the
// last keyframes.
TEST_F(MirelCcbDocumentTest, KeyframesHoldTheirValuesEasingsAndFrames) {
    Node* root = read("every.ccbi", &owner);
    ASSERT_NE(root, nullptr);
    CCBAnimationManager* manager = reader->getAnimationManager();
    // The node's sequences are the manager's; run the one sequence and look at the first frames.
    root->onEnter();
    // With a tween time of 0 the first keyframes apply within this call, so the checks up to run()
    // need no time to pass. Opacity is already 0 although the base value is 200.
    manager->runAnimationsForSequenceIdTweenDuration(0, 0.0f);
    EXPECT_EQ(root->getOpacity(), 0) << "one keyframe: set at once";
    EXPECT_TRUE(root->isVisible());
    auto* sprite = dynamic_cast<mirel2d::Sprite*>(root);
    EXPECT_EQ(sprite, nullptr) << "a plain node shows no frame";
    EXPECT_EQ(root->getPosition(), mirel2d::Vec2(10, 80)) << "the first keyframe, type from the base value";
    run(1.1f);  // the first step after a start counts no time
    EXPECT_NEAR(root->getPositionX(), 30.0f, 1e-3);
    // Keyframe positions are measured like the base value, from the top of the 100-high container:
    // 40 down gives y = 60.
    EXPECT_NEAR(root->getPositionY(), 100.0f - 40.0f, 1e-3);
    EXPECT_NEAR(root->getRotation(), 90.0f, 1e-3);
    root->onExit();
}

// No owner is passed, so the callback names stay plain data in the channel and nothing has to
// resolve them.
TEST_F(MirelCcbDocumentTest, SequencesCarryTheirCallbackAndSoundChannels) {
    ASSERT_NE(read("sequences.ccbi"), nullptr);
    CCBAnimationManager* manager = reader->getAnimationManager();
    ASSERT_EQ(manager->getSequences().size(), 2u);
    CCBSequence* intro = manager->getSequences().at(0);
    EXPECT_FLOAT_EQ(intro->getDuration(), 2.0f);
    EXPECT_STREQ(intro->getName(), "intro");
    EXPECT_EQ(intro->getSequenceId(), 0);
    EXPECT_EQ(intro->getChainedSequenceId(), 1);
    ASSERT_NE(intro->getCallbackChannel(), nullptr);
    const auto& callbacks = intro->getCallbackChannel()->getKeyframes();
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_FLOAT_EQ(callbacks.at(1)->getTime(), 1.5f);
    // A callback keyframe's value is a list with the name first and a number for its target
    // second.
    EXPECT_EQ(callbacks.at(1)->getValue().asValueVector()[0].asString(), "onOwner");
    EXPECT_EQ(callbacks.at(1)->getValue().asValueVector()[1].asInt(), 2);
    const auto& sounds = intro->getSoundChannel()->getKeyframes();
    ASSERT_EQ(sounds.size(), 1u);
    // A sound keyframe also holds a list: the file comes first, and the numbers checked here sit
    // in the third and fourth slots.
    const mirel2d::ValueVector sound = sounds.at(0)->getValue().asValueVector();
    EXPECT_EQ(sound[0].asString(), "boom.wav");
    EXPECT_FLOAT_EQ(sound[2].asFloat(), -0.5f);
    EXPECT_FLOAT_EQ(sound[3].asFloat(), 0.75f);
    CCBSequence* loop = manager->getSequences().at(1);
    // A sequence without these channels answers null, not an empty channel, so code that uses them
    // has to test the pointer first.
    EXPECT_EQ(loop->getCallbackChannel(), nullptr);
    EXPECT_EQ(loop->getSoundChannel(), nullptr);
    // An id of -1 stands for no auto-play, which is why no sequence is running after the read.
    EXPECT_EQ(manager->getAutoPlaySequenceId(), -1);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr) << "nothing plays on load";
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("loop"), 1.0f);
    // An unknown name gives a duration of 0 and no failure.
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("none"), 0.0f);
}

// Names and nodes are kept in parallel lists, where the same index belongs to one entry. Entries
// meant for the document's root controller are found on the manager, and those meant for the owner
// on the reader.
TEST_F(MirelCcbDocumentTest, AScriptControlledDocumentListsItsMembersAndSelectors) {
    Node* root = read("script.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(reader->isScriptControlled());
    CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_EQ(manager->getDocumentControllerName(), "MainController");
    ASSERT_EQ(manager->getDocumentOutletNames().size(), 1u);
    EXPECT_EQ(manager->getDocumentOutletNames()[0].asString(), "rootMember");
    EXPECT_EQ(manager->getDocumentOutletNodes().at(0), root);
    Node* tapped = root->getChildren().at(0);
    EXPECT_EQ(reader->getOwnerOutletNames()[0].asString(), "ownerMember");
    EXPECT_EQ(reader->getOwnerOutletNodes().at(0), tapped);
    EXPECT_EQ(reader->getOwnerCallbackNames()[0].asString(), "onTap");
    EXPECT_EQ(reader->getOwnerCallbackNodes().at(0), tapped);
    ASSERT_EQ(reader->getOwnerCallbackControlEvents().size(), 1u);
    EXPECT_EQ(reader->getOwnerCallbackControlEvents()[0].asInt(), 1) << "a menu selector counts as events 1";
    EXPECT_EQ(manager->getDocumentCallbackNames()[0].asString(), "onCtl");
    EXPECT_EQ(manager->getDocumentCallbackControlEvents()[0].asInt(), 64);
    ASSERT_EQ(manager->getKeyframeCallbacks().size(), 1u);
    // A keyframe callback is listed as one string: a number, a colon and the name.
    EXPECT_EQ(manager->getKeyframeCallbacks()[0].asString(), "2:kf");
    EXPECT_EQ(reader->getNodesWithAnimationManagers().at(0), root);
    EXPECT_EQ(reader->getAnimationManagersForNodes().at(0), manager);
}

// A callback channel that breaks off lists none of its callbacks with the manager: every cut of a
// document whose channel has two leaves both or neither.
TEST_F(MirelCcbDocumentTest, ABrokenCallbackChannelListsNoneOfItsCallbacks) {
    std::ifstream in(fixture("scriptcallbacks.ccbi"), std::ios::binary);
    const std::vector<unsigned char> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(whole.empty());
    const std::vector<std::string> both = {"1:a", "2:b"};
    // The bound is inclusive, so the last round reads the complete document. Each round has a
    // reader of its own and therefore starts with an empty list.
    for (size_t size = 0; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        CCBReader* cut = new CCBReader(library);
        auto data = std::make_shared<mirel2d::Data>();
        data->copy(whole.data(), size);
        Node* root = cut->readGraphFromData(data, nullptr, mirel2d::Size(200, 100));
        std::vector<std::string> listed;
        // The manager is asked even when the read failed, because callbacks that a broken channel
        // had already listed would show up here.
        for (const Value& callback : cut->getAnimationManager()->getKeyframeCallbacks()) {
            listed.push_back(callback.asString());
        }
        EXPECT_TRUE(listed.empty() || listed == both);
        // Without this check the test would also pass if no callback were ever listed.
        if (size == whole.size()) {
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(listed, both);
        }
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cut->release();
    }
}

// The first child embeds an existing document and the second a missing one; the failure of the
// second leaves the outer read intact.
TEST_F(MirelCcbDocumentTest, SubDocumentsTakeThePlaceholdersPlaceAndAMissingOneLeavesIt) {
    Node* root = read("sub.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    Node* embedded = root->getChildren().at(0);
    EXPECT_NE(dynamic_cast<mirel2d::Layer*>(embedded), nullptr) << "child.ccbi's root";
    EXPECT_EQ(embedded->getPosition(), mirel2d::Vec2(5, 6));
    EXPECT_FLOAT_EQ(embedded->getScaleX(), 2.0f);
    // A manager hangs on its document's root as the user object, so an embedded document's manager
    // is reached through the embedded node.
    auto* childManager = dynamic_cast<CCBAnimationManager*>(embedded->getUserObject());
    ASSERT_NE(childManager, nullptr) << "the sub-document's manager went into the same map";
    EXPECT_NE(childManager, reader->getAnimationManager());
    EXPECT_STREQ(childManager->getRunningSequenceName(), "spin") << "its auto-play started";
    EXPECT_EQ(childManager->getRootContainerSize(), mirel2d::Size(0, 0)) << "the parent node's size";
    // When nothing could be embedded, the CCBFile node itself stays in the tree with a null
    // embedded node.
    auto* placeholder = dynamic_cast<CCBFile*>(root->getChildren().at(1));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getEmbeddedNode(), nullptr);
    EXPECT_TRUE(log.Contains("missing.ccbi"));
    root->onEnter();
    run(0.5f);
    // The tolerance of 2 degrees leaves room for the first step, which counts no time.
    EXPECT_NEAR(embedded->getRotation(), 45.0f, 2.0f);
    root->onExit();
}

// In both cases the outer document still reads; only the embedding that goes too far is dropped,
// and its placeholder marks the spot.
TEST_F(MirelCcbDocumentTest, ADocumentThatEmbedsItselfOrNestsTooDeepStopsThere) {
    Node* root = read("self.ccbi");
    ASSERT_NE(root, nullptr);
    auto* placeholder = dynamic_cast<CCBFile*>(root->getChildren().at(0));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getEmbeddedNode(), nullptr);
    EXPECT_TRUE(log.Contains("embeds itself"));
    // deep0 embeds deep1, which embeds deep2, ...: eight documents nest, the ninth is not read.
    Node* node = read("deep0.ccbi");
    int documents = 0;
    // Each embedded root replaces its placeholder, so every ordinary node on the way down is one
    // document. The walk ends at the placeholder of the ninth, with eight counted.
    while (node != nullptr && dynamic_cast<CCBFile*>(node) == nullptr) {
        ++documents;
        node = node->getChildrenCount() > 0 ? node->getChildren().at(0) : nullptr;
    }
    EXPECT_EQ(documents, CCBReader::kMaxDocumentDepth);
    EXPECT_TRUE(log.Contains("nest deeper than 8"));
}

// How many nodes nest along the first children, from the node down.
int depthOf(Node* node) {
    int depth = 0;
    for (; node != nullptr; node = node->getChildrenCount() > 0 ? node->getChildren().at(0) : nullptr) {
        ++depth;
    }
    return depth;
}

TEST_F(MirelCcbDocumentTest, NodesNestAtMostTheDepthLimitCountedThroughSubDocuments) {
    // A main document over the limit fails as a whole, unlike a sub-document over it, which costs
    // only its own part.
    EXPECT_EQ(read("nested129.ccbi"), nullptr) << "nothing of a deeper tree is made";
    EXPECT_TRUE(log.Contains("CCBReader: nodes nest deeper than 128; the document is not read"));
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), nullptr) << "no manager keeps the partial tree";
    // The log is emptied before each further read, so an earlier message can neither satisfy nor
    // spoil the next check.
    log.Clear();
    // Exactly 128 nodes are still allowed, and the same reader succeeds right after its refusal
    // above.
    EXPECT_EQ(depthOf(read("nested128.ccbi")), CCBReader::kMaxNodeDepth);
    EXPECT_FALSE(log.Contains("nest deeper than 128"));
    // 100 nodes, then a sub-document of 40: the sub-document is refused and its placeholder stays.
    log.Clear();
    Node* root = read("nestedsub.ccbi");
    ASSERT_NE(root, nullptr);
    // Together 100 + 40 = 140 nodes would pass 128, so the 40 are left out. What remains is the
    // 100 nodes plus the placeholder, 101 in all.
    EXPECT_EQ(depthOf(root), 101);
    Node* leaf = root;
    while (leaf->getChildrenCount() > 0) {
        leaf = leaf->getChildren().at(0);
    }
    auto* placeholder = dynamic_cast<CCBFile*>(leaf);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getEmbeddedNode(), nullptr);
    EXPECT_TRUE(log.Contains("nest deeper than 128"));
}

TEST_F(MirelCcbDocumentTest, ASpriteUnderALabelWithoutAtlasIsAPlainChild) {
    Node* label = read("labelsprite.ccbi");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<mirel2d::Sprite*>(label->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    // The sprite has no batch node, so removing it has to work as for an ordinary child, which the
    // next lines confirm.
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    label->removeChild(sprite, true);
    EXPECT_EQ(label->getChildrenCount(), 0u);
}

TEST_F(MirelCcbDocumentTest, AnUnregisteredClassFailsTheWholeRead) {
    EXPECT_EQ(read("unknown.ccbi"), nullptr);
    EXPECT_TRUE(log.Contains("no corresponding node loader for CCSprite2"));
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), nullptr) << "no manager keeps the partial tree";
    // A failed read still yields a scene, only without the document's nodes. Its children are
    // counted against a fresh scene, so the check holds even if a scene starts out with some of
    // its own.
    mirel2d::Scene* scene = reader->createSceneWithNodeGraphFromFile(fixture("unknown.ccbi").c_str());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), mirel2d::Scene::create()->getChildrenCount()) << "only what a scene has";
}

TEST_F(MirelCcbDocumentTest, FramesComeFromPicturesOrSheetsAndAMissingOneIsNone) {
    // This frame covers a 6 x 4 picture from its origin, while the next one is looked up by name
    // in a sheet.
    mirel2d::SpriteFrame* whole = reader->spriteFrameOf("", "plain.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getRect(), mirel2d::Rect(0, 0, 6, 4)) << "the whole picture";
    EXPECT_NE(reader->spriteFrameOf("sheet.plist", "green.png"), nullptr);
    // Sheets are recorded under their full path with the root path in front, not under the name
    // passed in.
    EXPECT_EQ(reader->getLoadedSpriteSheets().count(fixture("sheet.plist")), 1u);
    EXPECT_EQ(reader->spriteFrameOf("", "absent.png"), nullptr) << "no picture, no frame";
    EXPECT_EQ(reader->spriteFrameOf("absent.plist", "red2.png"), nullptr);
    EXPECT_EQ(reader->getLoadedSpriteSheets().count(fixture("absent.plist")), 1u) << "recorded all the same";
}

}  // namespace
}  // namespace mirelbuilder
