#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/world/anim/gis_data.h"

namespace zubo::world::testing {

// A version 5.3 file made in memory of one animation per name, whose bones all stand still on shared
// key times.
inline std::vector<uint8_t> StillAnimationsFile(const std::vector<std::string>& names, uint16_t bones, uint16_t keys) {
    std::vector<uint8_t> out;
    auto put = [&out](const void* bytes, size_t size) {
        const auto* at = static_cast<const uint8_t*>(bytes);
        out.insert(out.end(), at, at + size);
    };
    auto u16 = [&put](uint16_t value) { put(&value, sizeof value); };
    auto u32 = [&put](uint32_t value) { put(&value, sizeof value); };
    u32(GisData::kMagic);
    u32(0x50003);
    u16(static_cast<uint16_t>(names.size()));
    for (const std::string& animation : names) {
        char name[32] = {};
        std::strncpy(name, animation.c_str(), sizeof name - 1);
        put(name, sizeof name);
        put(name, sizeof name);
        u16(bones);
        for (uint16_t bone = 0; bone < bones; ++bone) {
            char boneName[32] = {};
            std::snprintf(boneName, sizeof boneName, "b%u", bone);
            put(boneName, sizeof boneName);
        }
        out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // loop, attr, mask, pivot mask, compression, mode 0
        u16(keys);
        for (uint16_t key = 0; key < keys; ++key) {
            const float time = static_cast<float>(key);
            put(&time, sizeof time);
        }
        const float still[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
        for (uint16_t bone = 0; bone < bones; ++bone) {
            u32(0);  // nothing animated
            put(still, sizeof still);
        }
        out.push_back(0);  // no pivot track
    }
    return out;
}

}  // namespace zubo::world::testing
