// The model pixel suites' fixture over the scene fixture: the half-precision triangle's model files with its
// flat material, an orthographic camera, the world's frame, and numpy's projection and rasterisation of
// model corners to compare frames with.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/i_camera_base.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"
#include "tests/support/command_output.h"

namespace zubo::world {
namespace {

// The window pixels (x, y from the top left) of world points placed by the matrix and seen by the camera,
// as numpy projects them (tests/engine/material/project_points.py).
std::vector<float> ProjectedPoints(const Matrix& world, render::ICameraBase& view, const float* points, size_t count) {
    std::ostringstream corners;
    const float size[2] = {kWidth, kHeight};
    corners << Line("world", world.Data(), 16) << Line("view", view.GetViewMatrix().Data(), 16)
            << Line("projection", view.GetProjection(false).Data(), 16) << Line("points", points, 3 * count)
            << Line("size", size, 2);
    const std::string path = zubo::testing::TempPath("projected_corners.txt");
    std::ofstream(path) << corners.str();
    std::istringstream projected(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                              ZUBO_MATERIAL_TESTS "/project_points.py " + path));
    std::vector<float> screen;
    float x = 0.0f, y = 0.0f;
    while (screen.size() < 2 * count && projected >> x >> y)
        screen.insert(screen.end(), {x, y});
    return screen;
}

// The frame against numpy's rasterisation of flat triangles (inputs as triangle_raster_reference.py takes
// them): the pixels compared, those inside a triangle, and the channels further than the tolerance off.
struct RasterComparison {
    int compared = 0;
    int coloured = 0;
    int wrong = 0;
};

RasterComparison CompareWithRaster(const std::vector<uint8_t>& pixels, const std::vector<float>& inputs,
                                   int tolerance) {
    const std::vector<float> reference = render::numpy::RunReference("triangle_raster_reference.py", inputs);
    RasterComparison out;
    if (reference.size() != size_t{4} * kWidth * kHeight || pixels.size() != reference.size()) {
        out.wrong = -1;
        return out;
    }
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++out.compared;
        out.coloured += reference[i] != 0.0f ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            out.wrong += std::abs(pixels[i + c] - static_cast<int>(reference[i + c])) > tolerance ? 1 : 0;
    }
    return out;
}

class ModelScenePixelsTest : public ScenePixelsTest {
protected:
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* name : {"half_tri.gim", "half_tri.mesh"})
            std::filesystem::copy_file(std::string(ZUBO_MODEL_FIXTURES) + "/" + name, res->folder.File(name));
        ServeFixtureFiles(*res, "fx", {"flat.zfx", "flat.vs", "flat.ps", "blend.zfx", "blend.ps"});
        res->Write("half_tri.mtg",
                   "<MaterialGroup Version='0,0,1,3' Name='half_tri' MaterialCount='1'>"
                   "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
                   "<Material Version='0,0,1,3' Name='Flat'><Technique Type='Effect' TechName='fx/flat.zfx::Main'/>"
                   "<ParamTable/></Material></Material_0></MaterialGroup>",
                   0);
    }
    void TearDown() override {
        scene.reset();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
        GetWorldSwitches() = saved;
        ScenePixelsTest::TearDown();
    }

    // An orthographic camera of 12 pixels a unit looking along +z at the models, over a black frame.
    void LookAtTheModels() {
        constexpr float kScale = 12.0f;
        camera->SetOrtho(kWidth / kScale, kHeight / kScale, 1.0f, 50.0f);
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({1.0f, 0.5f, -20.0f}, Vector3{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
        scene->GetEnvironment().backgroundColor = 0xFF000000;
    }

    // The world's step runs the pools' maintenance before each frame.
    std::vector<uint8_t> WorldFrame() {
        render::VertexBufferMgr::Instance().Update();
        return Frame();
    }

    // The triangle's material group through the technique that blends the material's "AlphaMtl".
    void WriteBlendingMaterials() {
        res->Write("half_tri.mtg",
                   "<MaterialGroup Version='0,0,1,3' Name='half_tri' MaterialCount='1'>"
                   "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
                   "<Material Version='0,0,1,3' Name='Blend'><Technique Type='Effect' TechName='fx/blend.zfx::Main'/>"
                   "<ParamTable/></Material></Material_0></MaterialGroup>",
                   0);
    }

    // The model, visible, draws numpy's rasterisation of its corners in half the flat colour over black.
    void ExpectTheHalfColouredTriangle(Model& model) {
        ASSERT_TRUE(model.IsVisible());
        WorldFrame();
        ExpectTheTriangleIn(WorldFrame(), model, {100.0f, 50.0f, 25.0f});
    }

    // The frame holds numpy's rasterisation of the model's corners in the colour over black.
    void ExpectTheTriangleIn(const std::vector<uint8_t>& pixels, Model& model, const std::array<float, 3>& colour) {
        const std::vector<float> screen =
            ProjectedPoints(model.GetSpaceNode()->GetWorldMatrix(), *camera->GetRenderCamera(),
                            model.GetSegment(0)->GetVertexData()->GetPositions().data(), 3);
        ASSERT_EQ(screen.size(), 6u);
        std::vector<float> inputs = {kWidth, kHeight};
        inputs.insert(inputs.end(), screen.begin(), screen.end());
        inputs.insert(inputs.end(), colour.begin(), colour.end());
        const auto [compared, coloured, wrong] = CompareWithRaster(pixels, inputs, 1);
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_GT(coloured, 1000);
        EXPECT_EQ(wrong, 0);
    }

    const WorldSwitches saved = GetWorldSwitches();
};

}  // namespace
}  // namespace zubo::world
