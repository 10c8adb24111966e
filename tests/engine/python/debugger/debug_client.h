#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

namespace zubo::python::testing {

// The Python 3 peer (debug_client.py) in its own process, talked to through its standard input
// and output: one command line, one answer line.
class DebugClient {
public:
    explicit DebugClient(uint16_t port);
    ~DebugClient();
    DebugClient(const DebugClient&) = delete;
    DebugClient& operator=(const DebugClient&) = delete;

    // The next answer line ("connected" first), or "" when none comes within ten seconds.
    std::string ReadLine();
    std::string Command(const std::string& line);

private:
    pid_t child = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string pending;
};

// A port nobody listens on right now.
uint16_t FreePort();

}  // namespace zubo::python::testing
