#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterial;
class IMaterialGroup;
class IMaterialGroupData;
class IShaderParam;
class ITechnique;
class ITexture;

// Told when the instances of a group changed.
class IMaterialGroupCallback {
public:
    virtual ~IMaterialGroupCallback() = default;
    virtual void OnMaterialsChanged(IMaterialGroup* group) = 0;
};

// One source of overrides on every instance of a group. Parameters are keyed by HashString of
// their name; setters by name take (key, value, name), setters by id (semantic id, value).
class IMaterialController {
public:
    virtual ~IMaterialController() = default;
    // Kind 1: the technique of a full name "file::tech".
    virtual bool SetTechniqueByName(int32_t kind, const char* name) = 0;
    // False when it is the current one.
    virtual bool SetTechnique(ITechnique* technique) = 0;
    virtual bool HasMacro(const char* name) = 0;
    virtual const char* GetMacro(const char* name) = 0;
    virtual void SetMacro(const char* name, const char* value) = 0;
    // 0: no change.
    virtual void SetTransparentMode(uint8_t mode) = 0;
    virtual uint8_t GetTransparentMode() = 0;
    // A factor on the material alpha.
    virtual void SetAlpha(float alpha) = 0;
    virtual float GetAlpha() = 0;
    virtual void SetTextureById(uint32_t id, ITexture* texture) = 0;
    virtual void SetTextureFile(uint32_t key, const char* path, const char* name) = 0;
    virtual void SetTexture(uint32_t key, ITexture* texture, const char* name) = 0;
    virtual void SetRenderTargetTexture(uint32_t key, const char* name, const char* targetName, bool flag) = 0;
    // These three answer whether some instance has a variable of the key with that kind.
    virtual bool SetBool(uint32_t key, bool value, const char* name) = 0;
    virtual bool SetInt(uint32_t key, int32_t value, const char* name) = 0;
    virtual bool SetFloat(uint32_t key, float value, const char* name) = 0;
    virtual void SetVector3(uint32_t key, const float* value, const char* name) = 0;
    virtual void SetVector4ById(uint32_t id, const float* value) = 0;
    virtual void SetVector4(uint32_t key, const float* value, const char* name) = 0;
    virtual void SetFloatArray(uint32_t key, const float* data, uint32_t count, const char* name) = 0;
    virtual void SetMatrixById(uint32_t id, const float* value) = 0;
    virtual void SetMatrix(uint32_t key, const float* value, const char* name) = 0;
    // count four-float vectors.
    virtual void SetVectorArray(uint32_t key, const float* data, uint32_t count, const char* name) = 0;
    virtual IShaderParam* GetParam(uint32_t key) = 0;
    virtual IShaderParam* GetParamById(uint32_t id) = 0;
    // The technique and the float, four-float and texture parameters by name.
    virtual void CopyTo(IMaterialController* other) = 0;
    virtual void Reset(bool quiet) = 0;
};

// What a drawn object holds to draw with material groups: its own instance of every material of
// its data objects, with the overrides of up to four controllers. Counted; the last Release
// hands it to the renderer.
class IMaterialGroup {
public:
    static constexpr uint32_t kControllerCount = 4;

    virtual ~IMaterialGroup() = default;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual void Clear() = 0;
    virtual void AddData(IMaterialGroupData* data) = 0;
    // The data objects the instances come from, in the order they were added; null out of range.
    virtual uint32_t GetDataCount() = 0;
    virtual IMaterialGroupData* GetData(uint32_t index) = 0;
    virtual void Reset() = 0;
    // Back to the materials of the data objects, the controllers' settings kept.
    virtual void ResetToData() = 0;
    virtual uint32_t GetMaterialCount() = 0;
    virtual IMaterial* GetMaterial(uint32_t index) = 0;
    // Listeners are not owned.
    virtual void AddCallback(IMaterialGroupCallback* callback) = 0;
    virtual void RemoveCallback(IMaterialGroupCallback* callback) = 0;
    virtual void RebuildTechniques() = 0;
    virtual void RebuildTechniquesAsync() = 0;
    virtual void ForceRebuildTechniques() = 0;
    // Made on the first request; null beyond the fourth.
    virtual IMaterialController* GetController(uint32_t index) = 0;
    virtual void SetAlphaRef(uint8_t value) = 0;
    virtual void SetFlagBit2(bool set) = 0;
    virtual void PushTransparentMode() = 0;
    virtual void PopTransparentMode() = 0;
    virtual bool OverrideTransparentMode(uint8_t mode, bool flag) = 0;
    virtual void RestoreTransparentMode() = 0;
    virtual bool IsAllOpaque() = 0;
    virtual void SetInstanceSetting(uint32_t value) = 0;
    virtual void CheckReload() = 0;
};

}  // namespace zubo::render
