// A library without "GetIntf": the loader calls its "Init" and "Start" entries instead.
#include "engine/utils/i_interface_mgr.h"

namespace {

int initialised = 0;
int started = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) bool Init(zubo::IInterfaceMgr* registry) {
    ++initialised;
    registry->RegisterInterface("StepPluginInit", &initialised);
    return true;
}

extern "C" __attribute__((visibility("default"))) bool Start(zubo::IInterfaceMgr* registry) {
    ++started;
    registry->RegisterInterface("StepPluginStart", &started);
    return true;
}
