#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_module.h"

namespace zubo::testing {

// A module that writes each of its steps ("Init render.dll") into a shared journal and answers
// Init and Start as told.
class RecordingModule final : public IModule {
public:
    RecordingModule(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}

    bool Init(IInterfaceMgr* registry) override {
        journal->push_back("Init " + name);
        lastRegistry = registry;
        return initResult;
    }
    bool Start(IInterfaceMgr* registry) override {
        journal->push_back("Start " + name);
        lastRegistry = registry;
        return startResult;
    }
    void Prerelease() override { journal->push_back("Prerelease " + name); }
    void Release() override { journal->push_back("Release " + name); }

    std::string name;
    std::vector<std::string>* journal;
    bool initResult = true;
    bool startResult = true;
    IInterfaceMgr* lastRegistry = nullptr;
};

// Plain "GetIntf" functions over a table of modules that each test fills.
inline std::array<IModule*, 32> recordingModules{};

template <int Slot>
IModule* GetRecordingModule() {
    return recordingModules[Slot];
}

}  // namespace zubo::testing
