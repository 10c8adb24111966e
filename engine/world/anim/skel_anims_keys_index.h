#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/shared_object.h"
#include "engine/game/shared_object_mgr.h"

namespace zubo::world {

class GisData;

// The bone mapping of one model skeleton onto every animation of one animation file, shared by
// every model with the same skeleton prefix and file.
class SkelAnimsKeysIndexData final : public SharedObject {
public:
    struct Mapping {
        // Per model bone, the animation bone it takes, 0xFFFF none.
        std::vector<uint16_t> table;
        uint16_t pivotModelBone = 255;
    };

    SkelAnimsKeysIndexData() : SharedObject(0) {}
    int32_t Load() override { return 0; }

    std::vector<Mapping> mappings;
    uint32_t key = 0;
};

// Process-wide; any thread.
class SkelAnimsKeysIndexDataMgr final : public SharedObjectMgr {
public:
    static SkelAnimsKeysIndexDataMgr& Instance();

    // The key of prefix, "_", the file name and the data's extra names.
    static uint32_t KeyOf(const std::string& prefix, GisData& data);
    // With one reference for the caller, or null.
    SkelAnimsKeysIndexData* Find(const std::string& prefix, GisData& data);
    SkelAnimsKeysIndexData* GetOrCreate(const std::string& prefix, GisData& data, uint16_t modelBoneCount,
                                        const uint32_t* modelBoneHashes, const char* const* modelBoneNames);

private:
    SkelAnimsKeysIndexDataMgr() = default;
};

}  // namespace zubo::world
