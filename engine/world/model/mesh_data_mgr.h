#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <functional>
#include <map>
#include <utility>

#include "engine/game/i_res_loader.h"
#include "engine/game/shared_object_mgr.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class MeshData;

// Serves resource type 33: creates, shares by path hash and releases the mesh data of model
// descriptions, deciding static or skinned from the mesh file's header or from the gim-type
// table that a configuration file may fill in advance. Any thread may load.
class MeshDataMgr final : public game::IResLoader, public SharedObjectMgr {
public:
    // Static models are 0, skinned models 1.
    struct GimType {
        uint32_t type = 0;
        uint32_t headerWord = 0;
    };
    // Makes the mesh data of skinned models; the skeletal-animation module sets it.
    using SkeletalFactory = std::function<MeshData*()>;

    static MeshDataMgr& Instance();

    // The mesh data of the description, or of the world's invalid model when it cannot be had.
    MeshData* CreateRes(const char* name, bool loadNow);
    // With one reference for the caller, or null.
    MeshData* LoadMeshData(const char* name, bool loadNow);
    // Reads the mesh file header; false for mesh type 3 or a header cut short.
    static bool GetGimType(const uint8_t* bytes, size_t size, GimType& out);
    // Fills the gim-type table from a configuration file; an empty or missing path does nothing.
    void ReadGimHeader(const char* path);
    bool FindGimType(uint32_t pathHash, GimType& out);
    void SetLoadFlag(bool flag) { loadFlag = flag; }
    // While set, no mesh data decides for GPU skinning, whatever the model factory's switch says; any thread.
    void SetForceDisableGpuSkin(bool on) { forceDisableGpuSkin.store(on, std::memory_order_relaxed); }
    bool IsGpuSkinForcedOff() const { return forceDisableGpuSkin.load(std::memory_order_relaxed); }
    void SetSkeletalFactory(SkeletalFactory factory);
    // Shut-down: logs "meshdata leak: %s" for each mesh data left and frees its content.
    void ReportLeaks();
    // Deletes every registered mesh data.
    void ClearAll();
    // "MeshDataMgr" with "mem_size" in MiB.
    void WriteSummary(utils::IXmlDoc& parent);
    // "MeshDataMgr" with each mesh data's statistics.
    void WriteDetails(utils::IXmlDoc& parent);

    common::AsyncData* Create(const char* name, uint32_t flags) override;
    void Notify(void*) override {}

private:
    MeshDataMgr() = default;
    ~MeshDataMgr() override = default;

    MeshData* MakeMeshData(uint32_t gimType);

    bool loadFlag = false;
    std::atomic<bool> forceDisableGpuSkin{false};
    // Path hash to (gim type, header word); written by loader threads, under the lock.
    std::map<int32_t, GimType> gimTypes;
    SkeletalFactory skeletalFactory;
};

}  // namespace zubo::world
