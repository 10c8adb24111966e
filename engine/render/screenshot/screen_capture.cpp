/*
 * Queues screenshot tasks under a lock and, when a capture arrives, gives them all the same image
 * and starts them.
 */
#include "engine/render/screenshot/screen_capture.h"

#include "engine/device/zubo_device.h"
#include "engine/render/screenshot/save_data.h"

namespace zubo::render {
ScreenCapture::~ScreenCapture() {
    for (SaveData* task : pending) {
        task->Release();
    }
}

void ScreenCapture::Start(device::ZuboDevice& device, ScreenshotRequest request, common::AsyncData** task) {
    SaveData* made = SaveData::Create(std::move(request));
    if (task != nullptr) {
        *task = made;
    } else {
        made->word = SaveData::kDisposeWhenDone;
    }
    // The list holds its own reference, so the caller may release the task before a capture
    // arrives.
    made->AddRef();
    {
        std::lock_guard<std::mutex> guard(lock);
        pending.push_back(made);
    }
    // The device keeps one callback: every pending task waits on this one.
    device.SetCaptureCallback(shared_from_this());
}

void ScreenCapture::OnCapture(std::shared_ptr<image::Surface> surface) {
    std::vector<SaveData*> served;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Emptying the list under the lock lets the tasks start outside it; later requests wait
        // for the next capture.
        served.swap(pending);
    }
    for (SaveData* task : served) {
        task->SetImage(surface);
        task->Start();
        task->Release();
    }
}

}  // namespace zubo::render
