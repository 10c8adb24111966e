#pragma once

#include <cstdint>

#include "engine/gl/gl_extension_count.h"
#include "engine/gl/gl_features.h"

namespace zubo::gl {

inline constexpr uint16_t kNoEntry = 0xFFFF;

// One function of an extension: the name it resolves by, the table entry it is stored in, and
// the core entry it fills while that is still null (kNoEntry for none).
struct GLExtensionCommand {
    const char* name;
    uint16_t entry;
    uint16_t fillEntry;
};

struct GLExtensionLoader {
    const char* name;
    GLFeature feature;
    const GLExtensionCommand* commands;
    uint16_t commandCount;
};

extern const GLExtensionLoader kGLExtensionLoaders[kGLExtensionLoaderCount];

}  // namespace zubo::gl
