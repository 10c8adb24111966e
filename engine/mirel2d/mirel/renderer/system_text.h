#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"

namespace mirel2d {

// Draws text with the system's fonts for textures made from text. The alignment code holds the
// horizontal placement in its low four bits (1 left, 2 right, 3 centre) and the vertical one in its
// high four (1 top, 2 bottom, 3 centre).
class SystemTextRenderer {
public:
    virtual ~SystemTextRenderer() = default;
    // RGBA8888 rows of the drawn text; empty when it cannot be drawn.
    virtual Data getTextureDataForText(const std::string& text, const FontDefinition& definition, int alignment,
                                       int* width, int* height, bool* hasPremultipliedAlpha) = 0;
};

// The process-wide renderer, not owned; null until the host installs one. Main thread only.
SystemTextRenderer* getSystemTextRenderer();
void setSystemTextRenderer(SystemTextRenderer* renderer);

}  // namespace mirel2d
