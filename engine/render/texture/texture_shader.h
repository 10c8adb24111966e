#pragma once

#include <cstdint>

#include "engine/render/i_texture_shader.h"

namespace zubo::render {

class ShaderData;
struct ShaderParam;
struct ShaderStage;
class TextureMgr;
enum class ShaderParamType : uint32_t;

// Paints a target texture on the processor from a list of stages, at once or as a request that a loader worker
// runs; handing a request over leaves the shader with a fresh, empty list and no target.
class TextureShader final : public ITextureShader {
public:
    // Requests run on the manager's loader.
    explicit TextureShader(TextureMgr& textures);
    ~TextureShader();
    TextureShader(const TextureShader&) = delete;
    TextureShader& operator=(const TextureShader&) = delete;

    // The kinds 0 to 7 stand for ready-made codes; any other value is a code itself.
    bool AddStage(uint32_t operation, const Rect& rect) override;
    void ClearStages() override;
    void SetTarget(ITexture* target) override;
    void SetTextureParam(uint32_t stage, uint32_t param, ITexture* texture, const Rect* source) override;
    void SetColorParam(uint32_t stage, uint32_t param, uint32_t argb) override;
    void SetColor4Param(uint32_t stage, uint32_t param, float red, float green, float blue, float alpha) override;
    void SetHslParam(uint32_t stage, uint32_t param, float hue, float saturation, float luminance) override;
    void SetFloatParam(uint32_t stage, uint32_t param, float value) override;
    void SetMatrixParam(uint32_t stage, uint32_t param, const math3d::_Matrix4<float>& matrix) override;
    void Shade(bool threading, common::AsyncData** task) override;

    // The code a kind or code passed to AddStage stands for.
    static uint32_t StageCode(uint32_t operation);
    uint32_t GetStageCount() const;

private:
    // The parameter when the stage exists and the parameter has the type, else null with the error logged.
    ShaderParam* FindParam(uint32_t stage, uint32_t param, ShaderParamType type);

    TextureMgr& textures;
    ShaderData* data;
};

}  // namespace zubo::render
