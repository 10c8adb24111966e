/*
 * Turns the parameters of a compiled effect into a fresh parameter table: those it takes are
 * classified by kind and shape, given an item and a value, and filled from their default bytes or,
 * for a texture, from the file an annotation names. Annotations are looked up by name and reduced
 * to raw words or text, which feed editor hints, texture flags and the curve animation count.
 * Curve animations take a separate path, from a companion file into a table that already exists.
 */
#include "engine/material/effect_param_table_builder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/quorline_shader_map.h"
#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/material/res_file_bytes.h"
#include "engine/render/semantic_name_table.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint32_t kShadowAlphaSemanticId = 108;

const fx::Param* Entry(const fx::Param& param, const char* name) {
    return param.annotation != nullptr ? param.annotation->Get(param.annotation->Find(name)) : nullptr;
}

// The first word of a numeric or boolean entry.
bool EntryWord(const fx::Param* entry, uint32_t& out) {
    // Returning before out is touched lets callers preset a default: a missing or empty entry
    // leaves it as it was.
    if (entry == nullptr || entry->value.empty()) {
        return false;
    }
    // Zeroed first because an entry may hold fewer than four bytes: a single byte copied over a
    // leftover 0xFFFFFFFF would otherwise keep three stale ones.
    out = 0;
    std::memcpy(&out, entry->value.data(), std::min<size_t>(entry->value.size(), sizeof out));
    return true;
}

void CopyText(char (&out)[ParamEditorHints::kTextSize], const fx::Param* entry) {
    if (entry != nullptr && entry->kind == fx::ParamKind::String) {
        // strncpy adds no terminator when the text fills the room, so the last byte is set by
        // hand; longer text is cut to kTextSize - 1 characters.
        std::strncpy(out, entry->text.c_str(), sizeof out - 1);
        out[sizeof out - 1] = '\0';
    }
}

// Absent entries leave the defaults of ParamEditorHints in place, field by field. Numbers are kept
// as raw bits, so a float maximum of 1.0 arrives as 0x3F800000.
ParamEditorHints EditorHints(const fx::Param& param) {
    ParamEditorHints hints;
    CopyText(hints.label, Entry(param, "SasUiLabel"));
    CopyText(hints.control, Entry(param, "SasUiControl"));
    EntryWord(Entry(param, "SasUiMax"), hints.maximum);
    EntryWord(Entry(param, "SasUiMin"), hints.minimum);
    EntryWord(Entry(param, "SasUiSteps"), hints.steps);
    EntryWord(Entry(param, "SasUiStepsPower"), hints.stepsPower);
    EntryWord(Entry(param, "SasUiStride"), hints.stride);
    return hints;
}

// A flag annotation, on unless it says otherwise.
bool Flag(const fx::Param& param, const char* name) {
    uint32_t word = 1;
    EntryWord(Entry(param, name), word);
    return word != 0;
}

}  // namespace

uint32_t EffectParamType(uint32_t kind, uint32_t dimension, uint32_t count) {
    switch (static_cast<fx::ParamKind>(kind)) {
        case fx::ParamKind::Int:
            return dimension == 1 && count == 1 ? uint32_t{kParamInt} : 0u;
        case fx::ParamKind::Float:
            // A single element of one to four components picks a vector type: dimension 3, count 1
            // gives kParamFloat3. Four by four is the matrix, dimension 4 with count 8 a Float4
            // array, and dimension 3 with count 2 the plain float array.
            if (count == 1 && dimension >= 1 && dimension <= 4) {
                constexpr uint32_t kByColumns[] = {kParamFloat, kParamFloat2, kParamFloat3, kParamFloat4};
                return kByColumns[dimension - 1];
            }
            if (dimension == 4 && count == 4) {
                return kParamMatrix;
            }
            return dimension == 4 && count > 1 ? kParamFloat4Array : kParamFloatArray;
        case fx::ParamKind::Sampler:
            return kParamTexture;
        case fx::ParamKind::String:
            return kParamOpaque;
        default:
            return 0;
    }
}

ParamTable* EffectParamTableBuilder::Build(const fx::Effect& compiled) {
    static const uint32_t globalHash = common::HashString("GlobalParameter");
    // Cleared before anything can fail, so the count of an earlier effect does not show through
    // when this one has no GlobalParameter.
    curveAnimCount = 0;
    ParamTable* table = ParamTable::Create();
    if (table == nullptr) {
        return nullptr;
    }
    for (uint32_t index = 1; index <= compiled.GetParamCount(); ++index) {
        const fx::Param& param = *compiled.GetParam(index);
        if (param.nameHash == globalHash) {
            uint32_t count = 0;
            EntryWord(Entry(param, "CurveAnimCount"), count);
            curveAnimCount = static_cast<int32_t>(count);
            continue;
        }
        const uint32_t type = EffectParamType(static_cast<uint32_t>(param.kind), param.dimension, param.count);
        if (type == 0) {
            continue;
        }
        const uint32_t semantic =
            param.name == "ShadowAlpha" ? kShadowAlphaSemanticId : FindSemantic(param.semantic.c_str());
        // Textures and strings have no shape of their own in the compiled effect: one element each.
        const uint32_t count = type == kParamTexture || type == kParamOpaque ? 1 : param.dimension * param.count;
        const uint16_t position = table->AddParam(param.name.c_str(), semantic, type, count);
        ParamItem* item = table->GetItem(position);
        if (item == nullptr) {
            continue;
        }
        // Skipped parameters use up an effect index but no table position, so the index is stored
        // to lead from the item back to its parameter.
        item->SetEffectIndex(static_cast<uint16_t>(index));
        if (Entry(param, "SasUiControl") != nullptr) {
            item->SetEditorHints(EditorHints(param));
        }
        ParamValue& value = *table->GetValue(position);
        if (type == kParamTexture) {
            const TextureLoadFlags flags{Flag(param, "AtlasEnable"), Flag(param, "ThumbnailEnable"),
                                         Flag(param, "LODEnable")};
            item->SetTextureFlags(flags);
            const fx::Param* file = Entry(param, "TextureFile");
            if (file != nullptr && file->kind == fx::ParamKind::String && !file->text.empty()) {
                value.SetTextureReference(GetParamTextureSource().CreateVirtualTexture(
                    file->text.c_str(), flags.atlas, flags.thumbnail, flags.levelOfDetail));
            }
        } else if (type != kParamOpaque && param.size == value.GetSize()) {
            // A default is copied only when its size equals the value's; otherwise the value stays
            // as AddParam left it.
            value.SetBytes(param.value.data(), param.size);
        }
    }
    return table;
}

void EffectParamTableBuilder::LoadCurveAnimations(const char* effectName, const char* shaderSuffix,
                                                  Vespra::CurveAnimationMaker make, ParamTable& table) {
    const std::string path = CompanionFileName(effectName, std::string(shaderSuffix) + ".smp");
    std::vector<uint8_t> bytes;
    // A file that cannot be read ends the call quietly with the table as it was; one that is read
    // but does not open as an archive is logged.
    if (!ReadResFile(path, bytes)) {
        return;
    }
    fx::QuorlineShaderMapLoader loader;
    if (bytes.size() > UINT32_MAX ||
        !fx::OpenQuorlineShaderMapArchive(loader, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        common::LogError("Failed to load curve animations with smp file %s.", path.c_str());
        return;
    }
    std::vector<RefPtr<Vespra::CurveAnimation>> animations;
    fx::LoadQuorlineCurveAnims(loader, make, animations);
    for (RefPtr<Vespra::CurveAnimation>& animation : animations) {
        table.AddCurveAnimation(std::move(animation));
    }
}

}  // namespace zubo::render
