#pragma once

namespace zubo {

class IInterfaceMgr;

// An engine module: Init publishes its own interfaces, Start looks up the others'.
class IModule {
public:
    virtual ~IModule() = default;
    virtual bool Init(IInterfaceMgr* registry) = 0;
    virtual bool Start(IInterfaceMgr* registry) = 0;
    virtual void Prerelease() = 0;
    virtual void Release() = 0;
};

}  // namespace zubo
