#pragma once

#include <cstdint>

namespace zubo::collision {

// What the library's user pointer of every collision body points at; queries, contacts and
// explosions read it.
struct ColUserData {
    static constexpr int32_t kPlainType = 0;
    static constexpr int32_t kMeshType = 1;
    static constexpr int32_t kRagdollPartType = 4;

    int32_t type = kPlainType;
    uint16_t mask = 0;
    uint16_t group = 0;
    // A process-wide running number, wrapping at 65536.
    uint16_t id = 0;
    // Free for the kinds of objects that need more.
    int32_t words[2] = {};
};

// The next running number; safe on any thread.
uint16_t NextObjectId();

}  // namespace zubo::collision
