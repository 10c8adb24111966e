/*
 * Makes the techniques and parameters that draw tests feed in, and gives the draw host's longer
 * answers. LoadSemanticTechnique compiles a fixture through the host's effects, wraps the compiled
 * result in a second effect with the semantic table, and loads the technique with that one set as
 * next. Packed lights and expression results carry made-up values that a test can trace back to
 * its input.
 */
#include "tests/engine/material/draw_test_support.h"

#include <algorithm>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/material/effect_param_table_builder.h"
#include "engine/material/material_param_set.h"
#include "engine/material/param_table.h"
#include "engine/material/render_effect.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/engine/material/technique_test_support.h"

namespace zubo::render::material_test {

std::unique_ptr<EffectTechnique> LoadSemanticTechnique(StandInHost& host, const char* file, const char* name,
                                                       const Vespra::UniformExpressionSet* expressions) {
    Effect* loaded = host.effects.CreateObj(file, nullptr, "");
    if (loaded == nullptr) {
        return nullptr;
    }
    std::shared_ptr<fx::Effect> compiled = loaded->GetFxEffect();
    loaded->Release();
    ParamTable* table = EffectParamTableBuilder().Build(*compiled);
    // The source path is read here, before SetLoaded takes compiled away by move.
    auto* effect = new Effect(host.effects, compiled->GetSourcePath(), 0, 0);
    effect->SetLoaded(std::move(compiled), table);
    if (expressions != nullptr) {
        effect->SetUniformExpressions(*expressions);
    }
    effect->SetRefCount(1);
    // Table, expressions and reference count are all in place before the effect is handed over,
    // and this must come before Load.
    host.effects.next = effect;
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
    // The smaller of the two numbers wins: a count of 4 with two lights gives two records, filled
    // with 1 and 2. The lights themselves are not read, so null entries would do.
    out->points.resize(std::min<size_t>(count, lights.size()));
    for (size_t i = 0; i < out->points.size(); ++i) {
        out->points[i].fill(static_cast<uint8_t>(i + 1));
    }
    return true;
}

MaterialParamSet::Own OwnParam(const char* name, uint32_t type, const void* data, uint32_t size, uint32_t semantic,
                               ITexture* texture) {
    // Size is in bytes and the count in floats: 16 bytes give 4, while anything from 0 to 7 bytes
    // gives 1.
    const uint32_t count = std::max<uint32_t>(1, size / sizeof(float));
    return {ParamItem(name, semantic, type, count), {data, size, texture}};
}

ITexture* StandInDrawHost::GetDefaultTexture(uint32_t, uint32_t) { return &defaultTexture; }

bool StandInDrawHost::EvaluateUniformExpressions(Effect& effect, MaterialParamSet& set) {
    // A material's own values are evaluated as the program's host does.
    if (set.expressionTable != nullptr) {
        return effect.UpdateUniformExpressions(set);
    }
    if (!effectsCarryExpressions) {
        return false;
    }
    static const uint32_t kScalars = common::HashString("ScalarUniformExpressions");
    if (MaterialParamSet::Own* own = set.FindOwn(kScalars)) {
        // The size is in bytes, so three results give 12. A set without this parameter is left
        // unchanged and still counts as evaluated.
        own->value.data = scalarResults.data();
        own->value.size = static_cast<uint32_t>(scalarResults.size() * sizeof(float));
    }
    return true;
}

}  // namespace zubo::render::material_test
