#pragma once

namespace zubo::common {
class AsyncData;
}

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::render {

struct ScreenshotRequest;

// Screenshots as the renderer starts them: save tasks that wait for the device's next copy of the back buffer.
class IScreenshots {
public:
    // The task's progress is 1 while pending, 0 on success, -1 on failure. The caller's reference goes out
    // through task; without one the task releases itself when it ends.
    virtual void Start(device::ZuboDevice& device, ScreenshotRequest request, common::AsyncData** task) = 0;

protected:
    ~IScreenshots() = default;
};

}  // namespace zubo::render
