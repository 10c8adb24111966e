#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"

namespace zubo::game::testing {

// Stands in for the asynchronous loader under "IAsyncLoader_1.2" for one test.
class RecordingAsyncLoader final : public IAsyncLoader {
public:
    struct Request {
        std::string name;
        uint32_t type;
        int32_t priority;
        uint32_t requestId;
    };

    explicit RecordingAsyncLoader(std::vector<std::string>* journal = nullptr)
        : journal(journal), previous(GetEngineInterface(EngineInterface::kAsyncLoader)) {
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<IAsyncLoader*>(this));
    }
    ~RecordingAsyncLoader() override { SetEngineInterface(EngineInterface::kAsyncLoader, previous); }

    bool CancelTask(common::AsyncData* task) override {
        if (journal != nullptr)
            journal->push_back("loader cancels");
        return false;
    }
    common::AsyncData* LoadRecordedRequest(const char* name, uint32_t type, int32_t priority,
                                           uint32_t requestId) override {
        requests.push_back({name, type, priority, requestId});
        return nextTask;
    }

    std::vector<Request> requests;
    common::AsyncData* nextTask = nullptr;

private:
    std::vector<std::string>* journal;
    void* previous;
};

}  // namespace zubo::game::testing
