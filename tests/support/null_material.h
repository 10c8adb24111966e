/*
 * Gives code that holds a material something to call without shaders, textures or a device.
 * Setters have empty bodies and getters return constants, so a parameter, macro or texture that is
 * set cannot be read back. The class has no fields, and one object can therefore serve for several
 * uses without carrying anything from one to the next.
 */
#pragma once

#include <cstdint>

#include "engine/render/i_material.h"

namespace zubo::testing {

// A material that holds nothing and draws nothing: test doubles derive from it and answer only
// the calls their test looks at. Counting is left to the doubles.
class NullMaterial : public render::IMaterial {
public:
    // AddRef and Release change nothing, so a Release does not destroy the object: whoever created
    // it ends its life, and it may stand on the stack.
    void AddRef() override {}
    void Release() override {}
    const char* GetName() override { return ""; }
    render::ITechnique* GetTechnique() override { return nullptr; }
    uint32_t GetTechniqueVariant() override { return 0; }
    void SetTechnique(render::ITechnique*, uint32_t) override {}
    // False, and the macro is not kept: HasMacro stays false and GetMacro null for the same name.
    bool SetMacro(const char*, const char*) override { return false; }
    const char* GetMacro(const char*) override { return nullptr; }
    bool HasMacro(const char*) override { return false; }
    void UndoMacro(const char*) override {}
    render::ITexture* GetTexture(uint32_t) override { return nullptr; }
    void SetParam(render::IShaderParam*) override {}
    void RestoreParam(render::IShaderParam*) override {}
    uint8_t GetAlphaRef() override { return 0; }
    void SetAlphaRef(uint8_t) override {}
    // The largest value of a uint8_t; SetAlpha(128) leaves it at 255.
    uint8_t GetAlpha() override { return 255; }
    void SetAlpha(uint8_t) override {}
    uint8_t GetTransparentMode() override { return 1; }
    void SetTransparentMode(uint8_t) override {}
    // No stack is behind Push and Pop, so calls that do not pair up have no effect either.
    void PushTransparentMode() override {}
    void PopTransparentMode() override {}
    bool OverrideTransparentMode(uint8_t, bool) override { return false; }
    void RestoreTransparentMode() override {}
    // Fixed, and not worked out from the alpha or the transparent mode. A double that overrides
    // GetAlpha or GetTransparentMode has to override this too if its test needs them to agree.
    bool IsOpaque() override { return true; }
    void RebuildTechniques() override {}
    void RebuildTechniquesAsync() override {}
    void SetFlagBit2(bool) override {}
    void SetInstanceSetting(uint32_t) override {}
    void RefreshFromSource() override {}
    uint32_t GetType() override { return 0; }
    bool Read(render::ISerializer&) override { return false; }
    bool Write(render::ISerializer&) override { return false; }
    void SetQueryParameters(const render::QueryParameters*) override {}
    bool SetTechniqueByName(int32_t, const char*) override { return false; }
    void SetTextureFile(uint32_t, const char*, const char*) override {}
    void SetTexture(uint32_t, render::ITexture*, const char*) override {}
    void SetVarBool(uint32_t, bool, const char*) override {}
    void SetVarInt(uint32_t, int32_t, const char*) override {}
    void SetVarFloat(uint32_t, float, const char*) override {}
    void SetFloatArray(uint32_t, const float*, uint32_t, const char*) override {}
    uint32_t GetVarType(uint32_t) override { return 0; }
    // False without writing the output, as in the other getters that report through a pointer. The
    // caller's variable keeps its old value, so it is meaningful only after a true answer.
    bool GetVarBool(uint32_t, bool*) override { return false; }
    bool GetVarFloat(uint32_t, float*) override { return false; }
    bool GetVarVector4(uint32_t, float*) override { return false; }
    bool FindAlphaRef(uint8_t*) override { return false; }
    bool FindAlpha(uint8_t*) override { return false; }
    bool HasMacroSet() override { return false; }
    // The callback is not called, so code that goes on only from it stays waiting unless a double
    // makes the call.
    void RebuildTechniquesAsync(render::MatICallBack*) override {}
    uint32_t GetSortKey() override { return 0; }
    bool GetCullBack(bool*) override { return false; }
    bool IsBlendBufferSupported() override { return false; }
};

}  // namespace zubo::testing
