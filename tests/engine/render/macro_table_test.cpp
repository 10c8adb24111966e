/*
 * Checks the table that lists the values of each macro name, filled from a file or from a map.
 * GetValues returns the number of values and writes them sorted and without duplicates; 0 means an
 * entry without values and -1 an unknown name. The last test works on the shared instance and ends
 * by loading an empty map, so its entries do not stay behind.
 */
#include "engine/render/macro_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zubo::render {
namespace {

std::string Fixture(const char* name) { return std::string(ZUBO_RENDER_FIXTURES) + "/macros/" + name; }

using ValueList = std::vector<std::string>;

TEST(MacroTable, ValueFileGivesSortedDistinctValuesOfTheFirstEntry) {
    const std::string file = Fixture("macro_values.xml");
    ASSERT_EQ(std::system((std::string(ZUBO_XMLLINT) + " --noout '" + file + "'").c_str()), 0);
    MacroTable table;
    EXPECT_FALSE(table.IsLoaded());
    ASSERT_TRUE(table.LoadFromFile(file.c_str()));
    EXPECT_TRUE(table.IsLoaded());
    ValueList values;
    EXPECT_EQ(table.GetValues("SHADOW_QUALITY", values), 3);
    EXPECT_EQ(values, (ValueList{"HIGH", "LOW", "MEDIUM"}));
    // The same list is passed again and ends up with two values, so each call replaces the old
    // contents.
    EXPECT_EQ(table.GetValues("USE_FOG", values), 2) << "a child without a value adds none";
    EXPECT_EQ(values, (ValueList{"FALSE", "TRUE"}));
    // The name has 66 characters. The stored one was cut to 63 but the name asked for is not, so
    // the full text misses and its first 63 characters match.
    const std::string longName = "A_NAME_LONGER_THAN_SIXTY_THREE_CHARACTERS_IS_CUT_TO_THAT_MANY_HERE";
    EXPECT_EQ(table.GetValues(longName.c_str(), values), -1);
    EXPECT_EQ(table.GetValues(longName.substr(0, 63).c_str(), values), 1);
    EXPECT_EQ(table.GetValues("ABSENT", values), -1);
    EXPECT_EQ(table.GetValues(nullptr, values), -1);
}

TEST(MacroTable, UnreadableFilesClearTheTable) {
    for (const char* name : {"missing.xml", "empty.xml", "truncated.xml"}) {
        MacroTable table;
        // Filled first, so that a failed load has something to clear.
        table.LoadFromMap({{"USE_FOG", {"TRUE"}}});
        EXPECT_FALSE(table.LoadFromFile(Fixture(name).c_str())) << name;
        ValueList values;
        EXPECT_EQ(table.GetValues("USE_FOG", values), -1) << name;
    }
    EXPECT_FALSE(MacroTable().LoadFromFile(nullptr));
}

TEST(MacroTable, MapReplacesTheEntries) {
    MacroTable& table = MacroTable::Instance();
    // The second "2" and the null are dropped, which leaves two values for B.
    ASSERT_TRUE(table.LoadFromMap({{"B", {"2", "1", "2", nullptr}}, {"A", {}}}));
    ValueList values;
    EXPECT_EQ(table.GetValues("B", values), 2);
    EXPECT_EQ(values, (ValueList{"1", "2"}));
    EXPECT_EQ(table.GetValues("A", values), 0);
    EXPECT_TRUE(values.empty());
    ASSERT_TRUE(table.LoadFromMap({}));
    EXPECT_EQ(table.GetValues("B", values), -1);
}

}  // namespace
}  // namespace zubo::render
