#include "tests/engine/material/draw_test_support.h"

#include <algorithm>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/material/material_param_set.h"
#include "engine/render/param_table.h"
#include "engine/render/render_effect.h"
#include "engine/render/semantic_name_table.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/engine/material/technique_test_support.h"

namespace zubo::render::material_test {
namespace {

uint8_t ValueType(const fx::Param& param) {
    switch (param.kind) {
        case fx::ParamKind::Sampler:
            return kParamValueTexture;
        case fx::ParamKind::Bool:
            return kParamValueByte;
        default:
            // Single numbers are words, vectors, matrices and arrays blocks.
            return param.size == 4 ? kParamValueWord : 6;
    }
}

}  // namespace

std::unique_ptr<EffectTechnique> LoadSemanticTechnique(StandInHost& host, const char* file, const char* name) {
    Effect* loaded = host.effects.CreateObj(file, nullptr, "");
    if (loaded == nullptr) {
        return nullptr;
    }
    std::shared_ptr<fx::Effect> compiled = loaded->GetEffect();
    loaded->Release();
    ParamTable table;
    for (uint32_t index = 1; index <= compiled->GetParamCount(); ++index) {
        const fx::Param& param = *compiled->GetParam(index);
        ParamItem item;
        item.name = param.name;
        item.effectIndex = static_cast<uint16_t>(index);
        item.semantic = FindSemantic(param.semantic.c_str());
        item.valueType = ValueType(param);
        table.Add(std::move(item));
    }
    const uint32_t size = compiled->GetMemSize();
    host.effects.next = new Effect(std::move(compiled), std::move(table), size);
    auto technique = std::make_unique<EffectTechnique>(host);
    if (technique->Load(file, name, nullptr, "") != 0) {
        return nullptr;
    }
    return technique;
}

device::DeviceTexture* ParamTexture(const EffectTechnique& technique, const char* name) {
    const fx::Param* param =
        technique.GetEffect()->GetParam(technique.GetEffect()->FindParam(common::HashString(name)));
    return param != nullptr ? param->texture.Get() : nullptr;
}

DeviceBackedTexture::DeviceBackedTexture(device::ZuboDevice& device, bool separateAlpha)
    : texture(device.CreateTexture(0, 1, 1, 1, false, image::PixelFormat::A8R8G8B8, false)) {
    if (separateAlpha) {
        alpha = device.CreateTexture(0, 1, 1, 1, false, image::PixelFormat::A8R8G8B8, false);
    }
}

bool StandInDrawHost::PackLights(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out) {
    ++packs;
    // Each record carries its light's position in the list, so tests can tell them apart.
    out->shadowLight.fill(0xA1);
    out->directional.fill(0xD1);
    out->points.resize(std::min<size_t>(count, lights.size()));
    for (size_t i = 0; i < out->points.size(); ++i) {
        out->points[i].fill(static_cast<uint8_t>(i + 1));
    }
    return true;
}

MaterialParamSet::Own OwnParam(const char* name, uint8_t valueType, const void* data, uint32_t size, uint32_t semantic,
                               ITexture* texture) {
    MaterialParamSet::Own own;
    own.definition.name = name;
    own.definition.nameHash = common::HashString(name);
    own.definition.valueType = valueType;
    own.definition.semantic = semantic;
    own.value = {data, size, texture};
    return own;
}

ITexture* StandInDrawHost::GetDefaultTexture(uint32_t, uint32_t) { return &defaultTexture; }

bool StandInDrawHost::EvaluateUniformExpressions(Effect&, MaterialParamSet& set) {
    if (!effectsCarryExpressions) {
        return false;
    }
    static const uint32_t kScalars = common::HashString("ScalarUniformExpressions");
    if (MaterialParamSet::Own* own = set.FindOwn(kScalars)) {
        own->value.data = scalarResults.data();
        own->value.size = static_cast<uint32_t>(scalarResults.size() * sizeof(float));
    }
    return true;
}

}  // namespace zubo::render::material_test
