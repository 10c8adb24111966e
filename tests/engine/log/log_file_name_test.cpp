/*
 * Checks how log file names are put together: marks are expanded from the environment and the
 * instance number, an instance suffix is inserted, and the rotation mark is filled with a number.
 * The expected values are built from the same working folder and program path that the expansion
 * reads.
 */
#include "engine/log/log_file_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/utils/paths.h"

namespace zubo::common {
namespace {

TEST(LogFileNameTest, EachMarkIsReplacedOnceInOrder) {
    const std::string workingDirectory = GetWorkingDirectory();
    EXPECT_EQ(ExpandLogFileName("%WORKDIR%/log_%WORKDIR%.txt", 0), workingDirectory + "/log_%WORKDIR%.txt");
    EXPECT_EQ(ExpandLogFileName("a_%INST%_%INST%", 3), "a_3_%INST%");
    // The rotation mark is left alone here, because RotatedName fills it in a later step.
    EXPECT_EQ(ExpandLogFileName("log_old_%ROTATE%.txt", 1), "log_old_%ROTATE%.txt");
    EXPECT_EQ(ExpandLogFileName("%INST%", -1), "-1");
    EXPECT_EQ(ExpandLogFileName("plain.txt", 5), "plain.txt");

    const std::string program = GetProgramFilePath();
    // Cutting at the last separator of either kind leaves the program's folder without a trailing
    // separator.
    EXPECT_EQ(ExpandLogFileName("%APPDIR%", 0), program.substr(0, program.find_last_of("\\/")));
}

TEST(LogFileNameTest, DateAndTimeAreDigits) {
    const std::string name = ExpandLogFileName("log_%DATE%_%TIME%.txt", 0);
    ASSERT_EQ(name.size(), std::string("log_20250101_120000.txt").size()) << name;
    EXPECT_EQ(name.substr(0, 6), "log_20");
    EXPECT_EQ(name[12], '_');
    EXPECT_EQ(name.substr(19), ".txt");
    // The date takes positions 4 to 11, of which "20" was compared above, and the time takes 13 to
    // 18. Position 12 is the underscore between them.
    for (size_t i : {6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18}) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[i]))) << name;
    }
}

struct SuffixCase {
    const char* path;
    int32_t index;
    const char* expected;
};

void PrintTo(const SuffixCase& c, std::ostream* os) {
    const std::string expected = c.expected;
    *os << expected.substr(expected.find_last_of('\\') + 1);
}

class InstanceSuffixTest : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(InstanceSuffixTest, GoesBeforeTheExtensionOfTheLastPart) {
    EXPECT_EQ(WithInstanceSuffix(GetParam().path, GetParam().index), GetParam().expected);
}

// The suffix goes before the last dot of the last path part. The dot in the folder "a.b" does not
// count, and the leading dot of ".log" starts no extension, so there the suffix goes to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceSuffixTest,
    ::testing::Values(SuffixCase{"\\tmp\\log.txt", 1, "\\tmp\\log_1.txt"},
                      SuffixCase{"\\tmp\\log_old_%ROTATE%.txt", 2, "\\tmp\\log_old_%ROTATE%_2.txt"},
                      SuffixCase{"\\a.b\\log", 1, "\\a.b\\log_1"}, SuffixCase{"\\tmp\\.log", 4, "\\tmp\\.log_4"},
                      SuffixCase{"log.tar.txt", 3, "log.tar_3.txt"}));

TEST(LogFileNameTest, RotatedNameFillsTheMark) {
    EXPECT_EQ(RotatedName("\\x\\log_old_%ROTATE%.txt", 7), "\\x\\log_old_7.txt");
    // Without a mark the name comes back unchanged and the number is ignored.
    EXPECT_EQ(RotatedName("\\x\\log_old.txt", 7), "\\x\\log_old.txt");
}

}  // namespace
}  // namespace zubo::common
