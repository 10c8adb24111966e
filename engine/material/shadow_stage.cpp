/*
 * Fills a pipeline stage with two blur passes and gives it the quad they are drawn with. Setup
 * adds the passes through AddBlurPass, which builds a material from a named technique and records
 * it with its input and target. The stage is borrowed by reference and has to outlive this object.
 * It is initialised last, once both passes and the quad exist.
 */
#include "engine/material/shadow_stage.h"

#include "engine/render/i_material.h"
#include "engine/render/i_pipeline_stage.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

bool ShadowStage::AddBlurPass(IRenderer& renderer, const char* name, const char* techniqueName, ITexture* input,
                              IRenderTarget* target) {
    ITechnique* technique = renderer.CreateTechniqueByFullName(techniqueName);
    if (technique == nullptr) {
        common::LogError("[shadow] technique %s is not found!", techniqueName);
        return false;
    }
    IMaterial* material = renderer.CreateMaterialFromTechnique(technique);
    // Given back on both outcomes, before the material is checked, so the failure path below needs
    // no release of its own.
    technique->Release();
    if (material == nullptr) {
        common::LogError("[shadow] no material for technique %s!", techniqueName);
        return false;
    }
    IPipelineStage::PassRecord& record = stage.AddPassRecord(name);
    record.material = material;
    // The pass record gets its own reference to the input, apart from the caller's; a null input
    // is stored as it is.
    if (input != nullptr) {
        input->AddRef();
    }
    record.inputs[0] = input;
    record.target = target;
    return true;
}

bool ShadowStage::Setup(IRenderer& renderer, IRenderTarget* finalTarget, IRenderTarget* tempTarget, ITexture* shadowMap,
                        ITexture* tempTexture) {
    // The order is the data flow: the first pass writes the temporary target and the second reads
    // the temporary texture. A first failure stops the second pass from being added.
    if (!AddBlurPass(renderer, "esm rt0", "common\\pipeline\\smooth_shadow.fx::HorBlur", shadowMap, tempTarget) ||
        !AddBlurPass(renderer, "esm rt1", "common\\pipeline\\smooth_shadow.fx::VerBlur", tempTexture, finalTarget)) {
        return false;
    }
    return stage.CreateQuadGeometry(2, kQuadVertexFormat) && stage.Init();
}

}  // namespace zubo::render
