#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/game/i_event_sink.h"
#include "engine/game/i_res_loader.h"
#include "engine/material/i_material_host.h"
#include "engine/render/i_material_mgr.h"
#include "engine/utils/critical_section.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class IRenderer;
class MaterialTexTransController;

// The one owner of materials and material instances: it shares file materials by path, keeps the
// materials made in memory and the free-standing instances, destroys each at its last release,
// keeps the list of objects whose texture transforms animate, lays the global macros over every
// macro set and hands out the tasks of asynchronous technique rebuilds. Objects come from pools.
class MaterialMgr final : public IMaterialHost, public IMaterialMgr, public game::IResLoader {
public:
    // Resource flag of a material made from a file.
    static constexpr uint32_t kFileFlag = 0x80;

    static MaterialMgr& Instance();

    // The shared material of the path (sharing on), else a new one named by it, loaded at once when
    // asked; with one new reference, null when the load fails (nothing stays registered).
    Material* CreateRes(const char* path, bool loadNow);
    Material* LoadMaterial(const char* path);
    // The loader's factory: the material of the name, registered unloaded for the loader to load.
    common::AsyncData* Create(const char* name, uint32_t flags) override;
    void Notify(void*) override {}
    // The registered material of the path with a new reference; null while the loader's sharing
    // switch is off.
    Material* FindMaterial(const char* path);
    // Each with one reference; null when the pool is exhausted.
    Material* CreateEmptyMaterial();
    Material* CloneMaterial(Material& source);
    // Null when the technique was released already.
    Material* CreateMaterialFromTechnique(ITechnique* technique);
    // Answers from the material until it writes values of its own.
    MaterialInstance* CreateInstance(Material* material);

    // The last release: unless somebody holds the object again, it leaves the tables and the pool.
    void DestroyMaterial(Material* material) override;
    void DestroyInstance(MaterialInstance* instance) override;
    // Shut-down: warns of every object still held and unfiles it (its last release destroys it);
    // the others are destroyed.
    void DestroyAll();

    // A later value of a name replaces the earlier one.
    void SetGlobalMacro(const char* name, const char* value) override;
    // Every macro set that declares a global macro with another value takes the global value, and
    // its owner remakes its technique.
    uint32_t ApplyGlobalMacros() override;
    // Process-wide, any thread; 2 until set.
    void SetQualityLevel(int32_t level) override;
    int32_t GetQualityLevel() override;
    void MarkAnimatedListStale() override;
    // Once per frame.
    void UpdateAnimatedMaterials();
    void SetRebuildTechAsync(bool on) { rebuildTechAsync.store(on, std::memory_order_relaxed); }

    IMaterialRebuildTask* NewRebuildTask(MaterialInstance* instance, int32_t kind) override;
    // Where the events of materials and instances go (the game, from the renderer's start); null
    // drops them with an error.
    void SetEventSink(common::IEventSink* sink) { events.store(sink); }
    void PostEvent(common::IEvent* event) override;
    bool IsRebuildTechAsync() override { return rebuildTechAsync.load(std::memory_order_relaxed); }
    bool IsOnLoaderWorker() override;
    ITechnique* FindCachedTechnique(const char* file, const char* technique, ShaderMacro* macros) override;

    // "MaterialMgr" with "mem_size" in megabytes.
    void ReportMemory(utils::IXmlDoc& parent);
    // "MaterialMgr" with its "Files" and "Objects".
    void DumpStatistics(utils::IXmlDoc& parent);
    size_t GetFileCount();
    size_t GetObjectCount();

    // IMaterialMgr.
    IMaterial* CreateMaterial() override;
    IMaterial* LoadMaterialFile(const char* path) override;

private:
    // Two paths of one 32-bit hash stay apart; ordered by the hash as a signed number.
    using FileKey = std::pair<int32_t, std::string>;

    MaterialMgr() = default;
    ~MaterialMgr() = default;

    static std::string NormalisedPath(const char* path);
    static FileKey KeyOf(const Material& material);
    static FileKey KeyOfPath(const char* path);
    // With a reference; null unless sharing is on and the key is registered.
    Material* FindShared(const FileKey& key);
    // With one reference; null when the pool is exhausted or no renderer is published.
    Material* NewMaterial();
    // Enters a material made in memory, with its one reference.
    Material* RegisterInMemory(Material* material);
    // Under the lock: whether the object is one this manager made and has not destroyed yet.
    bool IsLive(const void* object) const;
    // Under the lock: the material leaves every table.
    void Unregister(Material* material);
    void ForgetAnimated(MaterialTexTransController& controller);
    // The global macros laid over one macro set; true when a value changed.
    bool LayGlobalMacros(ShaderMacro* macros) const;
    // Under the lock.
    template <typename Visit>
    void ForEachObject(Visit visit);

    common::CriticalSection lock;
    std::map<FileKey, Material*> files;
    // Materials made in memory and free-standing instances.
    std::set<Material*> memoryMaterials;
    std::set<MaterialInstance*> instances;
    // Every object made here and not destroyed yet, registered or not.
    std::unordered_set<const void*> live;
    std::vector<MaterialTexTransController*> animated;
    // Set without the lock: objects mark it while holding their own lock, which the manager's
    // walks take after its lock.
    std::atomic<bool> animatedStale{false};
    std::map<std::string, std::string> globalMacros;
    std::atomic<bool> rebuildTechAsync{false};
    std::atomic<common::IEventSink*> events{nullptr};
};

}  // namespace zubo::render
