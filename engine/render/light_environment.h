#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zubo::render {

class ILightBase;

// One 80-byte shader record: five rows of four floats.
using LightRecord = std::array<float, 20>;

// The records of one registered id list.
struct LightListRecord {
    static constexpr uint32_t kFreeKey = 0xFFFFFFFF;
    uint32_t key = kFreeKey;
    std::vector<LightRecord> points;
    LightRecord dirAttr{};
    uint16_t hasDirLight = 0;
    bool dirty = true;
};

// What Query hands to effect techniques.
struct LightQuery {
    const LightRecord* points = nullptr;
    const LightRecord* dirAttr = nullptr;
    const LightRecord* shadowAttr = nullptr;
    uint32_t pointCount = 0;
    uint16_t hasDirLight = 0;
    uint16_t hasShadowLight = 0;
};

// A frame's forward lights and named lists of their ids, from which the point, direction and
// shadow-light records of effects are prepared lazily, at the first query of each list.
class LightEnvironment {
public:
    static constexpr size_t kMaxPointLights = 6;

    LightEnvironment() = default;
    LightEnvironment(const LightEnvironment&) = delete;
    LightEnvironment& operator=(const LightEnvironment&) = delete;

    // Empties the lights, the lists and every record.
    void Reset();
    // The owner fills the lights after Reset; a light's id is its index, light 0 is the shadow light.
    std::vector<ILightBase*>& GetLights() { return lights; }
    // The list used for key 0.
    std::vector<uint8_t>& GetGlobalIds() { return globalIds; }
    // Equal lists share a key; different lists never do. An empty list is key 0.
    uint32_t RegisterList(const uint8_t* ids, uint32_t count);
    // False for a key not registered since the last Reset.
    bool Query(uint32_t key, LightQuery* result);

    static LightRecord PointRecord(ILightBase& light);
    static LightRecord DirRecord(ILightBase& light);
    // Only row 3 unless the light is lit.
    static LightRecord ShadowRecord(ILightBase& light);

private:
    using IdList = std::vector<uint8_t>;

    void Update();
    void Collect(LightListRecord& record);
    static void ClearRecord(LightListRecord& record);

    std::vector<ILightBase*> lights;
    std::map<uint32_t, std::unique_ptr<IdList>> lists;
    std::vector<std::unique_ptr<IdList>> freeLists;
    IdList globalIds;
    std::vector<LightListRecord> records;
    LightListRecord globalRecord;
    LightRecord shadowAttr{};
    uint16_t hasShadowLight = 0;
    bool dirty = true;
    bool extraDirLightReported = false;
};

}  // namespace zubo::render
