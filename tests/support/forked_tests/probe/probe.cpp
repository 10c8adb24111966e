// The launcher's tests run this program's tests through it: each says which process runs it and ends in
// its own way.
#include <gtest/gtest.h>
#include <signal.h>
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

void SayWhoRuns() {
    std::printf("process %d parent %d session %d\n", static_cast<int>(getpid()), static_cast<int>(getppid()),
                static_cast<int>(getsid(0)));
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
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/waiting-probe";
    { std::ofstream(path + ".part") << getpid() << "\n"; }
    std::rename((path + ".part").c_str(), path.c_str());
    for (;;) {
        pause();
    }
}

}  // namespace
