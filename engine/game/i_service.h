#pragma once

namespace zubo {

class IService;

// Answer of every service step.
enum ServiceStepResult : int {
    kServiceDone = 0,
    kServiceFailed = 1,
    kServiceNotYet = 2,
};

// A wrapper's state after each step: even "not yet", odd done, 10 failed.
enum ServiceState : int {
    kServiceStateNone = 0,
    kServiceStateInitialized = 1,
    kServiceStateStarting = 2,
    kServiceStateStarted = 3,
    kServiceStateUpdating = 4,
    kServiceStateUpdated = 5,
    kServiceStateStopping = 6,
    kServiceStateStopped = 7,
    kServiceStateShuttingDown = 8,
    kServiceStateShutDown = 9,
    kServiceStateFailed = 10,
};

class IServiceDriver {
public:
    virtual ~IServiceDriver() = default;
    virtual void AddService(const char* name, IService* service) = 0;
    virtual void Run() = 0;
    virtual void RequestStop() = 0;
    // 1 unknown or failed, 0 in the given state, 2 in another.
    virtual int CheckState(const char* name, int state) = 0;
    // As CheckState, but 0 for an unknown or failed service.
    virtual int CheckStateLenient(const char* name, int state) = 0;
    // 10 for an unknown name.
    virtual int GetState(const char* name) = 0;
};

// A service driven through initialise, start, update, stop and shut-down; a step
// that answers "not yet" is asked again on the next pass.
class IService {
public:
    virtual ~IService() = default;
    virtual void Attach(IServiceDriver* driver) = 0;
    virtual int Initialize() = 0;
    virtual int Start() = 0;
    virtual int Update() = 0;
    virtual int Stop() = 0;
    virtual int Shutdown() = 0;
    virtual void Destroy() = 0;
};

// The face under which the root driver service is published ("DriverService_Root"): the game
// steps it as a service, and modules reach the driver beneath it to add services of their own.
class IDriverService : public IService {
public:
    virtual IServiceDriver* GetDriver() = 0;
};

}  // namespace zubo
