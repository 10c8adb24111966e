/*
 * Runs the launcher on the probe program as a child process and judges it from outside, by its
 * status, its output and the processes it leaves. StartProbe starts a launcher; Finish collects it
 * and reads the line in which the probe names the process that ran the test. Comparing that pid
 * with the launcher's tells a served run from a direct one. LauncherTest points TMPDIR at a
 * scratch folder, so launchers within a test can share a server. Runs handed to NoteServer tell
 * TearDown which servers must end once that folder is removed.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

namespace fs = std::filesystem;

// The defaults are values the probe does not print, so they mark a run whose line is missing. The
// nice value starts at -100 because -1 is a real one: the range is -20 to 19.
struct ProbeRun {
    int status = -1;
    std::string out;
    std::string err;
    pid_t launcher = -1;
    pid_t process = -1;  // the process that ran the probe's test
    // The server's pid in a served run; in a direct run, whichever process started the launcher.
    pid_t parent = -1;
    pid_t session = -1;
    int termBlocked = -1;
    int usr2Ignored = -1;
    int termDefault = -1;
    int nice = -100;
    int cpus = -1;
};

// The process that ran the test last says which it is.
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
    // The last such line counts: a test that runs twice prints one line per run, and the second
    // names the process whose end the launcher reports.
    const size_t said = run.out.rfind("process ");
    if (said != std::string::npos &&
        std::sscanf(run.out.c_str() + said,
                    "process %d parent %d session %d term-blocked %d usr2-ignored %d term-default %d nice %d cpus %d",
                    &process, &parent, &session, &run.termBlocked, &run.usr2Ignored, &run.termDefault, &run.nice,
                    &run.cpus) == 8) {
        // The pids are stored once all eight numbers were read, so a line cut short leaves them at
        // -1.
        run.process = process;
        run.parent = parent;
        run.session = session;
    }
    return run;
}

// `before` runs first and execs the rest: the launcher with the process state it leaves.
StartedCommand StartProbe(const std::string& test, std::vector<std::string> before = {}) {
    // With `before` as {"nice", "-n", "5"} the command reads: nice -n 5 launcher probe
    // --gtest_filter=Probe.X. Since each word group execs the next, the pid stays the same and
    // started.pid is still the launcher's.
    for (const std::string& argument :
         {std::string(ZUBO_TEST_LAUNCHER), std::string(ZUBO_FORKED_TEST_PROBE), "--gtest_filter=Probe." + test}) {
        before.push_back(argument);
    }
    return StartCommand(before, {.in = true, .out = true, .err = true});
}

ProbeRun RunProbe(const std::string& test, const std::string& input = "") {
    StartedCommand started = StartProbe(test);
    return Finish(started, input);
}

// True when the process has no stat entry any more, or is a zombie.
bool IsGone(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(status, line)) {
        return true;
    }
    // A zombie nobody reaped yet has ended too.
    const size_t end = line.rfind(')');
    // The line reads "pid (name) state parent ...". The name may itself hold a ')', so the last
    // one is the anchor: in "42 (a) b) Z 1" the state stands two characters after it.
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

// Gives -1 when the process is gone or its line can't be read.
pid_t ParentOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(status, line);
    const size_t end = line.rfind(')');
    int parent = -1;
    if (end != std::string::npos) {
        // Starts after the name's last ')', skips the state letter and reads the parent: " S 17
        // ..." gives 17.
        std::sscanf(line.c_str() + end + 1, " %*c %d", &parent);
    }
    return parent;
}

// Waits for what the launcher's other processes do on their own; a minute is a hang, not a slow machine.
template <typename Condition>
bool Eventually(Condition condition) {
    // The steady clock keeps the limit right when the system's time is set meanwhile.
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
        // If this fails, `saved` is still empty and TearDown restores nothing.
        ASSERT_FALSE(scratch.Path().empty());
        for (const char* name : kChangedVariables) {
            const char* value = std::getenv(name);
            // Copied, because later setenv calls may invalidate the pointer. No value means the
            // variable was unset, which differs from set but empty.
            saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("TMPDIR", scratch.Path().string().c_str(), 1);
        // A value from the surrounding run must not decide whether these tests are served.
        unsetenv("ZUBO_FORKED_TESTS");
    }

    // The servers these tests started leave once their folder goes.
    void TearDown() override {
        for (size_t index = 0; index < saved.size(); ++index) {
            if (saved[index]) {
                setenv(kChangedVariables[index], saved[index]->c_str(), 1);
            } else {
                unsetenv(kChangedVariables[index]);
            }
        }
        std::vector<pid_t> servers = startedServers;
        // Removing the folder is what tells the servers to leave, so it has to come before the
        // wait.
        fs::remove_all(scratch.Path());
        for (const pid_t server : servers) {
            EXPECT_TRUE(Eventually([server] { return IsGone(server); }))
                << "server " << server << " outlived its folder";
        }
    }

    void NoteServer(const ProbeRun& run) {
        // In a direct run the parent is no server, and waiting for it to go would fail after a
        // minute. A run without its line has parent -1 and is skipped too.
        if (run.parent > 0 && run.process != run.launcher) {
            startedServers.push_back(run.parent);
        }
    }

    size_t ServerSockets() {
        size_t count = 0;
        std::error_code failed;
        // With the error code, a folder that does not exist yet yields no entries and the count is
        // 0 instead of an exception.
        for (const auto& entry : fs::directory_iterator(scratch.Path() / "zubo-test-servers", failed)) {
            count += entry.path().extension() == ".socket";
        }
        return count;
    }

    // The next test's scratch folder goes under the TMPDIR the program started with.
    static constexpr const char* kChangedVariables[] = {"TMPDIR", "ZUBO_FORKED_TESTS", "ZUBO_PROBE_THREAD"};
    // Runs parallel to kChangedVariables: the value at an index belongs to the name at that index.
    std::vector<std::optional<std::string>> saved;
    ScratchFolder scratch{"forked-tests"};
    // May name one server several times, which merely repeats a check that then succeeds at once.
    std::vector<pid_t> startedServers;
};

struct EndCase {
    const char* test;
    int status;  // CommandRun's: the exit code, minus the signal
};

// Four endings in two modes make eight runs. The status is the launcher's own, so for a served
// test that dies of SIGUSR1 the launcher must die of the same signal, not just exit with an error
// code.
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
    // Compared whole: a message of the launcher's own on this stream would fail the test.
    EXPECT_EQ(run.err, "to the error stream\n");
    // The scheduler shares the CPU between sessions: a served test competes with the others as one of them.
    EXPECT_EQ(run.session, getsid(0));
}

TEST_F(LauncherTest, LaunchersStartingTogetherShareOneServer) {
    std::vector<StartedCommand> started;
    // The launchers are all started before the first is finished, so they compete to bring up the
    // server.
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
        // Equal parents show that one server forked the tests; the socket count below shows that
        // no second one stayed behind.
        EXPECT_EQ(run.parent, runs.front().parent);
    }
    EXPECT_EQ(ServerSockets(), 1u);
}

TEST_F(LauncherTest, AKilledLauncherTakesItsTestWithIt) {
    StartedCommand started = StartProbe("Waits");
    const std::string mark = scratch.Path().string() + "/waiting-probe";
    // The probe renames the file into place when complete, so once it exists the pid in it can be
    // read.
    ASSERT_TRUE(Eventually([&mark] { return fs::exists(mark); }));
    pid_t test = -1;
    std::ifstream(mark) >> test;
    ASSERT_GT(test, 0);
    EXPECT_NE(test, started.pid);
    kill(started.pid, SIGKILL);
    const ProbeRun run = Finish(started);
    NoteServer(run);
    EXPECT_EQ(run.status, -SIGKILL);
    // The signal went to the launcher alone, and the test is the server's child. Its end comes
    // separately and may be later than the launcher's, hence the wait.
    EXPECT_TRUE(Eventually([test] { return IsGone(test); }));
}

TEST_F(LauncherTest, RunsTheProgramItselfWhereNoServerCanServe) {
    // A scratch "folder" that is a file: no socket can be made under it.
    const std::string file = scratch.Path().string() + "/a-file";
    std::ofstream(file) << "not a folder\n";
    // A socket path past the address's length.
    const std::string deep = scratch.Path().string() + "/" + std::string(120, 'd');
    ASSERT_TRUE(fs::create_directories(deep));
    // A servers' folder others may enter.
    const std::string open = scratch.Path().string() + "/open";
    ASSERT_TRUE(fs::create_directories(open + "/zubo-test-servers"));
    // Set explicitly, as the mode create_directories leaves depends on the umask. The result is
    // 0750, and 0750 & 077 is 050, not zero, so PlaceOfServer turns the folder down.
    fs::permissions(open + "/zubo-test-servers", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    for (const std::string& folder : {file, deep, open}) {
        setenv("TMPDIR", folder.c_str(), 1);
        const ProbeRun run = RunProbe("ExitsSeven");
        EXPECT_EQ(run.status, 7) << folder << "\n" << run.out << run.err;
        // Equal pids mean the launcher became the program by exec, without a child in between.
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

// A child has the process state of its own launcher, not that of the one that started the server.
TEST_F(LauncherTest, ALauncherInAnotherStateGetsAServerOfItsOwn) {
    cpu_set_t cpus;
    ASSERT_EQ(sched_getaffinity(0, sizeof(cpus), &cpus), 0);
    int firstCpu = 0;
    // CPU 0 may be outside the allowed set: with CPUs 2 and 3 allowed this stops at 2. The set
    // holds at least one CPU, so the loop ends.
    while (!CPU_ISSET(firstCpu, &cpus)) {
        ++firstCpu;
    }
    const int nice = getpriority(PRIO_PROCESS, 0);
    // Blocked and ignored signals, the nice value and the CPU set all survive exec, so the
    // launcher starts with them. For python3 -c, sys.argv[1] is the first word after the script,
    // here the launcher.
    const std::vector<std::string> changed = {"nice",
                                              "-n",
                                              "5",
                                              "taskset",
                                              "-c",
                                              std::to_string(firstCpu),
                                              "python3",
                                              "-c",
                                              "import os, signal, sys\n"
                                              "signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM])\n"
                                              "signal.signal(signal.SIGUSR2, signal.SIG_IGN)\n"
                                              "os.execv(sys.argv[1], sys.argv[1:])\n"};
    std::vector<ProbeRun> runs;
    // Alternating shows that the second server does not replace the first: runs 0 and 2 share one,
    // runs 1 and 3 the other.
    for (const bool change : {false, true, false, true}) {
        StartedCommand started = StartProbe("Passes", change ? changed : std::vector<std::string>{});
        runs.push_back(Finish(started));
        const ProbeRun& run = runs.back();
        NoteServer(run);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.process, run.launcher) << run.out;
        EXPECT_EQ(run.termBlocked, change ? 1 : 0) << run.out;
        EXPECT_EQ(run.usr2Ignored, change ? 1 : 0) << run.out;
        // Blocking a signal leaves its action alone, so the default is expected in both states,
        // even though the server catches SIGTERM for itself.
        EXPECT_EQ(run.termDefault, 1) << run.out;
        // The kernel caps the value at 19: from 0 the changed run gets 5, from 17 it gets 19 and
        // not 22.
        EXPECT_EQ(run.nice, change ? std::min(nice + 5, 19) : nice) << run.out;
        EXPECT_EQ(run.cpus, change ? 1 : CPU_COUNT(&cpus)) << run.out;
    }
    EXPECT_NE(runs[0].parent, runs[1].parent);
    EXPECT_EQ(runs[0].parent, runs[2].parent);
    EXPECT_EQ(runs[1].parent, runs[3].parent);
}

// The server goes in the middle of a test: what the test started goes before the launcher runs it itself.
TEST_F(LauncherTest, ATestWhoseServerGoesRunsOnceMoreAlone) {
    struct Ending {
        int signal;
        size_t socketsLeft;  // a signal it catches withdraws its socket
    };
    for (const Ending ending : {Ending{SIGKILL, 1}, Ending{SIGTERM, 0}, Ending{SIGINT, 0}, Ending{SIGHUP, 0}}) {
        // A killed server leaves its socket, which would spoil the next count. A leftover
        // first-run file would make the probe take its second-run path at once, and a leftover
        // second-run file would release the helper too early.
        fs::remove_all(scratch.Path() / "zubo-test-servers");
        fs::remove(scratch.Path() / "first-run");
        fs::remove(scratch.Path() / "second-run");
        StartedCommand started = StartProbe("RunsTwiceWithAHelper");
        const fs::path mark = scratch.Path() / "first-run";
        ASSERT_TRUE(Eventually([&mark] { return fs::exists(mark); }));
        pid_t test = -1;
        pid_t helper = -1;
        std::ifstream(mark) >> test >> helper;
        ASSERT_GT(helper, 0);
        const pid_t server = ParentOf(test);
        // Guards the kill below: ParentOf gives -1 on failure, and kill(-1) signals every process
        // this user may reach; 1 is init.
        ASSERT_GT(server, 1);
        ASSERT_NE(server, started.pid);
        kill(server, ending.signal);
        const ProbeRun run = Finish(started);
        EXPECT_EQ(run.status, 0) << ending.signal << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("the second run"), std::string::npos) << run.out;
        // The helper writes as soon as the second run has begun, so its silence shows it was dead
        // before then.
        EXPECT_EQ(run.out.find("the first run's helper"), std::string::npos) << ending.signal << "\n" << run.out;
        EXPECT_EQ(run.process, run.launcher);
        EXPECT_TRUE(Eventually([helper] { return IsGone(helper); }));
        EXPECT_TRUE(Eventually([server] { return IsGone(server); }));
        // SIGKILL can't be caught, so that server has no chance to remove its socket and one
        // remains.
        EXPECT_EQ(ServerSockets(), ending.socketsLeft) << ending.signal;
    }
}

}  // namespace
}  // namespace zubo::testing
