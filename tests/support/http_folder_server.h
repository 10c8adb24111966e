#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/command_run.h"

// A loopback HTTP server of one folder's files: Python's http.server (threaded) on a free port, for
// the duration of the object.
namespace zubo::testing {

class HttpFolderServer {
public:
    explicit HttpFolderServer(const std::string& folder) {
        // The server's line a request on standard error goes nowhere: nothing reads it.
        command = StartCommand(
            {"sh", "-c", "exec python3 -u -m http.server 0 --bind 127.0.0.1 --directory \"$0\" 2>/dev/null", folder},
            {false, true, false});
        if (command.pid < 0) {
            return;
        }
        // "Serving HTTP on 127.0.0.1 port 41237 (http://127.0.0.1:41237/) ..."
        std::string line;
        char c = 0;
        while (read(command.out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        const size_t at = line.find(" port ");
        port = at != std::string::npos ? std::atoi(line.c_str() + at + 6) : 0;
    }
    ~HttpFolderServer() {
        if (command.pid > 0) {
            kill(command.pid, SIGTERM);
            WaitCommand(command.pid);
        }
        CloseCommandPipe(command.out);
    }
    HttpFolderServer(const HttpFolderServer&) = delete;
    HttpFolderServer& operator=(const HttpFolderServer&) = delete;

    bool Running() const { return port > 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + "/" + path; }

private:
    StartedCommand command;
    int port = 0;
};

}  // namespace zubo::testing
