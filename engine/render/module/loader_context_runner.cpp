#include "engine/render/module/loader_context_runner.h"

#include <atomic>
#include <functional>

#include "engine/game/async_data.h"
#include "engine/game/i_async_loader.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// Work for the loader's thread. Both the loader and the waiting thread hold it: the loader releases its
// task after running it, while the waiter still reads the state.
class SwitchToLoaderContextTask final : public common::AsyncData {
public:
    explicit SwitchToLoaderContextTask(const std::function<void()>& work)
        : AsyncData(common::SharedString("SwitchToLoaderContextTask")), work(work) {}

    int32_t GetProgress() override { return GetState() == kLoaded || GetState() == kFailed ? 0 : 1; }
    void Start() override {}
    int32_t Load() override {
        work();
        return 0;
    }
    void Release() override {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

private:
    const std::function<void()>& work;
    std::atomic<int32_t> holders{2};
};

}  // namespace

bool RunOnLoaderThread(game::IAsyncLoader& loader, const std::function<void()>& work) {
    // A task queued without a worker would never run, and the wait for it never end.
    if (!loader.IsRunning()) {
        common::LogError("The asynchronous loader does not run: no work on its thread");
        return false;
    }
    auto* task = new SwitchToLoaderContextTask(work);
    loader.Submit(task, 0);
    loader.WaitResTask(task);
    task->Release();
    return true;
}

void InstallLoaderContextRunner(game::IAsyncLoader* loader) {
    if (loader == nullptr) {
        device::GLES2Device::SetLoaderThreadRunner(nullptr);
        return;
    }
    device::GLES2Device::SetLoaderThreadRunner(
        [loader](const std::function<void()>& work) { RunOnLoaderThread(*loader, work); });
}

}  // namespace zubo::render
