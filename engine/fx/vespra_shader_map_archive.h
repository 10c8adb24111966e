#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fx/vespra_curve_animation.h"
#include "engine/fx/vespra_curve_data.h"
#include "engine/fx/vespra_uniform_expression_set.h"
#include "engine/utils/ref_ptr.h"

namespace Vespra {

class IStream;
class ZipArchive;
struct UnrollStaticSwitchData;

// A shader's compiled bytes and the expressions that feed its constants.
struct ShaderData {
    std::vector<uint8_t> blob;
    UniformExpressionSet expressions;
};

// A shader map: a zip archive of shader data per permutation, static-switch tables and curves.
class ShaderMapArchive {
public:
    // None unless the stream is a zip whose "Header" carries the tag.
    static std::shared_ptr<ShaderMapArchive> Open(std::shared_ptr<IStream> stream);

    // The entry opens and holds at least one byte.
    bool Exists(const std::string& entry) const;
    uint32_t GetCurveAnimCount() const;
    // Animation n, linked to the first curve data of its name; one that plays when loaded starts
    // at 0. None for a missing or damaged entry.
    zubo::RefPtr<CurveAnimation> LoadCurveAnim(uint32_t n, CurveAnimationMaker make) const;
    bool HasUnrollStaticSwitch(const std::string& path) const;
    std::shared_ptr<UnrollStaticSwitchData> LoadUnrollStaticSwitch(const std::string& path) const;
    // None for a missing entry or damaged expressions.
    std::shared_ptr<ShaderData> LoadShaderData(const std::string& dataKey, const std::string& expressionKey) const;

    uint32_t GetVersion() const { return version; }
    const ZipArchive& GetZip() const { return *zip; }
    const std::vector<zubo::RefPtr<CurveData>>& GetCurves() const { return curves; }

private:
    ShaderMapArchive(std::shared_ptr<ZipArchive> zip, uint32_t version) : zip(std::move(zip)), version(version) {}

    std::optional<std::vector<uint8_t>> ReadEntry(const std::string& entry) const;
    // Stops, with a message, once the curves read hold more than budget bytes.
    void LoadCurves(uint64_t budget);

    std::shared_ptr<ZipArchive> zip;
    uint32_t version;
    std::vector<zubo::RefPtr<CurveData>> curves;
};

}  // namespace Vespra
