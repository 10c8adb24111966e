/*
 * Feeds component entries to the scene components and checks what each makes of them: attributes,
 * audio settings and render nodes, and apart from entries, the input listeners of a controller. An
 * entry is either JSON text parsed into the fixture's document or a node of a loaded binary tree.
 * Both forms are wrapped in a ComponentRecord, and serialize() reads the record and returns
 * whether the entry was accepted. Most checks pair that result with the state left in the
 * component, so refused entries are tested as closely as accepted ones.
 */
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_attribute.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_controller.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_render.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_record.h"
#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "scene_scope.h"

namespace mirelstudio {
namespace {

using testing::Fixture;

// The scope is declared before the document, so it is set up first, before SetUp() runs, and torn
// down last.
class SceneComponentsTest : public ::testing::Test {
protected:
    // The component's reading of a JSON entry.
    template <typename T>
    bool readJson(T* component, const std::string& text) {
        // The one document is reused, and parsing replaces the entry read before.
        document.Parse(text.c_str());
        EXPECT_FALSE(document.HasParseError()) << text;
        // A JSON entry fills the first pointer only. The binary form leaves that one null and
        // gives the tree and the node instead.
        ComponentRecord record{&document, nullptr, nullptr};
        // The record is local to this call, so a component may not keep the pointer to it.
        return component->serialize(&record);
    }

    void SetUp() override { mirel2d::FileUtils::getInstance()->addSearchPath(kSceneFixtures, true); }

    testing::SceneScope scope;
    rapidjson::Document document;
};

// Builds the JSON of one component entry. The extra text lands after the closing brace of
// fileData, so it has to begin with a comma, as in , "loop": 1. Strings are pasted in without
// escaping, so a quote or backslash in a path would break the JSON. The sheet is named in each
// entry but matters for resource type 1, where the path is a frame's name.
std::string entry(const std::string& classname, const std::string& path, int resourceType = 0,
                  const std::string& extra = "") {
    return R"({"classname": ")" + classname + R"(", "name": "given", "fileData": {"path": ")" + path +
           R"(", "plistFile": ")" + Fixture("sheet.plist") + R"(", "resourceType": )" + std::to_string(resourceType) +
           "}" + extra + "}";
}

// A key set on the component wins over the file's member, which wins over the default.
TEST_F(SceneComponentsTest, AttributesLookInTheMapThenTheFileThenTheDefault) {
    ComAttribute* attribute = ComAttribute::create();
    // A new component bears its class name until an entry gives it another, here "given".
    EXPECT_EQ(attribute->getName(), "CCComAttribute");
    ASSERT_TRUE(readJson(attribute, entry("CCComAttribute", Fixture("attributes.json"))));
    EXPECT_EQ(attribute->getName(), "given");
    attribute->setInt("hp", 99);
    // The key was set to 99 by hand, so neither the file nor the default of 5 is used.
    EXPECT_EQ(attribute->getInt("hp", 5), 99);
    EXPECT_EQ(attribute->getFloat("speed"), 2.5f);
    EXPECT_TRUE(attribute->getBool("boss"));
    EXPECT_EQ(attribute->getString("title"), "guard");
    // A member of another type reads as the getter's zero, not the default.
    EXPECT_EQ(attribute->getInt("title", 7), 0);
    // With no default passed, a missing key reads as false; the next two lines show that a default
    // passed in is returned as it is.
    EXPECT_FALSE(attribute->getBool("missing"));
    EXPECT_TRUE(attribute->getBool("missing", true));
    EXPECT_EQ(attribute->getString("missing", "none"), "none");
    // Setting a key after the file was read hides the file's member: "guard" becomes "captain" and
    // 2.5 becomes 4.
    attribute->setString("title", "captain");
    attribute->setBool("flag", true);
    attribute->setFloat("speed", 4.0f);
    EXPECT_EQ(attribute->getString("title"), "captain");
    EXPECT_TRUE(attribute->getBool("flag"));
    EXPECT_EQ(attribute->getFloat("speed"), 4.0f);

    // Not read: a missing file, a bad file, resource type 1, no class name, no path.
    const std::string refused[] = {
        entry("CCComAttribute", Fixture("none.json")),
        entry("CCComAttribute", Fixture("map.tmx")),
        entry("CCComAttribute", Fixture("attributes.json"), 1),
        R"({"name": "n", "fileData": {"path": "attributes.json", "resourceType": 0}})",
        R"({"classname": "CCComAttribute", "fileData": {"resourceType": 0}})",
    };
    for (const std::string& text : refused) {
        // Each text gets a new component, so nothing read from an earlier entry can influence the
        // result.
        EXPECT_FALSE(readJson(ComAttribute::create(), text)) << text;
    }
    EXPECT_FALSE(ComAttribute::create()->parse(Fixture("none.json")));
}

// The class decides what the file becomes; an effect's loop flag is not taken.
TEST_F(SceneComponentsTest, AudioEntriesApplyByClass) {
    // The loop member is the flag expected after an accepted entry; for a refused one it is not
    // looked at.
    struct Case {
        const char* classname;
        bool read;
        bool loop;
    };
    const Case cases[] = {{"CCComAudio", true, false}, {"CCBackgroundAudio", true, true}, {"CCSprite", false, false}};
    for (const Case& c : cases) {
        ComAudio* audio = ComAudio::create();
        // Turned on beforehand so that the outcomes differ: the effect's read resets it to false
        // although the entry says 1, and a refused entry leaves it true.
        audio->setLoop(true);
        const std::string text = entry(c.classname, Fixture("attributes.json"), 0, R"(, "loop": 1)");
        EXPECT_EQ(readJson(audio, text), c.read) << c.classname;
        EXPECT_EQ(audio->isLoop(), c.read ? c.loop : true) << c.classname;
        // Wrapped in a std::string so that contents are compared and not pointers. A refused entry
        // leaves the file empty.
        EXPECT_EQ(std::string(audio->getFile()), c.read ? Fixture("attributes.json") : "") << c.classname;
    }
    ComAudio* audio = ComAudio::create();
    audio->playBackgroundMusic("theme.ogg", true);
    // In this setup a play request starts nothing: the music is reported as not playing, the
    // effect's id is 0 and the volume is 0.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playEffect("hit.wav"), 0u);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
}

// What each class makes of its file; a node made becomes the render node.
// What a JSON layout's audio component gets from the factory, before any scene is read.
TEST_F(SceneComponentsTest, TheFactorysAudioComponentTakesALayoutsFileAndLoop) {
    // The factory creates by name, so the classes have to be registered before createObject() can
    // find "ComAudio".
    registerSceneComponents();
    mirel2d::Ref* made = mirel2d::ObjectFactory::getInstance()->createObject("ComAudio");
    auto* audio = dynamic_cast<ComAudio*>(made);
    // A cross-cast: the object derives from both ComAudio and the protocol, and dynamic_cast finds
    // the second base at run time. Both pointers mean the same object, so what is set through the
    // protocol shows in the component.
    auto* protocol = dynamic_cast<AudioComponentProtocol*>(made);
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(protocol, nullptr);
    protocol->setAudioFile("sounds/theme.ogg");
    protocol->setAudioLoop(true);
    EXPECT_STREQ(audio->getFile(), "sounds/theme.ogg");
    EXPECT_TRUE(audio->isLoop());
}

TEST_F(SceneComponentsTest, RenderEntriesMakeTheirNodesByClass) {
    // One entry and the test its node must pass. A null function pointer also stands for the
    // expectation that serialize() refuses the entry.
    struct Case {
        std::string text;
        // Checks the node, null when none is made.
        bool (*made)(mirel2d::Node*);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    const auto sprite = [](mirel2d::Node* node) { return dynamic_cast<mirel2d::Sprite*>(node) != nullptr; };
    const auto isGuiRoot = [](mirel2d::Node* node) {
        return dynamic_cast<mirel2d::ui::Widget*>(node) != nullptr && node->getName() == "gui-root" &&
               node->getChildren().size() == 1;
    };
    // The class name picks the kind of node and the file's extension decides whether the class
    // takes it. A sprite accepts .png but not .jpg, both as a file and as a sheet's frame; an
    // interface accepts .json and .csb but not .xml. Frames are given by their bare name, since
    // they are looked up in the sheet and not on disk.
    const Case cases[] = {
        {entry("CCSprite", Fixture("red.png")), sprite},
        {entry("CCSprite", Fixture("red.jpg")), nullptr},
        {entry("CCSprite", "hero.png", 1), sprite},
        {entry("CCSprite", "hero.jpg", 1), nullptr},
        {entry("CCTMXTiledMap", Fixture("map.tmx")),
         [](mirel2d::Node* node) { return dynamic_cast<mirel2d::TMXTiledMap*>(node) != nullptr; }},
        {entry("CCTMXTiledMap", Fixture("red.png")), nullptr},
        {entry("CCParticleSystemQuad", Fixture("fire.plist")),
         [](mirel2d::Node* node) {
             // A particle system is placed at the origin whatever position it might otherwise
             // start with.
             return dynamic_cast<mirel2d::ParticleSystemQuad*>(node) != nullptr &&
                    node->getPosition() == mirel2d::Vec2(0.0f, 0.0f);
         }},
        {entry("CCArmature", Fixture("waver.ExportJson"), 0, R"(, "selectedactionname": "wave")"),
         [](mirel2d::Node* node) {
             // The entry's selected action is started at once, so the current movement is already
             // "wave".
             auto* armature = dynamic_cast<Armature*>(node);
             return armature != nullptr && armature->getName() == "waver" &&
                    armature->getAnimation()->getCurrentMovementID() == "wave";
         }},
        {entry("CCArmature", Fixture("waver.csb")),
         [](mirel2d::Node* node) {
             // Without a selected action the armature is made but no movement runs, so the id is
             // empty.
             auto* armature = dynamic_cast<Armature*>(node);
             return armature != nullptr && armature->getName() == "waver" &&
                    armature->getAnimation()->getCurrentMovementID().empty();
         }},
        {entry("GUIComponent", Fixture("panel.json")), isGuiRoot},
        {entry("GUIComponent", Fixture("panel.csb")), isGuiRoot},
        {entry("GUIComponent", Fixture("panel.xml")), nullptr},
        // No armature in the file, a missing file, a form the extension does not name.
        {entry("CCArmature", Fixture("empty.ExportJson")), nullptr},
        {entry("CCArmature", Fixture("noarmature.csb")), nullptr},
        {entry("CCArmature", Fixture("none.ExportJson")), nullptr},
        {entry("CCArmature", Fixture("waver.xml")), nullptr},
        {entry("CCNoSuchRender", Fixture("red.png")), nullptr},
        {R"({"name": "nameless", "fileData": {"path": "red.png", "resourceType": 0}})", nullptr},
    };
    for (const Case& c : cases) {
        ComRender* render = ComRender::create();
        // The return value has to agree with the table: true exactly when the case has a check for
        // its node.
        EXPECT_EQ(readJson(render, c.text), c.made != nullptr) << c.text;
        if (c.made != nullptr) {
            // ASSERT ends the whole test on failure, so the check below never gets a null node.
            ASSERT_NE(render->getNode(), nullptr) << c.text;
            EXPECT_TRUE(c.made(render->getNode())) << c.text;
            EXPECT_EQ(render->getName(), "given");
        } else {
            EXPECT_EQ(render->getNode(), nullptr) << c.text;
        }
    }
}

// The binary form reads the same members by position, and a node lacking some reads them absent.
TEST_F(SceneComponentsTest, BinaryEntriesReadByPosition) {
    BinaryTreeLoader tree;
    // Kept in a named variable so that the buffer is there for as long as the tree is read below.
    const mirel2d::Data bytes = mirel2d::FileUtils::getInstance()->getDataFromFile(Fixture("scene.csb"));
    ASSERT_TRUE(tree.readBuffer(bytes.getBytes(), bytes.getSize()));
    // The sprite object's first component: "looks", red.png.
    const BinaryTreeView root(tree, tree.getRootNode());
    // Follows gameobjects, first object, components, first component; members are found by name,
    // list items by index.
    const BinaryTreeView looks = root.member("gameobjects").child(0).member("components").child(0);
    // The mirror of readJson(): no JSON document, but the tree and the raw node of the entry
    // within it.
    ComponentRecord record{nullptr, &tree, looks.raw()};
    ComRender* render = ComRender::create();
    EXPECT_TRUE(render->serialize(&record));
    EXPECT_EQ(render->getName(), "looks");
    EXPECT_NE(dynamic_cast<mirel2d::Sprite*>(render->getNode()), nullptr);
    // The class name of the next member: a leaf with no children reads as an entry with nothing.
    record.node = looks.child(1).raw();
    EXPECT_FALSE(ComRender::create()->serialize(&record));
    EXPECT_FALSE(ComAudio::create()->serialize(&record));
    EXPECT_FALSE(ComAttribute::create()->serialize(&record));
}

// The render node hangs under the owner while the component is on it.
TEST_F(SceneComponentsTest, RenderNodeFollowsItsOwner) {
    mirel2d::Sprite* sprite = mirel2d::Sprite::create(Fixture("red.png"));
    ComRender* render = ComRender::create(sprite, "shown");
    EXPECT_EQ(render->getName(), "shown");
    // One reference comes from the sprite's creation and one is held by the component: 1 + 1 = 2.
    // Dropping the node at the end brings it back to 1.
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
    mirel2d::Node* owner = mirel2d::Node::create();
    owner->addComponent(render);
    EXPECT_EQ(sprite->getParent(), owner);
    // Taking the component off detaches the sprite from the owner, but the component still holds
    // it until setNode(nullptr).
    owner->removeComponent(render);
    EXPECT_EQ(sprite->getParent(), nullptr);
    render->setNode(nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
}

// Counts the touches that reach the controller and claims each by returning true. The arguments
// are not used, so the test may pass null for both.
class InputProbe : public ComController {
public:
    int began = 0;
    bool onTouchBegan(mirel2d::Touch*, mirel2d::Event*) override {
        ++began;
        return true;
    }
};

// A new dispatch mode or priority rebuilds the touch listener; the keyboard hears at -1; the
// delegate's end takes its listeners out of the dispatcher.
TEST_F(SceneComponentsTest, InputListenersFollowTheDelegate) {
    // Made with new, so the test owns the reference and decides when the delegate ends.
    auto* input = new InputProbe();
    input->setTouchEnabled(true);
    // Touches are heard all at once at priority -1 until a mode or priority is set.
    auto* allAtOnce = dynamic_cast<mirel2d::EventListenerTouchAllAtOnce*>(input->getTouchListener());
    ASSERT_NE(allAtOnce, nullptr);
    EXPECT_EQ(allAtOnce->getFixedPriority(), -1);
    input->setTouchDispatchMode(InputDelegate::ONE_BY_ONE);
    auto* oneByOne = dynamic_cast<mirel2d::EventListenerTouchOneByOne*>(input->getTouchListener());
    ASSERT_NE(oneByOne, nullptr);
    EXPECT_TRUE(oneByOne->isSwallowTouches());
    // Calls the listener's callback directly, without the dispatcher. The call is passed on to the
    // probe's override, whose count goes from 0 to 1.
    EXPECT_TRUE(oneByOne->onTouchBegan(nullptr, nullptr));
    EXPECT_EQ(input->began, 1);
    input->setTouchPriority(-5);
    // Only addresses are compared: the earlier listener has been replaced and must not be used any
    // more.
    EXPECT_NE(input->getTouchListener(), oneByOne);
    EXPECT_EQ(input->getTouchListener()->getFixedPriority(), -5);

    input->enableKeyboard(true);
    auto* keyboard = dynamic_cast<mirel2d::EventListenerKeyboard*>(input->getKeyboardListener());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->getFixedPriority(), -1);
    input->enableAccelerometer(true);
    ASSERT_NE(dynamic_cast<mirel2d::EventListenerAcceleration*>(input->getAccelerometerListener()), nullptr);

    // Collected while the delegate exists, since it cannot be asked for them after its release.
    mirel2d::EventListener* listeners[] = {input->getTouchListener(), input->getKeyboardListener(),
                                           input->getAccelerometerListener()};
    for (mirel2d::EventListener* listener : listeners) {
        // An extra reference keeps the listener alive past the delegate's end, so that
        // isRegistered() can still be called on it. The loop below gives it back.
        listener->retain();
        EXPECT_TRUE(listener->isRegistered());
    }
    // Gives up the test's reference, which ends the delegate and with it the registration of all
    // three listeners.
    input->release();
    for (mirel2d::EventListener* listener : listeners) {
        EXPECT_FALSE(listener->isRegistered());
        listener->release();
    }
}

}  // namespace
}  // namespace mirelstudio
