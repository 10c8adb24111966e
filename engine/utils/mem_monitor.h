#pragma once

#include <cstdint>
#include <string>

namespace zubo::utils {

// A named bracket that logs how much the process's working set grew between Start and Stop.
// Writes (and changes state) only while a log is installed.
class MemMonitor {
public:
    using WorkingSetReader = uint64_t (*)();
    static constexpr int32_t kLevel = 10;

    // Null reads the process's working set.
    explicit MemMonitor(const char* name, WorkingSetReader reader = nullptr);
    // A started monitor stops (and reports) first.
    virtual ~MemMonitor();
    MemMonitor(const MemMonitor&) = delete;
    MemMonitor& operator=(const MemMonitor&) = delete;

    virtual void Start();
    virtual void Stop();
    virtual void Release() { delete this; }

    bool Started() const { return started; }

private:
    // kept as a copy, so the caller's text may go away
    std::string name;
    WorkingSetReader reader;
    uint64_t startBytes = 0;
    bool started = false;
};

}  // namespace zubo::utils
