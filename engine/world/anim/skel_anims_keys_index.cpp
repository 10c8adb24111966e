/*
 * Builds and shares the tables that map a model's bones onto the bones of each animation in a
 * file. Find and GetOrCreate look up the same hashed key, so models with the same prefix and file
 * data get one table set, and the mapping work is done only on a miss.
 */
#include "engine/world/anim/skel_anims_keys_index.h"

#include <cstring>

#include "engine/utils/hashing.h"
#include "engine/world/anim/gis_data.h"

namespace zubo::world {

SkelAnimsKeysIndexDataMgr& SkelAnimsKeysIndexDataMgr::Instance() {
    static SkelAnimsKeysIndexDataMgr manager;
    return manager;
}

uint32_t SkelAnimsKeysIndexDataMgr::KeyOf(const std::string& prefix, GisData& data) {
    std::string text = prefix + "_" + data.GetName().c_str();
    for (const std::string& extra : data.extraNames) {
        text += extra;
    }
    return common::HashString(text.c_str());
}

SkelAnimsKeysIndexData* SkelAnimsKeysIndexDataMgr::Find(const std::string& prefix, GisData& data) {
    return static_cast<SkelAnimsKeysIndexData*>(FindShared(KeyOf(prefix, data)));
}

// On a hit the bone arguments are not looked at, so the prefix must stand for one skeleton. Both
// arrays need modelBoneCount entries; a name may be null.
SkelAnimsKeysIndexData* SkelAnimsKeysIndexDataMgr::GetOrCreate(const std::string& prefix, GisData& data,
                                                               uint16_t modelBoneCount, const uint32_t* modelBoneHashes,
                                                               const char* const* modelBoneNames) {
    const uint32_t key = KeyOf(prefix, data);
    if (auto* found = static_cast<SkelAnimsKeysIndexData*>(FindShared(key))) {
        return found;
    }
    auto* index = new SkelAnimsKeysIndexData();
    index->key = key;
    index->SetName(common::SharedString(), key);
    for (uint16_t anim = 0; anim < data.GetAnimCount(); ++anim) {
        SkelAnimsKeysIndexData::Mapping mapping;
        mapping.table.assign(modelBoneCount, 0xFFFF);
        const uint16_t animBones = data.GetBoneCount(anim);
        for (uint16_t bone = 0; bone < animBones; ++bone) {
            const uint32_t hash = data.GetBoneHash(anim, bone);
            // The scan does not stop at a match, so model bones with equal hashes all get the
            // bone. Model hashes 7, 9, 4 against animation hashes 9, 7, 9 give the table 1, 0,
            // 0xFFFF.
            for (uint16_t model = 0; model < modelBoneCount; ++model) {
                // The first animation bone of a name wins.
                if (modelBoneHashes[model] == hash && mapping.table[model] == 0xFFFF) {
                    mapping.table[model] = bone;
                }
            }
        }
        const char* pivot = data.GetPivotBoneName(anim);
        if (pivot != nullptr && pivot[0] != '\0') {
            // Stops before 255, because that value in pivotModelBone means no pivot was found.
            for (uint16_t model = 0; model < modelBoneCount && model < 255; ++model) {
                if (modelBoneNames[model] != nullptr && std::strcmp(modelBoneNames[model], pivot) == 0) {
                    mapping.pivotModelBone = model;
                    break;
                }
            }
        }
        index->mappings.push_back(std::move(mapping));
    }
    // Filed only once every mapping is filled, so a lookup by key cannot meet a partly built
    // table.
    return static_cast<SkelAnimsKeysIndexData*>(FileNew(index));
}

}  // namespace zubo::world
