#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fx/vespra_curve_animation.h"
#include "engine/utils/ref_ptr.h"

namespace Vespra {
class ShaderMapArchive;
struct ShaderData;
struct UniformExpressionSet;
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

// The effect library's front end of a shader map: picks and keeps the data of each shader asked for.
class QuorlineShaderMapLoader {
public:
    void SetArchive(std::shared_ptr<Vespra::ShaderMapArchive> opened) { archive = std::move(opened); }
    // The shader's bytes and expressions, its name suffixed "PS" or "VS" as the stage hint says.
    bool Load(const std::string& shaderName, std::string& text, Vespra::UniformExpressionSet& expressions,
              const DefineMap& defines, const std::string& stageHint);

    const std::shared_ptr<Vespra::ShaderMapArchive>& GetArchive() const { return archive; }

private:
    std::shared_ptr<Vespra::ShaderMapArchive> archive;
    std::shared_ptr<Vespra::ShaderData> lastLoaded;
};

// Opens a copy of the bytes for the loader; false, after its message, when they are no shader map.
bool OpenQuorlineShaderMapArchive(QuorlineShaderMapLoader& loader, const void* bytes, uint32_t size);

// Appends every curve animation of the loader's map in order, missing ones as none; the maker gives
// the render side's kind of animation.
void LoadQuorlineCurveAnims(const QuorlineShaderMapLoader& loader, Vespra::CurveAnimationMaker make,
                            std::vector<zubo::RefPtr<Vespra::CurveAnimation>>& animations);

}  // namespace zubo::fx
