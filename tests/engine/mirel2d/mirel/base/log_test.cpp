#include "engine/mirel2d/mirel/base/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using zubo::testing::CapturedMirelLog;
using Sink = CapturedMirelLog::Sink;

struct ThresholdCase {
    const char* name;
    int32_t threshold;
    // Plain log() is level 20 and never held back.
    bool plain;
    int32_t level;
    bool emitted;
};

TEST(MirelLogTest, ThresholdDecidesWhatIsEmitted) {
    const ThresholdCase cases[] = {
        {"level 0 at threshold 0", 0, false, 0, true},
        {"level 0 below threshold 10", 10, false, 0, false},
        {"plain log at threshold 100", 100, true, 20, true},
        {"level equal to the threshold", 10, false, 10, true},
        {"level just below the threshold", 10, false, 9, false},
        {"negative threshold, level 0", -1, false, 0, true},
        {"negative threshold, negative level equal to it", -10, false, -10, true},
        {"negative threshold, level below it", -5, false, -6, false},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedMirelLog captured;
        mirel2d::setLogLevel(c.threshold);
        if (c.plain) {
            mirel2d::log("message %d", 7);
        } else {
            mirel2d::logWithLevel(c.level, "message %d", 7);
        }
        const std::vector<std::string> expected =
            c.emitted ? std::vector<std::string>{"message 7"} : std::vector<std::string>{};
        EXPECT_EQ(captured.Texts(), expected);
    }
}

TEST(MirelLogTest, LevelSinkTakesFortyAndAboveBeforeTheCallback) {
    struct SinkCase {
        int32_t level;
        std::vector<CapturedMirelLog::Entry> entries;
    };
    const SinkCase cases[] = {
        {39, {{Sink::kCallback, -1, "at 39"}}},
        {40, {{Sink::kLevelSink, 40, "at 40"}, {Sink::kCallback, -1, "at 40"}}},
        {41, {{Sink::kLevelSink, 41, "at 41"}, {Sink::kCallback, -1, "at 41"}}},
    };
    for (const SinkCase& c : cases) {
        SCOPED_TRACE(c.level);
        CapturedMirelLog captured;
        mirel2d::logWithLevel(c.level, "at %d", c.level);
        EXPECT_EQ(captured.Entries(), c.entries);
    }
}

TEST(MirelLogTest, LongMessageIsCutAtBothSinks) {
    CapturedMirelLog captured;
    const std::string text(20000, 'x');
    mirel2d::logWithLevel(40, "%s", text.c_str());
    const std::vector<CapturedMirelLog::Entry> entries = captured.Entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const CapturedMirelLog::Entry& entry : entries) {
        EXPECT_EQ(entry.text, text.substr(0, 16380));
    }
}

// The host's line sink hears every emitted message with its level, after the other two sinks; the
// threshold holds it back as it does them.
struct HeardLine {
    int32_t level;
    std::string text;
    // What the other sinks had received by then.
    size_t before;
    bool operator==(const HeardLine&) const = default;
};
std::vector<HeardLine> g_heardLines;
CapturedMirelLog* g_captured = nullptr;

TEST(MirelLogTest, TheLineSinkHearsEveryMessageWithItsLevelLast) {
    CapturedMirelLog captured;
    g_captured = &captured;
    g_heardLines.clear();
    mirel2d::setLogLineSink([](int32_t level, const char* text) {
        g_heardLines.push_back({level, text, g_captured->Entries().size()});
    });
    mirel2d::setLogLevel(10);
    mirel2d::log("trace %d", 1);
    mirel2d::logWithLevel(0, "held back");
    mirel2d::logWithLevel(40, "error %d", 2);
    mirel2d::setLogLineSink(nullptr);
    mirel2d::log("after removal");
    EXPECT_EQ(g_heardLines, (std::vector<HeardLine>{{20, "trace 1", 1}, {40, "error 2", 3}}));
}

TEST(MirelLogTest, NoSinksNoEffect) {
    mirel2d::logWithLevel(40, "nobody hears %s", "this");
    mirel2d::log("nor %s", "this");
    CapturedMirelLog captured;
    EXPECT_TRUE(captured.Entries().empty());
}

TEST(MirelLogTest, RemovedSinksHearNothingMore) {
    CapturedMirelLog captured;
    mirel2d::setLogCallback(nullptr);
    mirel2d::setLogLevelSink({});
    mirel2d::logWithLevel(50, "gone");
    EXPECT_TRUE(captured.Entries().empty());
}

// A loader thread logs while the sink is replaced and cleared: each message reaches a whole sink,
// and a replaced sink lives until the message that holds it is done (a sink freed under a message
// is a use after free for the sanitizers); every sink is gone once nothing holds it.
TEST(MirelLogThreadsTest, ASinkReplacedWhileAThreadLogsStaysWholeForItsMessage) {
    struct Holder {
        std::atomic<int32_t> heard{0};
    };
    auto makeSink = [](const std::shared_ptr<Holder>& holder) {
        return [holder](int32_t level, const char*) {
            EXPECT_EQ(level, 40);
            holder->heard.fetch_add(1);
        };
    };
    std::atomic<bool> stop{false};
    std::atomic<int32_t> sent{0};
    std::thread loader([&] {
        while (!stop.load()) {
            mirel2d::logWithLevel(40, "loaded %d", sent.fetch_add(1));
            mirel2d::logWithLevel(39, "not for the sink");
        }
    });
    std::vector<std::weak_ptr<Holder>> replaced;
    // Until the loader has logged through many replacements.
    for (int32_t round = 0; round < 200 || sent.load() < 200; ++round) {
        auto holder = std::make_shared<Holder>();
        replaced.push_back(holder);
        mirel2d::setLogLevelSink(makeSink(holder));
        if (round % 3 == 0) {
            mirel2d::setLogLevelSink({});
        }
    }
    stop = true;
    loader.join();
    mirel2d::setLogLevelSink({});
    for (const std::weak_ptr<Holder>& holder : replaced) {
        EXPECT_TRUE(holder.expired());
    }
}

}  // namespace
