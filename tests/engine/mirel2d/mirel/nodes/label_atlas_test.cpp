#include "engine/mirel2d/mirel/nodes/label_atlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/engine/mirel2d/mirel/nodes/sprite_fixtures.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using spritetest::kSheets;
using spritetest::SetContentScale;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;

class MirelLabelAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.attachView(); }
    void TearDown() override { spritetest::ForgetSpriteState(); }
    // The character map's cell (column, row) at its quad's top-left corner.
    static std::pair<float, float> Cell(const V3F_C4B_T2F_Quad& quad) {
        return {quad.tl.texCoords.u * 110.0f / 10.0f, quad.tl.texCoords.v * 40.0f / 10.0f};
    }
    const V3F_C4B_T2F_Quad& Quad(LabelAtlas* label, int index) { return label->getTextureAtlas()->getQuads()[index]; }

    DrawingScope scope;
    // 11 cells of 10 x 10 a row, 4 rows.
    Texture2D* charMap = scope.makeTexture(37, 110, 40);
    RecordingRenderer renderer;
};

TEST_F(MirelLabelAtlasTest, BytesLessTheStartCharacterSelectCells) {
    auto* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("10", charMap, 10, 10, 48));
    EXPECT_EQ(label->getItemsPerRow(), 11);
    EXPECT_EQ(Cell(Quad(label, 0)), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(Cell(Quad(label, 1)), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(Quad(label, 1).br.texCoords.u, 10.0f / 110.0f);
    EXPECT_EQ(Quad(label, 1).bl.vertices, Vec3(10, 0, 0));
    EXPECT_EQ(Quad(label, 1).tr.vertices, Vec3(20, 10, 0));
    EXPECT_TRUE(label->getContentSize().equals(Size(20, 10)));
    EXPECT_EQ(label->getDescription(), "<LabelAtlas | Tag = -1, Label = '10'>");

    // Cell 12 is the second of the second row; byte 47 wraps to cell 255 (column 2, row 23).
    label->setString(std::string("<") + static_cast<char>(47));
    EXPECT_EQ(Cell(Quad(label, 0)), std::make_pair(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(Cell(Quad(label, 1)).first, 2.0f);
    EXPECT_FLOAT_EQ(Cell(Quad(label, 1)).second, 23.0f);
}

TEST_F(MirelLabelAtlasTest, EmptyAndShorterStrings) {
    // Without its picture a label has no cells.
    LabelAtlas* label = LabelAtlas::create("1234", "missing.png", 10, 10, 48);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getItemsPerRow(), 0);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 0);
    label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("1234", charMap, 10, 10, 48));
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 4);
    const V3F_C4B_T2F_Quad kept = Quad(label, 0);
    label->setString("");
    EXPECT_TRUE(label->getContentSize().equals(Size(0, 10)));
    EXPECT_EQ(label->getQuadsToDraw(), 0);
    EXPECT_EQ(std::memcmp(&kept, &Quad(label, 0), sizeof(kept)), 0);

    label->setString("56");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 4);
    EXPECT_EQ(label->getQuadsToDraw(), 2);
    label->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    EXPECT_EQ(static_cast<const QuadCommand*>(renderer.drawn[0])->getQuadCount(), 2u);

    // Without a texture the quads stay as they are.
    label->setTexture(nullptr);
    label->setString("99");
    EXPECT_EQ(Cell(Quad(label, 0)), std::make_pair(5.0f, 0.0f));
    label->setTexture(charMap);

    // A longer string grows the atlas first.
    label->setString("0123456789");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 10);
    EXPECT_EQ(Cell(Quad(label, 9)), std::make_pair(9.0f, 0.0f));
}

TEST_F(MirelLabelAtlasTest, ColoursReachEveryQuad) {
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("12", charMap, 10, 10, 48));
    label->setOpacityModifyRGB(true);
    label->setColor(Color3B(255, 128, 0));
    label->setOpacity(128);
    EXPECT_EQ(Quad(label, 1).br.colors.a, 128);
    EXPECT_EQ(label->getColor(), Color3B(255, 128, 0));
}

// An atlas label of a straight picture keeps its colours whole, so it draws with straight alpha: under
// premultiplied blending a translucent label would add its whole colour. Its premultiplied colours,
// or premultiplied texels, keep the blend as set; what the label reports does not change.
TEST_F(MirelLabelAtlasTest, TheDrawnBlendIsStraightOnlyWhereNothingIsPremultiplied) {
    struct Case {
        bool premultipliedTexels;
        bool opacityModifiesColour;
        BlendFunc drawn;
    };
    const Case cases[] = {
        {false, false, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {false, true, BlendFunc::ALPHA_PREMULTIPLIED},
        {true, false, BlendFunc::ALPHA_PREMULTIPLIED},
    };
    for (const Case& c : cases) {
        charMap->setHasPremultipliedAlpha(c.premultipliedTexels);
        LabelAtlas* label = LabelAtlas::create();
        ASSERT_TRUE(label->initWithString("12", charMap, 10, 10, 48));
        label->setOpacityModifyRGB(c.opacityModifiesColour);
        label->setOpacity(128);
        label->draw(&renderer, Mat4::IDENTITY, 0);
        EXPECT_EQ(label->getQuadCommand().getBlendType(), c.drawn) << c.premultipliedTexels << c.opacityModifiesColour;
        EXPECT_EQ(label->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
        EXPECT_EQ(label->isOpacityModifyRGB(), c.opacityModifiesColour);
    }
    // Another blend function draws as set.
    charMap->setHasPremultipliedAlpha(false);
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("1", charMap, 10, 10, 48));
    label->setBlendFunc(BlendFunc::ADDITIVE);
    label->draw(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(label->getQuadCommand().getBlendType(), BlendFunc::ADDITIVE);
}

// A label of premultiplied texels carries its displayed opacity in its colours once: its own opacity
// and a parent's alike, however they were set.
TEST_F(MirelLabelAtlasTest, PremultipliedColoursTakeTheDisplayedOpacityOnce) {
    charMap->setHasPremultipliedAlpha(true);
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("12", charMap, 10, 10, 48));
    ASSERT_TRUE(label->isOpacityModifyRGB());
    label->setOpacity(128);
    EXPECT_EQ(Quad(label, 0).tl.colors, Color4B(128, 128, 128, 128));
    label->setColor(Color3B(255, 0, 200));
    EXPECT_EQ(Quad(label, 1).br.colors, Color4B(128, 0, 100, 128));
    EXPECT_EQ(label->getColor(), Color3B(255, 0, 200));
    label->setOpacity(0);
    EXPECT_EQ(Quad(label, 0).tl.colors, Color4B(0, 0, 0, 0));

    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    LabelAtlas* child = LabelAtlas::create();
    ASSERT_TRUE(child->initWithString("1", charMap, 10, 10, 48));
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(Quad(child, 0).tl.colors, Color4B(128, 128, 128, 128));
    child->setOpacity(128);
    EXPECT_EQ(Quad(child, 0).tl.colors.a, 64);
    EXPECT_EQ(Quad(child, 0).tl.colors.r, 64);
    charMap->setHasPremultipliedAlpha(false);
}

// Cell sizes in the map are pixels: at scale 2 an 8 x 16 cell is 4 x 8 points. A cell that
// becomes 0 wide gives no cells and nothing is drawn.
TEST_F(MirelLabelAtlasTest, CharacterMapsFromPropertyLists) {
    FileUtils::getInstance()->addSearchPath(kSheets);
    SetContentScale(2.0f);
    LabelAtlas* digits = LabelAtlas::create("07", "digits.plist");
    ASSERT_NE(digits, nullptr);
    EXPECT_TRUE(digits->getContentSize().equals(Size(8, 8)));
    // The 64 x 128 picture is 32 x 64 points: 8 cells a row.
    EXPECT_EQ(digits->getItemsPerRow(), 8);
    EXPECT_EQ(Quad(digits, 1).tl.texCoords.u, 7 * 8 / 64.0f);

    LabelAtlas* tiny = LabelAtlas::create("ab", "tiny.plist");
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->getItemsPerRow(), 0);
    EXPECT_EQ(tiny->getTextureAtlas()->getTotalQuads(), 0);
    tiny->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_TRUE(renderer.drawn.empty());
}

TEST_F(MirelLabelAtlasTest, AtlasNodesWithoutCellSizeHaveNoCells) {
    AtlasNode* node = AtlasNode::create("", 0, 10, 4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getItemsPerRow(), 0);
    ASSERT_TRUE(node->initWithTexture(charMap, 0, 0, 4));
    EXPECT_EQ(node->getItemsPerRow(), 0);
    EXPECT_EQ(node->getItemsPerColumn(), 0);
    node->draw(&renderer, Mat4::IDENTITY, 0);
    ASSERT_TRUE(node->initWithTexture(charMap, 10, 10, 4));
    EXPECT_EQ(node->getItemsPerColumn(), 4);
    node->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    EXPECT_EQ(static_cast<const QuadCommand*>(renderer.drawn[0])->getQuadCount(), 4u);
}

}  // namespace
}  // namespace mirel2d
