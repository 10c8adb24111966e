#pragma once

#include "engine/game/i_module.h"

namespace zubo::python {

// The engine module "python.dll": publishes the script host and the value factory, looks up
// what the script modules use, and ends the interpreter at shut-down.
class PythonModule final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;
};

// The module's entry for the library manager's built-in table ("GetIntf").
IModule* GetIntf();

}  // namespace zubo::python
