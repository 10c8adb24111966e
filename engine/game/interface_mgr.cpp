#include "engine/game/interface_mgr.h"

#include "engine/utils/hashing.h"

namespace zubo::game {

InterfaceMgr& InterfaceMgr::Instance() {
    static InterfaceMgr instance;
    return instance;
}

bool InterfaceMgr::RegisterInterface(const char* name, void* object) {
    objects_[common::HashString(name)] = object;
    return true;
}

bool InterfaceMgr::RegisterService(const char* name, IRegisteredService* service) {
    // Through the interface, so that an override of RegisterInterface is honoured.
    IInterfaceMgr* self = this;
    self->RegisterInterface(name, service);
    service->OnRegistered(this);
    return true;
}

void* InterfaceMgr::GetInterface(const char* name) {
    auto found = objects_.find(common::HashString(name));
    return found == objects_.end() ? nullptr : found->second;
}

void InterfaceMgr::Clear() { objects_.clear(); }

}  // namespace zubo::game
