#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/game/i_event.h"
#include "engine/material/i_material_host.h"
#include "engine/material/i_material_rebuild_task.h"
#include "engine/material/material.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/render/shader_macro.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"

// A recording technique manager, a recording material manager and a rebuild task on a thread of its
// own: what material instances need around them.
namespace zubo::render::material_test {

// A counted technique: the macros it declares with the values it was asked for, its default table
// and SAS attributes.
class InstanceTechnique final : public ::zubo::testing::NullTechnique {
public:
    InstanceTechnique(std::string fullName, ShaderMacro* declared, ParamTable* defaults)
        : fullName(std::move(fullName)), defaults(defaults), own(declared) {}
    void AddRef() override { references.fetch_add(1); }
    void Release() override { references.fetch_sub(1); }
    uint32_t GetKind() override { return 1; }
    const char* GetName() override { return fullName.c_str(); }
    ShaderMacro* GetMacros() override { return own.get(); }
    ParamTable* GetParamTable() override { return defaults; }
    const char* GetSasAttribute(const char* key) override {
        const auto found = sas.find(key);
        return found != sas.end() ? found->second.c_str() : nullptr;
    }

    std::string fullName;
    std::map<std::string, std::string> sas;
    std::atomic<int32_t> references{0};

private:
    ParamTable* defaults;
    ShaderMacroPtr own;
};

// Makes one technique per name and define text, as the technique manager shares them; safe from any
// thread. Every effect declares the same macros and parameters.
class InstanceRenderer final : public ::zubo::testing::NullRenderer {
public:
    InstanceRenderer() : defaults(ParamTable::Create()) {
        defaults->AddParam("DiffuseMap", 1, kParamTexture, 1);
        defaults->AddParam("DetailMap", 5, kParamTexture, 1);
        defaults->AddParam("MaterialAlpha", 13, kParamFloat, 1);
        defaults->AddParam("AlphaRef", 18, kParamFloat, 1);
        defaults->AddParam("Gloss", 0, kParamFloat, 1);
        defaults->AddParam("Tint", 0, kParamFloat4, 1);
        defaults->SetFloat(H("Gloss"), 0.5f);
        defaults->SetFloatBySemantic(13, 1.0f);
    }
    ~InstanceRenderer() override { defaults->Release(); }

    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool,
                                const char*) override {
        const std::string fullName = std::string(file) + "::" + technique;
        ShaderMacro* declared = ShaderMacro::Create();
        for (const char* key : {"ALPHA_TEST_ENABLE", "SEPARATE_ALPHA_TEX", "FOG", "DYNAMIC_GI_ENABLE"}) {
            declared->DeclareMacro(key, std::string(key) == "FOG" ? "TRUE" : "FALSE");
        }
        if (macros != nullptr) {
            declared->CopyFrom(*macros);
        }
        std::lock_guard<std::mutex> guard(lock);
        ++requests;
        if (refused.count(fullName) != 0) {
            declared->Release();
            return nullptr;
        }
        auto& slot = made[{fullName, declared->GetDefineHash()}];
        if (slot == nullptr) {
            // Hashed once while made, so that readers on any thread find it settled.
            declared->GetHash();
            slot = std::make_unique<InstanceTechnique>(fullName, declared, defaults);
            slot->sas = sas;
        } else {
            declared->Release();
        }
        slot->AddRef();
        return slot.get();
    }
    int32_t GetFrameValue() override { return frame.load(); }
    int Requests() {
        std::lock_guard<std::mutex> guard(lock);
        return requests;
    }
    // The technique made for the name with those macro values laid over the declared ones.
    InstanceTechnique* Find(const std::string& fullName, const std::map<std::string, std::string>& values) {
        ShaderMacroPtr declared(ShaderMacro::Create());
        for (const char* key : {"ALPHA_TEST_ENABLE", "SEPARATE_ALPHA_TEX", "FOG", "DYNAMIC_GI_ENABLE"}) {
            const auto given = values.find(key);
            declared->DeclareMacro(
                key, given != values.end() ? given->second.c_str() : (std::string(key) == "FOG" ? "TRUE" : "FALSE"));
        }
        std::lock_guard<std::mutex> guard(lock);
        const auto found = made.find({fullName, declared->GetDefineHash()});
        return found != made.end() ? found->second.get() : nullptr;
    }

    ParamTable* defaults;
    std::atomic<int32_t> frame{0};
    std::map<std::string, std::string> sas;
    std::set<std::string> refused;

private:
    std::mutex lock;
    int requests = 0;
    std::map<std::tuple<std::string, uint32_t>, std::unique_ptr<InstanceTechnique>> made;
};

// A rebuild task whose load step runs on a thread of its own, as on a loader worker.
class ThreadRebuildTask final : public IMaterialRebuildTask {
public:
    ThreadRebuildTask(IRenderer& renderer, MaterialInstance& instance) : renderer(renderer) {
        SetState(kLoading);
        ITechnique* current = instance.GetTechnique();
        name = current != nullptr ? current->GetName() : "";
        macros = instance.GetMacros() != nullptr ? instance.GetMacros()->Clone() : nullptr;
    }
    ~ThreadRebuildTask() override {
        if (worker.joinable()) {
            worker.join();
        }
        if (macros != nullptr) {
            macros->Release();
        }
    }
    int32_t GetProgress() override { return GetState(); }
    void Start() override {
        worker = std::thread([this] { Load(); });
    }
    int32_t Load() override {
        const size_t separator = name.find("::");
        made = separator == std::string::npos
                   ? nullptr
                   : renderer.CreateTechnique(name.substr(0, separator).c_str(), name.c_str() + separator + 2, macros,
                                              false, nullptr);
        SetState(kIdle);
        return 0;
    }
    void Release() override { delete this; }
    ITechnique* TakeTechnique() override {
        ITechnique* taken = made;
        made = nullptr;
        return taken;
    }

private:
    IRenderer& renderer;
    std::string name;
    ShaderMacro* macros = nullptr;
    ITechnique* made = nullptr;
    std::thread worker;
};

// The material manager as instances see it: it records what they ask and runs posted events when the
// test pumps them.
class RecordingMaterialHost final : public IMaterialHost {
public:
    explicit RecordingMaterialHost(IRenderer& renderer) : renderer(renderer) {}
    ~RecordingMaterialHost() { Pump(); }

    void MarkAnimatedListStale() override { ++stale; }
    void DestroyMaterial(Material* material) override {
        ++destroyedMaterials;
        if (material->GetReferenceCount() == 0) {
            delete material;
        }
    }
    void DestroyInstance(MaterialInstance* instance) override {
        ++destroyedInstances;
        if (instance->GetReferenceCount() == 0) {
            delete instance;
        }
    }
    IMaterialRebuildTask* NewRebuildTask(MaterialInstance* instance, int32_t kind) override {
        kinds.push_back(kind);
        return new ThreadRebuildTask(renderer, *instance);
    }
    void PostEvent(common::IEvent* event) override { events.push_back(event); }
    bool IsRebuildTechAsync() override { return rebuildAsync; }
    bool IsOnLoaderWorker() override { return onWorker || std::this_thread::get_id() == worker; }
    ITechnique* FindCachedTechnique(const char*, const char*, ShaderMacro*) override { return nullptr; }

    // Runs every posted event once it is ready, as the game's frames do; answers how many ran.
    int Pump() {
        int ran = 0;
        while (!events.empty()) {
            common::IEvent* event = events.front();
            events.pop_front();
            while (!event->IsReady()) {
                std::this_thread::yield();
            }
            event->Execute();
            event->Destroy();
            ++ran;
        }
        return ran;
    }

    IRenderer& renderer;
    int stale = 0;
    int destroyedMaterials = 0;
    int destroyedInstances = 0;
    std::vector<int32_t> kinds;
    std::deque<common::IEvent*> events;
    bool rebuildAsync = false;
    bool onWorker = false;
    // Set before the thread starts.
    std::thread::id worker;
};

}  // namespace zubo::render::material_test
