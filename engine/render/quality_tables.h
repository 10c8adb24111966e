#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

// The render quality document's name-to-number tables: one per quality level, the HDR-pipeline
// macros and the render-stage hints.
class QualityTables {
public:
    using Table = std::map<std::string, uint32_t>;
    static constexpr int kQualityLevels = 5;

    // Reads the tables from the document's root; a later entry of a name replaces the earlier one.
    void Load(utils::IXmlDoc& root);

    // Empty for a level outside 0 to 4.
    const Table& GetQualityTable(int level) const;
    const Table& GetHdrPipelineMacros() const { return hdrPipelineMacros; }
    const Table& GetRenderStageHints() const { return renderStageHints; }

private:
    std::array<Table, kQualityLevels> levels;
    Table hdrPipelineMacros;
    Table renderStageHints;
};

}  // namespace zubo::render
