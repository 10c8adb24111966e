#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

namespace fs = std::filesystem;

struct ProbeRun {
    int status = -1;
    std::string out;
    std::string err;
    pid_t launcher = -1;
    pid_t process = -1;  // the process that ran the probe's test
    pid_t parent = -1;
    pid_t session = -1;
};

ProbeRun Finish(StartedCommand& started, const std::string& input = "") {
    ProbeRun run;
    run.launcher = started.pid;
    const CommandRun ended = FinishCommand(started, input);
    run.status = ended.status;
    run.out = ended.out;
    run.err = ended.err;
    int process = -1;
    int parent = -1;
    int session = -1;
    const size_t said = run.out.find("process ");
    if (said != std::string::npos &&
        std::sscanf(run.out.c_str() + said, "process %d parent %d session %d", &process, &parent, &session) == 3) {
        run.process = process;
        run.parent = parent;
        run.session = session;
    }
    return run;
}

StartedCommand StartProbe(const std::string& test) {
    return StartCommand({ZUBO_TEST_LAUNCHER, ZUBO_FORKED_TEST_PROBE, "--gtest_filter=Probe." + test},
                        {.in = true, .out = true, .err = true});
}

ProbeRun RunProbe(const std::string& test, const std::string& input = "") {
    StartedCommand started = StartProbe(test);
    return Finish(started, input);
}

bool IsGone(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(status, line)) {
        return true;
    }
    // A zombie nobody reaped yet has ended too.
    const size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

// Waits for what the launcher's other processes do on their own; a minute is a hang, not a slow machine.
template <typename Condition>
bool Eventually(Condition condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Each test's launcher runs under a scratch folder of its own: its own servers, gone with the folder.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        setenv("TMPDIR", scratch.Path().string().c_str(), 1);
        unsetenv("ZUBO_FORKED_TESTS");
    }

    // The servers these tests started leave once their folder goes.
    void TearDown() override {
        std::vector<pid_t> servers = startedServers;
        fs::remove_all(scratch.Path());
        for (const pid_t server : servers) {
            EXPECT_TRUE(Eventually([server] { return IsGone(server); }))
                << "server " << server << " outlived its folder";
        }
    }

    void NoteServer(const ProbeRun& run) {
        if (run.parent > 0 && run.process != run.launcher) {
            startedServers.push_back(run.parent);
        }
    }

    size_t ServerSockets() {
        size_t count = 0;
        std::error_code failed;
        for (const auto& entry : fs::directory_iterator(scratch.Path() / "zubo-test-servers", failed)) {
            count += entry.path().extension() == ".socket";
        }
        return count;
    }

    ScratchFolder scratch{"forked-tests"};
    std::vector<pid_t> startedServers;
};

struct EndCase {
    const char* test;
    int status;  // CommandRun's: the exit code, minus the signal
};

TEST_F(LauncherTest, EndsAsTheTestEndedWhenServedAndWhenRunDirectly) {
    const EndCase cases[] = {{"Passes", 0}, {"Fails", 1}, {"ExitsSeven", 7}, {"RaisesSignal", -SIGUSR1}};
    for (const char* forked : {"1", "0"}) {
        setenv("ZUBO_FORKED_TESTS", forked, 1);
        for (const EndCase& end : cases) {
            const ProbeRun run = RunProbe(end.test);
            NoteServer(run);
            EXPECT_EQ(run.status, end.status) << end.test << " forked " << forked << "\n" << run.out << run.err;
            // Served, a child of the program's server runs the test; else the launcher's own process.
            EXPECT_EQ(run.process != run.launcher, std::string(forked) == "1") << end.test << "\n" << run.out;
        }
    }
}

TEST_F(LauncherTest, TheTestHasTheLaunchersStandardStreamsAndSession) {
    const ProbeRun run = RunProbe("Passes", "a line in\n");
    NoteServer(run);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_GT(run.process, 0);
    EXPECT_NE(run.process, run.launcher);
    EXPECT_NE(run.out.find("read 'a line in'"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "to the error stream\n");
    // The scheduler shares the CPU between sessions: a served test competes with the others as one of them.
    EXPECT_EQ(run.session, getsid(0));
}

TEST_F(LauncherTest, LaunchersStartingTogetherShareOneServer) {
    std::vector<StartedCommand> started;
    for (int index = 0; index < 6; ++index) {
        started.push_back(StartProbe("Passes"));
    }
    std::vector<ProbeRun> runs;
    for (StartedCommand& command : started) {
        runs.push_back(Finish(command));
        NoteServer(runs.back());
    }
    for (const ProbeRun& run : runs) {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.process, run.launcher);
        EXPECT_EQ(run.parent, runs.front().parent);
    }
    EXPECT_EQ(ServerSockets(), 1u);
}

TEST_F(LauncherTest, AKilledLauncherTakesItsTestWithIt) {
    StartedCommand started = StartProbe("Waits");
    const std::string mark = scratch.Path().string() + "/waiting-probe";
    ASSERT_TRUE(Eventually([&mark] { return fs::exists(mark); }));
    pid_t test = -1;
    std::ifstream(mark) >> test;
    ASSERT_GT(test, 0);
    EXPECT_NE(test, started.pid);
    kill(started.pid, SIGKILL);
    const ProbeRun run = Finish(started);
    NoteServer(run);
    EXPECT_EQ(run.status, -SIGKILL);
    EXPECT_TRUE(Eventually([test] { return IsGone(test); }));
}

TEST_F(LauncherTest, RunsTheProgramItselfWhereNoServerCanServe) {
    // A scratch "folder" that is a file: no socket can be made under it.
    const std::string file = scratch.Path().string() + "/a-file";
    std::ofstream(file) << "not a folder\n";
    // A socket path past the address's length.
    const std::string deep = scratch.Path().string() + "/" + std::string(120, 'd');
    ASSERT_TRUE(fs::create_directories(deep));
    for (const std::string& folder : {file, deep}) {
        setenv("TMPDIR", folder.c_str(), 1);
        const ProbeRun run = RunProbe("ExitsSeven");
        EXPECT_EQ(run.status, 7) << folder << "\n" << run.out << run.err;
        EXPECT_EQ(run.process, run.launcher) << folder;
    }
    // A program that has a second thread before main: its server refuses, each test starts afresh.
    setenv("TMPDIR", scratch.Path().string().c_str(), 1);
    setenv("ZUBO_PROBE_THREAD", "1", 1);
    for (const EndCase& end : {EndCase{"Fails", 1}, EndCase{"RaisesSignal", -SIGUSR1}}) {
        const ProbeRun run = RunProbe(end.test);
        EXPECT_EQ(run.status, end.status) << run.out << run.err;
        EXPECT_EQ(run.process, run.launcher);
    }
    unsetenv("ZUBO_PROBE_THREAD");
}

}  // namespace
}  // namespace zubo::testing
