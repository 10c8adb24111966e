#pragma once

#include <cstdint>

#include "engine/render/primitives/primitives_registry.h"
#include "tests/support/null_renderer.h"

namespace zubo::render::text_test {

// A renderer whose primitives come from the process's registry, as the render module's do: the
// text drawer's glyph pages.
class PrimitivesRenderer : public zubo::testing::NullRenderer {
public:
    IPrimitives* CreatePrimitives(uint32_t primitiveType, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, primitiveType, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* primitives) override { PrimitivesRegistry::Instance().Destroy(primitives); }
};

}  // namespace zubo::render::text_test
