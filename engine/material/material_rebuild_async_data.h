#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/material/i_material_rebuild_task.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {

class ITechnique;
class MaterialInstance;

// One asynchronous technique rebuild of a material instance: the loader's worker makes the
// technique of the recorded name and macro copy, touching nothing but the task; the main thread's
// event then takes the technique. Pooled: the material manager hands tasks out, and the last of
// the two holders (the event and the loader's queue entry) to release one returns it to the pool.
class MaterialRebuildAsyncData final : public IMaterialRebuildTask {
public:
    static constexpr uint32_t kSlotsPerBlock = 100;
    // The loader's priority of rebuilds.
    static constexpr int32_t kPriority = 0;

    // A task with one reference, recording a copy of the macro set (none for none); null when the
    // pool is exhausted.
    static MaterialRebuildAsyncData* New(MaterialInstance* instance, std::string techniqueName,
                                         const ShaderMacro* macros, int32_t kind);
    // Bytes the pool of tasks takes, and the tasks it holds.
    static size_t GetPoolBytes();
    static size_t GetLiveCount();

    // 1 until the worker ran the load, then 0.
    int32_t GetProgress() override { return state.load(std::memory_order_acquire); }
    // Hands the task to the asynchronous loader, which holds it until it ran.
    void Start() override;
    // On the loader's worker: asks the renderer for the technique.
    int32_t Load() override;
    // The last release finishes the task.
    void Release() override;

    MaterialInstance* GetInstance() const { return instance; }
    const std::string& GetTechniqueName() const { return techniqueName; }
    ShaderMacro* GetMacros() const { return macros.get(); }
    int32_t GetKind() const { return kind; }
    bool IsDone() const { return done.load(std::memory_order_acquire); }
    ITechnique* TakeTechnique() override;

    MaterialRebuildAsyncData(MaterialInstance* instance, std::string techniqueName, const ShaderMacro* macros,
                             int32_t kind);
    ~MaterialRebuildAsyncData() override;

private:
    // Drops the macro copy and a technique nobody took, and returns the task to its pool.
    void Finish();

    std::atomic<int32_t> state{1};
    std::atomic<int32_t> references{1};
    std::atomic<bool> done{false};
    int32_t kind;
    // Not owned: the reference the instance took before asking keeps it alive.
    MaterialInstance* instance;
    std::string techniqueName;
    ShaderMacroPtr macros;
    std::atomic<ITechnique*> technique{nullptr};
};

}  // namespace zubo::render
