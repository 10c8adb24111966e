/*
 * Packs lights into rows of floats and serves them by list key. RegisterList turns a list of light
 * ids into a key, and Query returns pointers to the records for that key. Work is put off until
 * needed: a new list only sets the shared dirty flag, the next Query runs Update to give each list
 * a record, and a list's lights are collected when its own record is first queried. Key 0 stands
 * for the global list, and the light at index 0 supplies the shadow record. Reset empties the
 * lists, so a list must be registered again before its key can be queried.
 */
#include "engine/render/light_environment.h"

#include <algorithm>

#include "engine/render/i_light_base.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint32_t kKeyMultiplier = 65599;
constexpr LightRecord kZeroRecord{};

// A record is a flat array with four floats to a row, so row 3 fills indices 12 to 15.
void SetRow(LightRecord& record, int row, float x, float y, float z, float w) {
    record[row * 4 + 0] = x;
    record[row * 4 + 1] = y;
    record[row * 4 + 2] = z;
    record[row * 4 + 3] = w;
}

// Only the three colour channels are scaled; w is stored as given.
void SetScaledRow(LightRecord& record, int row, const LightVec4& color, float scale, float w) {
    SetRow(record, row, color[0] * scale, color[1] * scale, color[2] * scale, w);
}

ILightBase* SafeAt(const std::vector<ILightBase*>& lights, size_t index) {
    return index < lights.size() ? lights[index] : nullptr;
}

}  // namespace

LightRecord LightEnvironment::PointRecord(ILightBase& light) {
    LightRecord record{};
    const LightVec4& diffuse = light.GetDiffuse();
    const LightVec4& reference = light.GetPointLightRef();
    const float scale = light.GetIntensity();
    // Stores the difference from the reference colour, which may be negative. With intensity 2 and
    // reference 1, a diffuse of 1.5 gives 1.0 and one of 0.5 gives -1.0.
    SetRow(record, 1, (diffuse[0] - reference[0]) * scale, (diffuse[1] - reference[1]) * scale,
           (diffuse[2] - reference[2]) * scale, 1.0f);
    const LightVec3& position = light.GetPosition();
    SetRow(record, 3, position[0], position[1], position[2], light.GetRange());
    LightVec4 custom;
    light.GetCustomAttr(&custom);
    SetRow(record, 4, custom[0], custom[1], custom[2], custom[3]);
    return record;
}

LightRecord LightEnvironment::DirRecord(ILightBase& light) {
    LightRecord record{};
    SetScaledRow(record, 1, light.GetDiffuse(), light.GetIntensity(), 3.0f);
    const LightVec3& direction = light.GetDirection();
    SetRow(record, 3, direction[0], direction[1], direction[2], 0.0f);
    LightVec4 custom;
    light.GetCustomAttr(&custom);
    SetRow(record, 4, custom[0], custom[1], custom[2], custom[3]);
    return record;
}

LightRecord LightEnvironment::ShadowRecord(ILightBase& light) {
    LightRecord record{};
    // Row 3 is written before the lit test, so an unlit light still gives its place or direction
    // while the other rows stay zero. A light of another type leaves row 3 zero.
    if (light.GetType() == kPointLight) {
        const LightVec3& position = light.GetPosition();
        SetRow(record, 3, position[0], position[1], position[2], light.GetRange());
    } else if (light.GetType() == kDirectionLight) {
        const LightVec3& direction = light.GetDirection();
        SetRow(record, 3, direction[0], direction[1], direction[2], 0.0f);
    }
    if (!light.IsLit()) {
        return record;
    }
    const float scale = light.GetIntensity();
    SetScaledRow(record, 0, light.GetAmbient(), scale, light.GetAmbient()[3]);
    // The w slot carries the light type as a float.
    SetScaledRow(record, 1, light.GetDiffuse(), scale, static_cast<float>(light.GetType()));
    SetScaledRow(record, 2, light.GetSpecular(), scale, light.GetSpecular()[3]);
    LightVec4 custom;
    light.GetCustomAttr(&custom);
    SetRow(record, 4, custom[0], custom[1], custom[2], custom[3]);
    return record;
}

void LightEnvironment::ClearRecord(LightListRecord& record) {
    record.points.clear();
    record.dirAttr = {};
    record.hasDirLight = 0;
    record.dirty = true;
}

void LightEnvironment::Reset() {
    for (auto& [key, list] : lists) {
        // The list objects are kept for reuse by RegisterList. Their old contents do not matter,
        // because assign overwrites them.
        freeLists.push_back(std::move(list));
    }
    lists.clear();
    // Drops the pointers only; the lights are not released here.
    lights.clear();
    shadowAttr = {};
    hasShadowLight = 0;
    for (LightListRecord& record : records) {
        ClearRecord(record);
        record.key = LightListRecord::kFreeKey;
    }
    ClearRecord(globalRecord);
    dirty = true;
}

uint32_t LightEnvironment::RegisterList(const uint8_t* ids, uint32_t count) {
    if (ids == nullptr || count == 0) {
        // An empty list gets key 0, which Query answers with the global list.
        return 0;
    }
    uint32_t key = 1;
    for (uint32_t i = 0; i < count; ++i) {
        // Ids are sign-extended before being added, and the sum wraps modulo 2^32. The list {5}
        // gives 65599 + 5 = 65604, while {200} is read as -56 and gives 65543.
        key = key * kKeyMultiplier + static_cast<uint32_t>(static_cast<int8_t>(ids[i]));
    }
    // A key taken by a different list moves on to the next free one; 0 and the free marker are
    // never handed out. Lists are only added within a frame, so the walk finds equal lists again.
    for (;; ++key) {
        if (key == 0 || key == LightListRecord::kFreeKey) {
            continue;
        }
        const auto found = lists.find(key);
        if (found == lists.end()) {
            break;
        }
        // Equal keys are not enough: length and contents must match, in the same order, before the
        // key is shared.
        if (found->second->size() == count && std::equal(ids, ids + count, found->second->begin())) {
            return key;
        }
    }
    std::unique_ptr<IdList> list;
    if (!freeLists.empty()) {
        list = std::move(freeLists.back());
        freeLists.pop_back();
    } else {
        list = std::make_unique<IdList>();
    }
    list->assign(ids, ids + count);
    lists.emplace(key, std::move(list));
    // The new list needs a record: the next query rebuilds them.
    dirty = true;
    return key;
}

void LightEnvironment::Update() {
    dirty = false;
    shadowAttr = {};
    hasShadowLight = 0;
    if (ILightBase* shadowLight = SafeAt(lights, 0)) {
        hasShadowLight = 1;
        shadowAttr = ShadowRecord(*shadowLight);
    }
    // Grows but never shrinks, so records from a busier frame remain for reuse.
    records.resize(std::max(records.size(), lists.size()));
    size_t index = 0;
    for (const auto& [key, list] : lists) {
        LightListRecord& record = records[index++];
        // A new list can shift the order in which lists are visited. A slot that now belongs to
        // another key is cleared and marked dirty; one with the same key keeps what it has
        // collected.
        if (record.key != key) {
            ClearRecord(record);
            record.key = key;
        }
    }
    // Key 0 makes Collect read globalIds. This record is collected at once instead of waiting for
    // its first query.
    globalRecord.key = 0;
    Collect(globalRecord);
}

void LightEnvironment::Collect(LightListRecord& record) {
    const IdList* ids = &globalIds;
    if (record.key != 0) {
        const auto found = lists.find(record.key);
        if (found == lists.end()) {
            return;
        }
        ids = found->second.get();
    }
    ClearRecord(record);
    // Must follow ClearRecord, which sets the flag to true; otherwise each query would collect the
    // record again.
    record.dirty = false;
    for (uint8_t id : *ids) {
        ILightBase* light = SafeAt(lights, id);
        if (light == nullptr) {
            break;
        }
        if (!light->IsLit()) {
            continue;
        }
        if (light->GetType() == kPointLight) {
            // Once the limit is reached further point lights are dropped, so the order of ids
            // decides which ones stay. Unlit lights were skipped above and use up no place.
            if (record.points.size() < kMaxPointLights) {
                record.points.push_back(PointRecord(*light));
            }
        } else if (light->GetType() == kDirectionLight) {
            // The first lit directional light in the list wins.
            if (record.hasDirLight == 0) {
                record.hasDirLight = 1;
                record.dirAttr = DirRecord(*light);
            } else if (!extraDirLightReported) {
                // The lights are collected again every frame: the scene's mistake is told once.
                extraDirLightReported = true;
                common::LogError("more than one realtime dir light in the scene");
            }
        }
    }
}

// Returns false and leaves the result untouched when no record has the key. On success the
// pointers lead into storage owned by this object, so do not keep them past a Reset or a later
// rebuild, which can overwrite or move the records.
bool LightEnvironment::Query(uint32_t key, LightQuery* result) {
    // Must come before the search, since Update is what assigns keys to records.
    if (dirty) {
        Update();
    }
    LightListRecord* record = nullptr;
    if (key == 0) {
        record = &globalRecord;
    } else {
        for (LightListRecord& candidate : records) {
            // Update fills records from the front, so the first free one ends the part in use.
            if (candidate.key == LightListRecord::kFreeKey) {
                break;
            }
            if (candidate.key == key) {
                record = &candidate;
                break;
            }
        }
    }
    if (record == nullptr) {
        return false;
    }
    if (record->dirty) {
        Collect(*record);
    }
    // With no point lights the pointer leads to a zero record instead of being null, and
    // pointCount is 0.
    result->points = record->points.empty() ? &kZeroRecord : record->points.data();
    result->dirAttr = &record->dirAttr;
    result->shadowAttr = &shadowAttr;
    result->pointCount = static_cast<uint32_t>(record->points.size());
    result->hasDirLight = record->hasDirLight;
    result->hasShadowLight = hasShadowLight;
    return true;
}

}  // namespace zubo::render
