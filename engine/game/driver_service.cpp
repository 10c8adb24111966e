#include "engine/game/driver_service.h"

#include "engine/game/service_warpper.h"

namespace zubo::framework {

DriverService::DriverService(uint32_t sleepMs) : driver(sleepMs) {}

DriverService::~DriverService() = default;

int DriverService::Initialize() {
    initialized = driver.RunPhase(ServiceStep::kInitialize, driver.Services(), 0, true);
    initializedReversed.assign(initialized.rbegin(), initialized.rend());
    return kServiceDone;
}

int DriverService::Start() {
    started = driver.RunPhase(ServiceStep::kStart, initialized, 0, true);
    startedReversed.assign(started.rbegin(), started.rend());
    return kServiceDone;
}

int DriverService::Update() {
    if (!started.empty()) {
        driver.RunPhase(ServiceStep::kUpdate, started, 1, true);
    }
    return kServiceNotYet;
}

int DriverService::Stop() {
    driver.RunPhase(ServiceStep::kStop, startedReversed, 1, true);
    return kServiceDone;
}

int DriverService::Shutdown() {
    driver.RunPhase(ServiceStep::kShutdown, initializedReversed, 1, true);
    return kServiceDone;
}

void DriverService::Destroy() { delete this; }

}  // namespace zubo::framework
