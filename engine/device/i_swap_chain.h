#pragma once

#include <memory>

#include "engine/device/device_params.h"
#include "engine/device/i_resource.h"

namespace zubo::image {
class Surface;
}

namespace zubo::device {

// Receives one captured back buffer.
class ICaptureCallback {
public:
    virtual ~ICaptureCallback() = default;
    virtual void OnCapture(std::shared_ptr<image::Surface> surface) = 0;
};

// A window's back buffer that a device presents.
class ISwapChain : public IRenderTarget {
public:
    static constexpr int32_t kTypeId = 1039;

    // A primary swap chain becomes the process-wide one when there is none.
    explicit ISwapChain(bool primary);
    ~ISwapChain() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "ISwapChain"; }

    // Shows the back buffer, serving a pending capture first.
    virtual void Present() = 0;
    virtual bool Resize(unsigned width, unsigned height) = 0;
    virtual bool EnableFullScreen(bool on) = 0;
    // Taken by the device's next reset.
    virtual void SetParams(const DeviceParams& params) = 0;
    // Video recording exists only on the mobile platforms.
    virtual bool IsRecordingVideo();
    virtual bool StartRecordingVideo();
    virtual bool StopRecordingVideo();
    virtual void PauseRecordingVideo();
    virtual void ResumeRecordingVideo();
    virtual void Hook() {}

    bool IsPrimary() const { return primary; }
    const DeviceParams& GetParams() const { return params; }
    // Replaces any earlier callback; served once by the next Present.
    void SetCaptureCallback(std::shared_ptr<ICaptureCallback> callback) { captureCallback = std::move(callback); }
    bool HasCaptureCallback() const { return captureCallback != nullptr; }

    // The first primary swap chain alive, or null.
    static ISwapChain* GetPrimary();

protected:
    // For Present: drops the callback, then hands it the back buffer that readBack makes.
    template <typename ReadBack>
    void ServeCapture(ReadBack&& readBack) {
        if (std::shared_ptr<ICaptureCallback> callback = std::move(captureCallback)) {
            captureCallback.reset();
            callback->OnCapture(readBack());
        }
    }

    bool primary;
    DeviceParams params;
    std::shared_ptr<ICaptureCallback> captureCallback;
    bool recording = false;
};

}  // namespace zubo::device
