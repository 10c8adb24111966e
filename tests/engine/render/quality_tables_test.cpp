#include "engine/render/quality_tables.h"

#include <gtest/gtest.h>

#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

constexpr char kDocument[] = R"(<render_quality>
  <low><SHADOW value="0"/><FOG value="1"/></low>
  <middle><SHADOW value="1"/><SHADOW value="2"/><EMPTY/></middle>
  <high/>
  <HdrPipelineMacros><BLOOM value="3"/></HdrPipelineMacros>
  <RenderStageHint><ALPHA_TEST render_stage_hint="4"/><OTHER value="9"/></RenderStageHint>
</render_quality>)";

TEST(QualityTables, ReadsEachLevelAndTheNamedTables) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(kDocument, sizeof(kDocument) - 1));
    QualityTables tables;
    tables.Load(*document.Get());
    EXPECT_EQ(tables.GetQualityTable(0), (QualityTables::Table{{"SHADOW", 0}, {"FOG", 1}}));
    // A later entry of a name replaces the earlier one; an entry without the attribute reads 0.
    EXPECT_EQ(tables.GetQualityTable(1), (QualityTables::Table{{"SHADOW", 2}, {"EMPTY", 0}}));
    EXPECT_TRUE(tables.GetQualityTable(2).empty());
    // Positions 3 and 4 are the named tables here; they are read as levels like any child.
    EXPECT_EQ(tables.GetQualityTable(3), (QualityTables::Table{{"BLOOM", 3}}));
    EXPECT_TRUE(tables.GetQualityTable(5).empty());
    EXPECT_TRUE(tables.GetQualityTable(-1).empty());
    EXPECT_EQ(tables.GetHdrPipelineMacros(), (QualityTables::Table{{"BLOOM", 3}}));
    EXPECT_EQ(tables.GetRenderStageHints(), (QualityTables::Table{{"ALPHA_TEST", 4}, {"OTHER", 0}}));
}

}  // namespace
}  // namespace zubo::render
