#include "engine/crashreport/kestrix_log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/crashreport/local_time.h"
#include "tests/engine/crashreport/reporter_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::crashreport {
namespace {

// strftime's stamp of now, and of the second before, to allow for a second passing.
bool StampIsNow(const std::string& stamp) {
    const std::time_t now = std::time(nullptr);
    for (const std::time_t instant : {now, now - 1}) {
        std::tm local{};
        localtime_r(&instant, &local);
        char expected[64];
        std::strftime(expected, sizeof(expected), "[%Y/%m/%d %X]  ", &local);
        if (stamp == expected) {
            return true;
        }
    }
    return false;
}

class KestrixLogTest : public ::testing::Test {
protected:
    const testing::ScratchFolder scratch{"kestrix-log"};
    const fs::path file = scratch.Path() / "Pluvex" / "kestrixLog.txt";
    KestrixLog log{file.string()};
};

TEST_F(KestrixLogTest, NothingIsWrittenWhileDebugModeIsOff) {
    ::testing::internal::CaptureStdout();
    log.Write("upload success\n");
    log.WriteOnCrash(ZoneSnapshot::Take(std::time(nullptr)), "crash %d\n", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(KestrixLogTest, LinesGoToTheConsoleAndUnderTheirStampToTheFileWithCrLf) {
    log.SetEnabled(true);
    ::testing::internal::CaptureStdout();
    log.Write("upload success\n");
    log.Write("dumpPath = %s\n", "/tmp/100%d%s");
    log.WriteOnCrash(ZoneSnapshot::Take(std::time(nullptr)), "mini file path: %s\n", "/a/50%");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "[Pluvex]upload success\n\n[Pluvex]dumpPath = /tmp/100%d%s\n\n[Pluvex]mini file path: /a/50%\n\n");

    const std::string text = ReadReportFile(file);
    const std::regex entry(R"((\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]  )\[Pluvex\]([^\r\n]*)\r\n\r\n)");
    std::vector<std::string> messages;
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        EXPECT_TRUE(StampIsNow((*it)[1].str())) << (*it)[1].str();
        messages.push_back((*it)[2].str());
    }
    EXPECT_EQ(messages,
              (std::vector<std::string>{"upload success", "dumpPath = /tmp/100%d%s", "mini file path: /a/50%"}))
        << text;
    EXPECT_EQ(std::regex_replace(text, entry, ""), "") << "nothing but whole entries";
}

TEST_F(KestrixLogTest, RemovingTheFileStartsANewLog) {
    log.SetEnabled(true);
    log.Write("first\n");
    log.RemoveFile();
    EXPECT_FALSE(fs::exists(file));
    log.Write("second\n");
    EXPECT_EQ(ReadReportFile(file).find("first"), std::string::npos);
}

}  // namespace
}  // namespace zubo::crashreport
