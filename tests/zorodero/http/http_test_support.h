#pragma once

// Loopback peers and outcome recorders for the HTTP client tests.
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/network_test_loop.h"
#include "zorodero/http/http_exchange.h"

namespace zubo::testing {

inline std::string hex_of(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string bytes_of_hex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// A child process that tells its port first: the whole first line, or the number after the last
// colon of the first line that begins with `prefix`. Later lines are read on demand.
class line_process {
public:
    explicit line_process(const std::string& command, const std::string& prefix = "") {
        pipe_ = popen(command.c_str(), "r");
        if (pipe_ == nullptr) {
            throw std::runtime_error("cannot start " + command);
        }
        std::string first = line();
        while (!prefix.empty() && first != "0" && first.rfind(prefix, 0) != 0) {
            first = line();
        }
        port_ = static_cast<uint16_t>(std::stoi(prefix.empty() ? first : first.substr(first.rfind(':') + 1)));
    }
    ~line_process() {
        if (pipe_ != nullptr) {
            pclose(pipe_);
        }
    }
    line_process(const line_process&) = delete;
    line_process& operator=(const line_process&) = delete;
    uint16_t port() const { return port_; }
    // The next line without its end; "" at the end of the output.
    std::string line() {
        std::string out;
        char text[4096];
        while (std::fgets(text, sizeof text, pipe_) != nullptr) {
            out += text;
            if (!out.empty() && out.back() == '\n') {
                out.pop_back();
                return out;
            }
        }
        return out.empty() ? "0" : out;
    }

private:
    FILE* pipe_ = nullptr;
    uint16_t port_ = 0;
};

// The scripted server of http_peer.py: one script per connection it accepts.
class http_peer : public line_process {
public:
    explicit http_peer(const std::vector<std::string>& scripts) : line_process(command(scripts)) {}
    // The bytes of the next request the peer read.
    std::string request() {
        const std::string text = line();
        return text.rfind("request ", 0) == 0 ? bytes_of_hex(text.substr(8)) : "(" + text + ")";
    }

private:
    static std::string command(const std::vector<std::string>& scripts) {
        std::string out = std::string(ZUBO_PYTHON3) + " " + ZUBO_HTTP_PEER;
        for (const std::string& script : scripts) {
            out += " " + script;
        }
        return out;
    }
};

inline std::string send_step(const std::string& bytes) { return "S" + hex_of(bytes); }

// Every report a handler made.
struct outcome_log {
    struct entry {
        async::http::http_error_types code;
        std::shared_ptr<async::http::http_reply> reply;
    };
    std::mutex mutex;
    std::vector<entry> entries;
    std::atomic<int> count{0};

    async::http::reply_handler handler() {
        return [this](async::http::http_error_types code, const std::shared_ptr<async::http::http_reply>& reply) {
            {
                const std::lock_guard lock(mutex);
                entries.push_back({code, reply});
            }
            count.fetch_add(1);
        };
    }
    entry at(std::size_t index) {
        const std::lock_guard lock(mutex);
        return entries.at(index);
    }
};

}  // namespace zubo::testing
