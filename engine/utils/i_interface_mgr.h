#pragma once

namespace zubo {

// The process-wide name table through which modules publish and find each other's
// services by versioned interface name ("IWorld_1.51").
class IInterfaceMgr {
public:
    virtual ~IInterfaceMgr() = default;
    virtual bool RegisterInterface(const char* name, void* object) = 0;
    virtual bool RegisterService(const char* name, class IRegisteredService* service) = 0;
    virtual void* GetInterface(const char* name) = 0;
};

// A published object that wants to hear once it can be found under its name.
class IRegisteredService {
public:
    virtual ~IRegisteredService() = default;
    virtual void OnRegistered(IInterfaceMgr* registry) = 0;
};

}  // namespace zubo
