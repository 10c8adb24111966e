// The layout's particle, tile-map and audio entries, read from layouts that python3-flatbuffers
// wrote through flatc's Python code (tests/fixtures/mirel2d/make_layout_entry_fixtures.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

const std::string kFixtures = ZUBO_LAYOUT_ENTRY_DIR;

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one label a placeholder or error node carries, or "" when it has none.
std::string labelOf(Node* node) {
    if (node == nullptr || node->getChildren().size() != 1) {
        return "";
    }
    auto* label = dynamic_cast<Label*>(node->getChildren().at(0));
    return label != nullptr ? label->getString() : "";
}

class LayoutEntryReadersTest : public ::testing::Test {
protected:
    LayoutEntryReadersTest() {
        for (const auto& file : std::filesystem::recursive_directory_iterator(kFixtures)) {
            const std::string relative = std::filesystem::relative(file.path(), kFixtures).string();
            if (file.is_regular_file() && relative.rfind("py/", 0) != 0) {
                disk->write(relative, bytesOf(file.path().string()));
            }
        }
    }
    ~LayoutEntryReadersTest() override {
        CSLoader::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
        FileUtils::setInstance(nullptr);
    }

    zubo::testing::DrawingScope scope;
    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
};

// A particle file gives a grouped system with the entry's blend pair (or the file's own), a
// missing one a plain node with the "%s missed" label.
TEST_F(LayoutEntryReadersTest, ParticleEntries) {
    Node* root = CSLoader::createNode("entries.csb");
    ASSERT_NE(root, nullptr);
    auto* spark = dynamic_cast<ParticleSystemQuad*>(root->getChildByName("spark"));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(spark->getBlendFunc(), BlendFunc::ADDITIVE) << "770, 1 from the entry";
    EXPECT_NE(spark->getTexture(), nullptr);
    auto* plain = dynamic_cast<ParticleSystemQuad*>(root->getChildByName("plain spark"));
    ASSERT_NE(plain, nullptr);
    // The file's 1, 771 over a texture without premultiplied alpha.
    EXPECT_EQ(plain->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Node* gone = root->getChildByName("gone spark");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(gone), nullptr);
    EXPECT_EQ(labelOf(gone), "effects/none.plist missed");
}

// Maps whose visible layers all hold a tile of some set become tile maps with the entry's
// properties; a visible layer without one gives the error node at scale 1.
TEST_F(LayoutEntryReadersTest, TileMapEntries) {
    Node* root = CSLoader::createNode("entries.csb");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        bool isMap;
        const char* label;
    };
    const Case cases[] = {
        {"map good", true, ""},
        {"map hidden", true, ""},  // its all-zero layer is invisible
        {"map flipped", true, ""},
        {"map zeros", false, "Some error of gid are in TMX Layer 'empty'"},
        {"map below", false, "Some error of gid are in TMX Layer 'low'"},
        {"map nodata", false, "Some error of gid are in TMX Layer 'bare'"},
        {"map none", false, "maps/none.tmx missed"},
        {"map framed", false, "maps/good.tmx missed"},  // a sheet's frame is no map file
    };
    for (const Case& want : cases) {
        SCOPED_TRACE(want.name);
        Node* node = root->getChildByName(want.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(dynamic_cast<TMXTiledMap*>(node) != nullptr, want.isMap);
        if (want.isMap) {
            EXPECT_EQ(node->getScaleX(), 2.0f);
            EXPECT_EQ(node->getScaleY(), 3.0f);
            EXPECT_EQ(dynamic_cast<TMXTiledMap*>(node)->getMapSize(), Size(2, 2));
        } else {
            EXPECT_EQ(labelOf(node), want.label);
            const bool missing = std::string(want.label).find("missed") != std::string::npos;
            EXPECT_EQ(node->getScaleX(), missing ? 2.0f : 1.0f);
            EXPECT_EQ(node->getScaleY(), missing ? 3.0f : 1.0f);
        }
    }
}

// An audio entry is a plain node with one audio component (file, loop, name) and its children;
// the entry's enabled flag and volume are not applied.
TEST_F(LayoutEntryReadersTest, AudioEntries) {
    Node* root = CSLoader::createNode("entries.csb");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* node;
        const char* component;
        const char* file;
        bool loop;
        size_t children;
    };
    for (const Case& want :
         {Case{"sound", "bgm", "audio/theme.ogg", true, 1}, Case{"quiet", "click", "audio/click.ogg", false, 0}}) {
        SCOPED_TRACE(want.node);
        Node* node = root->getChildByName(want.node);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(typeid(*node), typeid(Node));
        auto* audio = dynamic_cast<mirelstudio::ComAudio*>(node->getComponent(want.component));
        ASSERT_NE(audio, nullptr);
        EXPECT_STREQ(audio->getFile(), want.file);
        EXPECT_EQ(audio->isLoop(), want.loop);
        EXPECT_TRUE(audio->isEnabled()) << "the entry's flag is not applied";
        EXPECT_EQ(node->getComponent(mirelstudio::ComAudio::COMPONENT_NAME), nullptr);
        EXPECT_EQ(node->getChildren().size(), want.children);
    }
    EXPECT_NE(root->getChildByName("sound")->getChildByName("under"), nullptr);
}

// Every byte of a layout holding the three tables, cut or overwritten, gives null or a tree,
// never a read outside the buffer (the sanitizer build watches).
TEST_F(LayoutEntryReadersTest, MutatedEntriesAreRefusedInsideTheBuffer) {
    const std::vector<unsigned char> whole = bytesOf(kFixtures + "mutable.csb");
    ASSERT_FALSE(whole.empty());
    Node* intact = CSLoader::createNode("mutable.csb");
    ASSERT_NE(intact, nullptr);
    EXPECT_EQ(intact->getChildren().size(), 3u);
    size_t refused = 0;
    for (size_t at = 0; at < whole.size(); ++at) {
        for (unsigned char value : {0x00, 0x7f, 0xff}) {
            std::vector<unsigned char> mutated = whole;
            mutated[at] = value;
            disk->write("bad.csb", mutated);
            refused += CSLoader::createNode("bad.csb") == nullptr ? 1 : 0;
        }
        disk->write("cut.csb", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at)});
        CSLoader::createNode("cut.csb");
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace mirel2d
