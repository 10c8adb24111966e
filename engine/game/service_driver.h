#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/i_service.h"

namespace zubo::framework {

class ServiceWarpper;

enum class ServiceStep { kInitialize, kStart, kUpdate, kStop, kShutdown };

// Keeps services by name in the order they were added and drives them through their phases.
// Services stay owned by whoever made them.
class ServiceDriver final : public IServiceDriver {
public:
    using Clock = double (*)();
    using Sleeper = void (*)(uint32_t ms);

    // A step still unfinished this long into its phase is named in the log, and again each
    // time the wait has doubled.
    static constexpr double kFirstWaitReportMs = 1000.0;

    explicit ServiceDriver(uint32_t sleepMs = 0);
    ~ServiceDriver() override;
    ServiceDriver(const ServiceDriver&) = delete;
    ServiceDriver& operator=(const ServiceDriver&) = delete;

    void AddService(const char* name, IService* service) override;
    void Run() override;
    void RequestStop() override;
    int CheckState(const char* name, int state) override;
    int CheckStateLenient(const char* name, int state) override;
    int GetState(const char* name) override;

    // Passes of a step over the list until none is left waiting (or maxPasses, when not 0, have
    // run, or a stop was requested unless ignoreStop); answers the ones that finished, in order.
    std::vector<ServiceWarpper*> RunPhase(ServiceStep step, std::vector<ServiceWarpper*> pending, int maxPasses,
                                          bool ignoreStop);

    // Every wrapper, in the order of registration.
    std::vector<ServiceWarpper*> Services() const;
    void SetTimeSource(Clock newClock, Sleeper newSleeper);
    uint32_t SleepMs() const { return sleepMs; }

private:
    void ReportWaiting(ServiceStep step, const std::vector<ServiceWarpper*>& pending, double waitedMs) const;
    std::string NameOf(const ServiceWarpper* wrapper) const;

    std::atomic<bool> stopRequested{false};
    std::vector<std::unique_ptr<ServiceWarpper>> services;
    std::map<std::string, ServiceWarpper*> byName;
    uint32_t sleepMs;
    Clock clock;
    Sleeper sleeper;
};

}  // namespace zubo::framework
