// The launcher's tests run this program's tests through it: each says which process runs it and ends in
// its own way.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

// A second thread before main, as a library's start-up could leave one: no server may fork beside it.
const bool g_threadStarted = [] {
    if (std::getenv("ZUBO_PROBE_THREAD") != nullptr) {
        std::thread([] {
            for (;;) {
                pause();
            }
        }).detach();
    }
    return true;
}();

std::string Scratch() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr ? folder : "/tmp";
}

// Written whole under its name, so that a reader never sees a part.
void Leave(const std::string& path, const std::string& text) {
    { std::ofstream(path + ".part") << text; }
    std::rename((path + ".part").c_str(), path.c_str());
}

void SayWhoRuns() {
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    struct sigaction usr2 {};
    sigaction(SIGUSR2, nullptr, &usr2);
    struct sigaction term {};
    sigaction(SIGTERM, nullptr, &term);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof(cpus), &cpus);
    std::printf("process %d parent %d session %d term-blocked %d usr2-ignored %d term-default %d nice %d cpus %d\n",
                static_cast<int>(getpid()), static_cast<int>(getppid()), static_cast<int>(getsid(0)),
                sigismember(&blocked, SIGTERM), usr2.sa_handler == SIG_IGN ? 1 : 0, term.sa_handler == SIG_DFL ? 1 : 0,
                getpriority(PRIO_PROCESS, 0), CPU_COUNT(&cpus));
    std::fflush(stdout);
}

TEST(Probe, Passes) {
    SayWhoRuns();
    std::string line;
    std::getline(std::cin, line);
    std::printf("read '%s'\n", line.c_str());
    std::fprintf(stderr, "to the error stream\n");
}

TEST(Probe, Fails) {
    SayWhoRuns();
    ADD_FAILURE() << "as it should";
}

TEST(Probe, ExitsSeven) {
    SayWhoRuns();
    std::exit(7);
}

TEST(Probe, RaisesSignal) {
    SayWhoRuns();
    raise(SIGUSR1);
}

// Leaves its pid where the test that kills its launcher finds it, then waits to be killed.
TEST(Probe, Waits) {
    SayWhoRuns();
    Leave(Scratch() + "/waiting-probe", std::to_string(getpid()) + "\n");
    for (;;) {
        pause();
    }
}

// The first run leaves a helper in its group that writes once the second run has begun, and waits to be
// killed with its server; the second run passes.
TEST(Probe, RunsTwiceWithAHelper) {
    SayWhoRuns();
    const std::string first = Scratch() + "/first-run";
    const std::string second = Scratch() + "/second-run";
    if (access(first.c_str(), F_OK) == 0) {
        Leave(second, "begun\n");
        std::printf("the second run\n");
        return;
    }
    const pid_t helper = fork();
    if (helper == 0) {
        while (access(second.c_str(), F_OK) != 0) {
            usleep(10 * 1000);
        }
        std::printf("the first run's helper\n");
        std::fflush(stdout);
        _exit(0);
    }
    Leave(first, std::to_string(getpid()) + " " + std::to_string(helper) + "\n");
    for (;;) {
        pause();
    }
}

}  // namespace
