/*
 * Takes the place of the engine's global asynchronous loader for as long as the object lives, so a
 * test can see which loads, submissions and cancellations are asked for. Nothing is loaded: a
 * recorded request is answered with whatever task the test has set, and the queue reads as empty.
 * The constructor puts the object into the interface slot and the destructor restores the earlier
 * entry, so nested instances have to be destroyed in reverse order of creation.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/async_data.h"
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

    // previous is read in the initialiser list, before the body overwrites the slot; read any
    // later, it would hold this object. The journal is optional and stays the caller's.
    explicit RecordingAsyncLoader(std::vector<std::string>* journal = nullptr)
        : journal(journal), previous(GetEngineInterface(EngineInterface::kAsyncLoader)) {
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<IAsyncLoader*>(this));
    }
    ~RecordingAsyncLoader() override { SetEngineInterface(EngineInterface::kAsyncLoader, previous); }

    bool CancelTask(common::AsyncData* task) override {
        if (journal != nullptr)
            journal->push_back("loader cancels");
        cancelled.push_back(task);
        return false;
    }
    // Goes into the same list as CancelTask, so only the journal tells the two apart. The list
    // takes no reference to the tasks.
    bool RemoveTask(common::AsyncData* task) override {
        if (journal != nullptr)
            journal->push_back("loader removes");
        cancelled.push_back(task);
        return false;
    }
    // Returns the same nextTask on each call until the test changes it, null by default, and adds
    // no reference. name must not be null, as it is copied into a std::string.
    common::AsyncData* LoadRecordedRequest(const char* name, uint32_t type, int32_t priority,
                                           uint32_t requestId) override {
        requests.push_back({name, type, priority, requestId});
        return nextTask;
    }
    // The rest of the loader is not used by these tests.
    void ClearQueue() override {}
    void PostTask(ResTask*) override {}
    // Submitted tasks are kept, with the reference they came with, when keepSubmitted is set.
    void Submit(common::AsyncData* task, int32_t) override {
        // The reference that came with the task is either released here or passed on with the list
        // entry. This class never releases kept tasks, so a test that sets keepSubmitted has to. A
        // null task is ignored in both modes.
        if (task != nullptr && keepSubmitted)
            submitted.push_back(task);
        else if (task != nullptr)
            task->Release();
    }
    void AppendDeviceResource(ResTask*, render::IDeviceResource*) override {}
    int32_t GetQueueSize() override { return 0; }
    ResTask* GetQueuedTask(int32_t) override { return nullptr; }
    ResTask* GetRunningTask() override { return nullptr; }
    void ClearQueueEntry(int32_t) override {}
    void CancelTasksFor(const void*) override {}
    int32_t IndexOfTask(ResTask*) override { return -1; }
    void NotifyLoader(uint32_t, void*) override {}
    int32_t WaitForDone(uint32_t) override { return 1; }
    bool IsRunning() override { return true; }
    void WaitResTask(common::AsyncData*) override {}
    void WaitAsyncTask(ResTask*) override {}
    int32_t GetQueuedNames(common::SharedString*, int32_t) override { return 0; }
    uint32_t GetResType(const char*) override { return 0; }
    void RegisterResLoader(uint32_t, IResLoader*) override {}
    common::AsyncData* LoadResRecorded(const char*, uint32_t, int32_t, ResTask**) override { return nullptr; }
    common::AsyncData* LoadResSync(const char*, uint32_t) override { return nullptr; }
    common::AsyncData* LoadRes(const char*, uint32_t, int32_t, ResTask**, bool) override { return nullptr; }
    void SetFirstFlag(bool) override {}
    bool GetFirstFlag() override { return false; }
    void SetSecondFlag(bool) override {}
    bool GetSecondFlag() override { return false; }
    void SetThreadedDeviceResources(bool) override {}
    bool GetThreadedDeviceResources() override { return false; }
    void SetFourthFlag(bool) override {}
    bool GetFourthFlag() override { return false; }
    // This switch and the direct-compile one read back what was set; the flags above drop the
    // value and read false.
    void SetResObjectCache(bool enabled) override { resObjectCache = enabled; }
    bool IsResObjectCacheEnabled() override { return resObjectCache; }
    void SetDirectCompileShader(bool on) override { directCompileShader = on; }
    bool GetDirectCompileShader() override { return directCompileShader; }
    bool GetFourthAndThreaded() override { return false; }
    void Lock() override {}
    void Unlock() override {}

    std::vector<Request> requests;
    bool keepSubmitted = false;
    std::vector<common::AsyncData*> submitted;
    std::vector<common::AsyncData*> cancelled;
    common::AsyncData* nextTask = nullptr;
    bool resObjectCache = true;
    bool directCompileShader = false;

private:
    std::vector<std::string>* journal;
    void* previous;
};

}  // namespace zubo::game::testing
