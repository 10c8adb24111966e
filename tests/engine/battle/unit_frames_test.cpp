/*
 * Starts a unit in one movement state per table row, advances the field frame by frame and
 * compares position and headings with the expected frames from the included tables. A distance in
 * float steps serves as tolerance, so the check is equally strict for large and small values.
 * After the frames, each row also states whether the unit must have stopped.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>

#include "engine/battle/battle_field.h"
#include "engine/battle/unit.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace unit_frames_test {

#include "battle_maps.inc"
#include "unit_expectations.inc"

// Distance in units in the last place, across zero too.
int64_t UlpDistance(float a, uint32_t expectedBits) {
    // Float bits hold sign and magnitude, so negative patterns grow away from zero. Negating the
    // magnitude puts neighbouring floats next to each other as integers: 0.0 and -0.0 both map to
    // 0, and the smallest values on either side of zero are 2 apart. The 64-bit type keeps the
    // difference from overflowing.
    const auto ordered = [](uint32_t bits) {
        return (bits & 0x80000000u) != 0 ? -static_cast<int64_t>(bits & 0x7fffffffu) : static_cast<int64_t>(bits);
    };
    return std::llabs(ordered(std::bit_cast<uint32_t>(a)) - ordered(expectedBits));
}

constexpr int64_t kUlps = 4;

struct FrameRun {
    const char* name;
    std::span<const UnitFrame> frames;
    std::function<void(Unit&)> start;
    bool endsAfterLastFrame;  // one more frame finishes without moving
    // False means the state must still be running after the frames, and the result is then not
    // checked.
    bool stops;
};

// Each state's frames on open ground agree with numpy's evaluation of the same formulas.
TEST(UnitFramesTest, StatesFollowTheirFormulasFrameByFrame) {
    const FrameRun runs[] = {
        {"moving", kMovingFrames,
         [](Unit& u) {
             u.MoveTo({173.5f, 91.25f});
         },
         false, true},
        {"fleeing", kFleeingFrames, [](Unit& u) { u.FleeTo(0.7f, 137.0f); }, true, true},
        {"translate", kTranslateFrames,
         [](Unit& u) {
             u.SetTranslateSpeed(450);
             u.Translate({-120.5f, 210.75f});
         },
         false, true},
        {"orbit", kOrbitFrames,
         [](Unit& u) {
             u.SpiralMove({100.0f, 0.0f}, 1.5f, 3.0f, 0);
         },
         true, true},
        {"archimedean", kArchimedeanFrames,
         [](Unit& u) {
             u.SpiralMove({150.0f, 50.0f}, 2.0f, 240.0f, kSpiralArchimedean);
         },
         false, true},
        {"spinning", kSpinningFrames, [](Unit& u) { u.Spinning(2.5f); }, false, false},
    };
    for (const FrameRun& run : runs) {
        // A new field for each run, so nothing carries over from the state before.
        BattleField field("open", kOpenMap, 0, {});
        UnitRegistrationInfo record;
        record.id = 1;
        record.radius = 16;
        ASSERT_TRUE(field.AddUnit(record));
        Unit& unit = *field.FindUnit(1);
        run.start(unit);
        for (size_t frame = 0; frame < run.frames.size(); ++frame) {
            field.Update(1000.0f / 30.0f + 0.01f);
            const UnitFrame& expected = run.frames[frame];
            // Read after the update, so it is false once the spiral has ended.
            const bool orbit = unit.SubMode() != kSpiralArchimedean && unit.State() == kStateSpiral;
            EXPECT_LE(UlpDistance(unit.Position().x, expected.x), kUlps) << run.name << " frame " << frame;
            EXPECT_LE(UlpDistance(unit.Position().y, expected.y), kUlps) << run.name << " frame " << frame;
            EXPECT_LE(UlpDistance(unit.Orientation(), expected.orientation), kUlps) << run.name << " frame " << frame;
            // Outside an orbit the last frame's desired heading is not compared.
            if (orbit || frame + 1 < run.frames.size()) {
                EXPECT_LE(UlpDistance(unit.DesiredOrientation(), expected.desired), kUlps)
                    << run.name << " frame " << frame;
            }
        }
        // The last expected frame must leave the unit still active; the stop comes with the extra
        // update.
        if (run.endsAfterLastFrame) {
            EXPECT_NE(unit.State(), kStateStop) << run.name;
            field.Update(1000.0f / 30.0f + 0.01f);
        }
        EXPECT_EQ(unit.State() == kStateStop, run.stops) << run.name;
        if (run.stops) {
            EXPECT_EQ(unit.LastResult(), kResultArrived) << run.name;
        }
    }
}

}  // namespace unit_frames_test
}  // namespace zubo::game
