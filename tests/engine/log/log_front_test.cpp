#include "engine/utils/log_front.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log/engine_log.h"
#include "engine/log/log_cache.h"
#include "tests/engine/log/support/log_test_support.h"

namespace zubo::common {
namespace {

using testing::RecordingOutput;
using testing::ScopedEngineLog;

constexpr int32_t kChannel = 18;

class LogFrontTest : public ::testing::Test {
protected:
    void SetUp() override { log.AddOutput(&output); }
    void TearDown() override { log.RemoveOutput(&output); }

    EngineLog log;
    RecordingOutput output;
    ScopedEngineLog installed{&log, kChannel};
};

TEST_F(LogFrontTest, ErrorWritesEmptyLineBannerAndLabelledText) {
    LogError("failed to load %s", "a.scn");
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].prefix, "");
    EXPECT_EQ(lines[0].text, "\n");
    EXPECT_EQ(lines[1].prefix, "");
    EXPECT_EQ(lines[1].text, "ERROR *****************************************************************************\n");
    EXPECT_EQ(lines[2].text, "[ERROR] failed to load a.scn");
    for (const auto& line : lines) {
        EXPECT_EQ(line.channel, kChannel);
    }
}

TEST_F(LogFrontTest, WarningWritesBannerAndText) {
    LogWarning("%d left", 3);
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "WARNING ***************************************************************************\n");
    EXPECT_EQ(lines[1].text, "[WARNING] 3 left");
}

TEST_F(LogFrontTest, InfoWritesTextOnly) {
    LogInfo("ready");
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "[INFO] ready");
    EXPECT_EQ(lines[0].channel, kChannel);
}

std::vector<std::pair<int32_t, std::string>> g_notices;
void RememberNotice(int32_t level, const char* message) { g_notices.emplace_back(level, message); }

TEST_F(LogFrontTest, DeprecatedWritesBannerTextAndNotifiesTheGame) {
    g_notices.clear();
    LogDeprecated("old call %s", "f");  // no handler: only the log
    SetLogNoticeHandler(&RememberNotice);
    LogDeprecated("old call %s", "g");
    SetLogNoticeHandler(nullptr);
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].text,
              "DEPRECATED ***************************************************************************\n");
    EXPECT_EQ(lines[3].text, "[DEPRECATED] old call g");
    EXPECT_EQ(g_notices,
              (std::vector<std::pair<int32_t, std::string>>{{kLogLevelDeprecation, "[DEPRECATED] old call g"}}));
}

TEST_F(LogFrontTest, ErrorsAndWarningsNotifyTheGameButInfoDoesNot) {
    g_notices.clear();
    SetLogNoticeHandler(&RememberNotice);
    LogError("broken %d", 1);
    LogWarning("odd %d", 2);
    LogInfo("fine %d", 3);
    SetLogNoticeHandler(nullptr);
    EXPECT_EQ(g_notices, (std::vector<std::pair<int32_t, std::string>>{{kLogLevelError, "[ERROR] broken 1"},
                                                                       {kLogLevelWarning, "[WARNING] odd 2"}}));
}

TEST_F(LogFrontTest, MessageUsesItsLevelAgainstTheMinimum) {
    LogMessage(kLogLevelVerbose, "touch %d", 1);
    LogMessage(kLogLevelScriptOutput, "print %d", 2);
    log.SetMinLevel(100);
    LogMessage(kLogLevelScriptOutput, "print %d", 3);
    LogError("e");
    LogWarning("w");
    LogInfo("i");
    LogDeprecated("d");
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 1u + 3u + 2u + 1u + 2u);
    EXPECT_EQ(lines[0].text, "print 2");
    EXPECT_EQ(lines[3].text, "[ERROR] e");
    EXPECT_EQ(lines[5].text, "[WARNING] w");
    EXPECT_EQ(lines[6].text, "[INFO] i");
    EXPECT_EQ(lines[8].text, "[DEPRECATED] d");
}

TEST_F(LogFrontTest, FlushLogDumpsTheContext) {
    log.PushTrace(0, "while loading");
    FlushLog();
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "while loading");
}

TEST_F(LogFrontTest, LongTextIsCutAt4095Characters) {
    const std::string longText(5000, 'y');
    LogInfo("%s", longText.c_str());
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.size(), 4095u);
    EXPECT_EQ(lines[0].text.substr(0, 7), "[INFO] ");
}

TEST(LogFrontInstalled, CacheIsNotTheRealLog) {
    {
        ScopedEngineLog none(nullptr, 15);
        EXPECT_FALSE(IsInstalledLogNotCache());
        // nothing is installed: every front-end does nothing
        LogError("e");
        LogWarning("w");
        LogInfo("i");
        LogDeprecated("d");
        LogMessage(0, "m");
        FlushLog();
    }
    LogCache cache;
    {
        ScopedEngineLog installed(&cache, 15);
        EXPECT_FALSE(IsInstalledLogNotCache());
    }
    EngineLog log;
    ScopedEngineLog installed(&log, 15);
    EXPECT_TRUE(IsInstalledLogNotCache());
}

}  // namespace
}  // namespace zubo::common
