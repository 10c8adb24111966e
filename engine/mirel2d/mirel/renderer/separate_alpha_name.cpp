/*
 * Derives the alpha file's name by cutting the path at its last dot and joining the pieces around
 * ".alpha".
 */
#include "engine/mirel2d/mirel/renderer/separate_alpha_name.h"

namespace mirel2d {

std::string separateAlphaNameOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find(".alpha.") != std::string::npos) {
        return {};
    }
    return path.substr(0, dot) + ".alpha" + path.substr(dot);
}

}  // namespace mirel2d
