// The numbered render targets scripts and extensions make, select and release through the renderer.
#include "engine/render/d3d_device.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"

namespace zubo::render {
namespace {

// Turns a failed creation into 0, the number the register methods return for no target.
uint8_t IdOf(const RenderTarget* target) { return target != nullptr ? target->GetId() : 0; }

}  // namespace

uint8_t Renderer::RegisterRenderTarget(ITexture* destination, ITexture* target, uint64_t depthFormat,
                                       uint32_t cubeFace) {
    return IdOf(targets.CreateTarget("texture_target", destination, target, image::PixelFormat(depthFormat),
                                     static_cast<uint8_t>(cubeFace)));
}

uint8_t Renderer::RegisterRenderTargetSurface(ITexture* destination, uint32_t width, uint32_t height,
                                              uint64_t colorFormat, uint64_t depthFormat, uint32_t multisample,
                                              uint32_t cubeFace) {
    // Refused before any target is made. The unsigned sides widen to 64 bits in the call, so a
    // huge one stays huge instead of turning negative.
    if (!FitsDevice(width, height, "A render target surface")) {
        return 0;
    }
    return IdOf(targets.CreateSurfaceTarget("surface_target", destination, width, height,
                                            image::PixelFormat(colorFormat), image::PixelFormat(depthFormat),
                                            multisample, static_cast<uint8_t>(cubeFace)));
}

// A target with neither a destination nor a colour texture, and with a default-constructed depth
// format.
uint8_t Renderer::CreateScreenView() {
    return IdOf(targets.CreateTarget("screen_view", nullptr, nullptr, image::PixelFormat{}, 0));
}

void Renderer::ReleaseView(uint8_t id) { UnregisterRenderTarget(id); }

IRenderTarget* Renderer::GetRenderTarget(uint8_t id) { return targets.GetTarget(id); }

IRenderTarget* Renderer::FindRenderTarget(const char* name) {
    return name != nullptr ? targets.FindTarget(name) : nullptr;
}

// Clears the renderer's own uses of the target before the manager releases it, so the release must
// stay last. An unknown number and the back buffer's are ignored.
void Renderer::UnregisterRenderTarget(uint8_t id) {
    RenderTarget* target = targets.GetTarget(id);
    // The back buffer outlives every script.
    if (target == nullptr || id == kBackBufferTargetId) {
        return;
    }
    // The default must name a live target, so it falls back to the back buffer.
    if (defaultTargetId == id) {
        defaultTargetId = kBackBufferTargetId;
    }
    // Entries of this frame that would draw into it are dropped rather than left pointing at it.
    for (Entry& entry : entries) {
        // Custom steps are left as they are, even when they name this target. The others lose the
        // scene context along with the target.
        if (entry.target == target && entry.kind != kCustomStepKind) {
            entry.target = nullptr;
            entry.sceneContext = nullptr;
        }
    }
    targets.ReleaseTarget(id);
}

bool Renderer::SetCurrentRenderTarget(uint8_t id) { return SetRenderTarget(id); }

// Writes both sides even when it returns false, so neither pointer may be null. False means that a
// side is not positive, as in a mode of 0x0; CaptureOpaqueScene then skips its copy.
bool Renderer::GetViewportSize(int32_t* width, int32_t* height) {
    const RenderMode& mode = *owner.GetMode();
    *width = mode.width;
    *height = mode.height;
    return mode.width > 0 && mode.height > 0;
}

}  // namespace zubo::render
