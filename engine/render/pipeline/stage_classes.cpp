/*
 * Builds pipeline stages from the class names of a description and adds what each kind of stage
 * needs beyond the common PipelineStage. The PrepareParams overrides work from the redirect size
 * or reset state, then return the base's result, so the base step runs last. Shader values are
 * addressed by pass index, which ties them to the pass order of the description. Stages with their
 * own Draw or DrawGeometryPass reach the device through the pipeline services.
 */
#include "engine/render/pipeline/stage_classes.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "engine/render/pipeline/stage_parameters.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

// Each instantiation has the same signature whatever the stage, so its address fits the StageMaker
// pointers of the table.
template <typename Stage>
std::unique_ptr<PipelineStage> Make(PostProcessPipeline& pipeline, IPipelineServices& services) {
    return std::make_unique<Stage>(pipeline, services);
}

using StageMaker = std::unique_ptr<PipelineStage> (*)(PostProcessPipeline&, IPipelineServices&);

// The table is built at the first call and shared afterwards. Names match exactly, case included,
// and need not equal the C++ class: "Halo" and "Glow" both give a Glow.
const std::map<std::string, StageMaker>& StageMakers() {
    static const std::map<std::string, StageMaker> makers{
        {"Base", Make<PipelineStage>},
        {"Bloom", Make<Bloom>},
        {"Dof_DX", Make<DofDX>},
        {"AreaBlur", Make<AreaBlur>},
        {"Glow", Make<Glow>},
        {"Halo", Make<Glow>},
        {"Hdr", Make<Hdr>},
        {"Distortion", Make<Distortion>},
        {"ColorGrading", Make<ColorGrading>},
        {"GaussanBlur", Make<GaussanBlur>},
        {"LenDirty", Make<LenDirty>},
        {"SunShaft", Make<SunShaftPost>},
    };
    return makers;
}

}  // namespace

std::unique_ptr<PipelineStage> MakePipelineStage(const std::string& className, PostProcessPipeline& pipeline,
                                                 IPipelineServices& services) {
    auto found = StageMakers().find(className);
    if (found == StageMakers().end()) {
        // An unknown name isn't fatal here; the caller has to check for null.
        common::LogError("Unknown pipeline stage class [%s]", className.c_str());
        return nullptr;
    }
    return found->second(pipeline, services);
}

// Counts passed to SetFloats are floats, not pairs: the 16 down-sample pairs make 32. Passes 2 and
// 3 get the same weights and differ only in their offsets, so both directions blur alike.
bool Bloom::PrepareParams() {
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    const stage_params::BloomParams bloom = stage_params::Bloom(float(width), float(height));
    SetFloats(0, "DownSampleOffsets", bloom.downSampleOffsets.data(), 32);
    SetFloats(1, "BrightnessSampleOffsets", bloom.brightnessOffsets.data(), 8);
    SetFloats(2, "HorizontalBloomSampleOffsets", bloom.horizontalOffsets.data(), 5);
    SetFloats(2, "HorizontalBloomWeights", bloom.weights.data(), 5);
    SetFloats(3, "VerticalBloomSampleOffsets", bloom.verticalOffsets.data(), 5);
    SetFloats(3, "VerticalBloomWeights", bloom.weights.data(), 5);
    return PipelineStage::PrepareParams();
}

bool DofDX::PrepareParams() {
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    const auto taps = stage_params::DofFilterTaps(float(width), float(height));
    // The size counts floats: 24 for the 12 taps.
    SetFloats(0, "filterTaps", taps.data(), static_cast<uint32_t>(taps.size()));
    return PipelineStage::PrepareParams();
}

// Only keeps the kernel texts, since evaluating them needs the redirect size, which PrepareParams
// asks for. An empty list selects the default kernel.
bool GaussanBlur::Unserialize(const PipelineStageSer& declaration) {
    kernels = declaration.kernels;
    return PipelineStage::Unserialize(declaration);
}

bool GaussanBlur::PrepareParams() {
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    std::optional<std::vector<float>> kernel;
    // Three outcomes: no entries give the default 13 entries (52 floats), entries that all
    // evaluate give four floats each, and a failed expression leaves the optional empty, so no
    // kernel is set below. The assignment inside the condition is deliberate: it stores the result
    // and tests whether there is one.
    if (kernels.empty()) {
        kernel = stage_params::DefaultBlurKernel(float(width));
    } else if ((kernel = stage_params::EvaluateKernel(kernels, float(width), float(height)))) {
        common::LogInfo(
            "Custom Gaussian Blur Kernel Size is %d, make sure effect(.zfx, .ps, .vs) Variable PixelKernelWeight is "
            "of the same size.",
            static_cast<int>(kernels.size()));
    }
    if (kernel) {
        for (uint32_t pass : {0u, 1u}) {
            SetFloats(pass, "PixelKernelWeight", kernel->data(), static_cast<uint32_t>(kernel->size()));
        }
    }
    return PipelineStage::PrepareParams();
}

bool LenDirty::PrepareParams() {
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    const stage_params::LenDirtyParams dirt = stage_params::LenDirty(float(width), float(height));
    SetFloats(0, "_Gain", &dirt.gain, 1);
    SetFloats(0, "_Threshold", &dirt.threshold, 1);
    // The offsets array starts at 0 but its passes start at 1, hence the shift: pass 3 reads
    // offsets[2].
    for (uint32_t pass = 1; pass <= 3; ++pass) {
        SetFloats(pass, "_Offset", dirt.offsets[pass - 1].data(), 4);
    }
    SetFloats(4, "_BloomIntensity", &dirt.bloomIntensity, 1);
    SetFloats(4, "_Dirtiness", &dirt.dirtiness, 1);
    SetFloats(4, "_BloomColor", dirt.bloomColor.data(), 4);
    return PipelineStage::PrepareParams();
}

bool AreaBlur::Init(const PipelineStageSer& declaration) {
    // Four vertices for each of the 50 areas AddArea admits, 200 in all, so later rebuilds of the
    // list don't reallocate.
    areaVertices.reserve(kMaxAreas * 4);
    return PipelineStage::Init(declaration);
}

bool AreaBlur::PrepareParams() {
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    const std::vector<float> kernel = stage_params::AreaBlurKernel(float(width), float(height));
    // Both blur passes take the same 45 floats, as every entry carries an x and a y offset.
    for (uint32_t pass : {1u, 2u}) {
        SetFloats(pass, "GaussianBlurParam", kernel.data(), static_cast<uint32_t>(kernel.size()));
    }
    return PipelineStage::PrepareParams();
}

void AreaBlur::AddArea(float left, float top, float right, float bottom) {
    if (areas.size() >= kMaxAreas) {
        return;
    }
    areas.push_back({left, top, right, bottom});
    // The vertices are only marked stale; the next geometry pass rebuilds them once, however many
    // areas were added.
    areasChanged = true;
}

void AreaBlur::ClearAreas() {
    areas.clear();
    areasChanged = true;
}

// The area vertices are a list apart from the base stage's quads, so both have to be released.
void AreaBlur::ReleaseQuads() {
    PipelineStage::ReleaseQuads();
    services.ReleaseQuads(areaVertices);
}

// Draws one quad per area in a single call, rebuilding the vertices first if the areas changed.
// Without a target or areas it returns before touching either, and a pending change stays pending.
void AreaBlur::DrawGeometryPass(Pass& pass) {
    RenderTarget* target = pass.target;
    if (target == nullptr || areas.empty()) {
        return;
    }
    const Viewport& viewport = target->GetViewport();
    if (areasChanged) {
        areaVertices.assign(areas.size() * 4, QuadVertex{});
        // An empty viewport counts as one pixel, which keeps the divisions below from dividing by
        // zero.
        const float width = viewport.width > 0 ? float(viewport.width) : 1.0f;
        const float height = viewport.height > 0 ? float(viewport.height) : 1.0f;
        for (size_t i = 0; i < areas.size(); ++i) {
            const auto& [left, top, right, bottom] = areas[i];
            const float xs[4] = {left, right, right, left};
            const float ys[4] = {top, top, bottom, bottom};
            for (int c = 0; c < 4; ++c) {
                // Corners run top left, top right, bottom right, bottom left. The half pixel
                // shifts the position only: on a 1000 x 500 viewport a corner at (100, 50) is
                // placed at (99.5, 49.5) with texture coordinates (0.1, 0.1).
                areaVertices[i * 4 + c] =
                    QuadVertex{xs[c] - 0.5f, ys[c] - 0.5f, 0.0f, 1.0f, 0xFFFFFFFF, xs[c] / width, ys[c] / height};
            }
        }
        // The list is the same object after a rebuild, so a new generation number is what tells
        // its new contents from the old.
        areaGeneration = NewQuadGeneration();
        areasChanged = false;
    }
    target->Apply();
    QuadDraw draw;
    draw.material = pass.record.material;
    draw.textures = {pass.record.inputs[0]};
    draw.layout = kPreTransformedQuadLayout;
    draw.vertices = &areaVertices;
    draw.generation = areaGeneration;
    draw.firstQuad = 0;
    draw.quadCount = static_cast<uint32_t>(areas.size());
    services.DrawQuads(draw);
}

bool Hdr::PrepareParams() {
    // Forgets the previous frame, so the next Draw reports a very long step: at time 12 it passes
    // 100012.
    lastTime = kNeverDrawn;
    return PipelineStage::PrepareParams();
}

void Hdr::Draw() {
    const double now = services.GetTime();
    // Subtracted as doubles and narrowed afterwards, so a short frame isn't lost when the clock
    // value is large.
    const float passed = static_cast<float>(now - lastTime);
    SetFloats(6, "time_passed", &passed, 1);
    lastTime = now;
    PipelineStage::Draw();
}

bool Glow::IsPlaced(const float matrix[16]) {
    for (int i = 0; i < 16; ++i) {
        // In a 4 x 4 matrix the indices divisible by 5 (0, 5, 10, 15) are the diagonal.
        const float identity = i % 5 == 0 ? 1.0f : 0.0f;
        if (std::fabs(matrix[i] - identity) > 0.0001f) {
            return true;
        }
    }
    return false;
}

void Glow::DrawGeometryPass(Pass& pass) {
    float box[16];
    // The order matters: the box matrix is uninitialised until GetMaterialMatrix succeeds, and
    // only then may IsPlaced read it. A matrix still at identity draws nothing.
    if (pass.target == nullptr || !services.GetMaterialMatrix(pass.record.material, "box_mat", box) || !IsPlaced(box)) {
        return;
    }
    pass.target->Apply();
    services.DrawBox(pass.record.material, pass.record.inputs);
}

void ColorGrading::Draw() {
    PipelineStage::Draw();
    IMaterial* material = PassMaterial(0);
    ITexture* lut = material != nullptr ? material->GetTexture(common::HashString("texture_lut")) : nullptr;
    if (lut != nullptr) {
        uint32_t width = 0;
        uint32_t height = 0;
        lut->GetSize(&width, &height);
        // Only the width is used; the height is fetched because GetSize fills both.
        material->SetVarFloat(common::HashString("lut_size"), float(width), "lut_size");
    }
}

// Draws all passes but the last, lets the services set up the shaft on the materials of all of
// them, then draws the last. With four passes, 0 to 2 come before ApplySunShaft and 3 after it.
// The early return keeps passes.back() valid.
void SunShaftPost::Draw() {
    if (passes.empty()) {
        return;
    }
    for (size_t i = 0; i + 1 < passes.size(); ++i) {
        DrawQuadPass(passes[i]);
    }
    std::vector<IMaterial*> materials;
    for (const Pass& pass : passes) {
        materials.push_back(pass.record.material);
    }
    services.ApplySunShaft(materials);
    DrawQuadPass(passes.back());
    SetState(1);
}

}  // namespace zubo::render
