#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zubo::render {

class IMaterialTexTransController;
class ISerializer;
class MatICallBack;
class IShaderParam;
class ITechnique;
class ITexture;

// Key/value pairs after '?' in a material group's resource name.
using QueryParameters = std::map<std::string, std::string>;

// A texture parameter of a material: its name, its key (HashString of the name) and the identity value
// of the texture it holds (0 for none).
struct TextureParamInfo {
    std::string name;
    uint32_t key = 0;
    uint32_t identity = 0;
};

// A material or a material instance, as material groups and their controllers drive it.
class IMaterial {
public:
    // Bit of the type word: read from the material's own file. The low seven bits are the kind.
    static constexpr uint32_t kTypeOwnFile = 0x80;

    virtual void AddRef() = 0;
    // At zero a material goes back to its manager.
    virtual void Release() = 0;
    virtual const char* GetName() = 0;
    virtual ITechnique* GetTechnique() = 0;
    virtual uint32_t GetTechniqueVariant() = 0;
    virtual void SetTechnique(ITechnique* technique, uint32_t variant) = 0;
    // Its macro set; setting can be refused.
    virtual bool SetMacro(const char* name, const char* value) = 0;
    virtual const char* GetMacro(const char* name) = 0;
    virtual bool HasMacro(const char* name) = 0;
    virtual void UndoMacro(const char* name) = 0;
    // The texture under a key (HashString of the parameter name); null when none.
    virtual ITexture* GetTexture(uint32_t key) = 0;
    // Its texture-transform animations; null for a material that keeps none.
    virtual IMaterialTexTransController* FindTexTransController() { return nullptr; }
    // Takes the parameter's value.
    virtual void SetParam(IShaderParam* param) = 0;
    // Goes back to its own value for the parameter.
    virtual void RestoreParam(IShaderParam* param) = 0;
    virtual uint8_t GetAlphaRef() = 0;
    virtual void SetAlphaRef(uint8_t value) = 0;
    virtual uint8_t GetAlpha() = 0;
    virtual void SetAlpha(uint8_t value) = 0;
    virtual uint8_t GetTransparentMode() = 0;
    virtual void SetTransparentMode(uint8_t mode) = 0;
    // Remembers the mode and switches to mode 2.
    virtual void PushTransparentMode() = 0;
    virtual void PopTransparentMode() = 0;
    virtual bool OverrideTransparentMode(uint8_t mode, bool flag) = 0;
    virtual void RestoreTransparentMode() = 0;
    // Mode 1 or 3.
    virtual bool IsOpaque() = 0;
    virtual void RebuildTechniques() = 0;
    // Without a completion callback.
    virtual void RebuildTechniquesAsync() = 0;
    virtual void SetFlagBit2(bool set) = 0;
    // 0 or 1.
    virtual void SetInstanceSetting(uint32_t value) = 0;
    // An instance takes its source material's state again.
    virtual void RefreshFromSource() = 0;
    virtual uint32_t GetType() = 0;
    // At the serializer's cursor.
    virtual bool Read(ISerializer& serializer) = 0;
    virtual bool Write(ISerializer& serializer) = 0;
    // The query parameters of the group that loads it; the group keeps them.
    virtual void SetQueryParameters(const QueryParameters* parameters) = 0;

    // What scripts reach. Variables are keyed by their name id (HashString of the name), the name
    // passed beside it; the material decides whether a name and kind match one of its variables.
    enum VarType : uint32_t { kVarBool = 1, kVarFloat = 5, kVarVector4 = 7, kVarTexture = 9 };
    // Type 0 a simple technique file, 1 "effect file::technique".
    virtual bool SetTechniqueByName(int32_t type, const char* name) = 0;
    virtual void SetTextureFile(uint32_t id, const char* path, const char* name) = 0;
    virtual void SetTexture(uint32_t id, ITexture* texture, const char* name) = 0;
    virtual void SetVarBool(uint32_t id, bool value, const char* name) = 0;
    virtual void SetVarInt(uint32_t id, int32_t value, const char* name) = 0;
    virtual void SetVarFloat(uint32_t id, float value, const char* name) = 0;
    virtual void SetFloatArray(uint32_t id, const float* data, uint32_t count, const char* name) = 0;
    // 0 when the material has no variable of the id.
    virtual uint32_t GetVarType(uint32_t id) = 0;
    virtual bool GetVarBool(uint32_t id, bool* out) = 0;
    virtual bool GetVarFloat(uint32_t id, float* out) = 0;
    virtual bool GetVarVector4(uint32_t id, float* out) = 0;
    // False when the material has no alpha reference, or no alpha.
    virtual bool FindAlphaRef(uint8_t* out) = 0;
    virtual bool FindAlpha(uint8_t* out) = 0;
    // Whether it has a static macro set at all.
    virtual bool HasMacroSet() = 0;
    // Takes the callback.
    virtual void RebuildTechniquesAsync(MatICallBack* callback) = 0;

    // What draw items read.
    // 32-bit sort value: technique, textures and alpha reference.
    virtual uint32_t GetSortKey() = 0;
    // Whether back faces are culled; a material that answers false forbids culling on its items.
    virtual bool GetCullBack(bool* out) = 0;
    // Whether its technique may draw into the blend buffer.
    virtual bool IsBlendBufferSupported() = 0;
    // The texture matrix of a sampler: that of the material's texture for the technique parameter
    // sampled there (unless the draw binds a texture of its own there), else that of its
    // texture-transform stage of that number. False, and nothing written, when neither has one.
    virtual bool GetTextureMatrix(uint32_t sampler, bool drawBindsTexture, float* out) {
        (void)sampler;
        (void)drawBindsTexture;
        (void)out;
        return false;
    }
    // Its texture parameters in the order of its parameter table; none without a table.
    virtual std::vector<TextureParamInfo> GetTextureParams() { return {}; }
    // The texture of a built-in slot (an engine semantic below 37); false when the material has none there.
    virtual bool SetBuiltinTexture(uint32_t slot, ITexture* texture) { return false; }
    // Values of built-in slots: a matrix of 16 floats, a vector of 4, an array of that many 4-float vectors.
    virtual bool SetBuiltinMatrix(uint32_t slot, const float* matrix) { return false; }
    virtual bool SetBuiltinVector(uint32_t slot, const float* vector) { return false; }
    virtual bool SetBuiltinArray(uint32_t slot, const float* vectors, uint32_t count) { return false; }
    // The screen size of the model drawing with the material, while the renderer wants it.
    virtual void SetScreenSizeValue(float) {}
    virtual float GetScreenSizeValue() { return 0.0f; }

protected:
    virtual ~IMaterial() = default;
};

}  // namespace zubo::render
