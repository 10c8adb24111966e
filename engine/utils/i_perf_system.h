#pragma once

#include <cstdint>

namespace zubo::utils {

// One frame's figures of a counter or timer.
struct PerfValue {
    double value;
    double count;
};

class IPerfTimer;

// Accumulates values within a frame.
class IPerfCounter {
public:
    virtual ~IPerfCounter() = default;
    virtual const char* GetName() const = 0;
    // The timer under which it was created; counters have none.
    virtual IPerfTimer* GetParentTimer() const = 0;
    virtual PerfValue GetCurrent() const = 0;
    virtual PerfValue GetLast() const = 0;
    virtual void Add(double value, double count) = 0;
};

// Measures milliseconds between matched Start and Stop calls on the main thread; its value is
// the time and its count the number of stops.
class IPerfTimer {
public:
    virtual ~IPerfTimer() = default;
    virtual const char* GetName() const = 0;
    virtual IPerfTimer* GetParentTimer() const = 0;
    virtual PerfValue GetCurrent() const = 0;
    virtual PerfValue GetLast() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// Hears each frame's report: the timers, the call tree depth first, then the counters.
class IPerfListener {
public:
    virtual ~IPerfListener() = default;
    virtual void BeginReport(uint32_t frame, int32_t nesting) = 0;
    virtual void OnTimer(IPerfTimer* timer) = 0;
    // The root node has no timer.
    virtual void EnterNode(IPerfTimer* timer, double time, double childTime) = 0;
    virtual void LeaveNode() = 0;
    virtual void BeginCounters() = 0;
    virtual void OnFrame(uint32_t frame, int32_t nesting) = 0;
    virtual void OnCounter(const char* name, int32_t value, int32_t count) = 0;
    virtual void EndReport() = 0;
};

// The frame profiler, published as "IPerfSystem_1.0".
class IPerfSystem {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // The existing timer of that name, or a new one under the innermost running timer.
    virtual IPerfTimer* CreateTimer(const char* name) = 0;
    virtual IPerfTimer* FindTimer(const char* name) = 0;
    virtual IPerfCounter* CreateCounter(const char* name) = 0;
    virtual IPerfCounter* FindCounter(const char* name) = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void Tick() = 0;
    // The system does not own listeners added here.
    virtual void AddListener(IPerfListener* listener) = 0;
    // Three words for the report channel.
    virtual void Send(uint32_t a, uint32_t b, uint32_t c) = 0;
    // False for ids of 256 and above.
    virtual bool IsCategoryEnabled(uint32_t id) const = 0;
    // Only the first thread id given counts.
    virtual void SetMainThread(uint32_t threadId) = 0;

protected:
    ~IPerfSystem() = default;
};

// Where the report sender's messages and Send's words go; nothing installs one by default.
class IPerfReportChannel {
public:
    virtual ~IPerfReportChannel() = default;
    // Code 7 for a report line, 8 when a report ends.
    virtual void OnMessage(int32_t code, const wchar_t* text) = 0;
    virtual void OnSend(uint32_t a, uint32_t b, uint32_t c) = 0;
};

}  // namespace zubo::utils
