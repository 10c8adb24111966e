#include "tests/engine/python/debugger/debug_client.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace zubo::python::testing {

DebugClient::DebugClient(uint16_t port) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
        return;
    }
    child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        close(input[1]);
        close(output[0]);
        const std::string portText = std::to_string(port);
        execl("/usr/bin/python3", "python3", ZUBO_DEBUG_CLIENT, portText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    toChild = input[1];
    fromChild = output[0];
}

DebugClient::~DebugClient() {
    if (toChild >= 0) {
        close(toChild);
    }
    if (fromChild >= 0) {
        close(fromChild);
    }
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
}

std::string DebugClient::ReadLine() {
    for (;;) {
        const size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        pollfd readable{fromChild, POLLIN, 0};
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
