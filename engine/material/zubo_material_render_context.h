#pragma once

#include "engine/fx/vespra_material_render_context.h"

namespace zubo::render {

class ParamTable;

// How uniform expressions read a parameter table: vectors and scalars by name hash (bound run-time
// values first), curve animations by index, and the renderer's time in seconds. Made for one
// evaluation; the by-index and texture inputs are not served and keep the expressions' defaults.
class ZuboMaterialRenderContext final : public Vespra::IMaterialRenderContext {
public:
    explicit ZuboMaterialRenderContext(ParamTable& table) : table(table) {}

    // The output changes only when the table has the parameter.
    bool GetVectorParameter(uint32_t nameHash, float out[4]) override;
    void GetVectorParameterByIndex(int32_t, float[4]) override {}
    bool GetScalarParameter(uint32_t nameHash, float& out) override;
    void GetScalarParameterByIndex(int32_t, float&) override {}
    void GetTexture(int32_t, Vespra::TextureHandle&) override {}
    bool GetTextureByName(Vespra::Name name, Vespra::TextureHandle& out) override;
    void GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) override;
    void GetCurveValue(uint32_t index, float out[4]) override;
    // The installed time source's milliseconds in seconds; 0 without one.
    float GetTime() override;
    float GetRealTime() override { return GetTime(); }

private:
    ParamTable& table;
};

}  // namespace zubo::render
