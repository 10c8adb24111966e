/*
 * Stores a set of overrides (technique, macros, shader parameters, transparent mode and alpha) and
 * pushes changes to the instances of one material group. Macros and parameters go straight to the
 * instances, while technique, mode and alpha are stored and then spread by the group's Apply
 * calls. Typed setters funnel through two templates that find or create a parameter, write its
 * value and hand it out. ApplyMacrosAndParams replays the stored macros and parameters onto one
 * instance, and Reset undoes them on the instances before dropping them.
 */
#include "engine/material/material_controller.h"

#include <cstring>

#include "engine/material/material_group.h"
#include "engine/material/param_types.h"
#include "engine/render/i_material.h"
#include "engine/render/i_render_target.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_shader_param.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"

namespace zubo::render {
namespace {

// Textures a controller loads from files take the renderer's default load flags.
constexpr int32_t kTextureFileFlags = -3;

// Copies up to N - 1 bytes and terminates the result, so longer text is cut instead of
// overflowing. With N = 64, a 70-character text keeps 63 characters and the terminator lands at
// index 63. The text must not be null.
template <size_t N>
void CopyCut(char (&into)[N], const char* text) {
    const size_t length = strnlen(text, N - 1);
    std::memcpy(into, text, length);
    into[length] = '\0';
}

}  // namespace

MaterialController::MaterialController(MaterialGroup& group) : group(group) {}

// The quiet reset undoes macros and parameters on the instances and releases the held references.
// It walks the group's instances, so the group must still be alive here.
MaterialController::~MaterialController() { Reset(true); }

// Kind 1 is the one kind accepted. False covers a refused kind, a null name and a failed creation,
// but also a technique that is already set.
bool MaterialController::SetTechniqueByName(int32_t kind, const char* name) {
    if (kind != 1 || name == nullptr) {
        return false;
    }
    ITechnique* made = group.GetRenderer().CreateTechniqueByFullName(name);
    if (made == nullptr) {
        return false;
    }
    const bool changed = SetTechnique(made);
    // Drops the creation reference. SetTechnique took its own if it stored the technique, so this
    // leaves the controller holding exactly one.
    made->Release();
    return changed;
}

// Null removes the override. The result says whether the pointer changed, and the group is left
// alone when it did not.
bool MaterialController::SetTechnique(ITechnique* next) {
    if (next == technique) {
        return false;
    }
    // The new reference is taken before the old one is dropped, so tearing down the old technique
    // cannot take the new one with it.
    if (next != nullptr) {
        next->AddRef();
    }
    if (technique != nullptr) {
        technique->Release();
    }
    // Stored before the group applies, because GetTechnique must already report the new value by
    // then.
    technique = next;
    group.ApplyTechniques();
    return true;
}

bool MaterialController::HasMacro(const char* name) {
    if (name == nullptr) {
        return false;
    }
    for (const Macro& macro : macros) {
        if (std::strcmp(macro.name, name) == 0) {
            return true;
        }
    }
    for (IMaterial* instance : group.GetInstances()) {
        if (instance != nullptr && instance->HasMacro(name)) {
            return true;
        }
    }
    return false;
}

// The controller's own record wins over the instances, which are asked in group order. A pointer
// to an own record leads into the macros vector, so it lasts until SetMacro grows that vector or
// Reset clears it.
const char* MaterialController::GetMacro(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Macro& macro : macros) {
        if (std::strcmp(macro.name, name) == 0) {
            return macro.value;
        }
    }
    for (IMaterial* instance : group.GetInstances()) {
        const char* value = instance != nullptr ? instance->GetMacro(name) : nullptr;
        if (value != nullptr) {
            return value;
        }
    }
    return nullptr;
}

void MaterialController::SetMacro(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        return;
    }
    // Both texts are cut before the lookup, so an overlong name finds the record it made earlier;
    // names that share their first 63 characters share one record. The local copy also lets the
    // arguments point into a stored record, as GetMacro's result does, while the vector grows.
    Macro wanted;
    CopyCut(wanted.name, name);
    CopyCut(wanted.value, value);
    Macro* record = nullptr;
    for (Macro& macro : macros) {
        if (std::strcmp(macro.name, wanted.name) == 0) {
            record = &macro;
        }
    }
    if (record == nullptr) {
        record = &macros.emplace_back(wanted);
    } else {
        *record = wanted;
    }
    // The record pointer was taken after the vector grew, so it stays valid here. Instances
    // receive the cut text, the same that ApplyMacrosAndParams replays later.
    for (IMaterial* instance : group.GetInstances()) {
        if (instance != nullptr) {
            MaterialGroup::SetInstanceMacro(instance, record->name, record->value);
        }
    }
}

void MaterialController::SetTransparentMode(uint8_t mode) {
    transparentMode = mode;
    group.ApplyTransparentModes();
}

void MaterialController::SetAlpha(float value) {
    alpha = value;
    group.ApplyAlphas();
}

// The key alone decides a match. Type, count and name matter on first use; later calls get the
// existing parameter as it was made.
IShaderParam* MaterialController::ParamByName(uint32_t key, const char* name, uint32_t type, uint32_t count) {
    if (IShaderParam* found = GetParam(key)) {
        return found;
    }
    IShaderParam* made = group.GetRenderer().CreateShaderParam(name, type, count);
    if (made != nullptr) {
        // The list takes over the creation reference and Reset releases it. A null name is kept as
        // an empty string, since std::string cannot be built from null.
        namedParams.push_back({key, made, name != nullptr ? name : ""});
    }
    return made;
}

// Ids and keys are separate spaces: key 5 and id 5 lead to two different parameters.
IShaderParam* MaterialController::ParamById(uint32_t id, uint32_t type, uint32_t count) {
    if (IShaderParam* found = GetParamById(id)) {
        return found;
    }
    IShaderParam* made = group.GetRenderer().CreateShaderParamById(id, type, count);
    if (made != nullptr) {
        paramsById[id] = made;
    }
    return made;
}

// Instances are handed the same parameter object that the controller keeps, not a copy made here.
void MaterialController::HandToInstances(IShaderParam* param) {
    for (IMaterial* instance : group.GetInstances()) {
        if (instance != nullptr) {
            instance->SetParam(param);
        }
    }
}

// The value is written before the parameter is handed out, so instances receive it already filled.
// If the renderer makes no parameter, the call ends without effect.
template <typename SetValue>
void MaterialController::SetNamed(uint32_t key, const char* name, uint32_t type, uint32_t count, SetValue setValue) {
    if (IShaderParam* param = ParamByName(key, name, type, count)) {
        setValue(*param);
        HandToInstances(param);
    }
}

template <typename SetValue>
void MaterialController::SetById(uint32_t id, uint32_t type, uint32_t count, SetValue setValue) {
    if (IShaderParam* param = ParamById(id, type, count)) {
        setValue(*param);
        HandToInstances(param);
    }
}

void MaterialController::SetTextureById(uint32_t id, ITexture* texture) {
    SetById(id, kParamTexture, 1, [&](IShaderParam& param) { param.SetTexture(texture); });
}

void MaterialController::SetTextureFile(uint32_t key, const char* path, const char* name) {
    ITexture* texture = group.GetRenderer().LoadTexture(path, kTextureFileFlags, 0, 0, nullptr, 0);
    // Runs for a failed load too, so a null texture replaces the one set before. The load
    // reference is dropped only after the parameter has been given the texture.
    SetTexture(key, texture, name);
    if (texture != nullptr) {
        texture->Release();
    }
}

void MaterialController::SetTexture(uint32_t key, ITexture* texture, const char* name) {
    SetNamed(key, name, kParamTexture, 1, [&](IShaderParam& param) { param.SetTexture(texture); });
}

// An unknown target leaves the parameter and its earlier texture as they were. The texture from
// GetTexture is not released here, unlike one from LoadTexture.
void MaterialController::SetRenderTargetTexture(uint32_t key, const char* name, const char* targetName, bool flag) {
    IRenderTarget* target = group.GetRenderer().FindRenderTarget(targetName);
    if (target == nullptr) {
        return;
    }
    SetTexture(key, target->GetTexture(), name);
    target->SetTextureRecordFlag(flag);
}

bool MaterialController::AnyInstanceHas(uint32_t key, uint32_t type) const {
    for (IMaterial* instance : group.GetInstances()) {
        if (instance != nullptr && instance->GetVarType(key) == type) {
            return true;
        }
    }
    return false;
}

// The result does not say whether the value was stored. It tells whether some instance has a
// variable of this key and type; with an empty group it is false, yet the value is kept for
// ApplyMacrosAndParams. SetInt and SetFloat work the same way.
bool MaterialController::SetBool(uint32_t key, bool value, const char* name) {
    SetNamed(key, name, kParamBool, 1, [&](IShaderParam& param) { param.SetBool(value); });
    return AnyInstanceHas(key, kParamBool);
}

bool MaterialController::SetInt(uint32_t key, int32_t value, const char* name) {
    SetNamed(key, name, kParamInt, 1, [&](IShaderParam& param) { param.SetInt(value); });
    return AnyInstanceHas(key, kParamInt);
}

bool MaterialController::SetFloat(uint32_t key, float value, const char* name) {
    SetNamed(key, name, kParamFloat, 1, [&](IShaderParam& param) { param.SetFloat(value); });
    return AnyInstanceHas(key, kParamFloat);
}

// The count given at creation is the number of floats for vectors and matrices: 3, 4 or 16. The
// array setters pass the caller's count.
void MaterialController::SetVector3(uint32_t key, const float* value, const char* name) {
    SetNamed(key, name, kParamFloat3, 3, [&](IShaderParam& param) { param.SetVector3(value); });
}

void MaterialController::SetVector4ById(uint32_t id, const float* value) {
    SetById(id, kParamFloat4, 4, [&](IShaderParam& param) { param.SetVector4(value); });
}

void MaterialController::SetVector4(uint32_t key, const float* value, const char* name) {
    SetNamed(key, name, kParamFloat4, 4, [&](IShaderParam& param) { param.SetVector4(value); });
}

void MaterialController::SetFloatArray(uint32_t key, const float* data, uint32_t count, const char* name) {
    SetNamed(key, name, kParamFloatArray, count, [&](IShaderParam& param) { param.SetFloatArray(data, count); });
}

void MaterialController::SetMatrixById(uint32_t id, const float* value) {
    SetById(id, kParamMatrix, 16, [&](IShaderParam& param) { param.SetMatrix(value); });
}

void MaterialController::SetMatrix(uint32_t key, const float* value, const char* name) {
    SetNamed(key, name, kParamMatrix, 16, [&](IShaderParam& param) { param.SetMatrix(value); });
}

void MaterialController::SetVectorArray(uint32_t key, const float* data, uint32_t count, const char* name) {
    SetNamed(key, name, kParamFloat4Array, count, [&](IShaderParam& param) { param.SetVectorArray(data, count); });
}

// The pointer is borrowed: no reference is added, and the controller's own one goes away in Reset.
IShaderParam* MaterialController::GetParam(uint32_t key) {
    for (const NamedParam& named : namedParams) {
        if (named.key == key) {
            return named.param;
        }
    }
    return nullptr;
}

IShaderParam* MaterialController::GetParamById(uint32_t id) {
    const auto found = paramsById.find(id);
    return found != paramsById.end() ? found->second : nullptr;
}

// Carries over the technique and the named float, four-float and texture parameters. Other types,
// parameters set by id, macros, mode and alpha stay behind. A null technique is passed on too and
// so clears the target's override if the target is a controller of this class.
void MaterialController::CopyTo(IMaterialController* other) {
    if (other == nullptr || other == this) {
        return;
    }
    other->SetTechnique(technique);
    for (const NamedParam& named : namedParams) {
        switch (named.param->GetValueType()) {
            case kParamFloat:
                other->SetFloat(named.key, named.param->GetFloat(), named.name.c_str());
                break;
            case kParamFloat4:
                other->SetVector4(named.key, named.param->GetVector4(), named.name.c_str());
                break;
            case kParamTexture:
                other->SetTexture(named.key, named.param->GetTexture(), named.name.c_str());
                break;
            default:
                break;
        }
    }
}

// The instance must not be null. Parameters set by id come last, so they have the final word where
// one addresses the same variable as a named one.
void MaterialController::ApplyMacrosAndParams(IMaterial* instance) const {
    for (const Macro& macro : macros) {
        MaterialGroup::SetInstanceMacro(instance, macro.name, macro.value);
    }
    for (const NamedParam& named : namedParams) {
        instance->SetParam(named.param);
    }
    for (const auto& [id, param] : paramsById) {
        instance->SetParam(param);
    }
}

void MaterialController::Reset(bool quiet) {
    // Undoing comes first because it needs the macro names and live parameters that the steps
    // below clear and release.
    for (IMaterial* instance : group.GetInstances()) {
        if (instance == nullptr) {
            continue;
        }
        for (const Macro& macro : macros) {
            instance->UndoMacro(macro.name);
        }
        for (const NamedParam& named : namedParams) {
            instance->RestoreParam(named.param);
        }
        for (const auto& [id, param] : paramsById) {
            instance->RestoreParam(param);
        }
    }
    macros.clear();
    for (const NamedParam& named : namedParams) {
        named.param->Release();
    }
    namedParams.clear();
    for (const auto& [id, param] : paramsById) {
        param->Release();
    }
    paramsById.clear();
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
    transparentMode = 0;
    alpha = 1.0f;
    // The group applies after the fields are back at their defaults. A quiet reset skips this, so
    // the technique, mode and alpha already spread to instances are not touched here.
    if (!quiet) {
        group.ApplyTechniques();
        group.ApplyTransparentModes();
        group.ApplyAlphas();
    }
}

}  // namespace zubo::render
