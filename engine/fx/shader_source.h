#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zubo::fx {

// One shader stage as the device compiles it.
struct ShaderSource {
    // Also the current file while includes are resolved.
    std::string name;
    // Its size is the source length.
    std::string text;
    std::string entryPoint;
    // "es300" selects GLSL ES 3.00 in the OpenGL back end.
    std::string profile;
    std::vector<std::pair<std::string, std::string>> macros;
    // The text is already compiled byte code.
    bool compiled = false;
};

}  // namespace zubo::fx
