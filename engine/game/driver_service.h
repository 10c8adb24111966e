#pragma once

#include <cstdint>
#include <vector>

#include "engine/game/i_service.h"
#include "engine/game/service_driver.h"

namespace zubo::framework {

class ServiceWarpper;

// A service that drives the services of its own driver one step at a time, so that drivers nest.
// Initialize and Start wait until every service has finished the step; Update, Stop and Shutdown
// take one pass each.
class DriverService final : public IDriverService {
public:
    explicit DriverService(uint32_t sleepMs = 0);
    ~DriverService() override;

    void Attach(IServiceDriver* parent) override { this->parent = parent; }
    int Initialize() override;
    int Start() override;
    // Keeps answering "not yet": its services are updated for as long as it is.
    int Update() override;
    int Stop() override;
    int Shutdown() override;
    void Destroy() override;
    IServiceDriver* GetDriver() override { return &driver; }

    ServiceDriver& Driver() { return driver; }
    IServiceDriver* Parent() const { return parent; }

private:
    ServiceDriver driver;
    IServiceDriver* parent = nullptr;
    std::vector<ServiceWarpper*> initialized;
    std::vector<ServiceWarpper*> started;
    std::vector<ServiceWarpper*> initializedReversed;
    std::vector<ServiceWarpper*> startedReversed;
};

}  // namespace zubo::framework
