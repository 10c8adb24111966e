/*
 * Declares the controller that holds one source's overrides for a material group, together with
 * the storage behind them. Named parameters and parameters set by id live in separate containers,
 * and both feed the same hand-out to instances. Technique and parameters are raw pointers with
 * manually counted references, which Reset gives back. Macro text is copied into fixed buffers, so
 * callers need not keep their strings.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"

namespace zubo::render {

class IMaterial;
class MaterialGroup;

// One source of overrides on a group's instances; its settings outlive instance rebuilds.
class MaterialController final : public IMaterialController {
public:
    // The group is kept by reference and used up to the destructor, so it must outlive the
    // controller.
    explicit MaterialController(MaterialGroup& group);
    ~MaterialController() override;
    // A copy would share the raw pointers without adding references, and both destructors would
    // then release them.
    MaterialController(const MaterialController&) = delete;
    MaterialController& operator=(const MaterialController&) = delete;

    bool SetTechniqueByName(int32_t kind, const char* name) override;
    bool SetTechnique(ITechnique* technique) override;
    bool HasMacro(const char* name) override;
    const char* GetMacro(const char* name) override;
    void SetMacro(const char* name, const char* value) override;
    void SetTransparentMode(uint8_t mode) override;
    uint8_t GetTransparentMode() override { return transparentMode; }
    void SetAlpha(float value) override;
    float GetAlpha() override { return alpha; }
    void SetTextureById(uint32_t id, ITexture* texture) override;
    void SetTextureFile(uint32_t key, const char* path, const char* name) override;
    void SetTexture(uint32_t key, ITexture* texture, const char* name) override;
    void SetRenderTargetTexture(uint32_t key, const char* name, const char* targetName, bool flag) override;
    bool SetBool(uint32_t key, bool value, const char* name) override;
    bool SetInt(uint32_t key, int32_t value, const char* name) override;
    bool SetFloat(uint32_t key, float value, const char* name) override;
    void SetVector3(uint32_t key, const float* value, const char* name) override;
    void SetVector4ById(uint32_t id, const float* value) override;
    void SetVector4(uint32_t key, const float* value, const char* name) override;
    void SetFloatArray(uint32_t key, const float* data, uint32_t count, const char* name) override;
    void SetMatrixById(uint32_t id, const float* value) override;
    void SetMatrix(uint32_t key, const float* value, const char* name) override;
    void SetVectorArray(uint32_t key, const float* data, uint32_t count, const char* name) override;
    IShaderParam* GetParam(uint32_t key) override;
    IShaderParam* GetParamById(uint32_t id) override;
    void CopyTo(IMaterialController* other) override;
    void Reset(bool quiet) override;

    // Null when this controller leaves the technique alone.
    ITechnique* GetTechnique() const { return technique; }
    // Its macros, then its parameters, onto one instance.
    void ApplyMacrosAndParams(IMaterial* instance) const;

private:
    // Includes the terminator, so names and values keep at most 63 characters.
    static constexpr size_t kMacroTextSize = 64;
    struct Macro {
        char name[kMacroTextSize];
        char value[kMacroTextSize];
    };
    struct NamedParam {
        // Unique within the list, since ParamByName searches before it appends.
        uint32_t key;
        IShaderParam* param;
        // Kept so that CopyTo can pass it to the other controller's setters.
        std::string name;
    };

    // The parameter, made on first use; null when the renderer makes none.
    IShaderParam* ParamByName(uint32_t key, const char* name, uint32_t type, uint32_t count);
    IShaderParam* ParamById(uint32_t id, uint32_t type, uint32_t count);
    // Defined in the .cpp file, so it can be instantiated from there alone.
    template <typename SetValue>
    void SetNamed(uint32_t key, const char* name, uint32_t type, uint32_t count, SetValue setValue);
    template <typename SetValue>
    void SetById(uint32_t id, uint32_t type, uint32_t count, SetValue setValue);
    void HandToInstances(IShaderParam* param);
    bool AnyInstanceHas(uint32_t key, uint32_t type) const;

    MaterialGroup& group;
    // Holds one reference while not null.
    ITechnique* technique = nullptr;
    // Kept in the order of first setting, which is also the order of replay; setting a macro again
    // keeps its place.
    std::vector<Macro> macros;
    uint8_t transparentMode = 0;
    float alpha = 1.0f;
    // Holds one reference per entry, released in Reset.
    std::vector<NamedParam> namedParams;
    // Also owns one reference per entry; replay runs in ascending id.
    std::map<uint32_t, IShaderParam*> paramsById;
};

}  // namespace zubo::render
