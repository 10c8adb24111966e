#pragma once

// What the live-stream module's tests share: the module's log lines, the events its players queue, and
// the entries of the fake libraries the module loaded.

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugins/qllive/qllive_events.h"
#include "engine/plugins/qllive/qllive_log.h"

namespace zubo::qllive::testing {

// The module's lines: "error ...", "warning ...", "info ..." (levelled lines of level 0).
class RecordingLog final : public LogInterface {
public:
    void Error(const char* text) override { Add("error ", text); }
    void Warning(const char* text) override { Add("warning ", text); }
    void Message(int32_t level, const char* text) override { Add(level == 0 ? "info " : "message ", text); }

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    size_t Count(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex);
        size_t count = 0;
        for (const std::string& logged : lines) {
            count += logged == line ? 1 : 0;
        }
        return count;
    }

private:
    void Add(const char* kind, const char* text) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(std::string(kind) + text);
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

// Installed as the module's log for the object's life.
struct InstalledLog {
    InstalledLog() { QLLiveLog().Install(log); }
    ~InstalledLog() { QLLiveLog().Install(nullptr); }
    RecordingLog* operator->() { return log.get(); }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
};

// The queued events, taken as they come.
class EventWatch {
public:
    // Waits up to the time for count events of the kind of the player, taking what is queued meanwhile.
    bool WaitFor(int32_t kind, int32_t instanceId, size_t count = 1,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Take();
            if (Count(kind, instanceId) >= count) {
                return true;
            }
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void Take() {
        for (QLLiveEvent& event : TakeEvents()) {
            seen.push_back(std::move(event));
        }
    }
    size_t Count(int32_t kind, int32_t instanceId) const {
        size_t count = 0;
        for (const QLLiveEvent& event : seen) {
            count += event.kind == kind && event.payload != nullptr && event.payload->instanceId == instanceId ? 1 : 0;
        }
        return count;
    }

    std::vector<QLLiveEvent> seen;
};

// An entry of a fake library the module has loaded (by its path); null when it is not loaded.
template <typename Function>
Function LoadedEntry(const std::filesystem::path& library, const char* name) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return nullptr;
    }
    auto entry = reinterpret_cast<Function>(dlsym(handle, name));
    dlclose(handle);
    return entry;
}

// The fake player library beside this program.
inline std::filesystem::path FakePlayerLibrary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qllive_bin" / "ZAvizOZIdezir.so";
}

}  // namespace zubo::qllive::testing
