#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zubo::testing {

// One recorded operation: its name, its arguments as text and the thread that called it.
struct DeviceCall {
    std::string name;
    std::string args;
    std::thread::id thread;
};

// Arguments joined by ", "; bools print as true or false, pointers in hexadecimal.
template <typename... Args>
std::string FormatArgs(const Args&... args) {
    std::ostringstream out;
    out << std::boolalpha;
    const char* separator = "";
    ((out << separator << args, separator = ", "), ...);
    return out.str();
}

// The record a device and its resources append to, safe to use from several threads.
class CallLog {
public:
    // Records the call, then runs the hook set for its name on the calling thread.
    void Append(std::string name, std::string args);
    std::vector<DeviceCall> Calls() const;
    // The names in order, and the calls of one name.
    std::vector<std::string> Names() const;
    std::vector<DeviceCall> CallsOf(const std::string& name) const;
    size_t Count(const std::string& name) const;
    void Clear();
    // hook runs inside every later call of that name (after it was recorded), so a test can hold the
    // caller there; an empty hook removes it.
    void HoldInside(const std::string& name, std::function<void()> hook);

private:
    mutable std::mutex mutex;
    std::vector<DeviceCall> calls;
    std::map<std::string, std::function<void()>> hooks;
};

}  // namespace zubo::testing
