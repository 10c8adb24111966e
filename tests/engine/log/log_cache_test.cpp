/*
 * Checks the log that keeps recent lines in memory and hands them to a callback on replay. Tests
 * write with Log, LogF or PrintF and collect the result through one helper. The first two put a
 * time head and the channel name before the text, while PrintF stores the bare text. The limits on
 * line count and line length, the filters and the locking during replay are covered as well.
 */
#include "engine/log/log_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/log/log_cache.h"
#include "tests/engine/log/support/log_test_support.h"

namespace zubo::common {
namespace {

std::vector<std::string> Replay(ILog& cache, int32_t maxLines) {
    std::vector<std::string> lines;
    // The vector travels through the context pointer. Each line is copied into a string, so the
    // result does not depend on the cache's storage.
    cache.ReplayCache(
        maxLines,
        [](const char* line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
        &lines);
    return lines;
}

// "[hh:mm:ss.mmm]" and three blanks where the log puts its thread tag.
::testing::AssertionResult MatchesCacheLine(const std::string& line, const std::string& rest) {
    // The time takes characters 0 to 13, the blank tag 14 to 16, and the rest starts at 17. The
    // time check goes first because compare throws on a line shorter than 14 characters.
    if (!testing::HasTimeOfDay(line) || line.compare(14, 3, "   ") != 0) {
        return ::testing::AssertionFailure() << "no time head: " << line;
    }
    if (line.substr(17) != rest) {
        return ::testing::AssertionFailure() << "rest is \"" << line.substr(17) << "\"";
    }
    return ::testing::AssertionSuccess();
}

TEST(LogCacheTest, KeepsTheLastFortyLines) {
    LogCache cache;
    for (int i = 0; i < 41; ++i) {
        cache.LogF(0, 0, "line %d", i);
    }
    const auto lines = Replay(cache, 100);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_TRUE(MatchesCacheLine(lines.front(), "line 1"));
    EXPECT_TRUE(MatchesCacheLine(lines.back(), "line 40"));
}

TEST(LogCacheTest, ReplaysTheMostRecentLinesOldestFirst) {
    LogCache cache;
    cache.PrintF(0, 0, "a");
    cache.PrintF(0, 0, "b");
    cache.PrintF(0, 0, "%s", "c");
    // The limit selects the two newest lines, yet they arrive in the order in which they were
    // written.
    EXPECT_EQ(Replay(cache, 2), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(Replay(cache, 0).empty());
    EXPECT_EQ(Replay(cache, 3).size(), 3u);
}

TEST(LogCacheTest, LevelAndChannelFiltersApplyToEveryWrite) {
    LogCache cache;
    cache.Log(0, -1, "below level");
    cache.SetMinLevel(10);
    cache.PrintF(0, 9, "below level");
    cache.EnableChannel(4, false);
    cache.Log(4, 10, "disabled");
    // Here a disabled channel stops PrintF too, unlike in EngineLog.
    cache.PrintF(4, 10, "disabled banner");
    cache.LogF(4, 10, "%s", "disabled");
    // 36 - 32 = 4, so channel 36 shares the switch of the disabled channel 4.
    cache.Log(36, 10, "channel 36 is bit 4");
    cache.EnableChannel(-1, false);
    cache.Log(1, 10, "all off");
    // Switching all channels on also brings back channel 4, which had been disabled by itself.
    cache.EnableChannel(-1, true);
    cache.PrintF(4, 10, "kept");
    EXPECT_EQ(Replay(cache, 100), std::vector<std::string>{"kept"});
}

TEST(LogCacheTest, ChannelNamesShapeThePrefix) {
    LogCache cache;
    cache.SetChannelName(13, "SCRIPT");
    cache.SetChannelName(15, "CLIENT");
    cache.SetChannelName(16, "0123456789012345678901234567890123456789");
    cache.Log(13, 0, "printed");
    cache.Log(15, 0, "client");
    cache.Log(2, 0, "nameless");
    cache.Log(16, 0, "long");
    // A null name removes the brackets from later lines. The line already stored keeps "[CLIENT]",
    // because the prefix is made at the time of writing.
    cache.SetChannelName(15, nullptr);
    cache.Log(15, 0, "cleared");
    const auto lines = Replay(cache, 100);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(MatchesCacheLine(lines[0], "  <SCRIPT> printed"));
    EXPECT_TRUE(MatchesCacheLine(lines[1], "[CLIENT] client"));
    EXPECT_TRUE(MatchesCacheLine(lines[2], "nameless"));
    EXPECT_TRUE(MatchesCacheLine(lines[3], "[0123456789012345678901234567890] long"));
    EXPECT_TRUE(MatchesCacheLine(lines[4], "cleared"));
}

TEST(LogCacheTest, LinesAreCutAt4095Characters) {
    LogCache cache;
    const std::string longText(5000, 'z');
    cache.Log(0, 0, longText.c_str());
    cache.PrintF(0, 0, "%s", longText.c_str());
    const auto lines = Replay(cache, 2);
    ASSERT_EQ(lines.size(), 2u);
    // The limit covers the whole line: 17 characters of head leave room for 4078 of the text.
    EXPECT_EQ(lines[0].size(), 4095u);
    EXPECT_EQ(lines[1].size(), 4095u);
}

TEST(LogCacheTest, AnswersAsTheCache) {
    LogCache cache;
    EXPECT_EQ(cache.GetKind(), 1);
    // The cache keeps no trace stack and refuses every push here with -1.
    EXPECT_EQ(cache.PushTrace(0, "x"), -1);
    EXPECT_EQ(cache.GetOutput(0), nullptr);
    EXPECT_EQ(cache.GetLogFilePath(), nullptr);
    EXPECT_EQ(GetStartupLogCache(), &LogCache::Instance());
    EXPECT_EQ(GetStartupLogCache()->GetKind(), 1);
}

TEST(LogCacheTest, ReplayCallbackRunsWithoutTheLockHeld) {
    // a callback whose work needs another thread to log into the cache would hang if the
    // replay still held the lock
    LogCache cache;
    cache.PrintF(0, 0, "first");
    struct Context {
        LogCache* cache;
        int calls;
    } context{&cache, 0};
    cache.ReplayCache(
        10,
        [](const char* line, void* raw) {
            auto* c = static_cast<Context*>(raw);
            ++c->calls;
            // Logs from another thread and waits for it, which can finish only if the replay does
            // not hold the lock at this point.
            std::thread([&] { c->cache->PrintF(0, 0, "echo %s", line); }).join();
        },
        &context);
    // The echo is stored during the replay but not replayed by it, so the callback runs once even
    // though ten lines were allowed.
    EXPECT_EQ(context.calls, 1);
    EXPECT_EQ(Replay(cache, 10), (std::vector<std::string>{"first", "echo first"}));
}

}  // namespace
}  // namespace zubo::common
