/*
 * Takes one Grabber through three brackets, one without a grab and one each for a large and a
 * small texture, and reads the outcome from the recording device in DrawingScope. The scope's hal
 * keeps a running list of clears and viewports as well as the current target. Later checks
 * therefore look at back(), the newest entry.
 */
#include "engine/mirel2d/mirel/renderer/grabber.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

using zubo::testing::DrawingScope;
using zubo::testing::RecordingHalRenderer;
using zubo::testing::RecordingOffscreenTarget;

// Before a grab nothing happens; a grab makes the target the render bracket switches to, clears
// (colour only without depth) and sizes the viewport to; a second grab replaces both.
TEST(MirelGrabber, BracketsDrawingIntoItsTexture) {
    DrawingScope scope;
    Texture2D* first = scope.makeTexture(2, 64, 32);
    Texture2D* second = scope.makeTexture(2, 16, 8);
    auto* grabber = new Grabber();
    grabber->beforeRender(first);
    grabber->afterRender(first);
    EXPECT_TRUE(scope.hal.clears.empty());
    EXPECT_TRUE(scope.hal.viewports.empty());

    grabber->grab(first, 0);
    grabber->beforeRender(first);
    // The cast gives null when no target is set or it is of another type, so the ASSERT below
    // guards the read of target->texture.
    const auto* target = dynamic_cast<const RecordingOffscreenTarget*>(scope.hal.currentTarget.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->texture, first->getHalTexture());
    ASSERT_EQ(scope.hal.clears.size(), 1u);
    EXPECT_EQ(scope.hal.clears[0].flags, 1u);
    EXPECT_EQ(scope.hal.clears[0].color.a, 0.0f);
    EXPECT_EQ(scope.hal.clears[0].depth, 1.0f);
    EXPECT_EQ(scope.hal.viewports.back(), (RecordingHalRenderer::Area{0, 0, 64, 32}));
    grabber->afterRender(first);
    EXPECT_EQ(scope.hal.currentTarget, nullptr);

    grabber->grab(second, 22);
    grabber->beforeRender(second);
    target = dynamic_cast<const RecordingOffscreenTarget*>(scope.hal.currentTarget.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->texture, second->getHalTexture());
    // Flags 7 hold the 1 of the first grab plus 2 and 4, which come in because this grab passes 22
    // instead of 0.
    EXPECT_EQ(scope.hal.clears.back().flags, 7u);
    EXPECT_EQ(scope.hal.viewports.back(), (RecordingHalRenderer::Area{0, 0, 16, 8}));
    grabber->release();
}

}  // namespace
}  // namespace mirel2d
