#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/x_display.h"

namespace zubo::testing {

// The loopback web server of tests/fixtures/client/page_server.py as a child that reads its standard
// input: its end, or ours, ends it. Its log holds each request's method and path, a line each.
class PageServer {
public:
    PageServer(const std::string& script, const std::filesystem::path& folder) : log(folder / "requests") {
        const std::filesystem::path portFile = folder / "port";
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        process = fork();
        if (process == 0) {
            dup2(ends[0], STDIN_FILENO);
            close(ends[0]);
            close(ends[1]);
            // Debian's python3, with no other first on the path.
            execl("/usr/bin/python3", "python3", script.c_str(), portFile.c_str(), log.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[0]);
        input = ends[1];
        WaitFor([&] { return std::filesystem::exists(portFile); },
                [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        port = Read(portFile);
    }
    ~PageServer() {
        if (input >= 0) {
            close(input);
        }
        if (process > 0) {
            kill(process, SIGTERM);
            waitpid(process, nullptr, 0);
        }
    }
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    bool Serves() const { return !port.empty(); }
    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + port + path; }
    std::string Requests() const { return Read(log); }

private:
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path log;
    pid_t process = -1;
    int input = -1;
    std::string port;
};

}  // namespace zubo::testing
