/*
 * Applies a saved settings file to the renderer's post-process stages. LoadPostProcess opens the
 * document and hands each child of its root to PostApplyStage, which switches the stage and offers
 * each key and value to all of the stage's materials. PostApplySetting then converts the text by
 * the picker that material declares for the key. A key a material does not know is skipped without
 * a message, so one file can serve stages whose materials differ.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/material/param_table.h"
#include "engine/render/i_material.h"
#include "engine/render/i_param_item.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"

// The post-process settings document a scene description names: each stage switched on or off and its
// parameters set on the stage's materials by the type their picker declares.
namespace zubo::world {
namespace {

// The mip-count argument picked textures are loaded with.
constexpr int32_t kPickedTextureKind = -3;

// The parameter's declared picker; "Any" without one.
std::string PostPickerType(render::IMaterial& material, uint32_t hash, uint32_t* textureType) {
    // Any missing link from technique to table to item ends in an empty text, which matches no
    // picker in PostApplySetting, so the setting is ignored.
    render::ITechnique* technique = material.GetTechnique();
    render::IParamTable* table = technique != nullptr ? technique->GetParamTable() : nullptr;
    render::IParamItem* item = table != nullptr ? table->GetItemByHash(hash) : nullptr;
    if (item == nullptr) {
        return {};
    }
    *textureType = 0;
    technique->GetParamAnnotation(hash, "TextureType", textureType);
    const render::ParamEditorHints* hints = item->GetEditorHints();
    // "Any" matches no branch of PostApplySetting either: a parameter without editor hints is left
    // as it is.
    return hints != nullptr ? hints->control : "Any";
}

// A decimal 32-bit integer; false for a text without one or beyond 32 bits.
bool PostReadInt(const std::string& text, int32_t* out) {
    char* end = nullptr;
    // strtoll sets errno only on failure, so a range error left from an earlier call would make a
    // good number look bad.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Text after the number is accepted: "12abc" reads as 12, while "abc" fails because nothing
    // was consumed. 3000000000 fits the long long but not 32 bits, so it is refused too.
    if (end == text.c_str() || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *out = static_cast<int32_t>(value);
    return true;
}

void PostApplySetting(render::IRenderer& renderer, render::IMaterial& material, const std::string& key,
                      const std::string& value) {
    const uint32_t hash = common::HashString(key.c_str());
    uint32_t textureType = 0;
    const std::string picker = PostPickerType(material, hash, &textureType);
    if (picker == "BoolPicker") {
        // Only the exact text "True" switches on; "true" and "1" both set false.
        material.SetVarBool(hash, value == "True", key.c_str());
    } else if (picker == "FloatPicker") {
        float number = 0.0f;
        if (std::sscanf(value.c_str(), "%f", &number) != 1) {
            // Unreadable text sets the parameter to 0 here, whereas an unreadable integer below
            // leaves the parameter unchanged.
            number = 0.0f;
        }
        material.SetVarFloat(hash, number, key.c_str());
    } else if (picker == "IntPicker") {
        int32_t number = 0;
        if (PostReadInt(value, &number)) {
            material.SetVarInt(hash, number, key.c_str());
        }
    } else if (picker == "TexturePicker") {
        render::ITexture* texture = renderer.LoadTextureEx(value.c_str(), 0, 0, 0, 0, kPickedTextureKind,
                                                           static_cast<int32_t>(textureType), 0, 0, 0, nullptr, false);
        // A texture that fails to load leaves the material's present one in place.
        if (texture != nullptr) {
            material.SetTexture(hash, texture, key.c_str());
            // Gives up the reference the load returned; from here on the texture depends on what
            // the material holds.
            texture->Release();
        }
    }
}

void PostApplyStage(render::IRenderer& renderer, utils::IXmlDoc& stage) {
    char name[256];
    stage.GetName(name, sizeof(name), "");
    bool active = false;
    stage.GetAttrBool(nullptr, "active", &active, false);
    // A stage without an "active" attribute is switched off. Its settings are applied below even
    // then.
    renderer.SetPostProcessActive(name, active);
    const int32_t materials = renderer.GetPostProcessCmdCount(name);
    const int settings = stage.GetChildCount(nullptr);
    for (int i = 0; i < settings; ++i) {
        std::string key;
        std::string value;
        stage.GetChildAttrString(nullptr, i, "Key", &key, "");
        stage.GetChildAttrString(nullptr, i, "Val", &value, "");
        // Each material declares its own picker for a key, so the same text may be converted
        // differently, or skipped, from one material to the next.
        for (int32_t m = 0; m < materials; ++m) {
            if (render::IMaterial* material = renderer.GetPostProcessMaterial(name, m)) {
                PostApplySetting(renderer, *material, key, value);
            }
        }
    }
}

}  // namespace

void Scene::LoadPostProcess(const char* path) {
    utils::XmlDocHandle doc;
    // The null test must come before the load, and the message swaps null for an empty text
    // because "%s" may not be given null.
    if (path == nullptr || !LoadDescription(doc, path)) {
        common::LogError("load postprocess error %s", path != nullptr ? path : "");
        return;
    }
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    XmlView settings{doc->GetNode("PostProcessSaveSettings")};
    if (renderer == nullptr || settings == nullptr) {
        return;
    }
    const int count = settings->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        if (XmlView stage{settings->GetChild(nullptr, i)}) {
            PostApplyStage(*renderer, *stage);
        }
    }
}

}  // namespace zubo::world
