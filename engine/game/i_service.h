#pragma once

namespace zubo {

class IService;

// Answer of every service step.
enum ServiceStepResult : int {
    kServiceDone = 0,
    kServiceFailed = 1,
    kServiceNotYet = 2,
};

class IServiceDriver {
public:
    virtual ~IServiceDriver() = default;
    virtual void AddService(const char* name, IService* service) = 0;
    virtual void Run() = 0;
    virtual void RequestStop() = 0;
    virtual bool CheckState(const char* name, int state) = 0;
    virtual bool CheckStateLenient(const char* name, int state) = 0;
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

}  // namespace zubo
