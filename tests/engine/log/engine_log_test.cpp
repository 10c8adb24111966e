/*
 * Checks which lines the engine log passes to its outputs and with what prefix, text and channel.
 * The fixture attaches a recording output to a fresh log, so a test writes through the log and
 * then compares the recorded lines. Further tests cover the trace stack, whose pushes return a
 * depth that the matching pop must hand back, the opening and closing of outputs, and writers on
 * several threads.
 */
#include "engine/log/engine_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/log/log_console.h"
#include "engine/log/log_file.h"
#include "engine/log/log_socket.h"
#include "engine/log/log_window.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"
#include "tests/engine/log/support/log_test_support.h"

namespace zubo::common {
namespace {

using testing::HasTimeHead;
using testing::RecordingOutput;
using testing::ScopedEngineLog;

class EngineLogTest : public ::testing::Test {
protected:
    void SetUp() override { log.AddOutput(&output); }
    void TearDown() override { log.RemoveOutput(&output); }

    std::vector<testing::WrittenLine> Lines() const { return output.Lines(); }

    EngineLog log;
    // Declared after the log and therefore destroyed before it, so TearDown has to detach it while
    // both still exist.
    RecordingOutput output;
};

struct PrefixCase {
    int32_t channel;
    const char* name;
    bool registerThread;
    const char* expectedTail;  // what follows the bracketed time
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << "channel" << c.channel << (c.registerThread ? "_main" : "_untagged");
}

class EngineLogPrefixTest : public EngineLogTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(EngineLogPrefixTest, LineCarriesTimeTagAndChannel) {
    const PrefixCase& c = GetParam();
    log.SetChannelName(c.channel, c.name);
    // One lambda for both branches, so the thread that runs it is the only difference between a
    // tagged and an untagged line.
    auto write = [&] { log.Log(c.channel, 0, "hello"); };
    if (c.registerThread) {
        log.SetThreadTag(0, GetCurrentThreadId());
        write();
    } else {
        // A new thread has had no SetThreadTag call, which gives the blank tag. Joining it here
        // makes sure the line is recorded before it is read.
        std::thread(write).join();
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, c.channel);
    EXPECT_EQ(lines[0].text, "hello");
    ASSERT_TRUE(HasTimeHead(lines[0].prefix, c.registerThread ? 'M' : ' ')) << lines[0].prefix;
    // "[hh:mm:ss.mmm]" is 14 characters long, so the tail starts with the separator in front of
    // the thread tag.
    EXPECT_EQ(lines[0].prefix.substr(14), c.expectedTail);
}

// Channel 18 puts its name in square brackets, while channel 13 uses angle brackets after two more
// blanks. A null name leaves out the brackets altogether, and the 40-character name is cut to 31.
INSTANTIATE_TEST_SUITE_P(Prefixes, EngineLogPrefixTest,
                         ::testing::Values(PrefixCase{18, "WORLD", true, " M [WORLD] "},
                                           // the separator, the blank tag and the blank after it
                                           PrefixCase{18, "WORLD", false, "   [WORLD] "},
                                           PrefixCase{13, "SCRIPT", true, " M   <SCRIPT> "},
                                           PrefixCase{4, nullptr, true, " M "},
                                           PrefixCase{5, "0123456789012345678901234567890123456789", true,
                                                      " M [0123456789012345678901234567890] "}));

TEST_F(EngineLogTest, ThreadKindsGiveTheirTagsAndKeepTheFirst) {
    log.SetThreadTag(1, GetCurrentThreadId());
    // Kind 0 would give 'M', but the thread already has 'G' from kind 1 and keeps it.
    log.SetThreadTag(0, GetCurrentThreadId());
    log.Log(0, 0, "x");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(HasTimeHead(lines[0].prefix, 'G')) << lines[0].prefix;
}

TEST_F(EngineLogTest, UnknownThreadKindIsReportedAndTaggedQuestionMark) {
    ScopedEngineLog installed(&log, 15);
    std::thread([&] {
        log.SetThreadTag(7, GetCurrentThreadId());
        log.Log(0, 0, "after");
    }).join();
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    // The error is written within SetThreadTag, ahead of "after", so it is second from the end.
    // Counting from the back allows for other lines before it.
    EXPECT_EQ(lines[lines.size() - 2].text, "[ERROR] Unknown thread id: 7");
    EXPECT_TRUE(HasTimeHead(lines.back().prefix, '?')) << lines.back().prefix;
}

TEST_F(EngineLogTest, MinimumLevelFiltersPlainLevelsOnly) {
    // Dropped at the starting minimum already, whereas level 0 in the next call passes.
    log.LogF(0, kLogLevelVerbose, "verbose %d", 1);
    log.LogF(0, 0, "plain %d", 2);
    log.SetMinLevel(100);
    log.Log(0, 99, "below");
    // These four pass with the minimum at 100, where the plain level 99 is held back. Verbose is
    // not among them.
    for (int32_t level : {kLogLevelError, kLogLevelWarning, kLogLevelInfo, kLogLevelDeprecation}) {
        log.Log(0, level, "named");
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "plain 2");
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, "named");
    }
}

TEST_F(EngineLogTest, DisabledChannelsSilenceLinesButNotPrintF) {
    // Channel -1 stands for all channels at once.
    log.EnableChannel(-1, false);
    log.Log(3, 0, "log");
    log.LogF(3, 0, "%s", "logf");
    // PrintF passes even on a disabled channel and gets no prefix, but it still obeys the level:
    // the next call at -1 is dropped.
    log.PrintF(3, 0, "%s", "banner");
    log.PrintF(3, -1, "%s", "below level");
    log.EnableChannel(-1, true);
    log.EnableChannel(5, false);
    log.Log(5, 0, "five");
    log.Log(6, 0, "six");
    log.EnableChannel(5, true);
    log.Log(5, 0, "five again");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "banner");
    EXPECT_EQ(lines[0].prefix, "");
    EXPECT_EQ(lines[1].text, "six");
    EXPECT_EQ(lines[2].text, "five again");
}

TEST_F(EngineLogTest, FormattedTextIsCutAt4095Characters) {
    const std::string longText(5000, 'x');
    log.LogF(0, 0, "%s", longText.c_str());
    log.PrintF(0, 0, "%s", longText.c_str());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, std::string(4095, 'x'));
    EXPECT_EQ(lines[1].text, std::string(4095, 'x'));
}

// Lines written by LogF reach an override of Log.
class CountingLog final : public EngineLog {
public:
    void Log(int32_t channel, int32_t level, const char* text) override {
        ++seen;
        // Forwards to the base class after counting, so the line still takes the normal path.
        EngineLog::Log(channel, level, text);
    }
    int seen = 0;
};

TEST(EngineLogOverride, LogFGoesThroughTheInterface) {
    auto log = std::make_unique<CountingLog>();
    log->LogF(0, 0, "%d", 1);
    // LogF formats the text and hands it to the virtual Log once, so a subclass that overrides Log
    // alone also sees formatted lines.
    EXPECT_EQ(log->seen, 1);
}

TEST_F(EngineLogTest, TwentyPushesThenRefusal) {
    for (int32_t i = 1; i <= EngineLog::kMaxTraceDepth; ++i) {
        // A push returns the new depth, counted from 1, and that number is what the matching pop
        // needs.
        EXPECT_EQ(log.PushTrace(0, ("context " + std::to_string(i)).c_str()), i);
    }
    EXPECT_EQ(log.PushTrace(0, "one too many"), -1);
    char top[64];
    log.GetTraceText(top, sizeof(top));
    EXPECT_STREQ(top, "");  // text is offered only below 20
    // A full stack is not dumped either, so no line is recorded.
    log.DumpTrace();
    EXPECT_TRUE(Lines().empty());

    // Removing the twentieth entry brings the depth down to 19, and the text is offered again.
    log.PopTrace(20, GetCurrentThreadId());
    log.GetTraceText(top, sizeof(top));
    EXPECT_STREQ(top, "context 19");
}

TEST_F(EngineLogTest, DumpTracePrintsTheContextOnce) {
    log.SetChannelName(7, "SEVEN");
    log.SetThreadTag(0, GetCurrentThreadId());
    log.PushTrace(7, "loading a");
    log.PushTrace(7, "parsing b");
    log.DumpTrace();
    // Nothing was pushed since the first dump, so this one adds no lines: the count stays at one
    // blank opening line plus two contexts.
    log.DumpTrace();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].prefix, "\n");
    EXPECT_EQ(lines[0].text, "\n");
    EXPECT_EQ(lines[0].channel, 7);
    EXPECT_EQ(lines[1].text, "loading a");
    EXPECT_EQ(lines[2].text, "parsing b");
    EXPECT_TRUE(HasTimeHead(lines[1].prefix, 'M'));
    // The context lines carry the name of the channel given to PushTrace, as normal lines on that
    // channel would.
    EXPECT_EQ(lines[1].prefix.substr(14), " M [SEVEN] ");

    // a new context is printed again
    log.PushTrace(7, "parsing c");
    log.DumpTrace();
    // The whole stack is printed again, not just the new entry: 3 earlier lines, 1 blank line and
    // 3 contexts make 7.
    EXPECT_EQ(Lines().size(), 7u);
}

TEST_F(EngineLogTest, PopOutOfOrderWritesALineAndPopsNothing) {
    log.PushTrace(0, "a");
    log.PushTrace(0, "b");
    log.PushTrace(0, "c");
    // The stack is 3 deep, so a pop for depth 1 would skip two entries. It is refused with a line
    // that has its own prefix instead of time and tag.
    log.PopTrace(1, GetCurrentThreadId());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, 0);
    EXPECT_EQ(lines[0].prefix, "[Pop trace stack log failed]");
    EXPECT_EQ(lines[0].text, "Current depth 3, poping depth 1");

    log.PopTrace(3, GetCurrentThreadId() + 1);  // another thread's id: ignored
    log.PopTrace(4, GetCurrentThreadId());      // deeper than the stack: ignored
    char top[16];
    log.GetTraceText(top, sizeof(top));
    EXPECT_STREQ(top, "c");
    log.PopTrace(3, GetCurrentThreadId());
    log.GetTraceText(top, sizeof(top));
    EXPECT_STREQ(top, "b");
    // The two ignored pops wrote nothing. Of the refused pops only the one for too small a depth
    // is reported.
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(EngineLogTest, TraceTextIsCutToTheOutputSize) {
    log.PushTrace(0, "a long context line");
    // Seven bytes hold six characters and the terminating null.
    char small[7];
    log.GetTraceText(small, sizeof(small));
    EXPECT_STREQ(small, "a long");
}

TEST_F(EngineLogTest, PushOnDisabledChannelIsRefused) {
    log.EnableChannel(9, false);
    EXPECT_EQ(log.PushTrace(9, "x"), -1);
    // The depth is 1 and not 2, which shows that the refused push left nothing on the stack.
    EXPECT_EQ(log.PushTrace(8, "y"), 1);
}

TEST_F(EngineLogTest, PushFromAnotherThreadStartsAFreshStack) {
    log.PushTrace(0, "main 1");
    log.PushTrace(0, "main 2");
    int32_t depth = 0;
    // The worker gets depth 1 and not 3, because its push drops the two contexts of the other
    // thread.
    std::thread([&] { depth = log.PushTrace(0, "worker"); }).join();
    EXPECT_EQ(depth, 1);
    char top[16];
    // The main thread asks here and still gets the worker's text: reading does not depend on which
    // thread calls.
    log.GetTraceText(top, sizeof(top));
    EXPECT_STREQ(top, "worker");
}

TEST_F(EngineLogTest, OutputsOpenOnceAndCloseWhenRemoved) {
    RecordingOutput second;
    log.AddOutput(&second);
    // Adding an output twice neither opens it again nor doubles its lines, as the single line
    // counted below shows.
    log.AddOutput(&second);
    EXPECT_EQ(second.opens, 1);
    log.Log(0, 0, "both");
    log.RemoveOutput(&second);
    // The second removal finds nothing to do, so the output is closed just once.
    log.RemoveOutput(&second);
    EXPECT_EQ(second.closes, 1);
    log.Log(0, 0, "first only");
    EXPECT_EQ(second.Lines().size(), 1u);
    EXPECT_EQ(Lines().size(), 2u);

    // Updates go to attached outputs only, and `second` has been removed by now.
    log.UpdateOutputs();
    EXPECT_EQ(output.updates, 1);
    EXPECT_EQ(second.updates, 0);
}

TEST_F(EngineLogTest, KindAndOutputSingletons) {
    EXPECT_EQ(log.GetKind(), 2);
    EXPECT_EQ(log.GetOutput(0), &LogFile::Instance());
    EXPECT_EQ(log.GetOutput(1), &LogWindow::Instance());
    EXPECT_EQ(log.GetOutput(2), &LogConsole::Instance());
    EXPECT_EQ(log.GetOutput(3), &LogSocket::Instance());
    EXPECT_EQ(log.GetOutput(4), &LogDebugString::Instance());
    // An index below the range gives the same output as index 4.
    EXPECT_EQ(log.GetOutput(-1), &LogDebugString::Instance());
    EXPECT_STREQ(log.GetLogFilePath(), "");
}

TEST_F(EngineLogTest, LinesFromManyThreadsArriveWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value, since the loop variable changes while the threads run. It also
        // serves as the channel, which later tells whose line it is.
        writers.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i) {
                log.LogF(t, 0, "thread %d line %d", t, i);
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // Threads may interleave in any order, but each thread's own lines must stay in sequence.
    // next[t] is the number expected next from thread t, so together with the total of 800 a lost,
    // repeated or mixed line is noticed.
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        const int t = line.channel;
        EXPECT_EQ(line.text, "thread " + std::to_string(t) + " line " + std::to_string(next[t]));
        ++next[t];
    }
}

}  // namespace
}  // namespace zubo::common
