/*
 * Runs PerfSystem on a fake clock, so times are exact and nothing has to wait. Timers started
 * inside one another build a tree of nodes and counters add up values; EndFrame then reports the
 * frame, keeps its values as the last ones and clears the current ones. BeginFrame can report the
 * frame before it as well, so several tests empty their recorder right after calling it. The
 * remaining tests read the CSV and settings files written to a scratch folder, or the messages
 * sent to a report channel.
 */
#include "engine/utils/perf_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/utils/perf_counter.h"
#include "engine/utils/thread.h"
#include "tests/support/recording_log.h"
#include "tests/engine/utils/xml_test_support.h"

namespace zubo::utils {
namespace {

using xml_test::ReadText;
using xml_test::ScratchFolder;

// The time in milliseconds, moved only by the tests; a plain function has to read it, so it is a
// global.
double g_nowMs = 0.0;
double FakeClock() { return g_nowMs; }

// Writes each listener call as a line.
class RecordingListener final : public IPerfListener {
public:
    void BeginReport(uint32_t frame, int32_t nesting) override { Add("begin " + Pair(frame, nesting)); }
    void OnTimer(IPerfTimer* timer) override { Add(std::string("timer ") + timer->GetName()); }
    void EnterNode(IPerfTimer* timer, double time, double childTime) override {
        char text[128];
        // The root node belongs to no timer, so the pointer is null there.
        std::snprintf(text, sizeof(text), "enter %s %.1f %.1f", timer != nullptr ? timer->GetName() : "root", time,
                      childTime);
        Add(text);
    }
    void LeaveNode() override { Add("leave"); }
    void BeginCounters() override { Add("counters"); }
    void OnFrame(uint32_t frame, int32_t nesting) override { Add("frame " + Pair(frame, nesting)); }
    void OnCounter(const char* name, int32_t value, int32_t count) override {
        Add(std::string("counter ") + name + " " + Pair(value, count));
    }
    void EndReport() override { Add("end"); }

    std::vector<std::string> calls;

private:
    static std::string Pair(long long a, long long b) { return std::to_string(a) + " " + std::to_string(b); }
    void Add(const std::string& call) { calls.push_back(call); }
};

class PerfSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nowMs = 1000.0;
        // Timers do nothing until a main thread is set, and afterwards they count only on that
        // one.
        system.SetMainThread(common::GetCurrentThreadId());
        system.SetOutputFolder(folder.Path());
    }

    // A timer that runs `ms` of fake time.
    void Run(IPerfTimer* timer, double ms) {
        timer->Start();
        g_nowMs += ms;
        timer->Stop();
    }

    std::vector<std::string> Rows(const std::string& file) {
        std::vector<std::string> rows;
        const std::string text = ReadText(folder.File(file));
        size_t start = 0;
        // A newline at the very end would give one more, empty row. The row lists expected below
        // therefore also show that the files end without a newline.
        while (start <= text.size()) {
            const size_t end = text.find('\n', start);
            rows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return rows;
    }

    // Declared before the system and so destroyed after it: the folder is still there while the
    // system shuts down.
    ScratchFolder folder;
    PerfSystem system{FakeClock};
};

TEST_F(PerfSystemTest, ATimerRunTwiceInAFrameCountsTwoWithOneNode) {
    IPerfTimer* timer = system.CreateTimer("Update");
    system.BeginFrame();
    Run(timer, 3.0);
    Run(timer, 4.5);
    EXPECT_DOUBLE_EQ(timer->GetCurrent().value, 7.5);
    EXPECT_DOUBLE_EQ(timer->GetCurrent().count, 2.0);
    // Both runs had the same parent, the root, so they share one node, whose time is 3 + 4.5.
    ASSERT_EQ(system.Tree().Root()->children.size(), 1u);
    EXPECT_DOUBLE_EQ(system.Tree().Root()->children[0].second->time, 7.5);
    system.EndFrame();
    // EndFrame moved the values from current to last and started the new frame at 0.
    EXPECT_DOUBLE_EQ(timer->GetLast().value, 7.5);
    EXPECT_DOUBLE_EQ(timer->GetLast().count, 2.0);
    EXPECT_DOUBLE_EQ(timer->GetCurrent().value, 0.0);
}

TEST_F(PerfSystemTest, OneTimerUnderTwoParentsHasTwoNodes) {
    IPerfTimer* a = system.CreateTimer("A");
    IPerfTimer* b = system.CreateTimer("B");
    IPerfTimer* shared = system.CreateTimer("Shared");
    a->Start();
    Run(shared, 2.0);
    a->Stop();
    b->Start();
    Run(shared, 3.0);
    g_nowMs += 1.0;
    b->Stop();
    auto* root = system.Tree().Root();
    // Nodes belong to a place in the tree and not to a timer: the shared timer has one node under
    // A with 2 ms and another under B with 3 ms, while its own total is 5.
    ASSERT_EQ(root->children.size(), 2u);
    for (auto& [timer, node] : root->children) {
        ASSERT_EQ(node->children.size(), 1u);
        EXPECT_EQ(node->children[0].first, static_cast<PerfTimer*>(shared));
    }
    EXPECT_DOUBLE_EQ(shared->GetCurrent().value, 5.0);
    // B took 3 ms in its child and 1 ms itself.
    EXPECT_DOUBLE_EQ(b->GetCurrent().value, 4.0);
    EXPECT_DOUBLE_EQ(static_cast<PerfTimer*>(b)->childTime, 3.0);
}

TEST_F(PerfSystemTest, ATimerMadeWhileAnotherRunsHasItAsParent) {
    IPerfTimer* outer = system.CreateTimer("Outer");
    EXPECT_EQ(outer->GetParentTimer(), nullptr);
    outer->Start();
    // The parent is fixed at creation, from the timer running at that moment, and stays after that
    // timer has stopped.
    IPerfTimer* inner = system.CreateTimer("Inner");
    outer->Stop();
    EXPECT_EQ(inner->GetParentTimer(), outer);
    // Creating a name that exists returns the same object, so callers may ask for it repeatedly.
    EXPECT_EQ(system.CreateTimer("Inner"), inner);
    EXPECT_EQ(system.FindTimer("Inner"), inner);
    EXPECT_EQ(system.FindTimer("Nothing"), nullptr);
    IPerfCounter* counter = system.CreateCounter("Draws");
    EXPECT_EQ(system.CreateCounter("Draws"), counter);
    EXPECT_EQ(system.FindCounter("Draws"), counter);
    EXPECT_EQ(counter->GetParentTimer(), nullptr);
}

TEST_F(PerfSystemTest, TimersIgnoreOtherThreadsAndStrayStops) {
    IPerfTimer* timer = system.CreateTimer("T");
    // The system is bound to the test's thread, so this run moves the clock but counts nothing.
    std::thread other([&] { Run(timer, 5.0); });
    other.join();
    timer->Stop();  // not running
    EXPECT_DOUBLE_EQ(timer->GetCurrent().count, 0.0);
    EXPECT_TRUE(system.Tree().Root()->children.empty());

    PerfSystem unbound(FakeClock);  // no main thread yet: timers do nothing anywhere
    IPerfTimer* lonely = unbound.CreateTimer("L");
    lonely->Start();
    lonely->Stop();
    EXPECT_DOUBLE_EQ(lonely->GetCurrent().count, 0.0);
    unbound.SetMainThread(common::GetCurrentThreadId());
    // The first main thread stays; a later call is ignored.
    unbound.SetMainThread(12345);
    EXPECT_EQ(unbound.MainThread(), common::GetCurrentThreadId());
}

TEST_F(PerfSystemTest, TheReportWalksTimersTreeAndCounters) {
    RecordingListener listener;
    system.AddListener(&listener);
    IPerfTimer* outer = system.CreateTimer("Outer");
    IPerfTimer* inner = system.CreateTimer("Inner");
    IPerfCounter* draws = system.CreateCounter("Draws");
    system.BeginFrame();
    // BeginFrame has just reported the frame before this one, which is not wanted here.
    listener.calls.clear();
    outer->Start();
    Run(inner, 2.0);
    g_nowMs += 1.0;
    outer->Stop();
    // Listeners take whole numbers, so 7.9 arrives as 7, cut and not rounded.
    draws->Add(7.9, 2.0);
    system.EndFrame();
    // Timers are reported by name, Inner before Outer, although Outer was created first. In the
    // tree, a node gives its total time and then the part spent in children: Outer ran 2 + 1 = 3
    // ms, 2 of them in Inner. The three leaves close Inner, Outer and the root.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin 1 1", "timer Inner", "timer Outer", "enter root 0.0 0.0",
                                                        "enter Outer 3.0 2.0", "enter Inner 2.0 0.0", "leave", "leave",
                                                        "leave", "counters", "frame 1 1", "counter Draws 7 2", "end"}));
}

TEST_F(PerfSystemTest, NestedEndFramesNeitherReportNorKeep) {
    RecordingListener listener;
    system.AddListener(&listener);
    IPerfCounter* counter = system.CreateCounter("C");
    system.BeginFrame();
    counter->Add(5.0, 1.0);
    system.EndFrame();
    counter->Add(9.0, 1.0);
    listener.calls.clear();
    // This second EndFrame has no BeginFrame of its own. It reports nothing and leaves the last
    // value at 5, but it still clears the 9 added since.
    system.EndFrame();
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_DOUBLE_EQ(counter->GetLast().value, 5.0);
    EXPECT_DOUBLE_EQ(counter->GetCurrent().value, 0.0);
}

TEST_F(PerfSystemTest, FramesWithoutEndFrameReportAtTheNextBeginAndKeepNothing) {
    RecordingListener listener;
    system.AddListener(&listener);
    IPerfCounter* counter = system.CreateCounter("C");
    system.BeginFrame();  // reports frame 0 first
    EXPECT_EQ(listener.calls.front(), "begin 0 0");
    counter->Add(4.0, 1.0);
    listener.calls.clear();
    // The first frame was not ended, so it is reported here with nesting 0. Its values are then
    // cleared without becoming the last ones, which only EndFrame does.
    system.BeginFrame();
    EXPECT_EQ(listener.calls.front(), "begin 1 0");
    // The last call is the closing one, so the counter stands just before it.
    EXPECT_EQ(listener.calls[listener.calls.size() - 2], "counter C 4 1");
    EXPECT_DOUBLE_EQ(counter->GetLast().value, 0.0);
    EXPECT_EQ(system.Frame(), 2u);
}

TEST_F(PerfSystemTest, ADisabledSystemReportsNothing) {
    RecordingListener listener;
    system.AddListener(&listener);
    system.SetEnabled(false);
    EXPECT_FALSE(system.IsEnabled());
    system.BeginFrame();
    system.EndFrame();
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(PerfSystemTest, CategoriesThirtyTwoToThirtyFiveAreOff) {
    // The ids on both sides of each limit are tried: 32 to 35 are off, and so is everything tried
    // from 256 up.
    for (uint32_t id : {0u, 31u, 36u, 255u})
        EXPECT_TRUE(system.IsCategoryEnabled(id)) << id;
    for (uint32_t id : {32u, 33u, 34u, 35u, 256u, 100000u})
        EXPECT_FALSE(system.IsCategoryEnabled(id)) << id;
}

TEST_F(PerfSystemTest, OnlyATimerOverSixtyMillisecondsPutsTheFrameInTheLog) {
    testing::EngineWideLog log;
    IPerfTimer* outer = system.CreateTimer("Outer");
    IPerfTimer* inner = system.CreateTimer("Inner");
    system.BeginFrame();
    outer->Start();
    Run(inner, 20.0);
    // The limit has to be exceeded, so a frame of exactly 20 + 40 ms stays out of the log.
    g_nowMs += 40.0;  // exactly 60 ms in all
    outer->Stop();
    system.EndFrame();
    EXPECT_TRUE(log.Texts().empty());

    system.BeginFrame();
    outer->Start();
    Run(inner, 20.0);
    g_nowMs += 40.5;
    outer->Stop();
    system.EndFrame();
    // The first line holds the frame number and the nesting. Outer shows its own 40.5 ms and then
    // its total of 60.5; Inner has no children, so one number is enough, and it is indented by its
    // depth.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"===PERFTIMER=== [    2:1]", "[Outer] 40.500 60.500", "  [Inner] 20.000"}));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.level, PerfLogger::kLevel);
}

TEST_F(PerfSystemTest, RowsEveryIntervalFromTheFirstFrame) {
    // Rows fall on the first frame and then on every tenth after it, so 25 frames give 1, 11 and
    // 21. The columns are sorted by name, a counter that was not used shows 0, and 11.9 is written
    // as 11.
    system.SetReportInterval(10);
    IPerfCounter* counter = system.CreateCounter("Draws");
    system.CreateCounter("Calls");
    for (int i = 1; i <= 25; ++i) {
        system.BeginFrame();
        counter->Add(i + 0.9, 1.0);
        system.EndFrame();
        system.Tick();
    }
    // "帧数" in GBK heads the frame column
    EXPECT_EQ(Rows("counter_info.csv"),
              (std::vector<std::string>{"\xd6\xa1\xca\xfd,Calls,Draws", "1,0,1", "11,0,11", "21,0,21"}));
}

TEST_F(PerfSystemTest, AnIntervalOfOneWritesEveryFrame) {
    system.SetReportInterval(1);
    for (int i = 0; i < 3; ++i) {
        system.BeginFrame();
        system.EndFrame();
        system.Tick();
    }
    // The heading and three frames.
    EXPECT_EQ(Rows("counter_info.csv").size(), 4u);
}

TEST_F(PerfSystemTest, ExistingFilesAreNotOverwritten) {
    xml_test::ScratchFolder& scratch = folder;
    scratch.Write("counter_info.csv", std::string("old"));
    scratch.Write("counter_info_0.csv", std::string("older"));
    // Both earlier names are taken, so the first row opens the next free number, and the second
    // row goes on in that same file. There are no counters, so the rows hold only the frame
    // number, still 0.
    system.WriteCounterRow();
    system.WriteCounterRow();
    EXPECT_EQ(ReadText(folder.File("counter_info.csv")), "old");
    EXPECT_EQ(ReadText(folder.File("counter_info_0.csv")), "older");
    EXPECT_EQ(Rows("counter_info_1.csv"), (std::vector<std::string>{"\xd6\xa1\xca\xfd", "0", "0"}));
}

TEST_F(PerfSystemTest, MemoryColumnsFollowTheOutputSettings) {
    // A name gets a column when its value is not 0. Idle is therefore left out, and Gone gets a
    // column although no counter or timer has that name.
    folder.Write("output_setting.ini", std::string("[Items]\nDraws=1\nFrame=2\nGone=1\nIdle=0\n"));
    ASSERT_TRUE(system.LoadOutputSettings());
    EXPECT_EQ(system.Items().at("Frame"), 2);
    IPerfCounter* draws = system.CreateCounter("Draws");
    IPerfTimer* frame = system.CreateTimer("Frame");
    system.CreateCounter("Fresh");
    system.BeginFrame();
    draws->Add(12.0, 1.0);
    Run(frame, 16.25);
    system.EndFrame();
    system.WriteMemoryRow();
    // Counters are written as whole numbers and timers with four decimals. The cell under Gone
    // stays empty, which keeps the columns in line.
    EXPECT_EQ(Rows("memory_info.csv"),
              (std::vector<std::string>{"\xd6\xa1\xca\xfd,Draws,Frame,Gone", "1,12,16.2500,"}));
    // names the settings lacked were added with 0, once
    system.WriteMemoryRow();
    EXPECT_EQ(ReadText(folder.File("output_setting.ini")), "[Items]\nDraws=1\nFrame=2\nGone=1\nIdle=0\nFresh=0\n");
    EXPECT_EQ(system.Items().at("Fresh"), 0);
}

TEST_F(PerfSystemTest, TheSettingsFileIsMadeWhenMissing) {
    // Loading does not create the file; writing the first row does. It lists counters before
    // timers, hence B before A, all with 0, so the row has no column besides the frame.
    EXPECT_FALSE(system.LoadOutputSettings());
    system.CreateCounter("B");
    system.CreateTimer("A");
    system.WriteMemoryRow();
    EXPECT_EQ(ReadText(folder.File("output_setting.ini")), "[Items]\nB=0\nA=0\n");
    EXPECT_EQ(Rows("memory_info.csv"), (std::vector<std::string>{"\xd6\xa1\xca\xfd", "0"}));
}

TEST_F(PerfSystemTest, ReleaseAllForgetsEveryCounterAndTimer) {
    system.CreateCounter("C");
    IPerfTimer* timer = system.CreateTimer("T");
    timer->Start();
    // The timer is still running, and its node has to leave the tree as well. The pointers taken
    // above must not be used after this call.
    system.ReleaseAll();
    EXPECT_EQ(system.FindCounter("C"), nullptr);
    EXPECT_EQ(system.FindTimer("T"), nullptr);
    EXPECT_TRUE(system.Tree().Root()->children.empty());
}

class RecordingChannel final : public IPerfReportChannel {
public:
    // The text is copied into a string, so it need not live longer than the call.
    void OnMessage(int32_t code, const wchar_t* text) override { messages.push_back({code, text}); }
    void OnSend(uint32_t a, uint32_t b, uint32_t c) override { sent = {a, b, c}; }
    std::vector<std::pair<int32_t, std::wstring>> messages;
    std::vector<uint32_t> sent;
};

TEST_F(PerfSystemTest, TheSenderHandsReportsToAnInstalledChannel) {
    RecordingChannel channel;
    IPerfTimer* timer = system.CreateTimer("T");
    IPerfCounter* counter = system.CreateCounter("C");
    system.Send(1, 2, 3);  // no channel yet: nothing happens
    system.SetReportChannel(&channel);
    system.BeginFrame();
    // Drops what the channel got for the frame before this one.
    channel.messages.clear();
    Run(timer, 1.5);
    counter->Add(3.0, 2.0);
    system.EndFrame();
    system.Send(4, 5, 6);
    // One frame makes four messages: the frame with its nesting, the timer, the counter, and an
    // empty one with a different code that closes the report.
    ASSERT_EQ(channel.messages.size(), 4u);
    EXPECT_EQ(channel.messages[0], (std::pair<int32_t, std::wstring>{7, L"1 1"}));
    EXPECT_EQ(channel.messages[1], (std::pair<int32_t, std::wstring>{7, L"T 1 2  1.500"}));
    EXPECT_EQ(channel.messages[2], (std::pair<int32_t, std::wstring>{7, L"C 2  3.000  3.000"}));
    EXPECT_EQ(channel.messages[3], (std::pair<int32_t, std::wstring>{8, L""}));
    EXPECT_EQ(channel.sent, (std::vector<uint32_t>{4, 5, 6}));
}

TEST_F(PerfSystemTest, SteadyFramesReuseTheTreeNodes) {
    std::vector<IPerfTimer*> timers;
    for (int i = 0; i < 150; ++i)
        timers.push_back(system.CreateTimer(("T" + std::to_string(i)).c_str()));
    for (int frame = 0; frame < 3; ++frame) {
        system.BeginFrame();
        for (IPerfTimer* timer : timers)
            timer->Start();
        // The timers were started inside one another, 150 levels deep, so they are stopped from
        // the innermost outwards.
        for (auto it = timers.rbegin(); it != timers.rend(); ++it)
            (*it)->Stop();
        system.EndFrame();
    }
    // The root and 150 timers need 151 nodes. Three frames without reuse would need more than 450,
    // so a capacity still at 200 shows that nodes are used again.
    EXPECT_EQ(system.Tree().Capacity(), 200u);  // 100, then doubled once
}

}  // namespace
}  // namespace zubo::utils
