// The options the running client lists to its scripts (game3d.get_all_config_include_default): every
// option the engine declares is there, as often as it is declared, and one whose key the loaded
// configuration lacks has its declared default. The expected list, fixtures/declared_options.tsv, is
// the table of declared options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace options_listing_program_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

TEST(OptionsListingProgramTest, EveryDeclaredOptionIsListedWithItsDefault) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-options-listing-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path fixtures(ZUBO_ZBWIN32_FIXTURES);
    const fs::path folder = zubo::testing::CopySampleWithScripts(scratch, fixtures / "options_listing", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    zubo::testing::RunSampleToLine(folder, scratch, "sample: options listed");

    // section and key -> the listed values, and whether the configuration sets the key.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> listed;
    std::map<std::pair<std::string, std::string>, bool> configured;
    for (const std::string& line :
         zubo::testing::LinesOf(zubo::testing::ReadTextFile((folder / "options.txt").string()))) {
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 4u) << line;
        listed[{fields[0], fields[1]}].push_back(fields[2]);
        configured[{fields[0], fields[1]}] = !fields[3].empty();
    }
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> declared;
    for (const std::string& line :
         zubo::testing::LinesOf(zubo::testing::ReadTextFile((fixtures / "declared_options.tsv").string()))) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 3u) << line;
        declared[{fields[0], fields[1]}].push_back(fields[2]);
    }
    ASSERT_EQ(declared.size(), 152u);
    size_t checkedDefaults = 0;
    for (auto& [name, defaults] : declared) {
        const std::string where = name.first + "/" + name.second;
        auto found = listed.find(name);
        if (found == listed.end()) {
            ADD_FAILURE() << where << " is not listed";
            continue;
        }
        EXPECT_GE(found->second.size(), defaults.size()) << where << " is listed once for each declaration";
        if (configured[name])
            continue;
        // Each declaration's default among the listed values (a unit may declare a key of its own too).
        std::vector<std::string> values = found->second;
        std::sort(values.begin(), values.end());
        std::sort(defaults.begin(), defaults.end());
        EXPECT_TRUE(std::includes(values.begin(), values.end(), defaults.begin(), defaults.end()))
            << where << ": " << ::testing::PrintToString(values) << " lacks " << ::testing::PrintToString(defaults);
        ++checkedDefaults;
    }
    EXPECT_GT(checkedDefaults, 100u) << "most keys are left to their defaults by the sample";
}

}  // namespace
}  // namespace options_listing_program_test
