// Rules of single kinds that need no drawing: the outline's offsets and the emphasis threshold.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/render/camera_base.h"
#include "engine/render/ext/emphasize_technique.h"
#include "engine/render/ext/outline_technique.h"
#include "engine/utils/hashing.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::render {
namespace {

// A camera at the origin looking down +z, 60 degrees wide, near 1 and far 101.
CameraBase Camera() {
    CameraBase camera(DepthRange::ZeroToOne);
    camera.SetPerspective(60.0f, 4.0f / 3.0f, 1.0f, 101.0f);
    return camera;
}

TEST(OutlineTechnique, WidthAndDepthOffsetDefaultToOnePixelAndAHundredthTowardTheCamera) {
    const CameraBase camera = Camera();
    // Zero to one depth: the fourth row's third element is -near * far / (far - near).
    const float scale = -1.0f * 101.0f / 100.0f;
    ASSERT_NEAR(camera.GetProjection(false).m[3][2], scale, 1e-5f);
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 20, 1};
    struct Row {
        bool given;
        float width;
        float offsetZ;
        float distance;
    } rows[] = {
        {false, 1.0f, -0.01f, 20.0f},
        {true, 3.0f, 0.5f, 20.0f},
        // Items nearer than one unit are offset as if at one.
        {false, 1.0f, -0.01f, 0.25f},
    };
    for (const Row& row : rows) {
        ParamTable* table = ParamTable::Create();
        if (row.given) {
            table->AddParam("Width", 0, kParamFloat, 1);
            table->AddParam("OffsetZ", 0, kParamFloat, 1);
            table->SetFloat(common::HashString("Width"), row.width);
            table->SetFloat(common::HashString("OffsetZ"), row.offsetZ);
        }
        world[14] = row.distance;
        const OutlineOffsets offsets = OutlineTechnique::Offsets(*table, 640.0f, 480.0f, camera, world);
        EXPECT_FLOAT_EQ(offsets.x, row.width * 2.0f / 640.0f);
        EXPECT_FLOAT_EQ(offsets.y, row.width * 2.0f / 480.0f);
        EXPECT_NEAR(offsets.z, row.offsetZ * scale / std::max(row.distance, 1.0f), 1e-7f);
        table->Release();
    }
}

TEST(EmphasizeTechnique, TheAlphaThresholdIsTheReferenceOnlyStrictlyBetweenNoneAndFull) {
    struct Row {
        uint8_t reference;
        float threshold;
    } rows[] = {{0, 0.0f}, {1, 1.0f / 255.0f}, {128, 128.0f / 255.0f}, {254, 254.0f / 255.0f}, {255, 0.0f}};
    for (const Row& row : rows) {
        stand_in::StandInMaterial source;
        source.alphaRef = row.reference;
        EXPECT_FLOAT_EQ(EmphasizeTechnique::AlphaThreshold(&source), row.threshold) << int{row.reference};
    }
    EXPECT_EQ(EmphasizeTechnique::AlphaThreshold(nullptr), 0.0f);
}

}  // namespace
}  // namespace zubo::render
