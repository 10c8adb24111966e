/*
 * Exercises ribbons made of linked sections, first the section store alone and then the whole
 * effect. The effect tests set fields of the description, start the effect and step it with Frame,
 * which takes a time and an emitter position. Movement lays sections, and BuildStrip turns them
 * into pairs of edge points running from the newest section to the oldest. Where a test runs
 * several descriptions, Remake and Start follow the change, so the next pass begins with a fresh
 * trail.
 */
#include "engine/world/effects/poly_tube_ex_fx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/world/effects/poly_tube_sections.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "tests/engine/world/effects/trail_test_scene.h"

namespace zubo::world {
namespace {

TEST(PolyTubeSectionsTest, GrowthKeepsTheOrderAndRemakesTheLinksAndTheRunIsBounded) {
    PolyTubeSections sections;
    sections.Reset();
    // Wrapped before the growth: the oldest few dropped, more started.
    for (int i = 0; i < 20; ++i)
        sections.Start()->age = static_cast<float>(i);
    // Ages 10 to 19 remain. The 80 sections started next bring the count to 90, and the oldest age
    // stays 10.
    for (int i = 0; i < 10; ++i)
        sections.DropOldest();
    for (int i = 20; i < 100; ++i)
        sections.Start()->age = static_cast<float>(i);
    ASSERT_EQ(sections.GetCount(), 90u);
    EXPECT_EQ(sections.GetCapacity(), 128u);
    for (uint32_t i = 0; i < 90; ++i) {
        const PolyTubeSection& s = sections.FromNewest(i);
        EXPECT_EQ(s.age, static_cast<float>(99 - i)) << i;
        // Links are slot numbers, so sections that move to a larger store need new ones. The two
        // ends of the chain hold kNone.
        EXPECT_EQ(s.older, i + 1 < 90 ? sections.GetSlot(i + 1) : PolyTubeSection::kNone) << i;
        EXPECT_EQ(s.newer, i > 0 ? sections.GetSlot(i - 1) : PolyTubeSection::kNone) << i;
    }
    // Ends only because Start returns null at the bound instead of dropping the oldest section.
    while (sections.Start() != nullptr) {
    }
    EXPECT_EQ(sections.GetCount(), PolyTubeSections::kMostSections) << "no section past the bound";
}

class PolyTubeExFxTest : public testing::TrailTestScene<PolyTubeExFx, PolytubeExFxData> {
protected:
    PolyTubeExFxTest() {
        data.fxLifeSpan = 10.0f;
        data.sectionMaxLen = 2.0f;
    }
    std::vector<PolyTubeExFx::StripPoint> Strip() {
        std::vector<PolyTubeExFx::StripPoint> strip;
        effect->BuildStrip(strip);
        return strip;
    }
};

TEST_F(PolyTubeExFxTest, AMissingTextureIsRefusedWithItsMessage) {
    renderer.give = nullptr;
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("polytube's texture load failed!"));
    // A description without a texture name fails with a different message from a named texture
    // that the renderer does not give.
    PolytubeExFxData unnamed;
    EXPECT_FALSE(effect->InitFromData(&unnamed, 0));
    EXPECT_TRUE(log.Contains("polytube's virtual texture load failed!"));
}

TEST_F(PolyTubeExFxTest, MaterialNamesOfMoreThanThirtyOneCharactersAreRefused) {
    // One character past the limit; with its terminator the name takes 33 bytes of the field.
    std::strcpy(data.effectColorName, std::string(32, 'c').c_str());
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_EQ(log.Count("material name longer than 31 characters"), 1u);
}

// A section of 1.5 steps gets no interior point, one of 3 steps one at a third of its cubic curve.
TEST_F(PolyTubeExFxTest, SectionsAreSubdividedByTheirLengthInSteps) {
    struct Case {
        float step;
        size_t points;
    };
    // The head's run of 3 units is 1.5 steps of 2 or 3 steps of 1. Three sections give three
    // points, and only the second case adds an interior one.
    for (const Case& c : {Case{2.0f, 3}, Case{1.0f, 4}, Case{0.0f, 3}}) {
        SCOPED_TRACE(c.step);
        data.sectionMaxLen = c.step;
        Remake();
        Start();
        // The trail starts where the emitter first moves; its head then runs 3 units.
        Frame(0.1f, {0.0f, 0.0f, 0.0f});
        Frame(0.2f, {0.5f, 0.0f, 0.0f});
        Frame(0.3f, {3.5f, 0.0f, 0.0f});
        ASSERT_EQ(effect->GetSections().GetCount(), 3u) << "the head past a step starts a new one";
        const std::vector<PolyTubeExFx::StripPoint> strip = Strip();
        ASSERT_EQ(strip.size(), c.points) << "a step of 0 subdivides nothing";
        if (c.points == 4) {
            // From (3.5, 0, 0) with its backward point (2.75, 0, 0) to the oldest at 0.5, at s = 1/3.
            const float centre = (3.5f * 8.0f + 2.75f * 12.0f + 0.5f * 7.0f) / 27.0f;
            // The path's centre is midway between the two edges. strip[3] is the oldest section,
            // so strip[2] is the interior point just before it.
            EXPECT_NEAR(0.5f * (strip[2].a.x + strip[2].b.x), centre, 1e-5f);
        }
    }
}

TEST_F(PolyTubeExFxTest, WithoutInertiaOrCentrifugeSectionsOnlyDriftWithTheWind) {
    data.windStrength = {0.0f, 0.0f, 1.0f};
    data.alignment = 2;
    Start();
    Frame(0.1f, {0.0f, 0.0f, 0.0f});
    Frame(0.2f, {0.5f, 0.0f, 0.0f});
    Frame(0.3f, {3.5f, 0.0f, 0.0f});
    Frame(0.4f, {6.5f, 0.0f, 0.0f});
    const PolyTubeSections& sections = effect->GetSections();
    // The index below is the count less one, and an unsigned count of 0 would wrap.
    ASSERT_GE(sections.GetCount(), 3u);
    const PolyTubeSection& oldest = sections.FromNewest(sections.GetCount() - 1);
    // The wind moves the emitter against it from the first frame: the trail starts there.
    EXPECT_NEAR(oldest.position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(oldest.position.z, -0.3f, 1e-5f) << "three steps of 0.1 s against the wind";
    EXPECT_NEAR(oldest.position.y, 0.0f, 1e-5f);
    // The wind shifts positions directly and leaves no trace in the velocity.
    EXPECT_NEAR(oldest.velocity.Length(), 0.0f, 1e-6f);
}

TEST_F(PolyTubeExFxTest, TextureStylesStretchOnceOrRepeatByLengthAndOneSidedRibbonsFollowThePath) {
    data.alignment = 1;
    data.width = 0.5f;
    data.lenUvScale = 0.25f;
    for (const uint32_t style : {0u, 1u}) {
        SCOPED_TRACE(style);
        data.texStyle = style;
        Remake();
        Start();
        Frame(0.1f, {0.0f, 0.0f, 0.0f});
        Frame(0.2f, {0.5f, 0.0f, 0.0f});
        Frame(0.3f, {3.5f, 0.0f, 0.0f});
        Frame(0.4f, {6.5f, 0.0f, 0.0f});
        Frame(0.5f, {6.5f, 0.0f, 0.5f});
        const std::vector<PolyTubeExFx::StripPoint> strip = Strip();
        ASSERT_GE(strip.size(), 3u);
        const float total = effect->GetTotalLength();
        const PolyTubeExFx::StripPoint& last = strip.back();
        // Style 0 ends at 1 whatever the length. Style 1 ends at length times scale: with 0.25,
        // one repeat of the texture takes 4 units.
        EXPECT_NEAR(last.uvA[0], style == 0 ? 1.0f : 0.25f * total, 1e-4f);
        EXPECT_NEAR(strip.front().uvA[0], 0.0f, 1e-6f);
        // One-sided: edge A on the path, edge B the width along the emitter's third axis.
        EXPECT_NEAR(last.a.x, 0.5f, 1e-5f);
        EXPECT_NEAR(last.b.z - last.a.z, 0.5f, 1e-5f);
        EXPECT_EQ(last.uvA[1], 0.0f);
        EXPECT_EQ(last.uvB[1], 1.0f);
    }
    data.textureFlip = true;
    Remake();
    Start();
    Frame(0.1f, {0.0f, 0.0f, 0.0f});
    Frame(0.2f, {0.5f, 0.0f, 0.0f});
    Frame(0.3f, {3.5f, 0.0f, 0.0f});
    // Without the flip edge A has a second coordinate of 0, as checked in the loop; exchanging the
    // edges gives it 1.
    EXPECT_EQ(Strip().front().uvA[1], 1.0f) << "flipped edges";
}

TEST_F(PolyTubeExFxTest, StandingStillEmitsNothingAndShuttingDownClearsTheSections) {
    Start();
    for (int f = 1; f <= 4; ++f)
        Frame(0.1f * static_cast<float>(f), {1.0f, 0.0f, 0.0f});
    EXPECT_LE(effect->GetSections().GetCount(), 2u);
    // Taken after four frames in one place, so a fifth that added a section would show.
    const uint32_t standing = effect->GetSections().GetCount();
    Frame(0.5f, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(effect->GetSections().GetCount(), standing);
    effect->Shutdown(true);
    EXPECT_EQ(effect->GetSections().GetCount(), 0u);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
}

}  // namespace
}  // namespace zubo::world
