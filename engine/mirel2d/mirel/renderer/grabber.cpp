/*
 * Redirects drawing into a texture through an off-screen target that grab creates and keeps
 * together with its pixel size. beforeRender switches the device to that target and afterRender
 * switches it back, so the two calls belong in pairs.
 */
#include "engine/mirel2d/mirel/renderer/grabber.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {

namespace {

constexpr uint32_t kClearColour = 1;
constexpr uint32_t kClearColourDepthStencil = 7;

}  // namespace

Grabber::~Grabber() { logWithLevel(20, "deallocing Grabber: %p", static_cast<void*>(this)); }

void Grabber::grab(Texture2D* texture, uint32_t depthFlags) {
    hal::Renderer* device = hal::getRenderer();
    // Returning here leaves an earlier target and its size in place.
    if (device == nullptr || texture == nullptr || !texture->getHalTexture()) {
        return;
    }
    target = device->createOffscreenRenderTarget(texture->getHalTexture(), depthFlags);
    const Size size = texture->getContentSizeInPixels();
    width = static_cast<int32_t>(size.width);
    height = static_cast<int32_t>(size.height);
}

void Grabber::beforeRender(Texture2D*) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || !target) {
        return;
    }
    // The switch comes first so that the clear and the viewport apply to the texture, not to the
    // target that was current before.
    device->setRenderTarget(target);
    device->clear(target->hasDepthSurface() ? kClearColourDepthStencil : kClearColour, Color4F(0, 0, 0, 0), 1.0f, 0);
    device->setViewport(0, 0, width, height);
}

void Grabber::afterRender(Texture2D*) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || !target) {
        return;
    }
    device->setRenderTarget(nullptr);
}

}  // namespace mirel2d
