#include "engine/material/material_mgr.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_event.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/material_pools.h"
#include "engine/material/material_rebuild_async_data.h"
#include "engine/material/param_table.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread_kind.h"

namespace zubo::render {
namespace {

IRenderer* Renderer() { return GetEngineInterface<IRenderer>(EngineInterface::kRenderer); }

}  // namespace

MaterialMgr& MaterialMgr::Instance() {
    // The pools are made first, so that they outlive the manager.
    MaterialPool::Instance();
    MaterialInstancePool::Instance();
    static MaterialMgr manager;
    return manager;
}

std::string MaterialMgr::NormalisedPath(const char* path) {
    std::string normalised = path;
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        files->NormalizePath(normalised, path);
    }
    return normalised;
}

MaterialMgr::FileKey MaterialMgr::KeyOf(const Material& material) {
    return {static_cast<int32_t>(material.GetResKey()), material.GetResName()};
}

MaterialMgr::FileKey MaterialMgr::KeyOfPath(const char* path) {
    std::string normalised = NormalisedPath(path);
    const auto hash = static_cast<int32_t>(common::HashString(normalised.c_str()));
    return {hash, std::move(normalised)};
}

Material* MaterialMgr::NewMaterial() {
    IRenderer* renderer = Renderer();
    return renderer != nullptr ? MaterialPool::Instance().New(*renderer, this) : nullptr;
}

Material* MaterialMgr::RegisterInMemory(Material* material) {
    material->AddRef();
    common::ScopedLock guard(&lock);
    memoryMaterials.insert(material);
    live.insert(material);
    return material;
}

Material* MaterialMgr::CreateRes(const char* path, bool loadNow) {
    if (path == nullptr) {
        return nullptr;
    }
    // Normalised and hashed once: the lookup and the new material share the key.
    FileKey key = KeyOfPath(path);
    if (Material* shared = FindShared(key)) {
        return shared;
    }
    Material* material = NewMaterial();
    if (material == nullptr) {
        return nullptr;
    }
    material->SetResKey(static_cast<uint32_t>(key.first));
    material->SetResName(std::move(key.second));
    if (loadNow && !material->AsResource().SyncLoad()) {
        MaterialPool::Instance().Delete(material);
        return nullptr;
    }
    material->SetResFlags(material->GetResFlags() | kFileFlag);
    material->AddRef();
    common::ScopedLock guard(&lock);
    // A material registered under the path before loses its entry; it lives on unregistered.
    files[KeyOf(*material)] = material;
    live.insert(material);
    return material;
}

Material* MaterialMgr::LoadMaterial(const char* path) { return CreateRes(path, true); }

common::AsyncData* MaterialMgr::Create(const char* name, uint32_t) {
    Material* material = CreateRes(name, false);
    return material != nullptr ? &material->AsResource() : nullptr;
}

Material* MaterialMgr::FindMaterial(const char* path) {
    return path != nullptr ? FindShared(KeyOfPath(path)) : nullptr;
}

Material* MaterialMgr::FindShared(const FileKey& key) {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr || !loader->IsResObjectCacheEnabled()) {
        return nullptr;
    }
    common::ScopedLock guard(&lock);
    const auto found = files.find(key);
    if (found == files.end()) {
        return nullptr;
    }
    // A count that reached 0 meanwhile comes back: its destruction re-checks it under this lock.
    found->second->AddRef();
    return found->second;
}

Material* MaterialMgr::CreateEmptyMaterial() {
    Material* material = NewMaterial();
    return material != nullptr ? RegisterInMemory(material) : nullptr;
}

Material* MaterialMgr::CloneMaterial(Material& source) {
    Material* material = NewMaterial();
    if (material == nullptr) {
        return nullptr;
    }
    material->SetName(source.GetName());
    MaterialInstance& state = material->GetDefaultInstance();
    state.InitFrom(&source);
    state.SetParent(nullptr);
    return RegisterInMemory(material);
}

Material* MaterialMgr::CreateMaterialFromTechnique(ITechnique* technique) {
    Material* material = technique != nullptr ? NewMaterial() : nullptr;
    if (material == nullptr) {
        return nullptr;
    }
    if (!material->GetDefaultInstance().InitFromTechnique(technique)) {
        MaterialPool::Instance().Delete(material);
        return nullptr;
    }
    return RegisterInMemory(material);
}

MaterialInstance* MaterialMgr::CreateInstance(Material* material) {
    IRenderer* renderer = Renderer();
    if (material == nullptr || renderer == nullptr) {
        return nullptr;
    }
    MaterialInstance* instance = MaterialInstancePool::Instance().New(*renderer, this);
    if (instance == nullptr) {
        return nullptr;
    }
    instance->InitFrom(material);
    if (ParamTable* own = instance->GetParamTable()) {
        own->Clear();
    }
    instance->AddRef();
    common::ScopedLock guard(&lock);
    instances.insert(instance);
    live.insert(instance);
    return instance;
}

bool MaterialMgr::IsLive(const void* object) const {
    if (live.count(object) != 0) {
        return true;
    }
    // Released before, or never the manager's: its memory is not read.
    common::LogError("Fatal Error! invalid memory!");
    return false;
}

void MaterialMgr::Unregister(Material* material) {
    live.erase(material);
    if (material->GetResName().empty()) {
        memoryMaterials.erase(material);
    } else if (const auto entry = files.find(KeyOf(*material)); entry != files.end() && entry->second == material) {
        // Only its own entry: with sharing off a later material of the path holds it.
        files.erase(entry);
    }
    ForgetAnimated(material->GetTexTransController());
}

void MaterialMgr::DestroyMaterial(Material* material) {
    {
        common::ScopedLock guard(&lock);
        if (!IsLive(material) || material->GetReferenceCount() != 0) {
            return;
        }
        Unregister(material);
    }
    MaterialPool::Instance().Delete(material);
}

void MaterialMgr::DestroyInstance(MaterialInstance* instance) {
    {
        common::ScopedLock guard(&lock);
        if (!IsLive(instance) || instance->GetReferenceCount() != 0) {
            return;
        }
        live.erase(instance);
        instances.erase(instance);
        ForgetAnimated(instance->GetTexTransController());
    }
    MaterialInstancePool::Instance().Delete(instance);
}

void MaterialMgr::ForgetAnimated(MaterialTexTransController& controller) {
    animated.erase(std::remove(animated.begin(), animated.end(), &controller), animated.end());
}

void MaterialMgr::DestroyAll() {
    std::vector<Material*> unusedMaterials;
    std::vector<MaterialInstance*> unusedInstances;
    {
        common::ScopedLock guard(&lock);
        // Held objects stay live: their last release destroys them.
        const auto sort = [&](Material* material, const char* name) {
            if (const int32_t count = material->GetReferenceCount(); count != 0) {
                common::LogWarning("Material %s ref count is %d!", name, count);
            } else {
                live.erase(material);
                unusedMaterials.push_back(material);
            }
        };
        for (const auto& [key, material] : files) {
            sort(material, material->GetResName().c_str());
        }
        for (Material* material : memoryMaterials) {
            sort(material, material->GetName());
        }
        for (MaterialInstance* instance : instances) {
            if (const int32_t count = instance->GetReferenceCount(); count != 0) {
                common::LogWarning("MaterialInstance %s ref count is %d!", instance->GetName(), count);
            } else {
                live.erase(instance);
                unusedInstances.push_back(instance);
            }
        }
        files.clear();
        memoryMaterials.clear();
        instances.clear();
        animated.clear();
        animatedStale.store(true, std::memory_order_release);
    }
    for (MaterialInstance* instance : unusedInstances) {
        MaterialInstancePool::Instance().Delete(instance);
    }
    for (Material* material : unusedMaterials) {
        MaterialPool::Instance().Delete(material);
    }
}

void MaterialMgr::SetGlobalMacro(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        return;
    }
    common::ScopedLock guard(&lock);
    globalMacros[name] = value;
}

bool MaterialMgr::LayGlobalMacros(ShaderMacro* macros) const {
    bool changed = false;
    for (const auto& [name, value] : globalMacros) {
        const char* current = macros->GetMacro(name.c_str());
        // Only declarers take it, and only a new value asks for a new technique.
        if (current != nullptr && value != current) {
            changed = macros->AttachMacro(name.c_str(), value.c_str()) || changed;
        }
    }
    return changed;
}

template <typename Visit>
void MaterialMgr::ForEachObject(Visit visit) {
    for (const auto& [key, material] : files) {
        visit(material->GetDefaultInstance());
    }
    for (Material* material : memoryMaterials) {
        visit(material->GetDefaultInstance());
    }
    for (MaterialInstance* instance : instances) {
        visit(*instance);
    }
}

namespace {

// Read by techniques built on the loader's workers.
std::atomic<int32_t> g_qualityLevel{2};

}  // namespace

void MaterialMgr::SetQualityLevel(int32_t level) { g_qualityLevel.store(level, std::memory_order_relaxed); }

int32_t MaterialMgr::GetQualityLevel() { return g_qualityLevel.load(std::memory_order_relaxed); }

uint32_t MaterialMgr::ApplyGlobalMacros() {
    common::ScopedLock guard(&lock);
    uint32_t rebuilt = 0;
    ForEachObject([this, &rebuilt](MaterialInstance& state) {
        if (state.EditMacros([this](ShaderMacro& macros) { return LayGlobalMacros(&macros); })) {
            state.RebuildTech(false);
            ++rebuilt;
        }
    });
    return rebuilt;
}

void MaterialMgr::MarkAnimatedListStale() { animatedStale.store(true, std::memory_order_release); }

void MaterialMgr::UpdateAnimatedMaterials() {
    common::ScopedLock guard(&lock);
    // A mark made while the list is rebuilt stays for the next frame.
    if (animatedStale.exchange(false, std::memory_order_acq_rel)) {
        animated.clear();
        ForEachObject([this](MaterialInstance& state) {
            if (state.GetTexTransController().IsEnabled()) {
                animated.push_back(&state.GetTexTransController());
            }
        });
    }
    for (MaterialTexTransController* controller : animated) {
        controller->Update();
    }
}

IMaterialRebuildTask* MaterialMgr::NewRebuildTask(MaterialInstance* instance, int32_t kind) {
    if (instance == nullptr) {
        return nullptr;
    }
    ITechnique* technique = instance->GetTechnique();
    const char* name = technique != nullptr ? technique->GetName() : nullptr;
    common::ScopedLock guard(&lock);
    return MaterialRebuildAsyncData::New(instance, name != nullptr ? name : "", instance->GetMacros(), kind);
}

void MaterialMgr::PostEvent(common::IEvent* event) {
    if (common::IEventSink* sink = events.load(); sink != nullptr) {
        sink->PostEvent(event);
        return;
    }
    common::LogError("No game takes the event %s", event->GetName());
    event->Destroy();
}

bool MaterialMgr::IsOnLoaderWorker() { return common::GetThreadKind() == common::kThreadKindLoader; }

ITechnique* MaterialMgr::FindCachedTechnique(const char* file, const char* technique, ShaderMacro* macros) {
    IRenderer* renderer = Renderer();
    return renderer != nullptr ? renderer->CreateTechnique(file, technique, macros, true, "") : nullptr;
}

size_t MaterialMgr::GetFileCount() {
    common::ScopedLock guard(&lock);
    return files.size();
}

size_t MaterialMgr::GetObjectCount() {
    common::ScopedLock guard(&lock);
    return memoryMaterials.size() + instances.size();
}

IMaterial* MaterialMgr::CreateMaterial() { return CreateEmptyMaterial(); }

IMaterial* MaterialMgr::LoadMaterialFile(const char* path) { return LoadMaterial(path); }

}  // namespace zubo::render
