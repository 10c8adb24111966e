/*
 * Forwards technique creation, preloading, cache switches and macro statistics to the technique
 * service held in `techniques`. While that pointer is null, requests return null or false and the
 * setters do nothing, so callers may run without the service. Loads that carry a macro set first
 * pass through PrepareTechniqueLoad, whose result becomes the set's usage before the service sees
 * it.
 */
#include <cstdlib>

#include "engine/render/i_renderer_techniques.h"
#include "engine/render/i_technique.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {

void Renderer::StartTechniques() {
    if (techniques != nullptr) {
        techniques->Start();
    }
}

ITechnique* Renderer::CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                                      const char* extra) {
    if (techniques == nullptr) {
        return nullptr;
    }
    // The caller's own set is changed here: its usage is overwritten with the prepared value and
    // stays so after the call. A null set skips this and goes on to the service as null.
    if (macros != nullptr) {
        macros->SetUsage(static_cast<int32_t>(PrepareTechniqueLoad(macros, static_cast<uint32_t>(macros->GetUsage()))));
    }
    return techniques->LoadTechnique(file, technique, macros, cachedOnly, extra);
}

ITechnique* Renderer::CreateTechniqueByFullName(const char* fullName) {
    return techniques != nullptr && fullName != nullptr ? techniques->LoadTechniqueByFullName(nullptr, fullName)
                                                        : nullptr;
}

ITechnique* Renderer::CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) {
    return techniques != nullptr ? techniques->CreateSimpleTechnique(screenMode, blendMode) : nullptr;
}

// Builds a temporary macro set from the pairs, loads the technique with it and keeps no reference,
// so the caller gets neither a handle nor a failure result.
void Renderer::PreLoadTech(const char* fullName, std::vector<std::pair<std::string, std::string>> macros) {
    if (techniques == nullptr || fullName == nullptr) {
        return;
    }
    const ShaderMacroPtr set(ShaderMacro::Create());
    if (set == nullptr) {
        return;
    }
    // The pairs end with the usage, as a set lists itself.
    for (const auto& [name, value] : macros) {
        // The usage travels as text among the macros, so a value of "12" becomes SetUsage(12)
        // instead of a declared macro. Text that doesn't start with a number gives 0, and a later
        // usage pair replaces an earlier one.
        if (name == ShaderMacro::kUsageKey) {
            set->SetUsage(std::atoi(value.c_str()));
        } else {
            set->DeclareMacro(name.c_str(), value.c_str());
        }
    }
    // This must follow the loop, because the preparation reads both the declared macros' set and
    // the usage the pairs may have supplied.
    set->SetUsage(static_cast<int32_t>(PrepareTechniqueLoad(set.get(), static_cast<uint32_t>(set->GetUsage()))));
    if (ITechnique* technique = techniques->LoadTechniqueByFullName(set.get(), fullName)) {
        technique->Release();
    }
}

bool Renderer::PreLoadEffect(const char* file, const char* technique) {
    return techniques != nullptr && file != nullptr && techniques->PreloadTechniques(file, technique);
}

void Renderer::EnableTechniqueCache(bool enable) {
    if (techniques != nullptr) {
        techniques->SetTechniqueCache(enable);
    }
}

void Renderer::EnableTechniqueMap(bool enable) {
    if (techniques != nullptr) {
        techniques->SetTechniqueMap(enable);
    }
}

void Renderer::SetBinaryCacheBehavior(int32_t behavior) {
    if (techniques != nullptr) {
        techniques->SetEffectCacheBehavior(static_cast<uint32_t>(behavior));
    }
}

void Renderer::GetMacroStatistics(std::vector<MacroStatisticRecord>& records) {
    // Clearing comes before the null test so that a reused vector comes back empty, not with old
    // records, when there is no service.
    records.clear();
    if (techniques != nullptr) {
        techniques->GetMacroStatistics(records);
    }
}

void Renderer::ClearMacroStatistics() {
    if (techniques != nullptr) {
        techniques->ClearMacroStatistics();
    }
}

void Renderer::SetMacroStatisticState(bool collect) {
    if (techniques != nullptr) {
        techniques->SetMacroStatisticState(collect);
    }
}

void Renderer::SetMacroStatisticLevel(int32_t level) {
    if (techniques != nullptr) {
        techniques->SetMacroStatisticLevel(level);
    }
}

}  // namespace zubo::render
