#pragma once

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

namespace zubo::testing {

// A server started beside the test on the loopback address, which prints its port first (a number,
// or a line "... port N ..."); stopped with the test.
class LoopbackServer {
public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    // False when it did not start or printed no port.
    bool Start(const std::vector<std::string>& command) {
        started = StartCommand(command, {false, true, false});
        if (started.pid < 0)
            return false;
        std::string line;
        char c = 0;
        while (read(started.out, &c, 1) == 1 && c != '\n')
            line += c;
        const size_t word = line.find("port ");
        const size_t digits = word == std::string::npos ? 0 : word + 5;
        port = std::atoi(line.c_str() + digits);
        return port > 0;
    }

    void Stop() {
        if (started.pid > 0) {
            kill(started.pid, SIGTERM);
            WaitCommand(started.pid);
            started.pid = -1;
        }
        CloseCommandPipe(started.out);
    }

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;

private:
    StartedCommand started;
};

}  // namespace zubo::testing
