// The instance's techniques: making, applying and rebuilding them, at once or on a loader worker.
#include <cstring>
#include <memory>
#include <string>

#include "engine/game/async_event.h"
#include "engine/material/i_material_host.h"
#include "engine/material/i_material_rebuild_task.h"
#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/param_value.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/mat_i_callback.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kEffectTechnique = 1;

void RunCallback(std::unique_ptr<MatICallBack> callback) {
    if (callback != nullptr) {
        callback->OnRebuildDone();
    }
}

bool IsDefaultCopied(uint32_t type) {
    switch (type) {
        case kParamFloat4:
        case kParamBool:
        case kParamInt:
        case kParamFloat:
        case kParamFloat3:
        case kParamMatrix:
        case kParamTexture:
        case kParamFloat2:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The closure of a posted rebuild: on the main thread, once the task's load step is done, the
// instance applies what the worker made, the callback runs and the hold of the rebuild is dropped.
struct DoCreateTechAsyncCallback {
    std::unique_ptr<MatICallBack> callback;
    IMaterialRebuildTask* task;
    MaterialInstance* instance;

    void operator()() {
        instance->ApplyRebuiltTechnique(task->TakeTechnique());
        RunCallback(std::move(callback));
        instance->DropDeferredHold();
    }
};

ITechnique* MaterialInstance::GetTechnique() {
    Guard guard(lock);
    return technique;
}

ITechnique* MaterialInstance::RequestTechnique(const char* fullName, ShaderMacro* with, bool cachedOnly) {
    const char* separator = fullName != nullptr ? std::strstr(fullName, "::") : nullptr;
    if (separator == nullptr) {
        return nullptr;
    }
    const std::string file(fullName, separator);
    if (cachedOnly) {
        return host != nullptr ? host->FindCachedTechnique(file.c_str(), separator + 2, with) : nullptr;
    }
    return renderer.CreateTechnique(file.c_str(), separator + 2, with, false, nullptr);
}

ITechnique* MaterialInstance::CreateTechnique(const char* name, ShaderMacro* with, bool cachedOnly) {
    Guard guard(lock);
    ITechnique* made = nullptr;
    if (with == nullptr) {
        made = RequestTechnique(name, macros, cachedOnly);
    } else if (ShaderMacro* merged = with->Clone(); merged != nullptr) {
        if (macros != nullptr) {
            merged->CopyFrom(*macros);
        }
        made = RequestTechnique(name, merged, cachedOnly);
        merged->Release();
    }
    if (made != nullptr && made == technique) {
        made->Release();
        return nullptr;
    }
    return made;
}

bool MaterialInstance::SetTechniqueByName(const char* name, ShaderMacro* with, ParamTable* params, bool cachedOnly) {
    ITechnique* made = CreateTechnique(name, with, cachedOnly);
    if (made == nullptr) {
        return false;
    }
    ApplyTechnique(made, name, with, params);
    return true;
}

bool MaterialInstance::SetTechniqueByType(int32_t type, const char* name) {
    return type == static_cast<int32_t>(kEffectTechnique) && SetTechniqueByName(name, nullptr, nullptr, false);
}

bool MaterialInstance::SetTechniqueFrom(ITechnique* from, ParamTable* params) {
    if (from == nullptr || from->GetKind() != kEffectTechnique) {
        return false;
    }
    const std::string name = from->GetName();
    return SetTechniqueByName(name.c_str(), from->GetMacros(), params, false);
}

void MaterialInstance::SetTechnique(ITechnique* chosen, uint32_t chosenVariant) {
    variant = chosenVariant;
    if (chosen == nullptr) {
        return;
    }
    chosen->AddRef();
    ApplyTechnique(chosen, "", nullptr, nullptr);
}

void MaterialInstance::ApplyTechnique(ITechnique* chosen, const char*, ShaderMacro*, ParamTable* params) {
    Guard guard(lock);
    ITechnique* old = technique;
    ShaderMacro* oldMacros = macros;
    technique = chosen;
    ParamTable* defaults = chosen != nullptr ? chosen->GetParamTable() : nullptr;
    if (parent == nullptr) {
        ParamTable* oldTable = table;
        table = defaults != nullptr ? defaults->Clone() : nullptr;
        if (oldTable != nullptr) {
            if (table != nullptr) {
                table->CopyValuesFrom(*oldTable, true, true);
            }
            oldTable->Release();
        }
    } else if (params == nullptr && defaults != nullptr && table != nullptr) {
        ParamTable* parentTable = parent->GetDefaultInstance().table;
        for (uint16_t index = 0; index < defaults->GetCount(); ++index) {
            const ParamItem* item = defaults->GetItem(index);
            const uint32_t key = item->GetNameHash();
            if (!IsDefaultCopied(item->GetType()) || table->FindIndex(key) != IParamTable::kNoIndex ||
                (parentTable != nullptr && parentTable->FindIndex(key) != IParamTable::kNoIndex)) {
                continue;
            }
            const uint16_t added =
                table->AddParam(item->GetName(), item->GetSemantic(), item->GetType(), item->GetCount());
            if (added != IParamTable::kNoIndex) {
                *table->GetValue(added) = *defaults->GetValue(index);
            }
        }
    }
    if (params != nullptr && table != nullptr) {
        // The light-map parameters keep their own values.
        table->CopyValuesFrom(*params, true, false);
    }
    ShaderMacro* chosenMacros = chosen != nullptr ? chosen->GetMacros() : nullptr;
    ShaderMacro* fresh = chosenMacros != nullptr ? chosenMacros->Clone() : nullptr;
    if (fresh != nullptr) {
        if (oldMacros != nullptr) {
            fresh->CopyFrom(*oldMacros);
            oldMacros->Release();
        }
        macros = fresh;
    }
    const auto oldKey = reinterpret_cast<uintptr_t>(old);
    for (const std::unique_ptr<StateBlock>& block : stateBlocks) {
        if (block->key == oldKey) {
            ResetStateBlock(*block);
        }
    }
    if (old != nullptr) {
        old->Release();
    }
    UpdateFeatureFlags();
}

bool MaterialInstance::IsTechniqueCurrent() {
    ShaderMacro* made = TechniqueMacrosOf(technique);
    if (made == nullptr || macros == nullptr) {
        return made == macros;
    }
    return made->GetHash() == macros->GetHash();
}

void MaterialInstance::RebuildTech(bool force) {
    Guard guard(lock);
    if (technique == nullptr || (!force && IsTechniqueCurrent())) {
        return;
    }
    const std::string name = technique->GetName();
    SetTechniqueByName(name.c_str(), nullptr, nullptr, false);
}

ITechnique* MaterialInstance::CreateRebuiltTechnique(bool force) {
    Guard guard(lock);
    if (technique == nullptr || (!force && IsTechniqueCurrent())) {
        return nullptr;
    }
    const std::string name = technique->GetName();
    return CreateTechnique(name.c_str(), macros, false);
}

void MaterialInstance::RebuildTechAsync(MatICallBack* callback, bool) {
    std::unique_ptr<MatICallBack> owned(callback);
    if (host != nullptr && host->IsOnLoaderWorker()) {
        RebuildTech(false);
        return;
    }
    {
        Guard guard(lock);
        if (technique == nullptr || IsTechniqueCurrent()) {
            RunCallback(std::move(owned));
            return;
        }
        const std::string name = technique->GetName();
        if (SetTechniqueByName(name.c_str(), nullptr, nullptr, true)) {
            RunCallback(std::move(owned));
            return;
        }
    }
    StartAsyncRebuild(std::move(owned));
}

void MaterialInstance::StartAsyncRebuild(std::unique_ptr<MatICallBack> callback) {
    IMaterialRebuildTask* task = host != nullptr ? host->NewRebuildTask(this, kRebuildTaskKind) : nullptr;
    if (task == nullptr) {
        // Nothing can load it elsewhere: make it here. Nothing is deferred, so no hold is taken: a
        // hold dropped here would destroy an object whose users never counted it.
        RebuildTech(false);
        RunCallback(std::move(callback));
        return;
    }
    HoldForDeferredWork();
    auto* event = new common::AsyncEvent<DoCreateTechAsyncCallback>(
        task, DoCreateTechAsyncCallback{std::move(callback), task, this}, true);
    host->PostEvent(event);
    task->Start();
}

void MaterialInstance::ApplyRebuiltTechnique(ITechnique* made) {
    if (made == nullptr) {
        return;
    }
    {
        Guard guard(lock);
        ShaderMacro* madeMacros = made->GetMacros();
        const bool compatible = madeMacros == nullptr || macros == nullptr
                                    ? madeMacros == macros
                                    : madeMacros->GetDefineHash() == macros->GetDefineHash();
        if (compatible) {
            ApplyTechnique(made, "", nullptr, nullptr);
            return;
        }
    }
    common::LogWarning("macro is not compatible when DoApplyParamAfterCreateEffect, try recreate effect, %p",
                       static_cast<void*>(this));
    made->Release();
    RebuildTechAsync(nullptr, false);
}

void MaterialInstance::HoldForDeferredWork() { AddRef(); }

void MaterialInstance::DropDeferredHold() { Release(); }

}  // namespace zubo::render
