#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/i_material.h"

namespace zubo::render::stand_in {

// A material of the tests: a technique, a sort value, a culling answer, a blend-buffer answer, a
// transparency mode and the macros its technique declares; the textures, floats and float arrays set on it are
// kept by name; everything else is inert.
class StandInMaterial final : public IMaterial {
public:
    explicit StandInMaterial(ITechnique* technique = nullptr, uint32_t sortKey = 0)
        : technique(technique), sortKey(sortKey) {}

    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    ITechnique* GetTechnique() override { return technique; }
    uint32_t GetTechniqueVariant() override { return 0; }
    void SetTechnique(ITechnique* value, uint32_t) override { technique = value; }
    // Only the macros the test gave it a value of.
    bool SetMacro(const char* macro, const char* value) override {
        const auto found = macroValues.find(macro);
        if (found == macroValues.end()) {
            return false;
        }
        found->second = value;
        return true;
    }
    const char* GetMacro(const char* macro) override {
        const auto found = macroValues.find(macro);
        return found != macroValues.end() ? found->second.c_str() : nullptr;
    }
    bool HasMacro(const char* macro) override {
        return macro != nullptr && std::find(macros.begin(), macros.end(), macro) != macros.end();
    }
    void UndoMacro(const char*) override {}
    ITexture* GetTexture(uint32_t key) override { return key == diffuseKey ? diffuse : nullptr; }
    void SetParam(IShaderParam*) override {}
    void RestoreParam(IShaderParam*) override {}
    uint8_t GetAlphaRef() override { return alphaRef; }
    void SetAlphaRef(uint8_t) override {}
    uint8_t GetAlpha() override { return 255; }
    void SetAlpha(uint8_t) override {}
    uint8_t GetTransparentMode() override { return transparentMode; }
    void SetTransparentMode(uint8_t) override {}
    void PushTransparentMode() override {}
    void PopTransparentMode() override {}
    bool OverrideTransparentMode(uint8_t, bool) override { return false; }
    void RestoreTransparentMode() override {}
    bool IsOpaque() override { return true; }
    void RebuildTechniques() override { ++rebuilds; }
    void RebuildTechniquesAsync() override {}
    void SetFlagBit2(bool) override {}
    void SetInstanceSetting(uint32_t) override {}
    void RefreshFromSource() override {}
    uint32_t GetType() override { return 0; }
    bool Read(ISerializer&) override { return false; }
    bool Write(ISerializer&) override { return false; }
    void SetQueryParameters(const QueryParameters*) override {}
    bool SetTechniqueByName(int32_t, const char*) override { return false; }
    void SetTextureFile(uint32_t, const char*, const char*) override {}
    void SetTexture(uint32_t, ITexture* texture, const char* var) override {
        texturesSet.emplace_back(var != nullptr ? var : "");
        namedTextures[var != nullptr ? var : ""] = texture;
    }
    void SetVarBool(uint32_t, bool, const char*) override {}
    void SetVarInt(uint32_t, int32_t, const char*) override {}
    void SetVarFloat(uint32_t, float value, const char* var) override { floats[var != nullptr ? var : ""] = value; }
    void SetFloatArray(uint32_t, const float* data, uint32_t count, const char* var) override {
        floatArrays[var != nullptr ? var : ""].assign(data, data + count);
    }
    // A parameter the test declared answers the float type.
    uint32_t GetVarType(uint32_t key) override { return declared.count(key) != 0 ? 1 : 0; }
    bool GetVarBool(uint32_t, bool*) override { return false; }
    bool GetVarFloat(uint32_t, float*) override { return false; }
    bool GetVarVector4(uint32_t, float*) override { return false; }
    bool FindAlphaRef(uint8_t*) override { return false; }
    bool FindAlpha(uint8_t*) override { return false; }
    bool HasMacroSet() override { return false; }
    void RebuildTechniquesAsync(MatICallBack*) override {}
    uint32_t GetSortKey() override { return sortKey; }
    bool GetCullBack(bool* out) override {
        *out = cullBack;
        return true;
    }
    bool IsBlendBufferSupported() override { return blendBuffer; }
    // The matrix of the sampler when the table holds one; notes whether the draw bound a texture.
    bool GetTextureMatrix(uint32_t sampler, bool drawBindsTexture, float* out) override {
        drawBoundTexture = drawBindsTexture;
        const auto found = textureMatrices.find(sampler);
        if (found == textureMatrices.end()) {
            return false;
        }
        std::copy(found->second.begin(), found->second.end(), out);
        return true;
    }
    std::vector<TextureParamInfo> GetTextureParams() override { return textureParams; }
    bool SetBuiltinTexture(uint32_t slot, ITexture* texture) override {
        builtinTextures[slot] = texture;
        return refusedSlots.count(slot) == 0;
    }
    bool SetBuiltinMatrix(uint32_t slot, const float* matrix) override { return Builtin(slot, matrix, 16); }
    bool SetBuiltinVector(uint32_t slot, const float* vector) override { return Builtin(slot, vector, 4); }
    bool SetBuiltinArray(uint32_t slot, const float* vectors, uint32_t count) override {
        return Builtin(slot, vectors, 4 * count);
    }

    ITechnique* technique;
    uint32_t sortKey;
    bool cullBack = true;
    bool blendBuffer = false;
    uint8_t transparentMode = 1;
    // The texture under its key (1 unless a test names another) and the alpha reference.
    static constexpr uint32_t kDiffuseKey = 1;
    uint32_t diffuseKey = kDiffuseKey;
    ITexture* diffuse = nullptr;
    uint8_t alphaRef = 0;
    std::string name = "stand_in_material";
    // The float arrays set, by parameter name.
    std::map<std::string, std::vector<float>> floatArrays;
    std::map<std::string, float> floats;
    std::vector<std::string> macros;
    std::map<std::string, std::string> macroValues;
    // The texture parameters it answers, and the names of the textures set on it in turn.
    std::vector<TextureParamInfo> textureParams;
    std::vector<std::string> texturesSet;
    std::map<uint32_t, std::array<float, 16>> textureMatrices;
    // The textures of the built-in slots, by slot; the values of the others; the slots refused.
    std::map<uint32_t, ITexture*> builtinTextures;
    std::map<uint32_t, std::vector<float>> builtinValues;
    std::set<uint32_t> refusedSlots;
    // The parameter keys it declares, and the last texture set under each name.
    std::set<uint32_t> declared;
    std::map<std::string, ITexture*> namedTextures;
    bool drawBoundTexture = false;
    int references = 1;
    int rebuilds = 0;

private:
    bool Builtin(uint32_t slot, const float* values, uint32_t count) {
        if (refusedSlots.count(slot) != 0)
            return false;
        builtinValues[slot].assign(values, values + count);
        return true;
    }
};

}  // namespace zubo::render::stand_in
