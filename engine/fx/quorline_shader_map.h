#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Vespra {
class ShaderMapArchive;
struct ShaderData;
struct UnrollStaticSwitchData;
}  // namespace Vespra

namespace zubo::fx {

class DefineMap;

// A bit per switch whose value flag is set, switch 0 lowest; -1 without switches.
int32_t UnrollStaticSwitchIndex(const Vespra::UnrollStaticSwitchData& table);

// The entries holding a shader's data and its uniform expressions.
struct QuorlineShaderMapKeys {
    std::string dataKey;
    std::string expressionKey;
};

// Picks the quality folder and the static-switch permutation the define map asks for; none when the
// permutation has no stored data.
std::optional<QuorlineShaderMapKeys> ChooseQuorlineShaderMapKeys(const Vespra::ShaderMapArchive& archive,
                                                                 const DefineMap& defines, const std::string& path);

// The shader data and expressions of a shader path for the define map's quality and switches.
std::shared_ptr<Vespra::ShaderData> LoadQuorlineShaderMap(const Vespra::ShaderMapArchive& archive,
                                                          const DefineMap& defines, const std::string& path);

}  // namespace zubo::fx
