/*
 * Exercises the Utils singleton through its public calls, from argument lookup and expressions to
 * factories and trace events. The singleton, the profiling options and the installed trace
 * functions outlive a single test, so a test that changes them puts them back, in TearDown or on
 * its last lines. Init works from the registry and the options, which is why both are set before
 * it is called. The trace tests swap in FakeCollector and read back the calls it recorded.
 */
#include "engine/utils/utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/expression_evaluator.h"
#include "engine/utils/i_timer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/mem_monitor.h"
#include "engine/utils/mem_profiler.h"
#include "engine/utils/perf_system.h"
#include "engine/utils/processor_info.h"
#include "engine/utils/profiling_options.h"
#include "engine/utils/trace_api.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

// A registry backed by a map of bare pointers, which it doesn't own. Registering a name again
// replaces its pointer, and an unknown name gives null.
class MapRegistry final : public IInterfaceMgr {
public:
    bool RegisterInterface(const char* name, void* object) override {
        objects[name] = object;
        return true;
    }
    bool RegisterService(const char* name, IRegisteredService* service) override {
        // The pointer becomes void* as an IRegisteredService*, so whoever looks it up must cast it
        // back to that same type.
        return RegisterInterface(name, service);
    }
    void* GetInterface(const char* name) override {
        auto found = objects.find(name);
        return found == objects.end() ? nullptr : found->second;
    }
    std::map<std::string, void*> objects;
};

struct ArgumentCase {
    const char* name;
    const char* key;
    const char* text;
    // Counted in characters from the start of text to the expected value.
    int offset;  // -1 for null
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of its
// raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class FindArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(FindArgumentTest, FindsTheValueAfterTheKey) {
    const ArgumentCase& c = GetParam();
    const char* found = Utils::Instance().FindArgument(c.key, c.text);
    if (c.offset < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        // Compares addresses, not characters: the result must point into the caller's own text, so
        // it lives only as long as that text.
        EXPECT_EQ(found, c.text + c.offset);
    }
}

const char kCommandLine[] = "-logfile x -log out.txt";

// In kCommandLine "-logfile" starts at 0 and "-log" at 11, so its value starts at 16; matching a
// mere prefix would stop at the first word. In "run -log" the key ends the text, and offset 8 is
// the terminator: an empty value, not null.
INSTANTIATE_TEST_SUITE_P(Table, FindArgumentTest,
                         ::testing::Values(ArgumentCase{"longer_word_first", "-log", kCommandLine, 16},
                                           ArgumentCase{"key_ends_text", "-log", "run -log", 8},
                                           ArgumentCase{"only_longer_words", "-log", "-logfile a -logger b", -1},
                                           ArgumentCase{"tab_counts_as_blank", "-w", "-w\t800", 3},
                                           ArgumentCase{"empty_key", "", kCommandLine, -1},
                                           ArgumentCase{"null_key", nullptr, kCommandLine, -1},
                                           ArgumentCase{"null_text", "-log", nullptr, -1}));

TEST(EvaluateTest, BindsVariablesAndStoresTheValue) {
    // No count is passed, so the entry with a null name ends the list.
    EvalVariable variables[] = {{"x", 2.0}, {"scale", 10.0}, {nullptr, 0.0}};
    double result = 0.0;
    EXPECT_TRUE(Utils::Instance().Evaluate("x + 1", variables, &result));
    EXPECT_DOUBLE_EQ(result, 3.0);
    EXPECT_TRUE(Utils::Instance().Evaluate("scale * (x + 0.5)", variables, &result));
    EXPECT_DOUBLE_EQ(result, 25.0);
    // Here ^ raises to a power; the C++ operator would give 8. An expression without variables may
    // pass null for the list.
    EXPECT_TRUE(Utils::Instance().Evaluate("2^10", nullptr, &result));
    EXPECT_DOUBLE_EQ(result, 1024.0);
}

TEST(EvaluateTest, ABadExpressionLogsAndLeavesTheResult) {
    testing::EngineWideLog log;
    EvalVariable variables[] = {{"x", 2.0}, {nullptr, 0.0}};
    // Neither expression below could yield 7 from x = 2 by accident, so an unchanged 7 shows that
    // a failure doesn't write the result.
    double result = 7.0;
    EXPECT_FALSE(Utils::Instance().Evaluate("(x + 1", variables, &result));
    EXPECT_DOUBLE_EQ(result, 7.0);
    EXPECT_FALSE(Utils::Instance().Evaluate("y * 2", variables, &result));
    EXPECT_FALSE(EvaluateExpression(nullptr, variables, &result));
    const auto lines = log.Texts();
    // One line for each refusal: the open parenthesis, the unknown y and the null expression.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("[ERROR] Failed to eval ", 0), 0u) << line;
        EXPECT_EQ(line.back(), '.');
    }
}

class UtilsInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry keeps a void*, which loses the type. Converting to ILog* first makes the
        // stored address the one that a reader casting back to ILog* needs.
        registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
        Utils::Instance().SetRegistry(&registry);
    }
    // The order matters: the option is reset first, Init then takes it up while the registry is
    // still set, and last the singleton lets go of the registry, which is destroyed with this
    // fixture.
    void TearDown() override {
        memoryMonitorOption.value = false;
        Utils::Instance().Init(nullptr);
        Utils::Instance().SetRegistry(nullptr);
    }

    testing::EngineWideLog log;
    MapRegistry registry;
};

TEST_F(UtilsInitTest, InitNamesTheChannelReadsTheOptionsAndSwitchesProfilingOff) {
    // Switched on beforehand, so that finding it off afterwards is the work of Init.
    PerfSystem::Instance().SetEnabled(true);
    ASSERT_EQ(memoryProfilerOption.value, 0);
    Utils::Instance().Init(nullptr);
    EXPECT_EQ(log.ChannelName(Utils::kChannel), "UTILS");
    EXPECT_FALSE(PerfSystem::Instance().IsEnabled());
    EXPECT_FALSE(MemProfiler::Instance().Started());  // MemoryProfiler 0: no library, no hook
    EXPECT_FALSE(MemProfiler::Instance().ObjectMemory());
    // With MemoryMonitor off the factory gives null, so callers must check before they use or
    // release a monitor.
    EXPECT_EQ(Utils::Instance().CreateMemMonitor("off"), nullptr);

    memoryMonitorOption.value = true;
    // Init runs again so that the changed option takes effect.
    Utils::Instance().Init(nullptr);
    MemMonitor* monitor = Utils::Instance().CreateMemMonitor("on");
    ASSERT_NE(monitor, nullptr);
    monitor->Release();
}

TEST(UtilsTest, ProcessorQuestionsAllAnswerNo) {
    Utils& utils = Utils::Instance();
    EXPECT_STREQ(utils.GetCpuName(), "Unknown");
    EXPECT_FALSE(utils.IsSseUsable());
    EXPECT_FALSE(utils.IsSse2Usable());
    // Equal addresses: Utils hands out the shared processor record itself, not a copy.
    EXPECT_EQ(utils.GetCpuInfo(), &GetProcessorInfo());
}

TEST(UtilsTest, FactoriesHandOutWhatTheCallerReleases) {
    Utils& utils = Utils::Instance();
    for (ITimer* timer : {utils.CreateTimer(), utils.CreateTimer2(), utils.CreateFrameTimer()}) {
        ASSERT_NE(timer, nullptr);
        EXPECT_GE(timer->GetElapsedMs(), 0.0);
        timer->Release();
    }
    IXmlDoc* document = utils.CreateXmlDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->NewDocument("root"));
    int32_t value = 5;
    // The null path addresses the root element, and the value is passed by address.
    EXPECT_TRUE(document->SetAttrInt(nullptr, "n", &value));
    EXPECT_NE(std::string(document->ToText()).find("n=\"5\""), std::string::npos);
    document->Release();
    const double before = utils.GetTimeMs();
    EXPECT_GE(utils.GetTimeMs(), before);
}

TEST(UtilsTest, TheParentProcessIsTheOneTheSystemNames) {
    // The kernel writes the line as "PPid:", a tab and the number. Dropping five characters leaves
    // the tab, which stoul skips.
    std::ifstream status("/proc/self/status");
    std::string line;
    uint32_t parent = 0;
    while (std::getline(status, line)) {
        if (line.rfind("PPid:", 0) == 0)
            parent = static_cast<uint32_t>(std::stoul(line.substr(5)));
    }
    // Still 0 if no such line was read, which would make the comparison meaningless.
    ASSERT_NE(parent, 0u);
    EXPECT_EQ(Utils::Instance().GetParentProcessId(), parent);
}

// TraceApi is filled with plain function pointers, which carry no object, so the records are
// static and last from one test to the next.
struct FakeCollector {
    static inline int creates = 0;
    static inline std::vector<std::string> calls;
    static uint32_t Create(const char* name, int length) {
        ++creates;
        // Builds distinct ids for the names used here: with a length of 6, "Render" gives 100 + 6
        // + 82 = 188 and "Update" 100 + 6 + 85 = 191. Neither is 0, the answer when no collector
        // is installed.
        return 100 + static_cast<uint32_t>(length) + static_cast<uint32_t>(name[0]);
    }
    static int Start(uint32_t id) {
        calls.push_back("start " + std::to_string(id));
        return 0;
    }
    static int End(uint32_t id) {
        calls.push_back("end " + std::to_string(id));
        return 0;
    }
    static void Pause() { calls.push_back("pause"); }
    static void Resume() { calls.push_back("resume"); }
};

TEST(TraceEventTest, WithoutACollectorEverythingIsSilent) {
    ASSERT_EQ(GetTraceApi(), nullptr);  // no collector is named on this machine
    Utils& utils = Utils::Instance();
    EXPECT_EQ(utils.CreateTraceEvent("Update"), 0u);
    // 0 is what a caller holds when no event was made, so it must be accepted here without a
    // check.
    utils.BeginTraceEvent(0);
    utils.EndTraceEvent(0);
    utils.PauseTracing();
    utils.ResumeTracing();
}

TEST(TraceEventTest, EventsAreMadeOncePerName) {
    const TraceApi api{FakeCollector::Create, FakeCollector::Start, FakeCollector::End, FakeCollector::Pause,
                       FakeCollector::Resume};
    // Installs the address of a local, so the null install below has to come before the test
    // returns.
    InstallTraceApi(&api);
    Utils& utils = Utils::Instance();
    const uint32_t id = utils.CreateTraceEvent("Render");
    EXPECT_EQ(utils.CreateTraceEvent("Render"), id);
    // Two requests for "Render" reached the collector once; the second was answered from the
    // remembered name.
    EXPECT_EQ(FakeCollector::creates, 1);
    EXPECT_NE(utils.CreateTraceEvent("Update"), id);
    utils.BeginTraceEvent(id);
    utils.EndTraceEvent(id);
    utils.PauseTracing();
    utils.ResumeTracing();
    EXPECT_EQ(FakeCollector::calls, (std::vector<std::string>{"start " + std::to_string(id),
                                                              "end " + std::to_string(id), "pause", "resume"}));
    InstallTraceApi(nullptr);
    // A name that had an id gives 0 once the collector is gone, so remembered ids don't outlast
    // it.
    EXPECT_EQ(utils.CreateTraceEvent("Render"), 0u);
}

TEST(TraceEventTest, ThePerformanceSystemResumesAndPausesTracingOnItsFrames) {
    // The record may still hold an earlier test's calls, and the comparison below is exact.
    FakeCollector::calls.clear();
    const TraceApi api{FakeCollector::Create, FakeCollector::Start, FakeCollector::End, FakeCollector::Pause,
                       FakeCollector::Resume};
    InstallTraceApi(&api);
    PerfSystem system;
    system.SetTracingFrames(2, 3);
    // Four frames run past both marks. Resuming or pausing on any further frame would add entries
    // to the two expected.
    for (int i = 0; i < 4; ++i) {
        system.BeginFrame();
        system.EndFrame();
        system.Tick();
    }
    InstallTraceApi(nullptr);
    EXPECT_EQ(FakeCollector::calls, (std::vector<std::string>{"resume", "pause"}));
}

TEST(UtilsTest, ProfilingOptionsAreDeclaredWithTheirDefaults) {
    EXPECT_EQ(memoryMonitorOption.section, "profiling");
    EXPECT_EQ(memoryMonitorOption.key, "MemoryMonitor");
    EXPECT_EQ(memoryProfilerOption.key, "MemoryProfiler");
    EXPECT_EQ(memoryProfilerOption.value, 0);
    EXPECT_EQ(objectMemoryOption.key, "ObjectMemory");
    EXPECT_FALSE(objectMemoryOption.value);
}

}  // namespace
}  // namespace zubo::utils
