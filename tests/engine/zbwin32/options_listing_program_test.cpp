// The options the running client lists to its scripts (game3d.get_all_config_include_default): every
// option the engine declares is there, once for each declaration at least, and one whose key the loaded
// configuration lacks has its declared default. The run shows the log window by its setting too. The expected list,
// fixtures/declared_options.tsv, is the table of declared options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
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
    // The log window by its setting: it shows with the game, and its close box hides it.
    const fs::path config = folder / "zubo.xml";
    const std::string text = zubo::testing::ReadTextFile(config.string());
    std::ofstream(config) << std::regex_replace(text, std::regex("<client\\b"), "<client ShowLogWindow='True'");
    {
        const zubo::testing::ClientRunningElsewhere elsewhere;
        ASSERT_TRUE(elsewhere.Holds());
        const pid_t program =
            zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
        ASSERT_GT(program, 0);
        const zubo::testing::ProgramGuard guard{program};
        const std::string logFile = (folder / "log" / "log.txt").string();
        ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: options listed"))
            << zubo::testing::ReadTextFile(logFile);
        const unsigned long logWindow = zubo::testing::FindWindowByTitle("Run-time Debug");
        ASSERT_NE(logWindow, 0u);
        const auto info = [&] { return zubo::testing::ProgramOutput({"xwininfo", "-id", std::to_string(logWindow)}); };
        EXPECT_NE(info().find("Width: 640\n"), std::string::npos) << info();
        EXPECT_NE(info().find("Map State: IsViewable"), std::string::npos) << info();
        zubo::testing::SendCloseRequest(logWindow);
        EXPECT_TRUE(zubo::testing::WaitFor([&] { return info().find("Map State: IsUnMapped") != std::string::npos; },
                                           [] { usleep(50000); }))
            << info();
        zubo::testing::SendCloseRequest(zubo::testing::FindWindowByTitle("Zubo Sample"));
        const int status = zubo::testing::WaitForProgram(program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string log = zubo::testing::ReadTextFile(logFile);
        EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    }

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
    ASSERT_EQ(declared.size(), 153u);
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
