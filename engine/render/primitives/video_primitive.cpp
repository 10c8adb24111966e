#include "engine/render/primitives/video_primitive.h"

#include <array>

#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/render_context.h"

namespace zubo::render {
namespace {

// Position, diffuse colour and one texture-coordinate pair.
constexpr uint32_t kQuadLayout = kLayoutPosition | kLayoutDiffuse | 0x100;

struct Corner {
    float x;
    float y;
    float u;
    float v;
};

// Top-left, top-right, bottom-right, bottom-left in clip space; the picture's first row at the top.
constexpr std::array<Corner, 4> kCorners{
    {{-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 0.0f, 1.0f}}};

}  // namespace

VideoPrimitive::~VideoPrimitive() {
    if (quad != nullptr) {
        renderer.DestroyPrimitives(quad);
    }
}

bool VideoPrimitive::Build() {
    if (quad != nullptr) {
        return true;
    }
    ITechnique* technique = renderer.CreateTechnique(kEffect, kTechnique, nullptr, false, nullptr);
    if (technique == nullptr) {
        return false;
    }
    IMaterial* material = renderer.CreateMaterialFromTechnique(technique);
    technique->Release();
    if (material == nullptr) {
        return false;
    }
    IPrimitives* made = renderer.CreatePrimitives(kPrimitiveQuadList, kQuadLayout, 0);
    if (made != nullptr) {
        made->Create(1, -1, 0, true);
        for (uint32_t v = 0; v < kCorners.size(); ++v) {
            made->SetVertexPosUV(v, kCorners[v].x, kCorners[v].y, 0.0f, kCorners[v].u, kCorners[v].v, 0xFFFFFFFF);
        }
        made->UploadStream(0);
        // Clip space already: a shader that places the quad by the world matrix keeps it where it is.
        made->SetWorldMatrix(RenderContext::kIdentityMatrix.data());
        // Neither winding may hide the picture.
        const std::array<uint32_t, 4> noCulling{0, 0, 0, 0};
        made->SetRasterDesc(noCulling.data());
        made->SetMaterial(material);
    }
    material->Release();
    quad = made;
    return quad != nullptr;
}

void VideoPrimitive::Draw() {
    if (quad != nullptr) {
        quad->Draw(-1, -1);
    }
}

}  // namespace zubo::render
