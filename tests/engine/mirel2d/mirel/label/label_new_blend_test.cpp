// The one-texture labels blend their texture as its alpha is stored: a rich label's glyph boxes
// keep the run's colour where the coverage is 0, so a straight-alpha texture drawn as premultiplied
// would fill every box.
#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/label/label_rich.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/label/label_fonts.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

TEST(MirelLabelNewBlendTest, AStraightAlphaTextureIsBlendedStraight) {
    zubo::testing::DrawingScope scope;
    zubo::testing::DirectorStage stage;
    mirel2d::LabelRich* label = mirel2d::LabelRich::create();
    label->setFontName(labeltest::kDejaVu);
    label->setFontSize(20);
    label->setString("#cFF8000Rich");
    ASSERT_NE(label->getTexture(), nullptr);
    ASSERT_FALSE(label->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(label->getBlendFunc(), mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // A new texture keeps the rule: a blend set in between gives way to it.
    label->setBlendFunc(mirel2d::BlendFunc::ALPHA_PREMULTIPLIED);
    label->setString("#c00FF00Green");
    EXPECT_EQ(label->getBlendFunc(), mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace
