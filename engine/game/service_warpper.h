#pragma once

#include <cstdint>

namespace zubo {
class IService;
}

namespace zubo::framework {

// One registered service and the state its last step left it in.
class ServiceWarpper {
public:
    explicit ServiceWarpper(IService* service) : service(service) {}

    // Each forwards to the service, records the outcome and answers the service's result.
    int Initialize();
    int Start();
    int Update();
    int Stop();
    int Shutdown();

    IService* Service() const { return service; }
    int32_t State() const { return state; }

private:
    int Record(int result, int32_t notYet);

    IService* service;
    int32_t state = 0;
};

}  // namespace zubo::framework
