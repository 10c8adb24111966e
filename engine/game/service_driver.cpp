#include "engine/game/service_driver.h"

#include <algorithm>

#include "engine/game/service_warpper.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"

namespace zubo::framework {
namespace {

int RunStep(ServiceWarpper& wrapper, ServiceStep step) {
    switch (step) {
        case ServiceStep::kInitialize:
            return wrapper.Initialize();
        case ServiceStep::kStart:
            return wrapper.Start();
        case ServiceStep::kUpdate:
            return wrapper.Update();
        case ServiceStep::kStop:
            return wrapper.Stop();
        case ServiceStep::kShutdown:
            return wrapper.Shutdown();
    }
    return kServiceFailed;
}

const char* StepName(ServiceStep step) {
    switch (step) {
        case ServiceStep::kInitialize:
            return "initialize";
        case ServiceStep::kStart:
            return "start";
        case ServiceStep::kUpdate:
            return "update";
        case ServiceStep::kStop:
            return "stop";
        case ServiceStep::kShutdown:
            return "shut down";
    }
    return "";
}

}  // namespace

ServiceDriver::ServiceDriver(uint32_t sleepMs)
    : sleepMs(sleepMs), clock(common::GetElapsedTimeMs), sleeper(common::SleepMs) {}

ServiceDriver::~ServiceDriver() = default;

void ServiceDriver::AddService(const char* name, IService* service) {
    if (service == nullptr || name == nullptr || byName.count(name) != 0) {
        return;
    }
    services.push_back(std::make_unique<ServiceWarpper>(service));
    byName.emplace(name, services.back().get());
    service->Attach(this);
}

void ServiceDriver::Run() {
    stopRequested = false;
    std::vector<ServiceWarpper*> initialized = RunPhase(ServiceStep::kInitialize, Services(), 0, false);
    std::vector<ServiceWarpper*> started = RunPhase(ServiceStep::kStart, initialized, 0, false);
    // With nothing started no service could ask for the stop: updating would only spin.
    while (!started.empty() && !stopRequested) {
        RunPhase(ServiceStep::kUpdate, started, 0, false);
    }
    std::reverse(started.begin(), started.end());
    RunPhase(ServiceStep::kStop, started, 0, true);
    std::reverse(initialized.begin(), initialized.end());
    RunPhase(ServiceStep::kShutdown, initialized, 0, true);
}

void ServiceDriver::RequestStop() { stopRequested = true; }

int ServiceDriver::CheckState(const char* name, int state) {
    const int current = GetState(name);
    if (current == kServiceStateFailed) {
        return 1;
    }
    return current == state ? 0 : 2;
}

int ServiceDriver::CheckStateLenient(const char* name, int state) {
    const int current = GetState(name);
    if (current == kServiceStateFailed) {
        return 0;
    }
    return current == state ? 0 : 2;
}

int ServiceDriver::GetState(const char* name) {
    if (name == nullptr) {
        return kServiceStateFailed;
    }
    auto found = byName.find(name);
    return found == byName.end() ? kServiceStateFailed : found->second->State();
}

std::vector<ServiceWarpper*> ServiceDriver::RunPhase(ServiceStep step, std::vector<ServiceWarpper*> pending,
                                                     int maxPasses, bool ignoreStop) {
    std::vector<ServiceWarpper*> done;
    // Updating is expected to go on for as long as the driver runs; only the other steps
    // report a wait.
    const bool reportWaits = step != ServiceStep::kUpdate;
    const double phaseStart = clock();
    double nextReport = kFirstWaitReportMs;
    int passes = 0;
    while (!pending.empty()) {
        if (passes > 0 && sleepMs != 0) {
            sleeper(sleepMs);
        }
        std::vector<ServiceWarpper*> waiting;
        for (ServiceWarpper* wrapper : pending) {
            const int result = RunStep(*wrapper, step);
            if (result == kServiceDone) {
                done.push_back(wrapper);
            } else if (result == kServiceNotYet) {
                waiting.push_back(wrapper);
            }
        }
        pending.swap(waiting);
        ++passes;
        if ((maxPasses != 0 && passes >= maxPasses) || (!ignoreStop && stopRequested)) {
            break;
        }
        if (reportWaits && !pending.empty()) {
            const double waited = clock() - phaseStart;
            if (waited >= nextReport) {
                ReportWaiting(step, pending, waited);
                while (nextReport <= waited)
                    nextReport *= 2.0;
            }
        }
    }
    return done;
}

std::vector<ServiceWarpper*> ServiceDriver::Services() const {
    std::vector<ServiceWarpper*> all;
    all.reserve(services.size());
    for (const auto& wrapper : services)
        all.push_back(wrapper.get());
    return all;
}

void ServiceDriver::SetTimeSource(Clock newClock, Sleeper newSleeper) {
    clock = newClock;
    sleeper = newSleeper;
}

void ServiceDriver::ReportWaiting(ServiceStep step, const std::vector<ServiceWarpper*>& pending,
                                  double waitedMs) const {
    std::string names;
    for (const ServiceWarpper* wrapper : pending) {
        if (!names.empty())
            names += ", ";
        names += NameOf(wrapper);
    }
    common::LogWarning("Still waiting %.0f ms for services to %s: %s", waitedMs, StepName(step), names.c_str());
}

std::string ServiceDriver::NameOf(const ServiceWarpper* wrapper) const {
    for (const auto& [name, registered] : byName) {
        if (registered == wrapper)
            return name;
    }
    return {};
}

}  // namespace zubo::framework
