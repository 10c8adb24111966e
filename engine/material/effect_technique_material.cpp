// The effect technique's material writers: parameter sets, binding lists and unsampled textures.
#include <algorithm>
#include <cstring>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/effect.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/material_param_set.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/render_effect.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"

namespace zubo::render {
namespace {

// Copies material values into the compiled effect, either directly from parameter sets and tables
// or through a binding list. The direct path looks each parameter up by name hash on every call.
// ApplyMaterial does that lookup once per material and technique, stores source and destination in
// records, and afterwards only replays them. Both paths skip ids reserved for the engine's own
// writers and treat parameter index 0 as not found. The types listed here are copied as a block,
// limited by the destination's size.
constexpr uint32_t kBlockTypes[] = {kParamFloat3,     kParamFloat4,      kParamMatrix,
                                    kParamFloatArray, kParamFloat4Array, kParamFloat2};

bool IsBlockType(uint32_t type) {
    return std::find(std::begin(kBlockTypes), std::end(kBlockTypes), type) != std::end(kBlockTypes);
}

// Ids in this range belong to the engine's writers, so a material value must not overwrite them.
bool IsEngineSemantic(uint32_t id) { return id >= semantic::kWorld && id < EffectTechnique::kSemanticCount; }

// Bytes a value of the type copies; 0 for types copied otherwise.
uint32_t FixedBytes(uint32_t type) {
    if (type == kParamBool) {
        return 1;
    }
    return type == kParamInt || type == kParamFloat ? 4 : 0;
}

void AssignTexture(fx::Param& param, device::DeviceTexture* texture) {
    param.texture = fx::ParamTexture(RefPtr<device::DeviceTexture>(texture));
}

}  // namespace

// Returns the index when the parameter was handled and 0 when it was not. ApplyMaterialParams
// relies on that to know which parameters a reference has already settled.
uint32_t EffectTechnique::SetMaterialParamValue(const ParamItem& definition, const MaterialParam& value,
                                                uint32_t index) {
    fx::Param* param = compiled != nullptr ? compiled->GetParam(index) : nullptr;
    if (IsEngineSemantic(definition.GetSemantic()) || param == nullptr) {
        return 0;
    }
    const uint32_t type = definition.GetType();
    if (const uint32_t bytes = FixedBytes(type); bytes != 0 || IsBlockType(type)) {
        uint32_t size = 0;
        void* buffer = compiled->GetParamValue(index, &size);
        const void* data = value.Data();
        if (buffer == nullptr || data == nullptr) {
            return 0;
        }
        // The copy is capped by the type's fixed size, the source and the destination, whichever
        // is least. A 16-byte source for a 12-byte parameter copies 12 bytes, and a shorter source
        // leaves the tail as it was.
        std::memcpy(buffer, data, std::min(bytes != 0 ? bytes : size, std::min(value.Size(), size)));
        return index;
    }
    if (type != kParamTexture) {
        return 0;
    }
    ITexture* texture = value.Texture();
    if (texture == nullptr) {
        // A separate alpha texture set by its diffuse map stays.
        if (!(definition.GetNameHash() == SeparateAlphaHash() && param->texture)) {
            param->texture = fx::ParamTexture();
        }
        return index;
    }
    if (IDrawHost* host = IDrawHost::Get()) {
        host->AdoptSamplerSetting(texture);
    }
    AssignTexture(*param, texture->GetDeviceTexture());
    // A diffuse map brings its alpha texture along, so setting the one also fills the other
    // parameter. If the texture has no separate alpha, the alpha parameter is left alone.
    const ParamItem* separateAlpha = definition.GetSemantic() == semantic::kDiffuseMap ? SeparateAlphaItem() : nullptr;
    if (separateAlpha != nullptr && texture->HasSeparateAlpha()) {
        if (fx::Param* alpha = compiled->GetParam(separateAlpha->GetEffectIndex())) {
            AssignTexture(*alpha, texture->GetAlphaDeviceTexture());
        }
    }
    return index;
}

// Replaces the effect's whole list of curves and does not merge. A set without curves leaves the
// current ones in place.
void EffectTechnique::HandOnCurves(const MaterialParamSet& set) {
    if (!set.curves.empty() && compiled != nullptr) {
        compiled->GetCurveAnimations() = set.curves;
    }
}

void EffectTechnique::ApplyMaterialParams(MaterialParamSet* set, MaterialParamSet* fallback, bool evaluate) {
    if (set == nullptr || compiled == nullptr) {
        return;
    }
    IDrawHost* host = IDrawHost::Get();
    if (evaluate && host != nullptr && renderEffect != nullptr) {
        host->EvaluateUniformExpressions(*renderEffect, *set);
    }
    // The index set is a member reused between calls, so leftovers would wrongly block the set's
    // own values.
    materialIndexMap.clear();
    materialIndexMap.rehash(8);
    for (const MaterialParamReference& reference : set->references) {
        const ParamItem* definition = set->Find(reference.lookupKind, reference.key);
        if (definition == nullptr && fallback != nullptr) {
            // The fallback supplies only the definition; the value still comes from the reference.
            definition = fallback->Find(reference.lookupKind, reference.key);
        }
        if (definition != nullptr) {
            const uint32_t index = compiled->FindParam(definition->GetNameHash());
            // A reference that wrote nothing adds 0 here, so the set's own value for that
            // parameter still applies. One that handled index 7 adds 7, and an own value for 7 is
            // skipped below.
            materialIndexMap.insert(static_cast<uint16_t>(SetMaterialParamValue(*definition, reference.value, index)));
        }
    }
    // Values given by reference win over the set's own values.
    for (const MaterialParamSet::Own& own : set->params) {
        const uint32_t index = compiled->FindParam(own.definition.GetNameHash());
        if (materialIndexMap.count(static_cast<uint16_t>(index)) == 0) {
            SetMaterialParamValue(own.definition, own.value, index);
        }
    }
    HandOnCurves(*set);
}

void EffectTechnique::ApplyParamTable(const ParamTable& table) {
    if (compiled == nullptr) {
        return;
    }
    for (uint32_t position = 0; position < table.GetCount(); ++position) {
        const ParamItem* item = table.GetItem(static_cast<uint16_t>(position));
        const uint32_t index = item != nullptr ? compiled->FindParam(item->GetNameHash()) : 0;
        if (index != 0) {
            // The value is a view of the table at this position, not a copy, and is used up within
            // the call.
            SetMaterialParamValue(*item, MaterialParam{.table = &table, .index = static_cast<uint16_t>(position)},
                                  index);
        }
    }
}

// Adds records that hold pointers to the item and its value. Both must stay alive and in place as
// long as the list is marked valid. The caller must have checked that a compiled effect exists.
void EffectTechnique::BindMaterialParam(MaterialBindingList& list, const ParamItem& item, const MaterialParam& source) {
    const uint32_t index = compiled->FindParam(item.GetNameHash());
    if (index == 0 || IsEngineSemantic(item.GetSemantic())) {
        return;
    }
    if (item.GetType() == kParamTexture) {
        const ParamItem* separateAlpha = SeparateAlphaItem();
        // The alpha texture gets no record of its own, because the diffuse map's second record
        // supplies it.
        if (separateAlpha != nullptr && separateAlpha->GetNameHash() == item.GetNameHash()) {
            return;
        }
        list.records.push_back({&item, &source, index, 0, 0});
        if (item.GetSemantic() == semantic::kDiffuseMap && separateAlpha != nullptr) {
            // Sub-slot 1 marks the alpha half: the same source texture, but with the separate
            // alpha parameter as its destination.
            list.records.push_back({&item, &source, compiled->FindParam(separateAlpha->GetNameHash()), 0, 1});
        }
        return;
    }
    if (FixedBytes(item.GetType()) == 0 && !IsBlockType(item.GetType())) {
        return;
    }
    uint32_t size = 0;
    compiled->GetParamValue(index, &size);
    const MaterialBinding binding{&item, &source, index, size, 0};
    // A later value for the same parameter takes over the existing record, so own values replace
    // defaults and the data is copied once. Texture records are appended instead, and the later
    // one wins when the list is replayed.
    for (MaterialBinding& record : list.records) {
        if (record.item->GetNameHash() == item.GetNameHash() && record.subSlot == 0) {
            record = binding;
            return;
        }
    }
    list.records.push_back(binding);
}

// Reads the source at the time of the call, so a changed value shows up without rebuilding the
// list.
void EffectTechnique::RunBinding(const MaterialBinding& record) {
    fx::Param* param = compiled->GetParam(record.destination);
    const MaterialParam& source = *record.source;
    if (param == nullptr) {
        return;
    }
    if (record.item->GetType() != kParamTexture) {
        const void* data = source.Data();
        if (data != nullptr && !param->value.empty()) {
            const uint32_t bytes = FixedBytes(record.item->GetType());
            // The size noted at binding time and the parameter's present size both cap the copy,
            // so it stays inside the buffer even if that has shrunk since.
            std::memcpy(param->value.data(), data,
                        std::min({bytes != 0 ? bytes : record.size, source.Size(),
                                  static_cast<uint32_t>(param->value.size())}));
        }
        return;
    }
    ITexture* texture = source.Texture();
    if (record.subSlot == 1) {
        if (texture != nullptr && texture->HasSeparateAlpha()) {
            AssignTexture(*param, texture->GetAlphaDeviceTexture());
        }
        return;
    }
    // A null texture is assigned too and clears the parameter, unlike the alpha half above, which
    // is then left alone.
    AssignTexture(*param, texture != nullptr ? texture->GetDeviceTexture() : nullptr);
}

namespace {

// Holds the source's value lock for a scope, so each way out of it unlocks. Copying is deleted
// because a copy would unlock a second time. The source must outlive the guard.
class LockedValues {
public:
    explicit LockedValues(IMaterialParamSource& source) : source(source) { source.LockValues(); }
    ~LockedValues() { source.UnlockValues(); }
    LockedValues(const LockedValues&) = delete;
    LockedValues& operator=(const LockedValues&) = delete;

private:
    IMaterialParamSource& source;
};

}  // namespace

void EffectTechnique::ApplyMaterial(IMaterial* material) {
    // The cast also yields null for a null material, so one test covers both that and a material
    // without parameters.
    auto* source = dynamic_cast<IMaterialParamSource*>(material);
    if (source == nullptr || compiled == nullptr) {
        return;
    }
    // Held until the function ends, covering the rebuild, the evaluation and the copies.
    const LockedValues locked(*source);
    MaterialBindingList& list = source->GetBindingList(this);
    MaterialParamSet* defaults = source->GetDefaultSet();
    MaterialParamSet& own = source->GetOwnSet();
    // The records store parameter indices of one technique's effect, so a list made for another
    // technique cannot be replayed here.
    if (!list.valid || list.technique != this) {
        list.technique = this;
        list.records.clear();
        // Defaults are bound before own values; the reverse order would let defaults win.
        if (defaults != nullptr) {
            for (const MaterialParamSet::Own& param : defaults->params) {
                BindMaterialParam(list, param.definition, param.value);
            }
        }
        for (const MaterialParamSet::Own& param : own.params) {
            BindMaterialParam(list, param.definition, param.value);
        }
        list.valid = true;
    }
    // The expressions are evaluated before the values are copied, so a draw shows the results of its
    // own moment rather than those of the draw before.
    IDrawHost* host = IDrawHost::Get();
    if (host != nullptr && renderEffect != nullptr) {
        if (defaults != nullptr) {
            host->EvaluateUniformExpressions(*renderEffect, *defaults);
        }
        host->EvaluateUniformExpressions(*renderEffect, own);
    }
    for (const MaterialBinding& record : list.records) {
        RunBinding(record);
    }
    if (defaults != nullptr) {
        HandOnCurves(*defaults);
    }
    // Comes after the defaults, so the material's own curves, if it has any, replace them.
    HandOnCurves(own);
}

// Sets textures directly on the device for slots that no sampler binding names. Sampled slots are
// skipped, and a null texture is passed on as a null reference.
void EffectTechnique::BindUnsampledTextures(const TextureList& textures) {
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    for (const auto& [key, texture] : textures) {
        const bool sampled = std::any_of(samplerBindings.begin(), samplerBindings.end(),
                                         [key = key](const SamplerBinding& binding) { return binding.slot == key; });
        if (!sampled) {
            host->GetDevice().SetTexture(
                key, RefPtr<device::DeviceTexture>(texture != nullptr ? texture->GetDeviceTexture() : nullptr));
        }
    }
}

}  // namespace zubo::render
