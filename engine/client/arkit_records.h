#pragma once

#include <cstdint>

namespace zubo::toolkit {

// What the scripts read after each augmented-reality update: how many anchors came, changed and
// went, then the planes themselves.
struct ArkitEventCounts {
    int32_t added = 0;
    int32_t updated = 0;
    int32_t removed = 0;
};

struct ArkitPlane {
    int32_t id = 0;
    float transform[16] = {};
    float center[3] = {};
    float extent[3] = {};
};

}  // namespace zubo::toolkit
