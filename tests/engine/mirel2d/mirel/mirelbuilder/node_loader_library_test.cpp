/*
 * Checks which node class each default loader name produces, how names are looked up, and who owns
 * the references that a loader library and a CCBFile take. The class test runs the shared
 * library's loaders through make(), which finds a loader by name and lets it build a node without
 * a parent. The ownership tests compare reference counts before and after a call, so the order of
 * retains, registrations, purges and releases matters in them.
 */
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/extension/control_button.h"
#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"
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

class MirelNodeLoaderLibraryTest : public zubo::testing::BuilderTest {
protected:
    ~MirelNodeLoaderLibraryTest() override { reader->release(); }
    // Answers null for an unregistered name, so that a missing loader shows up as a failed check
    // for that row.
    Node* make(const char* className) {
        NodeLoader* loader = NodeLoaderLibrary::getInstance()->findLoader(className);
        return loader == nullptr ? nullptr : loader->loadNode(nullptr, reader);
    }
    CCBReader* reader = new CCBReader(NodeLoaderLibrary::getInstance());
};

// A dynamic_cast of null is null, so a node that was not made simply fails the check.
template <typename T>
bool is(Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

TEST_F(MirelNodeLoaderLibraryTest, TheDefaultLoadersMakeTheirClassesNodes) {
    // A cast alone also accepts derived classes, so the plain layer row rules out LayerColor and
    // the colour row rules out LayerGradient. The CCNode row compares typeid, as a cast to Node
    // would accept every node; it tests for null first because typeid on a dereferenced null
    // pointer throws.
    const std::vector<std::pair<const char*, std::function<bool(Node*)>>> rows = {
        {"CCNode", [](Node* n) { return n != nullptr && typeid(*n) == typeid(Node); }},
        {"CCLayer", [](Node* n) { return is<mirel2d::Layer>(n) && !is<mirel2d::LayerColor>(n); }},
        {"CCLayerColor", [](Node* n) { return is<mirel2d::LayerColor>(n) && !is<mirel2d::LayerGradient>(n); }},
        {"CCLayerGradient", is<mirel2d::LayerGradient>},
        {"CCSprite", is<mirel2d::Sprite>},
        {"CCLabelBMFont", is<mirel2d::Label>},
        {"CCLabelTTF", is<mirel2d::Label>},
        {"CCScale9Sprite", is<mirel2d::ui::Scale9Sprite>},
        {"CCScrollView", is<mirel2d::extension::ScrollView>},
        {"CCBFile", is<CCBFile>},
        {"CCMenu", is<mirel2d::Menu>},
        {"CCMenuItemImage", is<mirel2d::MenuItemImage>},
        {"CCControlButton", is<mirel2d::extension::ControlButton>},
        {"CCParticleSystemQuad", is<mirel2d::ParticleSystemQuad>},
    };
    for (const auto& [name, check] : rows) {
        EXPECT_TRUE(check(make(name))) << name;
    }
    EXPECT_EQ(make("CCMenu")->getContentSize(), mirel2d::Size(0, 0));
    EXPECT_EQ(make("CCScale9Sprite")->getAnchorPoint(), mirel2d::Vec2(0, 0));
    EXPECT_EQ(mirel2d::ui::Scale9Sprite::create()->getAnchorPoint(), mirel2d::Vec2(0.5f, 0.5f))
        << "the loader's setting, not the sprite's own";
}

TEST_F(MirelNodeLoaderLibraryTest, NamesMatchExactly) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    EXPECT_NE(library->findLoader("CCSprite"), nullptr);
    // Another case, a missing prefix, a trailing space and the empty name all have to miss.
    for (const char* name : {"ccsprite", "Sprite", "CCSprite ", "CCSPRITE", ""}) {
        EXPECT_EQ(library->findLoader(name), nullptr) << name;
    }
    EXPECT_EQ(library->findLoader(nullptr), nullptr);
}

TEST_F(MirelNodeLoaderLibraryTest, AFirstRegistrationStaysAndPurgeGivesTheLoadersBack) {
    // Purging would take the loaders away from the other tests if this were the shared instance.
    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    NodeLoader* first = SpriteLoader::create();
    NodeLoader* second = LayerLoader::create();
    first->retain();
    second->retain();
    // Read after the test's own retain, so the checks below speak of differences and do not depend
    // on the count create() starts with.
    const auto held = first->getReferenceCount();
    library->registerLoader("X", first);
    library->registerLoader("X", second);
    EXPECT_EQ(library->findLoader("X"), first);
    EXPECT_EQ(first->getReferenceCount(), held + 1);
    EXPECT_EQ(second->getReferenceCount(), held) << "the second was not taken";
    library->purge(true);
    EXPECT_EQ(library->findLoader("X"), nullptr);
    EXPECT_EQ(first->getReferenceCount(), held);
    // The count is back at held here, so this registration takes it to held + 1 again, and
    // purge(false) leaves it there.
    library->registerLoader("Y", first);
    library->purge(false);
    EXPECT_EQ(first->getReferenceCount(), held + 1) << "without release the reference stays";
    // Two releases for the first loader: one for the retain above and one for the reference
    // purge(false) left behind. The second loader was never taken by the library and needs just
    // one.
    first->release();
    first->release();
    second->release();
}

TEST_F(MirelNodeLoaderLibraryTest, ThePlaceholderHoldsItsEmbeddedNode) {
    CCBFile* placeholder = CCBFile::create();
    Node* embedded = Node::create();
    const auto before = embedded->getReferenceCount();
    placeholder->setEmbeddedNode(embedded);
    EXPECT_EQ(embedded->getReferenceCount(), before + 1);
    // Setting null gives back the reference taken for the previous node.
    placeholder->setEmbeddedNode(nullptr);
    EXPECT_EQ(embedded->getReferenceCount(), before);
}

}  // namespace
}  // namespace mirelbuilder
