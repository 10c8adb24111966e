#include "engine/mirel2d/mirel/nodes/motion_streak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using zubo::testing::DrawingScope;
using zubo::testing::RecordingBufferSlots;
using zubo::testing::RecordingDeviceBuffer;
using zubo::testing::RecordingHalTexture;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

// Fills points as a growing streak would: two vertices a point, each alpha its own.
class FilledStreak : public MotionStreak {
public:
    static FilledStreak* create(float fade, float minSegment, float width, Texture2D* picture) {
        auto* streak = new FilledStreak();
        if (!streak->initWithFade(fade, minSegment, width, Color3B(10, 20, 30), picture)) {
            delete streak;
            return nullptr;
        }
        streak->autorelease();
        return streak;
    }
    void fill(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            pointVertexes[i] = Vec2(static_cast<float>(i) * 10, 0);
            pointState[i] = 1.0f;
            for (uint32_t side = 0; side < 2; ++side) {
                vertexData[i * 2 + side] = {Vec2(static_cast<float>(i) * 10, side == 0 ? -2.0f : 2.0f),
                                            Color4B(10, 20, 30, static_cast<uint8_t>(100 + i * 2 + side)),
                                            {static_cast<float>(i) / static_cast<float>(count), float(side)}};
            }
        }
        pointCount = count;
    }
    uint32_t capacity() const { return maxPoints; }
    float minimumSegment() const { return minSeg; }
    float fade() const { return fadeDelta; }
    const V2F_C4B_T2F* vertices() const { return vertexData; }
};

class MirelMotionStreakTest : public ::testing::Test {
protected:
    MirelMotionStreakTest() { renderer.attachView(); }

    UiWindow window;
    DrawingScope scope;
    RecordingRenderer renderer;
};

// Fade 1 holds 62 points; minSeg -1 with stroke 10 stores 4; the streak's own blend and program.
TEST_F(MirelMotionStreakTest, SizesFromFadeAndStroke) {
    FilledStreak* streak = FilledStreak::create(1.0f, -1.0f, 10.0f, scope.makeTexture());
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->capacity(), 62u);
    EXPECT_EQ(streak->minimumSegment(), 4.0f);
    EXPECT_EQ(streak->fade(), 1.0f);
    EXPECT_EQ(streak->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_TRUE(streak->isFastMode());
    EXPECT_EQ(FilledStreak::create(0.5f, 3.0f, 10.0f, nullptr)->minimumSegment(), 9.0f);
}

// Fades that are not positive, or that ask for more points than a buffer holds, fail.
TEST_F(MirelMotionStreakTest, RefusesFadesThatWrap) {
    for (float fade : {0.0f, -1.0f, -0.01f, std::nanf(""), 1e9f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(MotionStreak::create(fade, -1.0f, 10.0f, Color3B(1, 2, 3), nullptr), nullptr) << fade;
    }
}

// The head moves; the node stays at the origin. Opacity reads 0 and cannot be set.
TEST_F(MirelMotionStreakTest, PositionMovesTheHeadOnly) {
    MotionStreak* streak = MotionStreak::create(1.0f, -1.0f, 10.0f, Color3B(1, 2, 3), nullptr);
    EXPECT_FALSE(streak->isStartingPositionInitialized());
    streak->setPosition(Vec2(30, 40));
    EXPECT_TRUE(streak->isStartingPositionInitialized());
    streak->setPositionX(35);
    EXPECT_EQ(streak->getPosition(), Vec2(35, 40));
    EXPECT_EQ(streak->getPositionY(), 40.0f);
    EXPECT_EQ(streak->Node::getPosition(), Vec2(0, 0));
    EXPECT_TRUE(streak->isIgnoreAnchorPointForPosition());
    streak->setOpacity(200);
    EXPECT_EQ(streak->getOpacity(), 0);
}

// Tinting sets red, green and blue of every used vertex and keeps each alpha.
TEST_F(MirelMotionStreakTest, TintKeepsAlpha) {
    FilledStreak* streak = FilledStreak::create(1.0f, -1.0f, 10.0f, nullptr);
    streak->fill(3);
    streak->tintWithColor(Color3B(200, 150, 100));
    EXPECT_EQ(streak->getColor(), Color3B(200, 150, 100));
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(streak->vertices()[i].colors, Color4B(200, 150, 100, static_cast<uint8_t>(100 + i))) << i;
    }
}

// Fewer than two points queue nothing; n points draw a strip of 2n - 2 triangles from the
// uploaded 2n vertices, with the texture on unit 0.
TEST_F(MirelMotionStreakTest, DrawsAStripOfTwoNMinusTwoTriangles) {
    Texture2D* picture = scope.makeTexture();
    FilledStreak* streak = FilledStreak::create(1.0f, -1.0f, 10.0f, picture);
    streak->fill(1);
    streak->draw(&renderer, Mat4(), 0);
    renderer.render();
    EXPECT_TRUE(scope.hal.draws.empty());
    streak->fill(5);
    streak->draw(&renderer, Mat4(), 0);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(scope.hal.draws[0].primitive, hal::PrimitiveType::kTriangleStrip);
    EXPECT_EQ(scope.hal.draws[0].count, 8);
    EXPECT_EQ(scope.hal.draws[0].blend.sourceFactor, 5u);
    const auto* slots = static_cast<const RecordingBufferSlots*>(scope.hal.draws[0].slots.get());
    const auto& bytes = static_cast<const RecordingDeviceBuffer<hal::VertexBuffer>*>(slots->buffers.at(0).get())->bytes;
    ASSERT_EQ(bytes.size(), 62u * 40u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), streak->vertices(), 5 * 40));
    const auto* device = static_cast<const RecordingHalTexture*>(picture->getHalTexture().get());
    EXPECT_EQ(device->boundStages, std::vector<int32_t>{0});
}

}  // namespace
}  // namespace mirel2d
