/*
 * Stands in for the real device back ends: the two public Make calls share one helper that logs
 * the kind, builds a RecordingDevice and gives it the next queued answers. The lists sit behind
 * shared_ptr, so a test can copy a handle before moving this object into an owner and still read
 * it afterwards.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/render/i_device_back_ends.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::testing {

// Makes recording devices and notes which back end was asked for; each device made takes the next
// queued answers.
class RecordingBackEnds : public render::IDeviceBackEnds {
public:
    std::shared_ptr<std::vector<std::string>> made = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::deque<RecordingAnswers>> answers = std::make_shared<std::deque<RecordingAnswers>>();
    // Makes the devices when set, else plain recording ones.
    std::function<std::unique_ptr<RecordingDevice>()> makeDevice;
    // Non-owning: the caller of Make holds the device, so an entry dangles once that device is
    // destroyed.
    std::shared_ptr<std::vector<RecordingDevice*>> devices = std::make_shared<std::vector<RecordingDevice*>>();

    std::unique_ptr<device::ZuboDevice> MakeD3D9() override { return Make("d3d9", device::kDeviceTypeD3D9); }
    std::unique_ptr<device::ZuboDevice> MakeOpenGL() override { return Make("opengl", device::kDeviceTypeOpenGLES); }
    std::unique_ptr<device::ZuboDevice> WrapForRenderThread(std::unique_ptr<device::ZuboDevice> device) override {
        made->push_back("proxy");
        // The same device comes back, so wrapping leaves just the "proxy" entry.
        return device;
    }
    uint32_t GetCurrentContext() override { return currentContext; }
    void MakeCurrent(uint32_t context) override {
        made->push_back("context " + std::to_string(context));
        currentContext = context;
    }
    uint32_t currentContext = 0;

private:
    std::unique_ptr<device::ZuboDevice> Make(const char* kind, int type) {
        made->push_back(kind);
        std::unique_ptr<RecordingDevice> device = makeDevice ? makeDevice() : std::make_unique<RecordingDevice>();
        if (!answers->empty()) {
            device->answers = answers->front();
            answers->pop_front();
        }
        // Set after the queued answers are copied in, which would otherwise overwrite the type.
        device->answers.deviceType = type;
        devices->push_back(device.get());
        return device;
    }
};

}  // namespace zubo::testing
