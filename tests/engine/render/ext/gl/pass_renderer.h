#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/material/effect_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/primitives/primitives_registry.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_renderer.h"

namespace zubo::render::ext_gl_test {

// Techniques of the fixture effects, materials over them, quads made as primitives.
class PassRenderer final : public zubo::testing::NullRenderer {
public:
    explicit PassRenderer(material_test::StandInHost& host) : host(host) {}

    ITechnique* CreateTechnique(const char* file, const char* name, ShaderMacro*, bool, const char*) override {
        std::unique_ptr<EffectTechnique> loaded = material_test::LoadSemanticTechnique(host, file, name);
        if (loaded == nullptr) {
            return nullptr;
        }
        // One reference for the caller and one the test keeps, as it deletes them itself.
        loaded->AddRef();
        loaded->AddRef();
        return techniques.emplace_back(std::move(loaded)).get();
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }
    void AddRenderContext(RenderContext*) override {}
    bool GetViewportSize(int32_t* width, int32_t* height) override {
        *width = viewportWidth;
        *height = viewportHeight;
        return true;
    }

    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;

    material_test::StandInHost& host;
    std::vector<std::unique_ptr<EffectTechnique>> techniques;
    std::deque<material_test::ParamMaterial> materials;
};

struct Rect {
    int left, top, right, bottom;
};

// A white quad over the pixel rectangle of a viewport of that size, centred on the origin, one unit a
// pixel; the caller destroys it through the renderer.
inline IPrimitives* MakeScreenQuad(PassRenderer& renderer, const Rect& rect, int width, int height) {
    IPrimitives* quad = renderer.CreatePrimitives(kPrimitiveQuadList, kLayoutPosition | kLayoutDiffuse, 0);
    quad->Create(1, -1, 0, true);
    const float left = static_cast<float>(rect.left) - width / 2.0f;
    const float right = static_cast<float>(rect.right) - width / 2.0f;
    const float top = height / 2.0f - static_cast<float>(rect.top);
    const float bottom = height / 2.0f - static_cast<float>(rect.bottom);
    quad->SetVertexXYZColor(0, left, top, 0.0f, 0xFFFFFFFF);
    quad->SetVertexXYZColor(1, right, top, 0.0f, 0xFFFFFFFF);
    quad->SetVertexXYZColor(2, right, bottom, 0.0f, 0xFFFFFFFF);
    quad->SetVertexXYZColor(3, left, bottom, 0.0f, 0xFFFFFFFF);
    quad->UploadStream(0);
    quad->Draw(-1, -1);
    return quad;
}

}  // namespace zubo::render::ext_gl_test
