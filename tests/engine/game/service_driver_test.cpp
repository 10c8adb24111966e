/*
 * Checks how ServiceDriver, its per-service wrapper and the nestable DriverService take services
 * through initialise, start, update, stop and shutdown. ScriptedService plays back prepared
 * answers and writes its calls into a journal, so a test sets scripts, runs one phase or the whole
 * Run, and compares the exact order of calls. Where a test installs them, a fake clock and sleep
 * over globals make waits instant and repeatable. Tests that reach the update phase in Run end it
 * by having a service request the stop.
 */
#include "engine/game/service_driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/game/driver_service.h"
#include "engine/game/service_warpper.h"
#include "tests/support/recording_log.h"

namespace zubo::framework {
namespace {

using zubo::testing::EngineWideLog;

// Answers each step from its script (done once the script runs out) and journals every call.
class ScriptedService final : public IService {
public:
    ScriptedService(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}

    void Attach(IServiceDriver* newDriver) override {
        ++attaches;
        driver = newDriver;
    }
    int Initialize() override { return Answer("Initialize"); }
    int Start() override { return Answer("Start"); }
    int Update() override {
        const int result = Answer("Update");
        // Counts down to a single request: with 2, the second update asks for the stop, and the
        // counter then stays at 0. The default 0 never asks. driver comes from Attach, so the
        // service has to be added to a driver first.
        if (stopAfterUpdates > 0 && --stopAfterUpdates == 0)
            driver->RequestStop();
        return result;
    }
    int Stop() override { return Answer("Stop"); }
    int Shutdown() override { return Answer("Shutdown"); }
    void Destroy() override {}

    std::map<std::string, std::deque<int>> script;
    int stopAfterUpdates = 0;
    int attaches = 0;
    IServiceDriver* driver = nullptr;

private:
    int Answer(const std::string& step) {
        journal->push_back(step + " " + name);
        // Indexing creates an empty queue for a step that has no script, and that step then
        // answers done.
        auto& answers = script[step];
        if (answers.empty())
            return kServiceDone;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::string name;
    std::vector<std::string>* journal;
};

std::vector<uint32_t> g_sleeps;
double g_now = 0.0;
double g_step = 0.0;

void RecordSleep(uint32_t ms) { g_sleeps.push_back(ms); }
// Moves the time before returning it: with a step of 150 the readings are 150, 300, 450, and with
// step 0 time stands still. RecordSleep does not advance it.
double SteppingClock() {
    g_now += g_step;
    return g_now;
}

class ServiceDriverTest : public ::testing::Test {
protected:
    // The globals outlive a single test, so values left by an earlier one have to be cleared.
    void SetUp() override {
        g_sleeps.clear();
        g_now = 0.0;
        g_step = 0.0;
    }

    std::vector<std::string> journal;
    ScriptedService a{"A", &journal};
    ScriptedService b{"B", &journal};
    ScriptedService c{"C", &journal};
};

// done and notYet are the state numbers expected after those two answers; the failed state is the
// same for each step and so is not listed.
struct StepCase {
    const char* step;
    int done;
    int notYet;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in StepCase's
// namespace.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.step; }

class ServiceWarpperStateTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ServiceWarpperStateTest, EachAnswerLeavesItsState) {
    const StepCase& step = GetParam();
    std::vector<std::string> journal;
    ScriptedService service("S", &journal);
    const std::pair<int, int> answers[] = {
        {kServiceNotYet, step.notYet}, {kServiceDone, step.done}, {kServiceFailed, kServiceStateFailed}};
    for (const auto& [answer, state] : answers) {
        service.script[step.step] = {answer};
        // A new wrapper per answer keeps the earlier state out. It also means that Stop or
        // Shutdown is called with no phase before it, so the test expects the wrapper to leave the
        // order unchecked.
        ServiceWarpper wrapper(&service);
        int result = -1;
        const std::string name = step.step;
        if (name == "Initialize")
            result = wrapper.Initialize();
        if (name == "Start")
            result = wrapper.Start();
        if (name == "Update")
            result = wrapper.Update();
        if (name == "Stop")
            result = wrapper.Stop();
        if (name == "Shutdown")
            result = wrapper.Shutdown();
        EXPECT_EQ(result, answer);
        EXPECT_EQ(wrapper.State(), state);
    }
}

// For the phase at index n, not yet is 2n and done is 2n + 1, so Stop at index 3 gives 6 and 7.
// Being literals, they make the test fail if the states are renumbered.
INSTANTIATE_TEST_SUITE_P(Table, ServiceWarpperStateTest,
                         ::testing::Values(StepCase{"Initialize", 1, 0}, StepCase{"Start", 3, 2},
                                           StepCase{"Update", 5, 4}, StepCase{"Stop", 7, 6},
                                           StepCase{"Shutdown", 9, 8}));

TEST_F(ServiceDriverTest, TheFirstServiceUnderANameIsKept) {
    ServiceDriver driver;
    driver.AddService("same", &a);
    // A second service under a taken name is ignored and not even attached; a null service is not
    // added either.
    driver.AddService("same", &b);
    driver.AddService("none", nullptr);
    EXPECT_EQ(a.attaches, 1);
    EXPECT_EQ(a.driver, &driver);
    EXPECT_EQ(b.attaches, 0);
    ASSERT_EQ(driver.Services().size(), 1u);
    EXPECT_EQ(driver.Services()[0]->Service(), &a);
}

TEST_F(ServiceDriverTest, StatesOfUnknownAndFailedServices) {
    ServiceDriver driver;
    driver.AddService("A", &a);
    driver.AddService("B", &b);
    b.script["Initialize"] = {kServiceFailed};
    driver.RunPhase(ServiceStep::kInitialize, driver.Services(), 0, false);
    EXPECT_EQ(driver.GetState("missing"), kServiceStateFailed);
    // The answers read 0 for reached, 1 for failed or unknown and 2 for not there yet. The lenient
    // form turns the 1 into 0 but keeps the 2.
    EXPECT_EQ(driver.CheckState("missing", kServiceStateInitialized), 1);
    EXPECT_EQ(driver.CheckStateLenient("missing", kServiceStateInitialized), 0);
    EXPECT_EQ(driver.CheckState("B", kServiceStateInitialized), 1);
    EXPECT_EQ(driver.CheckStateLenient("B", kServiceStateInitialized), 0);
    EXPECT_EQ(driver.CheckState("A", kServiceStateInitialized), 0);
    EXPECT_EQ(driver.CheckState("A", kServiceStateStarted), 2);
    EXPECT_EQ(driver.CheckStateLenient("A", kServiceStateStarted), 2);
}

TEST_F(ServiceDriverTest, NotYetTwiceThenDoneTakesThreePassesWithSleepsBetween) {
    ServiceDriver driver(25);
    driver.SetTimeSource(SteppingClock, RecordSleep);
    driver.AddService("A", &a);
    driver.AddService("B", &b);
    a.script["Initialize"] = {kServiceNotYet, kServiceNotYet};
    // The first pass finishes B; the second and third retry only A, whose used-up script then
    // answers done. The result lists services in the order they finished, and no sleep follows the
    // last pass.
    const auto done = driver.RunPhase(ServiceStep::kInitialize, driver.Services(), 0, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"Initialize A", "Initialize B", "Initialize A", "Initialize A"}));
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0]->Service(), &b);
    EXPECT_EQ(done[1]->Service(), &a);
    EXPECT_EQ(g_sleeps, (std::vector<uint32_t>{25, 25}));
}

TEST_F(ServiceDriverTest, RunDrivesEveryPhaseAndStopsInReverseOrder) {
    ServiceDriver driver;
    driver.AddService("A", &a);
    driver.AddService("B", &b);
    driver.AddService("C", &c);
    // C drops out of updates and stop but is still shut down, because it was initialised, and its
    // final state is shut down rather than failed.
    c.script["Start"] = {kServiceFailed};
    a.script["Update"] = {kServiceNotYet, kServiceNotYet, kServiceNotYet};
    b.script["Update"] = {kServiceNotYet, kServiceNotYet, kServiceNotYet};
    b.stopAfterUpdates = 2;
    driver.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "Initialize A", "Initialize B", "Initialize C",  // all initialised
                           "Start A", "Start B", "Start C",                 // C fails to start
                           "Update A", "Update B", "Update A", "Update B",  // B asks for the stop
                           "Stop B", "Stop A",                              // started ones, reversed
                           "Shutdown C", "Shutdown B", "Shutdown A",        // initialised ones, reversed
                       }));
    EXPECT_EQ(driver.GetState("A"), kServiceStateShutDown);
    EXPECT_EQ(driver.GetState("C"), kServiceStateShutDown);
}

TEST_F(ServiceDriverTest, AFailedServiceTakesNoFurtherStep) {
    ServiceDriver driver;
    driver.AddService("A", &a);
    driver.AddService("B", &b);
    // Failing at Initialize, unlike failing at Start, also rules out Shutdown, so the failed state
    // remains to the end.
    a.script["Initialize"] = {kServiceFailed};
    b.stopAfterUpdates = 1;
    b.script["Update"] = {kServiceNotYet};
    driver.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{"Initialize A", "Initialize B", "Start B", "Update B", "Stop B",
                                                 "Shutdown B"}));
    EXPECT_EQ(driver.GetState("A"), kServiceStateFailed);
}

TEST_F(ServiceDriverTest, RunWithNothingStartedDoesNotWaitForAStop) {
    ServiceDriver driver;
    driver.AddService("A", &a);
    // No stop is scripted, so Run has to return by itself once no service has started.
    a.script["Start"] = {kServiceFailed};
    driver.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{"Initialize A", "Start A", "Shutdown A"}));
}

TEST_F(ServiceDriverTest, ALongWaitNamesTheServicesStillWaitedOn) {
    EngineWideLog log;
    ServiceDriver driver;
    driver.SetTimeSource(SteppingClock, RecordSleep);
    g_step = 150.0;  // each clock reading is 150 ms later
    driver.AddService("Ready", &a);
    driver.AddService("Slow", &b);
    // Forty not-yet answers at 150 ms make about 6 seconds, which is past the reports at 1, 2 and
    // 4 seconds but short of a further doubling to 8.
    b.script["Start"] = std::deque<int>(40, kServiceNotYet);
    auto initialised = driver.RunPhase(ServiceStep::kInitialize, driver.Services(), 0, false);
    EXPECT_TRUE(log.Texts().empty());
    auto started = driver.RunPhase(ServiceStep::kStart, initialised, 0, false);
    EXPECT_EQ(started.size(), 2u);  // the wait went on to the end
    const auto lines = log.Texts();
    // 40 passes of 150 ms: reported past 1, 2 and 4 seconds, never for the ready one
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("to start: Slow"), std::string::npos) << line;
        EXPECT_EQ(line.find("Ready"), std::string::npos) << line;
    }
}

TEST_F(ServiceDriverTest, UpdatesThatNeverFinishAreNotReportedAsWaits) {
    EngineWideLog log;
    ServiceDriver driver;
    driver.SetTimeSource(SteppingClock, RecordSleep);
    // Ten updates a second apart last far longer than the 1 second after which a slow start is
    // reported, yet no line may appear.
    g_step = 1000.0;
    driver.AddService("A", &a);
    a.script["Update"] = std::deque<int>(10, kServiceNotYet);
    a.stopAfterUpdates = 10;
    driver.Run();
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(ServiceDriverTest, DriverServiceStepsItsServicesOneStepAtATime) {
    DriverService root;
    root.GetDriver()->AddService("A", &a);
    root.GetDriver()->AddService("B", &b);
    root.GetDriver()->AddService("C", &c);
    a.script["Initialize"] = {kServiceNotYet};
    b.script["Start"] = {kServiceFailed};
    // One call goes on past A's not-yet answer until all three have finished; Update, by contrast,
    // makes a single pass per call.
    EXPECT_EQ(root.Initialize(), kServiceDone);
    // B's failure does not fail the parent's step; B only drops out of Update and Stop.
    EXPECT_EQ(root.Start(), kServiceDone);
    journal.clear();
    a.script["Update"] = {kServiceNotYet};
    EXPECT_EQ(root.Update(), kServiceNotYet);
    EXPECT_EQ(root.Update(), kServiceNotYet);
    EXPECT_EQ(root.Stop(), kServiceDone);
    EXPECT_EQ(root.Shutdown(), kServiceDone);
    // A finished initialising after B and C, so it started after C
    EXPECT_EQ(journal, (std::vector<std::string>{"Update C", "Update A", "Update C", "Update A", "Stop A", "Stop C",
                                                 "Shutdown A", "Shutdown C", "Shutdown B"}));
}

TEST_F(ServiceDriverTest, DriverServicesNest) {
    ServiceDriver outer;
    auto* inner = new DriverService();
    inner->GetDriver()->AddService("A", &a);
    outer.AddService("inner", inner);
    outer.AddService("B", &b);
    EXPECT_EQ(inner->Parent(), &outer);
    b.stopAfterUpdates = 2;
    b.script["Update"] = {kServiceNotYet, kServiceNotYet};
    outer.Run();
    // A's calls appear where inner stands in the outer order, the same sequence a flat list of A
    // and B would give.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Initialize A", "Initialize B", "Start A", "Start B", "Update A", "Update B",
                                        "Update A", "Update B", "Stop B", "Stop A", "Shutdown B", "Shutdown A"}));
    inner->Destroy();
}

}  // namespace
}  // namespace zubo::framework
