#pragma once

#include <cstdint>
#include <map>

#include "engine/utils/i_interface_mgr.h"

namespace zubo::game {

// Keys names by HashString of the whole versioned name: no string is stored or compared,
// so two names that hash alike share one entry (the program's names do not).
class InterfaceMgr final : public IInterfaceMgr {
public:
    static InterfaceMgr& Instance();

    bool RegisterInterface(const char* name, void* object) override;
    bool RegisterService(const char* name, IRegisteredService* service) override;
    void* GetInterface(const char* name) override;
    void Clear();

private:
    std::map<uint32_t, void*> objects_;
};

}  // namespace zubo::game
