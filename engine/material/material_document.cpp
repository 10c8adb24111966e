/*
 * Reads a material from its XML document into the material's instance and writes it back. Load
 * fetches the bytes and opens the serializer; Read resets the instance, walks the document and
 * then refreshes what depends on it. The order inside matters: the technique supplies the macro
 * set, the document's macros lead to a second technique request, and the parameter table is cloned
 * from the technique that results. The instance's lock is held from the first technique request to
 * the end of that walk. Writing stores just the macros that differ from the technique's listed
 * values.
 */
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

#include "engine/material/i_material_host.h"
#include "engine/material/material.h"
#include "engine/material/param_table.h"
#include "engine/material/res_file_bytes.h"
#include "engine/material/supported_macros.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_serializer.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

constexpr uint32_t kVersionWithName = 0x101;
constexpr uint32_t kVersionWithRenderStates = 0x102;
constexpr uint32_t kMaterialTextSize = 256;

// Zeroed at the start, so text that the serializer does not fill in reads as empty.
struct MaterialText {
    char chars[kMaterialTextSize] = {};
};

MaterialText ReadMaterialText(ISerializer& serializer, const char* attribute) {
    MaterialText text;
    serializer.GetString(attribute, text.chars, sizeof(text.chars));
    return text;
}

bool IsKnownTechniqueType(const char* type) { return strcasecmp(type, "Effect") == 0 || strcasecmp(type, "Zubo") == 0; }

// The model techniques of old documents are drawn without a shader; then the scripts' remapping may
// replace the name.
std::string StoredTechniqueName(IRenderer& renderer, MaterialText text) {
    // Works on its own copy of the text. The replacement takes 29 bytes with its terminator and
    // fits the 256-byte buffer.
    if (std::strcmp(text.chars, "<ModelNormalTech>") == 0 || std::strcmp(text.chars, "<ModelAlphaTech>") == 0) {
        std::strcpy(text.chars, "<ModelNormalTech>::TNoShader");
    }
    renderer.MapTechniqueName(text.chars, sizeof(text.chars));
    return text.chars;
}

// An attribute that is present and reads as a boolean.
bool ReadStateBool(ISerializer& serializer, const char* attribute, bool& out) {
    if (!serializer.HasAttribute(attribute)) {
        return false;
    }
    // Starts at 2, which is no boolean, so a value the serializer leaves unread is refused and out
    // keeps the caller's default.
    uint32_t word = 2;
    serializer.GetBasicValue(kValueBool, attribute, &word);
    if (word > 1) {
        return false;
    }
    out = word == 1;
    return true;
}

// Transparency modes run from 0 (unset) to 8.
constexpr uint32_t kHighestMode = 8;

// An unsigned attribute up to highest; false when absent or out of range (a byte cut from a
// larger number would be some other value).
bool ReadStateByte(ISerializer& serializer, const char* attribute, uint32_t highest, const std::string& material,
                   uint8_t& out) {
    if (!serializer.HasAttribute(attribute)) {
        return false;
    }
    // Seeded with the caller's value, which stands if the serializer writes nothing. With a
    // highest value of 255, a stored 300 is refused instead of being cut to 44.
    uint32_t word = out;
    serializer.GetBasicValue(kValueUInt, attribute, &word);
    if (word > highest) {
        common::LogWarning("Material %s: %s %u is out of range, ignored", material.c_str(), attribute, word);
        return false;
    }
    out = static_cast<uint8_t>(word);
    return true;
}

}  // namespace

int32_t Material::Load() {
    std::vector<uint8_t> bytes;
    if (!ReadResFile(resName, bytes)) {
        common::LogError("Material file %s is not found!", resName.c_str());
        return -1;
    }
    XmlSerializer serializer;
    if (!serializer.Open(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        return -1;
    }
    const bool read = Read(serializer);
    // The byte buffer is still in scope here, so it outlives the serializer's use of it.
    serializer.Close();
    return read ? 0 : -1;
}

bool Material::Read(ISerializer& serializer) {
    MaterialTexTransController& texTrans = instance.GetTexTransController();
    // Taken before the reset and the read can change it; the host is told below only if the state
    // really flipped.
    const bool wasAnimated = texTrans.IsEnabled();
    // Happens before parsing, so a failed read does not bring the earlier contents back.
    instance.Reset(true);
    serializer.EnterOrAddChild("Material");
    const bool done = ReadMaterialElement(serializer);
    // Left on failure as well, which keeps the serializer's position balanced for the caller.
    serializer.LeaveChild();
    if (!done) {
        return false;
    }
    if (texTrans.IsEnabled() != wasAnimated && host != nullptr) {
        host->MarkAnimatedListStale();
    }
    texTrans.MarkChanged();
    instance.UpdateSeparateAlphaTex();
    instance.UpdateFeatureFlags();
    return true;
}

// Fails on an unknown technique type, a technique that cannot be had or a missing macro set. The
// early returns leave the child they are in, so the caller has just its own to leave.
bool Material::ReadMaterialElement(ISerializer& serializer) {
    uint32_t version = 0;
    // Write stores the version with the same value kind, so the two must change together. A
    // missing version stays 0, which skips the name and the render states.
    serializer.GetBasicValue(kValueColor, "Version", &version);
    serializer.EnterOrAddChild("Technique");
    const MaterialText type = ReadMaterialText(serializer, "Type");
    if (!IsKnownTechniqueType(type.chars)) {
        serializer.LeaveChild();
        return false;
    }
    const std::string techniqueName =
        StoredTechniqueName(instance.GetRenderer(), ReadMaterialText(serializer, "TechName"));
    // Recursive, so calls below that take the same lock again on this thread do not block.
    std::lock_guard<std::recursive_mutex> guard(instance.lock);
    instance.technique = instance.RequestTechnique(techniqueName.c_str(), instance.macros, false);
    if (instance.technique == nullptr) {
        instance.SetFeature(MaterialInstance::kInstanceSupported, false);
        serializer.LeaveChild();
        return false;
    }
    instance.SetFeature(MaterialInstance::kInstanceSupported,
                        MaterialInstance::IsInstancingTechnique(instance.technique));
    // A clone, so the document's macros do not alter the technique's own set. A technique without
    // macros gets a newly created set.
    ShaderMacro* own = instance.technique->GetMacros();
    ShaderMacro* clone = own != nullptr ? own->Clone() : ShaderMacro::Create();
    if (instance.macros != nullptr) {
        instance.macros->Release();
    }
    instance.macros = clone;
    serializer.LeaveChild();
    if (instance.macros == nullptr) {
        return false;
    }

    uint8_t mode = kModeNone;
    bool alphaTest = false;
    // The comparison is strict: version 0x102 skips the render states and 0x103 reads them.
    if (version > kVersionWithRenderStates) {
        ReadRenderStates(serializer, mode, alphaTest);
    }
    // Set before the document's macros, so the technique request in ReadMacros already includes
    // it. It depends on the stored mode; the AlphaTestEnable flag alone does not set it.
    if (mode == kModeAlphaTest) {
        instance.macros->SetMacro("ALPHA_TEST_ENABLE", "TRUE");
    }
    if (serializer.HasChild("ShaderMacro") && !ReadMacros(serializer, techniqueName)) {
        return false;
    }
    // Taken after ReadMacros, which may have replaced the technique. The clone carries the
    // defaults, and reading the document then works on this material's own table.
    ParamTable* defaults = instance.technique->GetParamTable();
    instance.table = defaults != nullptr ? defaults->Clone() : nullptr;
    if (version >= kVersionWithName) {
        MaterialText text;
        serializer.GetString("Name", text.chars, sizeof(name));
        SetName(text.chars);
    } else {
        SetName("");
    }
    if (instance.table != nullptr) {
        instance.table->Read(serializer);
    }
    serializer.EnterOrAddChild("LightingMaterial");
    serializer.LeaveChild();
    // The older flag decides only when no mode was stored: AlphaTestEnable true gives alpha test,
    // false or absent gives opaque.
    if (mode == kModeNone) {
        mode = alphaTest ? kModeAlphaTest : kModeOpaque;
    }
    instance.SetTransparentMode(mode);
    // Read again with its mode unchanged, the material still owes the technique its read macros.
    instance.RebuildTech(false);
    // Overrides an AlphaVal read from the render states, so these two modes end up with 255
    // whatever the document says.
    if (mode == kModeOpaque || mode == kModeAlphaTest) {
        instance.SetAlphaVal(255);
    }
    instance.ApplyAlphaRef();
    instance.GetTexTransController().Read(serializer);
    return true;
}

void Material::ReadRenderStates(ISerializer& serializer, uint8_t& mode, bool& alphaTest) {
    serializer.EnterOrAddChild("RenderStates");
    ReadStateBool(serializer, "AlphaTestEnable", alphaTest);
    uint8_t value = 0;
    if (ReadStateByte(serializer, "AlphaRef", 255, resName, value)) {
        instance.SetAlphaRef(value);
    }
    // Set anew so that the seed for AlphaVal is not the AlphaRef read just before.
    value = 255;
    if (ReadStateByte(serializer, "AlphaVal", 255, resName, value)) {
        instance.SetAlphaVal(value);
    }
    // Culling is set even when the attribute is absent, with true as the default; the two alpha
    // values are left alone in that case.
    bool cull = true;
    ReadStateBool(serializer, "CullBack", cull);
    instance.SetCullBack(cull);
    // Checked first because EnterOrAddChild would add the missing element.
    if (serializer.HasChild("TransparentMode")) {
        serializer.EnterOrAddChild("TransparentMode");
        ReadStateByte(serializer, "TransparentMode", kHighestMode, resName, mode);
        serializer.LeaveChild();
    }
    serializer.LeaveChild();
}

// The caller must hold the instance's lock and have set both technique and macros. On failure the
// technique is left null.
bool Material::ReadMacros(ISerializer& serializer, const std::string& techniqueName) {
    serializer.EnterOrAddChild("ShaderMacro");
    // Techniques of the Quorlin material tool declare the macros their documents name.
    const bool declares = techniqueName.find(".qrx") != std::string::npos;
    const uint32_t count = serializer.GetChildCount();
    for (uint32_t child = 0; child < count; ++child) {
        if (serializer.EnterChild(child)) {
            const MaterialText key = ReadMaterialText(serializer, "Key");
            const MaterialText value = ReadMaterialText(serializer, "Val");
            if (declares) {
                instance.macros->DeclareMacro(key.chars, value.chars);
            } else {
                instance.macros->SetMacro(key.chars, value.chars);
            }
        }
        serializer.LeaveChild();
    }
    // Written after the document's macros, so a forced value replaces the document's for the same
    // key.
    if (forcedMacros != nullptr) {
        for (const auto& [key, value] : *forcedMacros) {
            instance.macros->SetMacro(key.c_str(), value.c_str());
        }
    }
    serializer.LeaveChild();
    // The first technique was requested before these macros were known, so it is given back and
    // requested again with the completed set.
    instance.technique->Release();
    instance.technique = instance.RequestTechnique(techniqueName.c_str(), instance.macros, false);
    return instance.technique != nullptr;
}

bool Material::Write(ISerializer& serializer) {
    serializer.EnterOrAddChild("Material");
    serializer.SetBasicValue(kValueColor, "Version", kVersion);
    serializer.SetValue(kValueText, "Name", name);
    serializer.EnterOrAddChild("AnimParam");
    // A constant: it reflects no state of the material.
    const float speed = 1.0f;
    serializer.SetValue(kValueFloat, "Speed", &speed);
    serializer.LeaveChild();
    WriteMacros(serializer);
    std::lock_guard<std::recursive_mutex> guard(instance.lock);
    ITechnique* technique = instance.technique;
    serializer.EnterOrAddChild("Technique");
    // Without a technique of kind 1 the element is written with neither Type nor TechName.
    if (technique != nullptr && technique->GetKind() == 1) {
        serializer.SetValue(kValueText, "Type", "Effect");
        serializer.SetValue(kValueText, "TechName", technique->GetName());
    }
    serializer.LeaveChild();
    if (instance.table != nullptr) {
        instance.table->Write(serializer, technique != nullptr ? technique->GetParamTable() : nullptr);
    }
    serializer.EnterOrAddChild("LightingMaterial");
    serializer.LeaveChild();
    WriteRenderStates(serializer);
    serializer.LeaveChild();
    return true;
}

// A macro is written if the technique lists it, does not mark it "UnSupported" and lists a
// different value. If the list holds FOG with FALSE, a material with FOG at FALSE writes nothing,
// while TRUE is written as Macro0. If the list does not parse, the element stays empty.
void Material::WriteMacros(ISerializer& serializer) {
    serializer.EnterOrAddChild("ShaderMacro");
    std::vector<SupportedMacroEntry> entries;
    ShaderMacro* macros = instance.macros;
    ITechnique* technique = instance.technique;
    if (macros != nullptr && technique != nullptr && ParseSupportedMacros(technique->GetSupportedMacros(), entries)) {
        ShaderMacro::Pairs pairs;
        macros->GetMacroPairs(pairs);
        uint32_t written = 0;
        for (const auto& [key, value] : pairs) {
            for (const SupportedMacroEntry& entry : entries) {
                if (entry.name != key || entry.flag == "UnSupported" || entry.value == value) {
                    continue;
                }
                // The counter rises only when something is written, so the child names run without
                // gaps.
                const std::string child = "Macro" + std::to_string(written++);
                serializer.EnterOrAddChild(child.c_str());
                serializer.SetValue(kValueText, "Key", key.c_str());
                serializer.SetValue(kValueText, "Val", value.c_str());
                serializer.LeaveChild();
                // Stops at the first entry that qualifies, so a name listed twice still gives one
                // child.
                break;
            }
        }
    }
    serializer.LeaveChild();
}

// AlphaTestEnable is not written; ReadMaterialElement falls back on it only when the stored mode
// is kModeNone.
void Material::WriteRenderStates(ISerializer& serializer) {
    serializer.EnterOrAddChild("RenderStates");
    bool cullBack = true;
    instance.GetCullBack(&cullBack);
    serializer.SetBasicValue(kValueUInt, "AlphaRef", instance.GetAlphaRef());
    serializer.SetBasicValue(kValueUInt, "AlphaVal", instance.GetAlpha());
    serializer.SetBasicValue(kValueBool, "CullBack", cullBack ? 1 : 0);
    serializer.EnterOrAddChild("TransparentMode");
    serializer.SetBasicValue(kValueUInt, "TransparentMode", instance.GetTransparentMode());
    serializer.LeaveChild();
    serializer.LeaveChild();
}

}  // namespace zubo::render
