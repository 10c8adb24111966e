// The renderer's services read the glow box from the engine's own materials.
#include <gtest/gtest.h>

#include <array>

#include "engine/material/xml_serializer.h"
#include "engine/render/pipeline/renderer_pipeline_services.h"
#include "engine/render/pipeline/stage_classes.h"
#include "tests/engine/material/instance_test_support.h"
#include "tests/engine/render/pipeline/pipeline_rig.h"

namespace zubo::render::pipeline_test {
namespace {

using material_test::H;

// The glow extension places the box as sixteen floats; the stage reads it back as the matrix.
TEST(RendererPipelineServicesTest, TheGlowBoxIsReadFromTheEnginesMaterials) {
    // The true handed to the rig gives it a real renderer, which the services are built on along
    // with the owner, registry and depth step.
    PipelineRig rig(true);
    RendererPipelineServices services(*rig.renderer, *rig.owner, *rig.registry, rig.depthStep);
    material_test::InstanceRenderer renderer;
    // The parameter is declared as one matrix in the defaults before the material is read.
    renderer.defaults->AddParam("box_mat", 0, kParamMatrix, 1);
    material_test::RecordingMaterialHost host(renderer);
    auto* material = new Material(renderer, &host);
    material->AddRef();
    const std::string document =
        "<Material Version=\"0,0,1,3\" Name=\"Glow\"><Technique Type=\"Effect\" "
        "TechName=\"shaders/glow.fx::TShader\"/><ParamTable/></Material>";
    XmlSerializer reader;
    ASSERT_TRUE(reader.Open(document.data(), static_cast<uint32_t>(document.size())));
    ASSERT_TRUE(material->Read(reader));

    // Scale 2, 3, 4 lies on the diagonal and translation 1, 2, 3 in elements 12 to 14, so a
    // transposed or partly copied read would fail the comparison.
    const std::array<float, 16> box{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    material->SetFloatArray(H("box_mat"), box.data(), 16, "box_mat");
    std::array<float, 16> read{};
    ASSERT_TRUE(services.GetMaterialMatrix(material, "box_mat", read.data()));
    EXPECT_EQ(read, box);
    EXPECT_TRUE(Glow::IsPlaced(read.data()));
    // A name the material does not know gives false, not a zero matrix.
    EXPECT_FALSE(services.GetMaterialMatrix(material, "no_such_matrix", read.data()));
    material_test::RecordingMaterial other(rig.journal, "other");
    EXPECT_FALSE(services.GetMaterialMatrix(&other, "box_mat", read.data())) << "not an engine material";
    // Pairs with the AddRef after new; the host and renderer the material was built on are still
    // alive here.
    material->Release();
}

}  // namespace
}  // namespace zubo::render::pipeline_test
