// Screenshots: each form hands its request to the screenshot service, which waits for the device's next copy of
// the back buffer; the texture form copies the back buffer at once.
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_screenshots.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot_request.h"

namespace zubo::render {

// The request keeps its default form, so only the path, the format and the threading flag travel
// with it; threading goes as 1 or 0 in userValue. A null file becomes an empty path, because a
// std::string must not be assigned from a null pointer. True means the request was handed over,
// not that a file exists yet.
bool Renderer::SaveScreenToFile(const char* file, int32_t format, bool threading, common::AsyncData** task) {
    ScreenshotRequest request;
    request.path = file != nullptr ? file : "";
    request.fileFormat = format;
    request.userValue = threading ? 1 : 0;
    return StartScreenshot(std::move(request), task);
}

// Like SaveScreenToFile, with a region of the screen and an output size added. The size is checked
// against the device only when both sides are positive: 1920x0 skips the check and goes into the
// request as it is.
bool Renderer::SaveScreenToFileEx(const char* file, int32_t width, int32_t height, float uvX, float uvY, float uvWidth,
                                  float uvHeight, int32_t format, bool threading, common::AsyncData** task) {
    // Both sides given scale the picture to them once it is read back.
    if (width > 0 && height > 0 && !FitsDevice(width, height, "A screenshot")) {
        // This return never reaches StartScreenshot, which clears the pointer on the other path,
        // so it is cleared here too. A refused caller then never finds a stale task in it.
        if (task != nullptr) {
            *task = nullptr;
        }
        return false;
    }
    ScreenshotRequest request;
    request.form = ScreenshotRequest::Form::FileEx;
    request.path = file != nullptr ? file : "";
    request.fileFormat = format;
    request.userValue = threading ? 1 : 0;
    request.width = width;
    request.height = height;
    request.region = {uvX, uvY, uvWidth, uvHeight};
    return StartScreenshot(std::move(request), task);
}

// The request takes its own share of the vector, so the destination lives on until the request is
// done with it, even if the caller drops its pointer. The flags travel in userValue, the field the
// file forms use for threading.
bool Renderer::SaveScreenToArray(std::shared_ptr<std::vector<uint8_t>> pixels, int32_t width, int32_t height,
                                 int32_t flags, common::AsyncData** task) {
    ScreenshotRequest request;
    request.form = ScreenshotRequest::Form::Array;
    request.userValue = flags;
    request.width = width;
    request.height = height;
    request.array = std::move(pixels);
    return StartScreenshot(std::move(request), task);
}

// The result of StartScreenshot is dropped here. A caller that needs to know of a refusal can pass
// request, which is null after one.
void Renderer::SaveScreenshot(const char* path, int32_t format, int32_t userValue, common::AsyncData** request) {
    ScreenshotRequest made;
    made.path = path != nullptr ? path : "";
    made.fileFormat = format;
    made.userValue = userValue;
    StartScreenshot(std::move(made), request);
}

// False means that the device, the back buffer target or the texture's device side was lacking,
// and nothing was bound or copied. True means the copy was issued; its outcome is not looked at.
bool Renderer::SaveScreenToTexture(ITexture* texture) {
    device::ZuboDevice* device = owner.GetDevice();
    RenderTarget* back = BackBuffer();
    device::DeviceTexture* destination = texture != nullptr ? texture->GetDeviceTexture() : nullptr;
    if (device == nullptr || back == nullptr || destination == nullptr) {
        return false;
    }
    // The back buffer is bound for the copy only; a step drawing into another target keeps it.
    const device::DeviceRenderTarget* bound = device->GetRenderTarget();
    const device::DeviceRenderTarget* backTarget = back->GetDeviceTarget().Get();
    if (bound != backTarget) {
        device->SetRenderTarget(backTarget);
    }
    device->CopyTargetToTexture(0, math3d::_Rect<int>{}, destination, 0, 0, false);
    // The same test as before the copy: a target that was swapped out goes back, and a step
    // already drawing into the back buffer sees no rebinding.
    if (bound != backTarget) {
        device->SetRenderTarget(bound);
    }
    return true;
}

// Keeps one texture of the viewport's size and copies the back buffer into it. It is made on the
// first call and reused until the size changes.
void Renderer::CaptureOpaqueScene() {
    int32_t width = 0;
    int32_t height = 0;
    if (!GetViewportSize(&width, &height)) {
        return;
    }
    // A mode change leaves the texture at the old size: it is made again at the new one.
    if (opaqueMapTexture != nullptr) {
        uint32_t madeWidth = 0;
        uint32_t madeHeight = 0;
        opaqueMapTexture->GetSize(&madeWidth, &madeHeight);
        // With a texture made at 1280x720 and a viewport now at 1920x1080 the sides differ. The
        // release also nulls the pointer, which is what sends control into the creation below.
        if (madeWidth != static_cast<uint32_t>(width) || madeHeight != static_cast<uint32_t>(height)) {
            ReleaseOpaqueScene();
        }
    }
    if (opaqueMapTexture == nullptr) {
        opaqueMapTexture =
            CreateEmptyTexture("opaque_map", width, height, image::PixelFormat::A8R8G8B8.value, false, 1, 0, 0);
        // The pointer stays null after a failure, so the next capture tries again.
        if (opaqueMapTexture == nullptr) {
            return;
        }
    }
    SaveScreenToTexture(opaqueMapTexture);
}

void Renderer::ReleaseOpaqueScene() {
    if (opaqueMapTexture != nullptr) {
        opaqueMapTexture->Release();
        opaqueMapTexture = nullptr;
    }
}

// All the request forms end here. The task is cleared before anything can fail, so on false it is
// null; the request is moved into the service only once both the service and the device are known
// to exist.
bool Renderer::StartScreenshot(ScreenshotRequest request, common::AsyncData** task) {
    if (task != nullptr) {
        *task = nullptr;
    }
    device::ZuboDevice* device = owner.GetDevice();
    if (screenshots == nullptr || device == nullptr) {
        return false;
    }
    screenshots->Start(*device, std::move(request), task);
    return true;
}

}  // namespace zubo::render
