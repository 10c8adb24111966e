// A module library with "GetIntf" and "init_plugin": its module publishes how often each step ran.
#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_module.h"

namespace {

struct Counts {
    int inits = 0;
    int starts = 0;
    int releases = 0;
};

Counts counts;

class PluginModule final : public zubo::IModule {
public:
    bool Init(zubo::IInterfaceMgr* registry) override {
        ++counts.inits;
        registry->RegisterInterface("RecordingPluginCounts", &counts);
        return true;
    }
    bool Start(zubo::IInterfaceMgr*) override {
        ++counts.starts;
        return true;
    }
    void Prerelease() override {}
    void Release() override { ++counts.releases; }
};

int pluginRecord = 42;

}  // namespace

extern "C" __attribute__((visibility("default"))) zubo::IModule* GetIntf() {
    static PluginModule module;
    return &module;
}

extern "C" __attribute__((visibility("default"))) void* init_plugin(void* (*)(const char*)) { return &pluginRecord; }
