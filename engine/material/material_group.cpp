/*
 * Keeps one material instance for each material in a list of data objects and lays the
 * controllers' overrides over what the source material gives. Data objects supply sources, the
 * renderer makes instances from them, and each new instance then gets its technique, transparent
 * mode, alpha, macros and parameters. Sources and instances are parallel lists, so a null material
 * keeps its place in both. A rebuild drops the instances and makes new ones, after which the
 * callbacks are told, since instance pointers fetched earlier are then out of date.
 */
#include "engine/material/material_group.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/material/material_controller.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group_data.h"
#include "engine/material/material_services.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// Each forced rebuild sets a macro no technique has seen, so every technique compiles anew.
constexpr char kRebuildMacroFormat[] = "MY_CUSTOM_DEBUG_REBUILD_%u";

// Skips the empty places of a list of materials.
template <typename Action>
void ForEachInstance(const std::vector<IMaterial*>& instances, Action action) {
    for (IMaterial* instance : instances) {
        if (instance != nullptr) {
            action(instance);
        }
    }
}

// Alpha times 255, truncated and held to a byte's range; NaN gives 0.
uint8_t AlphaByte(double alpha) {
    const double scaled = alpha * 255.0;
    // The negated test also catches NaN, for which scaled > 0.0 is false and which must not reach
    // the cast.
    if (!(scaled > 0.0)) {
        return 0;
    }
    return static_cast<uint8_t>(std::min(scaled, 255.0));
}

}  // namespace

MaterialGroup::MaterialGroup(IRenderer& renderer)
    : renderer(renderer), shutdownsBefore(MaterialServices::Instance().GetShutdownCount()) {}

MaterialGroup::~MaterialGroup() {
    // Controllers are made with a reference to this group, so they go first, while the lists still
    // exist. Left to member destruction, they would outlive the lists declared after them.
    for (auto& controller : controllers) {
        controller.reset();
    }
    Clear();
}

void MaterialGroup::AddRef() { references.fetch_add(1, std::memory_order_relaxed); }

void MaterialGroup::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    // A changed count means the renderer may no longer be used, so the group deletes itself;
    // neither the destructor nor Clear touches the renderer.
    if (MaterialServices::Instance().GetShutdownCount() != shutdownsBefore) {
        delete this;
    } else {
        renderer.DestroyMaterialGroup(this);
    }
}

void MaterialGroup::ReleaseInstances() {
    ForEachInstance(instances, [](IMaterial* instance) { instance->Release(); });
    instances.clear();
}

void MaterialGroup::Clear() {
    ReleaseInstances();
    ReleaseSources();
    for (IMaterialGroupData* data : dataList) {
        data->Release();
    }
    dataList.clear();
}

void MaterialGroup::AppendSources(IMaterialGroupData* data) {
    for (uint32_t i = 0; i < data->GetMaterialCount(); ++i) {
        IMaterial* source = data->GetMaterial(i);
        if (source != nullptr) {
            source->AddRef();
        }
        // Null is stored too, so that source i stays beside instance i.
        sources.push_back(source);
    }
}

void MaterialGroup::ReleaseSources() {
    ForEachInstance(sources, [](IMaterial* source) { source->Release(); });
    sources.clear();
}

void MaterialGroup::AddData(IMaterialGroupData* data) {
    if (data == nullptr) {
        return;
    }
    data->AddRef();
    dataList.push_back(data);
    // Taken before the append: with 3 sources present and 2 materials coming, first is 3 and the
    // new pairs are 3 and 4.
    const size_t first = sources.size();
    AppendSources(data);
    BuildInstances(data, first);
    NotifyCallbacks();
}

// Needs this data's sources already in the list from firstSource on, and the instance list exactly
// firstSource long, because ApplyControllers finds the source by the instance's index.
void MaterialGroup::BuildInstances(IMaterialGroupData* data, size_t firstSource) {
    newestFileTime = std::max(newestFileTime, data->GetFileTime());
    for (uint32_t i = 0; i < data->GetMaterialCount(); ++i) {
        IMaterial* source = sources[firstSource + i];
        instances.push_back(source != nullptr ? renderer.CreateMaterialInstance(source) : nullptr);
        ApplyControllers(instances.size() - 1);
    }
}

// Sources are read afresh from the data objects, so materials replaced by a reload are picked up.
// The controllers are left alone and their overrides go onto the new instances.
void MaterialGroup::RebuildAll() {
    ReleaseInstances();
    ReleaseSources();
    for (IMaterialGroupData* data : dataList) {
        AppendSources(data);
    }
    size_t first = 0;
    for (IMaterialGroupData* data : dataList) {
        BuildInstances(data, first);
        first += data->GetMaterialCount();
    }
}

void MaterialGroup::Reset() {
    // The controllers are reset before the rebuild, because building an instance reads them.
    for (auto& controller : controllers) {
        if (controller != nullptr) {
            controller->Reset(false);
        }
    }
    RebuildAll();
    NotifyCallbacks();
}

// Unlike Reset, this carries the controllers' state over to the new instances.
void MaterialGroup::ResetToData() {
    RebuildAll();
    NotifyCallbacks();
}

IMaterial* MaterialGroup::GetMaterial(uint32_t index) { return index < instances.size() ? instances[index] : nullptr; }

void MaterialGroup::AddCallback(IMaterialGroupCallback* callback) { callbacks.push_back(callback); }

// Takes out one entry, so a callback added twice needs two removals; an unknown one is ignored.
void MaterialGroup::RemoveCallback(IMaterialGroupCallback* callback) {
    const auto found = std::find(callbacks.begin(), callbacks.end(), callback);
    if (found != callbacks.end()) {
        callbacks.erase(found);
    }
}

void MaterialGroup::NotifyCallbacks() {
    // A listener may remove itself while it is told.
    const std::vector<IMaterialGroupCallback*> listeners = callbacks;
    for (IMaterialGroupCallback* callback : listeners) {
        callback->OnMaterialsChanged(this);
    }
}

void MaterialGroup::RebuildTechniques() {
    ForEachInstance(instances, [](IMaterial* instance) { instance->RebuildTechniques(); });
}

void MaterialGroup::RebuildTechniquesAsync() {
    ForEachInstance(instances, [](IMaterial* instance) { instance->RebuildTechniquesAsync(); });
}

void MaterialGroup::ForceRebuildTechniques() {
    renderer.BeginTechniqueRebuild();
    char macro[64];
    // The suffix is 0 on this group's first call, then 1. Prefix, ten digits and terminator need
    // at most 35 of the 64 bytes.
    std::snprintf(macro, sizeof(macro), kRebuildMacroFormat, rebuildCounter++);
    ForEachInstance(instances, [&](IMaterial* instance) {
        SetInstanceMacro(instance, macro, "1");
        instance->RebuildTechniques();
    });
    renderer.EndTechniqueRebuild();
}

IMaterialController* MaterialGroup::GetController(uint32_t index) {
    if (index >= controllers.size()) {
        return nullptr;
    }
    // A controller is made on first request and lives until the group's destructor; until then its
    // place is empty, which the Apply methods skip.
    if (controllers[index] == nullptr) {
        controllers[index] = std::make_unique<MaterialController>(*this);
    }
    return controllers[index].get();
}

void MaterialGroup::SetAlphaRef(uint8_t value) {
    ForEachInstance(instances, [&](IMaterial* instance) { instance->SetAlphaRef(value); });
}

void MaterialGroup::SetFlagBit2(bool set) {
    ForEachInstance(instances, [&](IMaterial* instance) { instance->SetFlagBit2(set); });
}

void MaterialGroup::PushTransparentMode() {
    ForEachInstance(instances, [](IMaterial* instance) { instance->PushTransparentMode(); });
}

void MaterialGroup::PopTransparentMode() {
    ForEachInstance(instances, [](IMaterial* instance) { instance->PopTransparentMode(); });
}

bool MaterialGroup::OverrideTransparentMode(uint8_t mode, bool flag) {
    bool result = false;
    ForEachInstance(instances, [&](IMaterial* instance) { result = instance->OverrideTransparentMode(mode, flag); });
    return result;
}

void MaterialGroup::RestoreTransparentMode() {
    ForEachInstance(instances, [](IMaterial* instance) { instance->RestoreTransparentMode(); });
}

// Null places do not count against the result, and an empty group is opaque.
bool MaterialGroup::IsAllOpaque() {
    return std::all_of(instances.begin(), instances.end(),
                       [](IMaterial* instance) { return instance == nullptr || instance->IsOpaque(); });
}

void MaterialGroup::SetInstanceSetting(uint32_t value) {
    instanceSetting = value;
    ForEachInstance(instances, [&](IMaterial* instance) { instance->SetInstanceSetting(value); });
}

void MaterialGroup::CheckReload() {
    for (IMaterialGroupData* data : dataList) {
        // One newer data object is enough: RebuildAll covers the whole list and raises
        // newestFileTime to the highest time found, so the search can stop.
        if (data->GetFileTime() > newestFileTime) {
            RebuildAll();
            NotifyCallbacks();
            if (instanceSetting != 0) {
                SetInstanceSetting(instanceSetting);
            }
            return;
        }
    }
}

void MaterialGroup::ApplyControllers(size_t index) {
    IMaterial* instance = instances[index];
    if (instance == nullptr) {
        return;
    }
    ApplyTechnique(index);
    ApplyTransparentMode(index);
    ApplyAlpha(index);
    for (const auto& controller : controllers) {
        if (controller != nullptr) {
            controller->ApplyMacrosAndParams(instance);
        }
    }
}

void MaterialGroup::ApplyTechnique(size_t index) {
    IMaterial* source = sources[index];
    IMaterial* instance = instances[index];
    if (instance == nullptr) {
        return;
    }
    ITechnique* choice = source->GetTechnique();
    for (const auto& controller : controllers) {
        if (controller != nullptr && controller->GetTechnique() != nullptr) {
            // The last controller with a technique wins, so a higher index outranks a lower one.
            choice = controller->GetTechnique();
        }
    }
    // A controller's pick goes in with variant 0. A pick equal to the source's own technique
    // counts as no override and takes the path below with the source's variant.
    if (choice != source->GetTechnique()) {
        instance->SetTechnique(choice, 0);
        return;
    }
    instance->RefreshFromSource();
    instance->SetTechnique(source->GetTechnique(), source->GetTechniqueVariant());
}

void MaterialGroup::ApplyTransparentMode(size_t index) {
    IMaterial* instance = instances[index];
    if (instance == nullptr) {
        return;
    }
    uint8_t mode = sources[index]->GetTransparentMode();
    for (const auto& controller : controllers) {
        // Mode 0 means no override here, so a controller cannot force mode 0. With source mode 1
        // and controllers giving 2, 0 and 3, the result is 3.
        if (controller != nullptr && controller->GetTransparentMode() != 0) {
            mode = controller->GetTransparentMode();
        }
    }
    instance->SetTransparentMode(mode);
}

void MaterialGroup::ApplyAlpha(size_t index) {
    IMaterial* instance = instances[index];
    if (instance == nullptr) {
        return;
    }
    // Starts from the source each time, not from the instance's present alpha, so repeated calls
    // do not compound. Source 255 with two controllers at 0.5 gives 0.25, which is stored as 63.
    double alpha = sources[index]->GetAlpha() / 255.0;
    for (const auto& controller : controllers) {
        if (controller != nullptr) {
            alpha *= controller->GetAlpha();
        }
    }
    instance->SetAlpha(AlphaByte(alpha));
}

void MaterialGroup::ApplyTechniques() {
    for (size_t i = 0; i < instances.size(); ++i) {
        ApplyTechnique(i);
    }
    NotifyCallbacks();
}

void MaterialGroup::ApplyTransparentModes() {
    for (size_t i = 0; i < instances.size(); ++i) {
        ApplyTransparentMode(i);
    }
}

void MaterialGroup::ApplyAlphas() {
    for (size_t i = 0; i < instances.size(); ++i) {
        ApplyAlpha(i);
    }
}

void MaterialGroup::SetInstanceMacro(IMaterial* instance, const char* name, const char* value) {
    if (instance->SetMacro(name, value)) {
        return;
    }
    ITechnique* technique = instance->GetTechnique();
    ITexture* diffuse = instance->GetTexture(common::HashString("Tex0"));
    // A missing name is logged as an empty string, since %s needs a valid pointer.
    const char* techniqueName = technique != nullptr ? technique->GetName() : nullptr;
    const char* diffuseName = diffuse != nullptr ? diffuse->GetName() : nullptr;
    const char* instanceName = instance->GetName();
    common::LogError("mtl Name:[%s]of tech:[%s] with diffusemap: [%s] set macro error",
                     instanceName != nullptr ? instanceName : "", techniqueName != nullptr ? techniqueName : "",
                     diffuseName != nullptr ? diffuseName : "");
}

}  // namespace zubo::render
