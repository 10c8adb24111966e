/*
 * Runs the Python peer as a child process and exchanges text lines with it over two pipes. Command
 * writes one line and hands over to ReadLine, which collects bytes in a shared buffer until a
 * newline is there. An empty string stands for timeout, closed pipe and failed write alike.
 */
#include "tests/engine/python/debugger/debug_client.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/support/command_run.h"

namespace zubo::python::testing {

DebugClient::DebugClient(uint16_t port) {
    // Started without running our code in a child, its pipe ends closed in every other child.
    const zubo::testing::StartedCommand started = zubo::testing::StartCommand(
        {"/usr/bin/python3", ZUBO_DEBUG_CLIENT, std::to_string(port)}, {.in = true, .out = true});
    child = started.pid;
    toChild = started.in;
    fromChild = started.out;
}

DebugClient::~DebugClient() {
    // The pipes close before the wait, so a child blocked on its input sees the end of it instead
    // of holding up the destructor.
    zubo::testing::CloseCommandPipe(toChild);
    zubo::testing::CloseCommandPipe(fromChild);
    if (child > 0) {
        zubo::testing::WaitCommand(child);
    }
}

std::string DebugClient::ReadLine() {
    for (;;) {
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            // One read may bring several lines; what follows the newline stays for the next call.
            pending.erase(0, end + 1);
            return line;
        }
        pollfd readable{fromChild, POLLIN, 0};
        // The ten seconds count per wait, so bytes without a newline start a new one.
        if (poll(&readable, 1, 10000) <= 0) {
            return "";
        }
        char buffer[4096];
        const ssize_t count = read(fromChild, buffer, sizeof(buffer));
        if (count <= 0) {
            return "";
        }
        pending.append(buffer, static_cast<size_t>(count));
    }
}

std::string DebugClient::Command(const std::string& line) {
    const std::string text = line + "\n";
    if (write(toChild, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return "";
    }
    return ReadLine();
}

uint16_t FreePort() {
    // Port 0 in the zeroed address lets the system choose; getsockname must read the choice before
    // the socket closes.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

}  // namespace zubo::python::testing
