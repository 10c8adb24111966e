/*
 * Keeps a list of device calls that several threads may append to, with the mutex held around each
 * access to the list and the hooks.
 */
#include "tests/support/recording_device/call_log.h"

#include <algorithm>

namespace zubo::testing {

void CallLog::Append(std::string name, std::string args) {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> guard(mutex);
        const auto found = hooks.find(name);
        if (found != hooks.end()) {
            hook = found->second;
        }
        // The lookup has to come first, because name is moved from here.
        calls.push_back({std::move(name), std::move(args), std::this_thread::get_id()});
    }
    // Runs on a copy and with the mutex released, so a hook may block or use the log itself
    // without stopping other threads from recording.
    if (hook) {
        hook();
    }
}

std::vector<DeviceCall> CallLog::Calls() const {
    std::lock_guard<std::mutex> guard(mutex);
    return calls;
}

std::vector<std::string> CallLog::Names() const {
    std::vector<std::string> names;
    // Walks the copy that Calls returns, so the mutex is not held during the loop.
    for (const DeviceCall& call : Calls()) {
        names.push_back(call.name);
    }
    return names;
}

std::vector<DeviceCall> CallLog::CallsOf(const std::string& name) const {
    std::vector<DeviceCall> found;
    for (const DeviceCall& call : Calls()) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

size_t CallLog::Count(const std::string& name) const { return CallsOf(name).size(); }

void CallLog::Clear() {
    std::lock_guard<std::mutex> guard(mutex);
    calls.clear();
}

void CallLog::HoldInside(const std::string& name, std::function<void()> hook) {
    std::lock_guard<std::mutex> guard(mutex);
    if (hook) {
        hooks[name] = std::move(hook);
    } else {
        hooks.erase(name);
    }
}

}  // namespace zubo::testing
