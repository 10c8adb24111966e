/*
 * Checks how the controller combines its shakes into one result: zoom factors multiply, offsets
 * add, and overrides come from particular shake kinds. Tests of the result put shakes on the
 * controller, call AccumulateShakes and read its public fields. Neutrality depends on that result
 * and also on the mark that the list has changed, so a removal alone can make it false.
 */
#include "engine/world/space/camera_shake_controller.h"

#include <gtest/gtest.h>

#include "tests/engine/world/recording_shake.h"

namespace zubo::world {
namespace {

using testing::RecordingShake;

TEST(CameraShakeControllerTest, WithoutShakesTheResultIsTheDefaultsAndNeutral) {
    CameraShakeController controller;
    // A leftover zoom of 3 must not survive: accumulation starts again from 1 instead of
    // multiplying into the previous result.
    controller.zoomFactor = 3.0f;
    controller.AccumulateShakes();
    EXPECT_EQ(controller.offsetMatrix, Matrix::Identity());
    EXPECT_EQ(controller.overrideMatrix, Matrix::Identity());
    EXPECT_FLOAT_EQ(controller.zoomFactor, 1.0f);
    EXPECT_FLOAT_EQ(controller.overrideValue, -1.0f);
    EXPECT_EQ(controller.mode, 0);
    EXPECT_TRUE(controller.IsShakeNeutral());
}

TEST(CameraShakeControllerTest, ZoomFactorsMultiplyAndOffsetsAdd) {
    CameraShakeController controller;
    RecordingShake first(1.1f, {1.0f, 0.0f, 0.0f}), second(0.5f, {0.0f, 2.0f, 0.0f});
    first.Attach(controller);
    second.Attach(controller);
    controller.AccumulateShakes();
    // 1.1 * 0.5 = 0.55, and the offsets (1, 0, 0) and (0, 2, 0) add up to (1, 2, 0).
    EXPECT_FLOAT_EQ(controller.zoomFactor, 0.55f);
    EXPECT_EQ(controller.offsetMatrix.GetTranslation(), (Vector3{1.0f, 2.0f, 0.0f}));
    // Offsets go into the translation only; the first row stays that of the identity.
    EXPECT_EQ(controller.offsetMatrix.GetRow(0), (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(controller.IsShakeNeutral());
}

TEST(CameraShakeControllerTest, OverridesComeFromKindsThreeAndFourAndTheLastWins) {
    // values belongs to the three value shakes and matrixActive to the two matrix shakes. The last
    // three fields are the expected result, where -1 and mode 0 mean that nothing was overridden.
    struct Case {
        const char* name;
        float values[3];
        bool matrixActive[2];
        float overrideValue;
        int32_t mode;
        float overrideX;
    };
    const Case cases[] = {
        {"override 0 ignored", {0.0f, 0.0f, 0.0f}, {false, false}, -1.0f, 0, 0.0f},
        {"last positive value wins", {2.0f, 5.0f, 0.0f}, {false, false}, 5.0f, 0, 0.0f},
        {"a later 0 keeps the earlier", {2.0f, 0.0f, 0.0f}, {false, false}, 2.0f, 0, 0.0f},
        {"an inactive matrix is not taken", {0.0f, 0.0f, 0.0f}, {false, false}, -1.0f, 0, 0.0f},
        {"the last active matrix wins", {0.0f, 0.0f, 0.0f}, {true, true}, -1.0f, 4, 20.0f},
        {"an earlier active matrix stays", {0.0f, 0.0f, 0.0f}, {true, false}, -1.0f, 4, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraShakeController controller;
        // The third shake has a kind that supplies no override, and it is given 9 further down.
        // Were its kind not checked, 9 would win every row, as it is attached last of the three.
        RecordingShake values[3] = {{1.0f, {}, 3}, {1.0f, {}, 3}, {1.0f, {}, 7}};
        RecordingShake matrices[2] = {{1.0f, {}, 4}, {1.0f, {}, 4}};
        for (int i = 0; i < 3; ++i) {
            values[i].overrideValue = c.values[i];
            values[i].Attach(controller);
        }
        for (int i = 0; i < 2; ++i) {
            matrices[i].matrixActive = c.matrixActive[i];
            // The translations 10 and 20 show which matrix was taken.
            matrices[i].matrix = Matrix::MakeTranslation(10.0f * static_cast<float>(i + 1), 0.0f, 0.0f);
            matrices[i].overrideValue = 9.0f;  // read for kind 3 only
            matrices[i].Attach(controller);
        }
        // Replaces the value set from the row. It happens after attaching, which works because the
        // values are read during accumulation.
        values[2].overrideValue = 9.0f;
        controller.AccumulateShakes();
        EXPECT_FLOAT_EQ(controller.overrideValue, c.overrideValue);
        EXPECT_EQ(controller.mode, c.mode);
        EXPECT_FLOAT_EQ(controller.overrideMatrix.GetTranslation().x, c.overrideX);
        // Zoom and offsets are neutral in every row, so only the overrides count: 5 makes the
        // result not neutral, while -1 with mode 0 leaves it neutral.
        EXPECT_EQ(controller.IsShakeNeutral(), c.overrideValue < 0.0f && c.mode != 4);
    }
}

TEST(CameraShakeControllerTest, AShakeAddedTwiceIsKeptOnceAndRemovalsKeepTheOrder) {
    CameraShakeController controller;
    RecordingShake a(1.0f, {}), b(1.0f, {}), c(1.0f, {}), stranger(1.0f, {});
    controller.AddShake(&a);
    controller.AddShake(&b);
    controller.AddShake(&a);
    controller.AddShake(&c);
    EXPECT_EQ(controller.GetShakes(), (std::vector<ICameraShake*>{&a, &b, &c}));
    controller.RemoveShake(&stranger);
    // Neither the additions above nor removing a shake that is not in the list raises the mark.
    EXPECT_FALSE(controller.listChanged);
    controller.RemoveShake(&b);
    EXPECT_EQ(controller.GetShakes(), (std::vector<ICameraShake*>{&a, &c}));
    EXPECT_TRUE(controller.listChanged);
    controller.AccumulateShakes();
    // Accumulating does not clear the mark, so the controller is not neutral although the
    // remaining shakes change nothing.
    EXPECT_FALSE(controller.IsShakeNeutral());
    // The camera clears the mark once it has re-applied its view.
    controller.listChanged = false;
    EXPECT_TRUE(controller.IsShakeNeutral());
}

TEST(CameraShakeControllerTest, NeutralityAllowsLessThanTheTolerance) {
    CameraShakeController controller;
    // Deviations of 0.00005 pass and 0.0002 fails, so the tolerance lies between them. The zoom is
    // compared with 1 and the offset with 0.
    RecordingShake shake(1.00005f, {0.00005f, 0.0f, -0.00005f});
    shake.Attach(controller);
    controller.AccumulateShakes();
    EXPECT_TRUE(controller.IsShakeNeutral());
    // The shake stays attached; its new offset takes effect with the next accumulation.
    shake.offset = {0.0f, 0.0002f, 0.0f};
    controller.AccumulateShakes();
    EXPECT_FALSE(controller.IsShakeNeutral());
}

TEST(CameraShakeControllerTest, ClearShakesDetachesEveryShakeFirstToLast) {
    CameraShakeController controller;
    RecordingShake first(2.0f, {1.0f, 1.0f, 1.0f}), second(3.0f, {});
    first.Attach(controller);
    second.Attach(controller);
    // One that never learnt its controller cannot remove itself and is dropped all the same.
    RecordingShake unlinked(1.0f, {});
    controller.AddShake(&unlinked);
    // The loop has to end even though this shake stays in the list when detached, so clearing
    // cannot rely on shakes removing themselves.
    controller.ClearShakes();
    EXPECT_TRUE(controller.GetShakes().empty());
    EXPECT_EQ(first.detaches, 1);
    EXPECT_EQ(second.detaches, 1);
    EXPECT_EQ(unlinked.detaches, 1);
    // Detaching also resets a shake's own values: the zoom goes from 2 to 1 and the offset to
    // zero.
    EXPECT_FLOAT_EQ(first.zoom, 1.0f);
    EXPECT_EQ(first.offset, (Vector3{0.0f, 0.0f, 0.0f}));
}

TEST(CameraShakeControllerTest, SetOverrideMatrixCopiesSixteenValues) {
    CameraShakeController controller;
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i);
    controller.SetOverrideMatrix(values);
    // The sixteen values are laid out row by row: value 6 belongs in row 1, column 2. All of them
    // differ, so a transposed copy would fail.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(controller.overrideMatrix.m[i / 4][i % 4], values[i]);
    controller.ResetShakeResult();
    EXPECT_EQ(controller.overrideMatrix, Matrix::Identity());
}

}  // namespace
}  // namespace zubo::world
