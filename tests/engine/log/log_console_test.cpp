/*
 * Checks that the console and debug string outputs write the same bytes to stderr: the prefix, the
 * text, and a line end if the text has none.
 */
#include "engine/log/log_console.h"

#include <gtest/gtest.h>

#include <string>

namespace zubo::common {
namespace {

struct ConsoleCase {
    const char* prefix;
    const char* text;
    const char* expected;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << (c.prefix[0] != '\0' ? "prefix_" : "") << "text_of_" << std::string(c.text).size();
}

class DebugOutputTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(DebugOutputTest, ConsoleAndDebugStringWriteTheSameLine) {
    const ConsoleCase& c = GetParam();
    // The casts give both elements the common base type that the braced list needs.
    for (ILogOutput* output :
         {static_cast<ILogOutput*>(&LogConsole::Instance()), static_cast<ILogOutput*>(&LogDebugString::Instance())}) {
        ::testing::internal::CaptureStderr();
        // Stderr is captured anew for each output, so the bytes of one are not compared with those
        // of the other.
        output->Write(0, c.prefix, c.text);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        // Neither output has a file behind it, so there is no path to report.
        EXPECT_EQ(output->GetPath(), nullptr);
    }
}

// "ends\n" gets no second line end, while an empty text gets one. The last row has format marks in
// both prefix and text, and they must come out unchanged.
INSTANTIATE_TEST_SUITE_P(Lines, DebugOutputTest,
                         ::testing::Values(ConsoleCase{"[p] ", "text", "[p] text\n"},
                                           ConsoleCase{"", "ends\n", "ends\n"},
                                           // an empty text still ends the line
                                           ConsoleCase{"", "", "\n"}, ConsoleCase{"[p] ", "", "[p] \n"},
                                           // text is never read as a format
                                           ConsoleCase{"%s%n ", "100% %d %n", "%s%n 100% %d %n\n"}));

}  // namespace
}  // namespace zubo::common
