#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/device/i_swap_chain.h"
#include "engine/render/i_screenshots.h"

namespace zubo::render {

class SaveData;

// Collects the screenshots asked for until the device's next copy of the back buffer arrives (on the render
// thread when one runs), then hands every one the image and starts it on the asynchronous loader.
class ScreenCapture final : public IScreenshots,
                            public device::ICaptureCallback,
                            public std::enable_shared_from_this<ScreenCapture> {
public:
    ~ScreenCapture() override;

    void Start(device::ZuboDevice& device, ScreenshotRequest request, common::AsyncData** task) override;
    void OnCapture(std::shared_ptr<image::Surface> surface) override;

private:
    std::mutex lock;
    std::vector<SaveData*> pending;
};

}  // namespace zubo::render
