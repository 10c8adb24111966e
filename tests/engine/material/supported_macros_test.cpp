#include "engine/material/supported_macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/shader_macro.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

struct Case {
    const char* text;
    bool parsed;
    std::vector<std::vector<std::string>> entries;
};

TEST(SupportedMacros, EntriesOfFourSpaceSeparatedFields) {
    const std::string long48(48, 'L');
    const Case cases[] = {
        {"UnSupported ALPHA_TEST_ENABLE UnSupported FALSE;",
         true,
         {{"UnSupported", "ALPHA_TEST_ENABLE", "UnSupported", "FALSE"}}},
        {"A  B   C    D;E F SP_LEVEL 2;", true, {{"A", "B", "C", "D"}, {"E", "F", "SP_LEVEL", "2"}}},
        {" A B C D extra words;", true, {{"A", "B", "C", "D"}}},
        {"", true, {}},
        {"A B C D;  ", true, {{"A", "B", "C", "D"}}},
        {"A B C D;E F G H", false, {}},
        {"A B C D;E F G;", false, {}},
        {"A B;", false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        std::vector<SupportedMacroEntry> entries;
        EXPECT_EQ(ParseSupportedMacros(test.text, entries), test.parsed);
        std::vector<std::vector<std::string>> fields;
        for (const SupportedMacroEntry& entry : entries) {
            fields.push_back({entry.flag, entry.name, entry.category, entry.value});
        }
        EXPECT_EQ(fields, test.entries);
    }
    std::vector<SupportedMacroEntry> entries;
    ASSERT_TRUE(ParseSupportedMacros("F " + long48 + " C V;", entries));
    EXPECT_EQ(entries[0].name, std::string(47, 'L'));
}

TEST(SupportedMacros, AMissingSemicolonIsLoggedAndAddsNothing) {
    testing::EngineWideLog log;
    ShaderMacro macros;
    EXPECT_FALSE(AddSupportedMacros("A FIRST C TRUE;A SECOND C FALSE", macros));
    EXPECT_EQ(macros.GetMacro("FIRST"), nullptr);
    EXPECT_TRUE(log.Contains("';' expected in macro defination"));
    log.Clear();
    EXPECT_FALSE(AddSupportedMacros("A FIRST C TRUE;A SECOND C;", macros));
    EXPECT_EQ(macros.GetMacro("FIRST"), nullptr);
    EXPECT_TRUE(log.Texts().empty());
}

TEST(SupportedMacros, SpCategoriesAreDeclaredTheOthersAdded) {
    ShaderMacro macros;
    macros.AddMacro("KEPT", "OLD");
    macros.AddMacro("LEVEL", "1");
    ASSERT_TRUE(
        AddSupportedMacros("UnSupported ALPHA_TEST_ENABLE UnSupported FALSE;"
                           "Supported KEPT Feature NEW;Supported LEVEL SP_QUALITY 3;",
                           macros));
    EXPECT_STREQ(macros.GetMacro("ALPHA_TEST_ENABLE"), "FALSE");
    EXPECT_STREQ(macros.GetMacro("KEPT"), "OLD");
    EXPECT_STREQ(macros.GetMacro("LEVEL"), "3");
    ShaderMacro::Pairs pairs;
    macros.GetMacroPairs(pairs);
    EXPECT_EQ(pairs.size(), 4U);
}

}  // namespace
}  // namespace zubo::render
