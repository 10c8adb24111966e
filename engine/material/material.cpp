#include "engine/material/material.h"

#include <cstring>

#include "engine/material/param_table.h"
#include "engine/render/i_renderer.h"
#include "engine/render/i_technique.h"

namespace zubo::render {

namespace {

constexpr const char* kAlphaTestMacro = "ALPHA_TEST_ENABLE";

}  // namespace

Material::Material(IRenderer& renderer, IAnimatedListHook* animatedListHook)
    : renderer(renderer), animatedListHook(animatedListHook), texTrans(animatedListHook) {}

Material::~Material() { Reset(); }

void Material::Reset() {
    ReleaseTechnique();
    if (table != nullptr) {
        table->Release();
        table = nullptr;
    }
    alphaRef = 0;
    alphaVal = 255;
    alphaRefSet = false;
    alphaValSet = false;
    cullBack = true;
    transparentMode = kModeNone;
}

void Material::SetName(const char* text) {
    std::strncpy(name, text != nullptr ? text : "", sizeof(name) - 1);
    name[sizeof(name) - 1] = '\0';
}

bool Material::GetAlphaRef(uint8_t& out) const {
    out = alphaRef;
    return alphaRefSet;
}

void Material::SetAlphaRef(uint8_t value) {
    alphaRef = value;
    alphaRefSet = true;
}

bool Material::GetAlphaVal(uint8_t& out) const {
    out = alphaVal;
    return alphaValSet;
}

void Material::SetAlphaVal(uint8_t value) {
    alphaVal = value;
    alphaValSet = true;
}

void Material::SetTransparentMode(uint8_t mode) {
    if (mode == transparentMode) {
        return;
    }
    transparentMode = mode;
    if (macros == nullptr || technique == nullptr) {
        return;
    }
    macros->SetMacro(kAlphaTestMacro, mode == kModeAlphaTest ? "TRUE" : "FALSE");
    // A technique that cannot be made with the new macros is kept as it was.
    const std::string fullName = techniqueName;
    ITechnique* previous = technique;
    technique = nullptr;
    if (CreateTechnique(fullName)) {
        previous->Release();
    } else {
        technique = previous;
    }
}

void Material::MergeMacrosFrom(const Material& other) {
    if (macros == nullptr || other.macros == nullptr) {
        return;
    }
    ShaderMacro::Pairs pairs;
    other.macros->GetMacroPairs(pairs);
    // The last pair is the material usage, which is no declared macro.
    pairs.pop_back();
    for (const auto& [key, value] : pairs) {
        // Declaring marks the set changed, so its define text and hash take the new macros at once.
        macros->AddMacro(key.c_str(), value.c_str());
    }
}

bool Material::CreateTechnique(const std::string& fullName) {
    const size_t separator = fullName.find("::");
    if (separator == std::string::npos) {
        return false;
    }
    const std::string file = fullName.substr(0, separator);
    technique = renderer.CreateTechnique(file.c_str(), fullName.c_str() + separator + 2, macros.get(), false, nullptr);
    techniqueName = fullName;
    return technique != nullptr;
}

void Material::ReleaseTechnique() {
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
}

}  // namespace zubo::render
