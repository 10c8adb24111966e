#pragma once

#include <cstdint>
#include <functional>

#include "engine/game/i_res_loader.h"
#include "engine/game/shared_object_mgr.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class SkelAnimsData;

// Serves resource type 34: shares skeletal-animation data by path hash. Any thread may load.
class SkelAnimsDataMgr final : public game::IResLoader, public SharedObjectMgr {
public:
    // Makes an empty data object; the skeletal-animation module sets it.
    using Factory = std::function<SkelAnimsData*()>;

    static SkelAnimsDataMgr& Instance();

    void SetFactory(Factory factory);
    // With one reference for the caller, or null.
    SkelAnimsData* CreateRes(const char* name, bool loadNow);
    // With one more reference; null while the loader's reuse switch is off.
    SkelAnimsData* Find(const char* normalisedName);
    // 0xFFFFFFFF when nothing is registered under the name.
    uint32_t GetDataId(const char* name);
    void LoadAndApply(const char* name, void* argument);
    // Logs "SkelAnimsData leak: %s" for each data left and deletes them.
    void ReportLeaks();
    void WriteSummary(utils::IXmlDoc& parent);
    // "SkelAnimsDataMgr" with one "SkelAnimsData" per data and "total_mem_size".
    void WriteDetails(utils::IXmlDoc& parent);

    common::AsyncData* Create(const char* name, uint32_t flags) override;
    void Notify(void*) override {}

private:
    SkelAnimsDataMgr() = default;
    ~SkelAnimsDataMgr() override = default;

    Factory factory;
};

}  // namespace zubo::world
