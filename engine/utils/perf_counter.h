#pragma once

#include <string>

#include "engine/utils/i_perf_system.h"

namespace zubo::utils {

class PerfSystem;

// The figures counters and timers share: this frame's and the last kept frame's.
struct PerfCounterBase {
    explicit PerfCounterBase(std::string name) : name(std::move(name)) {}

    void ClearCurrent() {
        value = 0.0;
        count = 0.0;
    }
    void KeepCurrent() {
        lastValue = value;
        lastCount = count;
    }

    std::string name;
    double value = 0.0;
    double count = 0.0;
    double lastValue = 0.0;
    double lastCount = 0.0;
};

class PerfCounter final : public PerfCounterBase, public IPerfCounter {
public:
    explicit PerfCounter(std::string name) : PerfCounterBase(std::move(name)) {}

    const char* GetName() const override { return name.c_str(); }
    IPerfTimer* GetParentTimer() const override { return nullptr; }
    PerfValue GetCurrent() const override { return {value, count}; }
    PerfValue GetLast() const override { return {lastValue, lastCount}; }
    void Add(double addedValue, double addedCount) override {
        value += addedValue;
        count += addedCount;
    }
};

class PerfTimer final : public PerfCounterBase, public IPerfTimer {
public:
    PerfTimer(std::string name, PerfTimer* parent, PerfSystem* system)
        : PerfCounterBase(std::move(name)), parent(parent), system(system) {}

    const char* GetName() const override { return name.c_str(); }
    IPerfTimer* GetParentTimer() const override { return parent; }
    PerfValue GetCurrent() const override { return {value, count}; }
    PerfValue GetLast() const override { return {lastValue, lastCount}; }
    void Start() override;
    void Stop() override;

    PerfTimer* parent;
    double startTime = 0.0;
    double childTime = 0.0;

private:
    PerfSystem* system;
};

}  // namespace zubo::utils
