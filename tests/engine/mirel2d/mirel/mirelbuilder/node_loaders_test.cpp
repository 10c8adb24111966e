/*
 * Reads small ccbi fixtures through CCBReader and checks what the node loaders made of them:
 * properties, custom properties, selectors, placements and embedded sub-documents. Many tests call
 * load(), which reads loaders.ccbi with a known owner, container size and resolution scale, and
 * then pick nodes out of the tree by child index. Selector tests use resolvers that write down
 * each question they are asked, so both the answer and the order of asking can be compared. The
 * resolution scale is static state of CCBReader, so code that changes it puts it back to 1.
 */
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/extension/control_button.h"
#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/mirelbuilder/placement.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/menu.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirel2d/mirel/mirelbuilder/builder_fixture.h"

namespace mirelbuilder {
namespace {

using mirel2d::Node;
using State = mirel2d::extension::Control::State;

// One row of the blend table: the GL constant, the number the device layer is expected to use for
// it, and a name for the failure message.
struct BlendPair {
    uint32_t gl;
    int32_t device;
    const char* name;
};

#include "blend_expectations.inc"

// The owner the loaders' selectors resolve on.
struct SelectorOwner : mirel2d::Ref, CCBSelectorResolver {
    // Keeps the sender, so a test can tell that the activated item itself was passed along.
    void pressed(mirel2d::Ref* sender) { pressedBy.push_back(sender); }
    void controlled(mirel2d::Ref*, uint32_t event) { events.push_back(event); }
    // Accepts whatever name it is asked for and records it with its kind, so the list shows the
    // order in which menu and control selectors were resolved.
    MenuItemHandler onResolveMenuItemSelector(mirel2d::Ref*, const char* name) override {
        asked.push_back(std::string("menu ") + name);
        // The cast turns a pointer to a SelectorOwner member into the handler type declared on the
        // base. Calling it is valid because the target is a SelectorOwner.
        return static_cast<MenuItemHandler>(&SelectorOwner::pressed);
    }
    mirel2d::extension::ControlHandler onResolveControlSelector(mirel2d::Ref*, const char* name) override {
        asked.push_back(std::string("control ") + name);
        return mirel2d::extension::toControlHandler(&SelectorOwner::controlled);
    }
    std::vector<std::string> asked;
    std::vector<mirel2d::Ref*> pressedBy;
    std::vector<uint32_t> events;
};

class MirelNodeLoadersTest : public zubo::testing::BuilderTest {
protected:
    MirelNodeLoadersTest() { reader->setCCBRootPath(fixture("").c_str()); }
    ~MirelNodeLoadersTest() override {
        // This body runs before the members are destroyed, so actions and pooled nodes are let go
        // while the owner their selectors point at still exists. The reader goes last; it may be
        // one a test has put in place of the original.
        actions->removeAllActions();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        reader->release();
    }
    // Valid only after load() has succeeded, since root is null until then.
    Node* child(size_t index) { return root->getChildren().at(index); }
    Node* load() {
        // The scale is raised just for the read, so that scaled values in the document differ from
        // their stored numbers. It is static, hence the reset right after, also when the read
        // gives null.
        CCBReader::setResolutionScale(2.0f);
        // The container of 101 by 33 has odd sides on purpose for the percentages: half of them is
        // 50.5 and 16.5, which shows whether a result is cut or rounded.
        root = reader->readNodeGraphFromFile(fixture("loaders.ccbi").c_str(), &owner, mirel2d::Size(101, 33));
        CCBReader::setResolutionScale(1.0f);
        return root;
    }

    CCBReader* reader = new CCBReader(NodeLoaderLibrary::getInstance());
    SelectorOwner owner;
    Node* root = nullptr;
};

TEST_F(MirelNodeLoadersTest, TheBaseHandlersAndTheLayersOwn) {
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(root->getPosition(), mirel2d::Vec2(50, 16)) << "(50, 50) percent of (101, 33), cut toward zero";
    EXPECT_EQ(root->getContentSize(), mirel2d::Size(101, 33));
    EXPECT_FLOAT_EQ(root->getScaleX(), 3.0f) << "platform 2: the parse still sets the scale";
    EXPECT_TRUE(log.Contains("The property 'isMouseEnabled' is not supported!"));
    EXPECT_TRUE(log.Contains("Unexpected property: 'customByte'!"));
    auto* colour = dynamic_cast<mirel2d::LayerColor*>(child(0));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getColor(), mirel2d::Color3B(10, 20, 30));
    EXPECT_EQ(colour->getOpacity(), 128);
    // The node holds the device's numbers, not the GL constants from the document; the blend table
    // test below covers that conversion.
    EXPECT_EQ(colour->getBlendFunc(), (mirel2d::BlendFunc{2, 6})) << "GL_ONE, GL_ONE_MINUS_SRC_ALPHA";
    auto* gradient = dynamic_cast<mirel2d::LayerGradient*>(child(1));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getEndColor(), mirel2d::Color3B(4, 5, 6));
    EXPECT_EQ(gradient->getStartOpacity(), 10);
    EXPECT_EQ(gradient->getVector(), mirel2d::Vec2(0.5f, -1));
}

// Told of each finished node, it keeps a copy of what the node's record left in its loader's map.
struct CustomPropertyWitness : NodeLoaderListener {
    // Keyed by node, because the tests look up the properties of one particular child after the
    // whole read is over.
    void onNodeReady(Node* node, NodeLoader* loader) override { seen[node] = loader->getCustomProperties(); }
    std::map<Node*, mirel2d::ValueMap> seen;
};

TEST_F(MirelNodeLoadersTest, UnlistedNamesBecomeCustomPropertiesOfTheirKind) {
    CustomPropertyWitness witness;
    // The listener is a constructor argument, so the fixture's reader has to be replaced. The new
    // reader needs the root path again, as the fixture set it on the old one.
    reader->release();
    reader = new CCBReader(NodeLoaderLibrary::getInstance(), nullptr, nullptr, &witness);
    reader->setCCBRootPath(fixture("").c_str());
    ASSERT_NE(load(), nullptr);
    // If the listener was never told of this node, the lookup adds an empty map, and the count
    // check below fails instead of the test crashing.
    const mirel2d::ValueMap& colour = witness.seen[child(0)];
    ASSERT_EQ(colour.count("customInt"), 1u);
    EXPECT_EQ(colour.at("customInt").getType(), mirel2d::Value::Type::INTEGER);
    EXPECT_EQ(colour.at("customInt").asInt(), 9);
    EXPECT_EQ(colour.at("customText").asString(), "t");
    EXPECT_EQ(colour.count("customByte"), 0u) << "a byte no handler lists is only logged";
    EXPECT_EQ(colour.count("isMouseEnabled"), 0u);
    EXPECT_EQ(witness.seen[child(7)].at("title|7").asString(), "x") << "a suffix that names no state";
}

// The reader cannot tell how many bytes a value of unknown type takes, so going on would read the
// following records from the wrong place. The whole read gives null.
TEST_F(MirelNodeLoadersTest, AnUnknownTypeFailsTheReadInsteadOfReadingOutOfStep) {
    EXPECT_EQ(reader->readNodeGraphFromFile(fixture("badtype.ccbi").c_str()), nullptr);
    EXPECT_TRUE(log.Contains("Unexpected property type: '28'!"));
}

TEST_F(MirelNodeLoadersTest, SpritesNineSlicesAndLabels) {
    ASSERT_NE(load(), nullptr);
    auto* sprite = dynamic_cast<mirel2d::Sprite*>(child(2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_TRUE(log.Contains("ERROR: SpriteFrame nullptr"));
    auto* nine = dynamic_cast<mirel2d::ui::Scale9Sprite*>(child(4));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getPreferredSize(), mirel2d::Size(40, 30));
    // The content size follows the preferred size.
    EXPECT_EQ(nine->getContentSize(), mirel2d::Size(40, 30)) << "its contentSize record is ignored";
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 2.0f);
    // This comes from the loader, as a nine-slice sprite made by create() has its anchor at the
    // middle.
    EXPECT_EQ(nine->getAnchorPoint(), mirel2d::Vec2(0, 0));
    auto* label = dynamic_cast<mirel2d::Label*>(child(5));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hi");
    EXPECT_EQ(label->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 24.0f) << "12 of scale type 1 at resolution 2";
    EXPECT_EQ(label->getHorizontalAlignment(), mirel2d::TextHAlignment::CENTER);
    EXPECT_EQ(label->getDimensions(), mirel2d::Size(80, 20));
}

TEST_F(MirelNodeLoadersTest, MenusControlsParticlesAndScrollViews) {
    ASSERT_NE(load(), nullptr);
    auto* menu = dynamic_cast<mirel2d::Menu*>(child(6));
    ASSERT_NE(menu, nullptr);
    auto* item = dynamic_cast<mirel2d::MenuItemImage*>(menu->getChildren().at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    // The document left the item disabled, so it is enabled before it is activated.
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(owner.pressedBy, (std::vector<mirel2d::Ref*>{item})) << "the owner's selector with the item";

    auto* button = dynamic_cast<mirel2d::extension::ControlButton*>(child(7));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleForState(State::NORMAL), "ok");
    EXPECT_EQ(button->getTitleForState(State::DISABLED), "no") << "title|3 is state 4";
    EXPECT_EQ(button->getTitleColorForState(State::HIGH_LIGHTED), mirel2d::Color3B(1, 2, 3));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    // The number only has to arrive at the owner unchanged; the handler stores what it is given.
    button->sendActionsForControlEvents(64);
    EXPECT_EQ(owner.events, (std::vector<uint32_t>{64}));
    // Checked after both selectors have fired: each was looked up once, in document order, and
    // firing them asked nothing more.
    EXPECT_EQ(owner.asked, (std::vector<std::string>{"menu onPress", "control onControl"}));

    auto* particles = dynamic_cast<mirel2d::ParticleSystemQuad*>(child(8));
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(particles->getLife(), 2.0f);
    EXPECT_FLOAT_EQ(particles->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(particles->getRotatePerSecondVar(), 3.0f);
    EXPECT_EQ(particles->getEmitterMode(), mirel2d::ParticleSystem::Mode::RADIUS);
    // Gravity is stored even though the emitter runs in radius mode.
    EXPECT_EQ(particles->getGravity(), mirel2d::Vec2(0, -10));
    EXPECT_FLOAT_EQ(particles->getEmissionRate(), 25.0f);
    EXPECT_FLOAT_EQ(particles->getStartColorVar().b, 0.5f);

    auto* view = dynamic_cast<mirel2d::extension::ScrollView*>(child(9));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), mirel2d::Size(60, 40));
    // Checked before the cast below, so that a missing container is reported as such and not as a
    // container of the wrong class.
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_NE(dynamic_cast<mirel2d::Layer*>(view->getContainer()), nullptr) << "child.ccbi's root";
    EXPECT_EQ(view->getDirection(), mirel2d::extension::ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(view->isBounceable());

    // The sub-document's extra property: no list of names lets it through; its manager measures the
    // root from the parent's size.
    Node* embedded = child(10);
    auto* manager = dynamic_cast<CCBAnimationManager*>(embedded->getUserObject());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRootContainerSize(), mirel2d::Size(101, 33));
    // The CCBFile placeholder is not left in the tree: the sub-document's own root stands in its
    // place.
    EXPECT_EQ(dynamic_cast<CCBFile*>(embedded), nullptr);
    EXPECT_FLOAT_EQ(embedded->getRotation(), 0.0f);
}

TEST_F(MirelNodeLoadersTest, BlendNumbersAreTheDevicesCodes) {
    for (const BlendPair& pair : kBlendPairs) {
        EXPECT_EQ(mirel2d::ConvertGLBlendFactor(pair.gl), pair.device) << pair.name;
    }
}

TEST_F(MirelNodeLoadersTest, PlacementsBySizeAndPositionType) {
    const mirel2d::Size container(100, 80);
    const mirel2d::Size size(10, 20);
    CCBReader::setResolutionScale(2.0f);
    // The expected sizes come from (10, 20) in a container of (100, 80) at scale 2. Type 1 takes
    // the height as a percentage, 20 percent of 80 = 16; type 2 subtracts from the container, (90,
    // 60); type 4 takes both sides as percentages; type 5 multiplies by the scale, (20, 40). The
    // unlisted type 9 returns the size as it was.
    const std::vector<std::pair<int32_t, mirel2d::Size>> sizes = {
        {0, {10, 20}}, {1, {10, 16}}, {2, {90, 60}}, {3, {10, 20}}, {4, {10, 16}}, {5, {20, 40}}, {9, {10, 20}}};
    for (const auto& [type, expected] : sizes) {
        EXPECT_EQ(getAbsoluteSize(size, type, container), expected) << "size type " << type;
    }
    // Looked for before the positions are computed, so the line belongs to the size types.
    EXPECT_TRUE(log.Contains("Unknown CCB type."));
    // Types 0 to 3 measure from the four corners: type 1 counts y from the top, 80 - 20 = 60, type
    // 3 counts x from the right, 100 - 10 = 90, and type 2 does both. Type 4 is a percentage, type
    // 5 is scaled, and type 6 falls back to the origin.
    const std::vector<std::pair<int32_t, mirel2d::Vec2>> positions = {
        {0, {10, 20}}, {1, {10, 60}}, {2, {90, 60}}, {3, {90, 20}}, {4, {10, 16}}, {5, {20, 40}}, {6, {0, 0}}};
    for (const auto& [type, expected] : positions) {
        EXPECT_EQ(getAbsolutePosition(mirel2d::Vec2(10, 20), type, container, "p"), expected) << "type " << type;
    }
    // Later tests expect the static scale at 1.
    CCBReader::setResolutionScale(1.0f);
}

// Resolves the names it is given and writes down what it was asked, as "who name".
struct AskedResolver : mirel2d::Ref, CCBSelectorResolver {
    // With an empty `only` the resolver accepts every control selector; otherwise it accepts that
    // one name and refuses the rest.
    AskedResolver(const char* who, std::vector<std::string>* asked, std::string only = "")
        : who(who), asked(asked), only(std::move(only)) {}
    void controlled(mirel2d::Ref*, uint32_t) {}
    MenuItemHandler onResolveMenuItemSelector(mirel2d::Ref*, const char*) override { return nullptr; }
    mirel2d::extension::ControlHandler onResolveControlSelector(mirel2d::Ref*, const char* name) override {
        // Written down before the decision, so refused questions appear in the list as well.
        asked->push_back(std::string(who) + " " + name);
        return only.empty() || only == name ? mirel2d::extension::toControlHandler(&AskedResolver::controlled)
                                            : nullptr;
    }
    const char* who;
    std::vector<std::string>* asked;
    std::string only;
};

TEST_F(MirelNodeLoadersTest, SelectorsResolveOnTheirTargetThenOnTheReader) {
    std::vector<std::string> asked;
    // The owner knows just "own", so any other name has to be passed on to the reader's resolver.
    AskedResolver owner("owner", &asked, "own");
    AskedResolver fallback("reader", &asked);
    reader->release();
    reader = new CCBReader(NodeLoaderLibrary::getInstance(), nullptr, &fallback);
    ASSERT_NE(reader->readNodeGraphFromFile(fixture("selectors.ccbi").c_str(), &owner), nullptr);
    // The owner resolves "own" and the search ends there. It refuses "other", so the reader's
    // resolver is asked next. For "rooted" the target cannot resolve anything, and the question
    // goes straight to the reader's resolver.
    EXPECT_EQ(asked, (std::vector<std::string>{"owner own", "owner other", "reader other", "reader rooted"}))
        << "type 0 asks nobody; the plain root is no resolver";
    EXPECT_TRUE(log.Contains("Unexpected empty selector."));
    log.Clear();
    asked.clear();
    ASSERT_NE(reader->readNodeGraphFromFile(fixture("selectors.ccbi").c_str()), nullptr);
    EXPECT_TRUE(log.Contains("Unexpected nullptr target for selector.")) << "type 2 without an owner";
    // With no owner as target, its selectors are dropped with a log line and not even offered to
    // the fallback; the selector on the root still gets there.
    EXPECT_EQ(asked, (std::vector<std::string>{"reader rooted"}));
}

// Names and nodes are parallel lists: the entry at one index of the names belongs to the node at
// the same index. Both callbacks and outlets of the sub-document have to turn up in the outer
// reader's lists, pointing at the embedded root.
TEST_F(MirelNodeLoadersTest, AScriptSubDocumentWithoutAnOwnerHandsItsOwnerListsUp) {
    Node* top = reader->readNodeGraphFromFile(fixture("scriptsub.ccbi").c_str());
    ASSERT_NE(top, nullptr);
    Node* embedded = top->getChildren().at(0);
    ASSERT_EQ(reader->getOwnerCallbackNames().size(), 1u);
    EXPECT_EQ(reader->getOwnerCallbackNames()[0].asString(), "childTap");
    EXPECT_EQ(reader->getOwnerCallbackNodes().at(0), embedded);
    EXPECT_TRUE(reader->getOwnerCallbackControlEvents().empty()) << "the events are not copied";
    ASSERT_EQ(reader->getOwnerOutletNames().size(), 1u);
    EXPECT_EQ(reader->getOwnerOutletNames()[0].asString(), "childOutlet");
    EXPECT_EQ(reader->getOwnerOutletNodes().at(0), embedded);
}

}  // namespace
}  // namespace mirelbuilder
