#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vespra {
struct UniformExpressionSet;
}

namespace zubo::fx {

class DefineMap;

// One shader stage as the device compiles it.
struct ShaderSource {
    std::string fullPath;
    // The file name; also the current file while includes are resolved.
    std::string name;
    // Its size is the source length.
    std::string text;
    std::string entryPoint;
    // "es300" selects GLSL ES 3.00 in the OpenGL back end.
    std::string profile;
    std::vector<std::pair<std::string, std::string>> macros;
    // The macro values of this compile.
    std::shared_ptr<DefineMap> defineMap;
    // The expressions that feed the constants of a source from a shader map.
    std::shared_ptr<Vespra::UniformExpressionSet> uniformInfo;
    // The text is already compiled byte code.
    bool compiled = false;
    bool fromShaderMap = false;
};

}  // namespace zubo::fx
