/*
 * Loads constant tables from fixture files or inline XML, then checks name look-ups, the platform
 * value and the numbers a macro set puts into a DefineMap. Load reads a whole fixture through
 * Bytes and passes the buffer on; kAbsent is the answer for a name without a constant. A table
 * takes in a buffer only while it is empty, so tests that need other contents start with a new
 * table.
 */
#include "engine/render/macro_const_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/fx/define_map.h"
#include "engine/render/shader_macro.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

std::string MacroFixture(const char* name) { return std::string(ZUBO_RENDER_FIXTURES) + "/macros/" + name; }

std::string Bytes(const char* name) {
    std::ifstream in(MacroFixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The buffer is gone when this returns, so later look-ups rest on what the table itself holds. The
// load's outcome is not checked here, which lets broken fixtures pass through as well.
MacroConstTable& Load(MacroConstTable& table, const char* name) {
    const std::string bytes = Bytes(name);
    table.LoadFromBuffer(bytes.data(), bytes.size());
    return table;
}

TEST(MacroConstTable, ConstantFileNumbersFirstEntryWins) {
    // An independent parser has to accept the fixture first, so a wrong value below cannot come
    // from malformed XML.
    ASSERT_EQ(std::system((std::string(ZUBO_XMLLINT) + " --noout '" + MacroFixture("macro_const.xml") + "'").c_str()),
              0);
    MacroConstTable table;
    Load(table, "macro_const.xml");
    EXPECT_EQ(table.GetMacroConst("TRUE"), 1U);
    EXPECT_EQ(table.GetMacroConst("FALSE"), 0U);
    // Zero is a real answer, here and for FALSE; only kAbsent says that a name has no constant.
    EXPECT_EQ(table.GetMacroConst("NO_VALUE"), 0U);
    EXPECT_EQ(table.GetMacroConst("HIGH"), MacroConstTable::kAbsent);
    EXPECT_EQ(table.GetMacroConst(nullptr), MacroConstTable::kAbsent);
    EXPECT_EQ(table.GetPlatformValue(), 4U);
    const std::string other = "<R><Macros><C Name=\"TRUE\" Value=\"9\"/></Macros></R>";
    table.LoadFromBuffer(other.data(), other.size());
    EXPECT_EQ(table.GetMacroConst("TRUE"), 1U) << "read only while empty";
}

TEST(MacroConstTable, EmptyOrBrokenFilesLeaveEveryValueUnderivable) {
    zubo::testing::EngineWideLog log;
    for (const char* name : {"empty.xml", "truncated.xml"}) {
        MacroConstTable table;
        Load(table, name);
        EXPECT_TRUE(table.IsEmpty()) << name;
        EXPECT_EQ(table.GetPlatformValue(), MacroConstTable::kAbsent) << name;
        // The failed load left the table empty, so this one is taken in, and the earlier kAbsent
        // answer must not have been kept.
        Load(table, "macro_const.xml");
        EXPECT_EQ(table.GetPlatformValue(), 4U) << "looked up again while absent";
    }
}

TEST(MacroConstTable, MacroMapTakesConstantsOrDecimalsAndAttachedValuesWin) {
    zubo::testing::EngineWideLog log;
    MacroConstTable table;
    Load(table, "macro_const.xml");
    ShaderMacro macros;
    macros.DeclareMacro("ALPHA_TEST_ENABLE", "FALSE");
    macros.DeclareMacro("LIGHT_COUNT", "12");
    // HIGH is neither a constant of the fixture nor a decimal, so the macro is left out of the map
    // and logged.
    macros.DeclareMacro("SHADOW", "HIGH");
    // This is 2^32, one more than uint32_t can hold; LAST below is the largest number that still
    // fits.
    macros.DeclareMacro("TOO_BIG", "4294967296");
    macros.DeclareMacro("LAST", "4294967295");
    macros.AttachMacro("ALPHA_TEST_ENABLE", "TRUE");
    macros.SetExtraMacro("EXTRA", "1");
    fx::DefineMap map;
    macros.ToMacroMap(map, table);
    uint32_t value = 0;
    EXPECT_TRUE(map.Get("ALPHA_TEST_ENABLE", &value));
    EXPECT_EQ(value, 1U);
    EXPECT_TRUE(map.Get("LIGHT_COUNT", &value));
    EXPECT_EQ(value, 12U);
    EXPECT_TRUE(map.Get("LAST", &value));
    EXPECT_EQ(value, 4294967295U);
    EXPECT_FALSE(map.Contains("SHADOW"));
    EXPECT_FALSE(map.Contains("TOO_BIG"));
    EXPECT_FALSE(map.Contains("EXTRA"));
    EXPECT_EQ(log.Count("[shader] Macro HIGH const value cannot be derived!"), 1U);
    // The shorter text also matches the HIGH message: one for HIGH and one for 4294967296. EXTRA
    // stays out of the map without a message.
    EXPECT_EQ(log.Count("const value cannot be derived!"), 2U);
}

}  // namespace
}  // namespace zubo::render
