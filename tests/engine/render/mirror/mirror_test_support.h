/*
 * Sets up a renderer that mirror tests can use without the full engine. MirrorStand creates the
 * device owner, the target manager and the renderer, and registers its mirror services with the
 * process-wide registry for as long as it lives. Textures for targets come from
 * DeviceTextureFactory, which creates them on the device and wraps them in the reference-counted
 * TargetTexture.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_device_back_ends.h"
#include "engine/render/i_target_services.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/mirror/renderer_mirror_services.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/utils/ref_ptr.h"
#include "tests/support/null_texture.h"

namespace zubo::render::mirror_test {

// A renderable device texture of the factory's, counted; the last release deletes it.
class TargetTexture final : public zubo::testing::NullTexture {
public:
    TargetTexture(device::DeviceTexture* texture, uint32_t width, uint32_t height, image::PixelFormat format)
        : texture(texture), width(width), height(height), format(format) {}
    void AddRef() override { ++references; }
    // The object deletes itself, so it must come from new and must not be touched after the last
    // release. The count is a plain int and does not support use from several threads.
    void Release() override {
        if (--references == 0) {
            delete this;
        }
    }
    void GetSize(uint32_t* w, uint32_t* h) override {
        *w = width;
        *h = height;
    }
    image::PixelFormat GetFormat() override { return format; }
    void SetId(const char* value) override { name = value; }
    const char* GetName() override { return name.c_str(); }
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
    uint32_t width;
    uint32_t height;
    image::PixelFormat format;
    std::string name;
    // The first reference belongs to whoever called CreateEmptyTexture.
    int references = 1;
};

// Empty textures made straight on the device, as the texture manager would make them.
class DeviceTextureFactory final : public ITargetTextureFactory {
public:
    explicit DeviceTextureFactory(device::ZuboDevice& device) : device(device) {}
    // The last two arguments are ignored: each texture has one level and is made as a render
    // target.
    ITexture* CreateEmptyTexture(uint32_t width, uint32_t height, image::PixelFormat format, uint32_t,
                                 uint32_t) override {
        ++made;
        auto* texture = device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D), width, height, 1,
                                             false, format, true);
        // The device makes its storage on Init; without it a frame buffer has no colour to draw into.
        texture->Init(nullptr);
        return new TargetTexture(texture, width, height, format);
    }
    int made = 0;

private:
    // Only a reference, so the device has to outlive the factory.
    device::ZuboDevice& device;
};

// The renderer, its device owner and targets on the back ends' device with a back buffer of the size,
// serving the mirrors.
struct MirrorStand {
    // If the device cannot be created, the manager, renderer and services are still built, but
    // there is no texture factory. Callers must check created before they use the device.
    MirrorStand(std::unique_ptr<IDeviceBackEnds> ends, void* window, int width, int height) {
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::move(ends));
        RenderMode mode;
        mode.width = width;
        mode.height = height;
        mode.colorDepth = 32;
        created = owner->Create(window, false, mode);
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets);
        if (created) {
            factory = std::make_unique<DeviceTextureFactory>(*owner->GetDevice());
            targets->SetTextureFactory(factory.get());
        }
        services = std::make_unique<RendererMirrorServices>(*renderer, *owner, *targets);
        // The registry holds one services pointer, so a second stand would replace this one's, and
        // destroying either would clear it. Use one stand at a time.
        PlanarMirrorRegistry::Instance().SetServices(services.get());
    }
    // The body runs before the members are destroyed, so the registry lets go of the services
    // while they still exist.
    ~MirrorStand() { PlanarMirrorRegistry::Instance().SetServices(nullptr); }

    bool created = false;
    // Declared before the parts built on it and therefore destroyed after them.
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<DeviceTextureFactory> factory;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RendererMirrorServices> services;
};

// Gives back a reference instead of deleting, so a mirror can sit in a unique_ptr although it is
// reference counted.
struct MirrorDeleter {
    void operator()(PlanarMirror* mirror) const { mirror->Release(); }
};
using MirrorPtr = std::unique_ptr<PlanarMirror, MirrorDeleter>;

}  // namespace zubo::render::mirror_test
