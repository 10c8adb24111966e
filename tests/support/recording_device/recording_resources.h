/*
 * Provides in-memory doubles for the resources a device hands out. Vertex and index buffers share
 * one template with a real byte store: Init sizes and fills it, Lock points into it, Update copies
 * into it and Bytes reads it back. Init has to come first, since until then the store is empty and
 * a Lock or Update of any bytes fails the range check. Textures, surfaces and targets keep no
 * pixels of their own, and the uniform buffer is a bare byte array without a log.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/device_uniform_buffer.h"
#include "tests/support/recording_device/call_log.h"

namespace zubo::testing {

// A buffer that keeps its bytes and records Init, Lock, Unlock, Update and its destruction as
// "<kind>::<operation>".
template <typename Base>
class RecordingBuffer final : public Base {
public:
    // `kind` becomes the prefix of the log lines and is copied into a string, so the caller's text
    // need not outlive the call.
    RecordingBuffer(std::shared_ptr<CallLog> log, const char* kind, uint32_t size, uint32_t usage)
        : Base(size, usage), log(std::move(log)), kind(kind) {}
    // `this->` is required because the base is a template parameter, and its members are not found
    // by plain name.
    ~RecordingBuffer() override { log->Append(kind + "::Destroy", FormatArgs(this->size)); }

    void Init(const void* data) override {
        log->Append(kind + "::Init", FormatArgs(data != nullptr));
        // Zero-filling first gives a buffer without initial data known contents, and a second Init
        // wipes what the first left.
        bytes.assign(this->size, 0);
        if (data != nullptr) {
            // Given data must hold at least `size` bytes, as the whole buffer is copied.
            std::copy_n(static_cast<const uint8_t*>(data), this->size, bytes.begin());
        }
    }
    // Null for size 0, before Init, and for a range outside the buffer.
    void* Lock(unsigned offset, unsigned size, bool discard) override {
        // The call is logged before the range check, so a refused lock shows up too. `discard` is
        // logged but leaves the old bytes in place.
        log->Append(kind + "::Lock", FormatArgs(offset, size, discard));
        return size == 0 || !InRange(offset, size) ? nullptr : bytes.data() + offset;
    }
    // Nothing needs copying back, because writes through the locked pointer went straight into the
    // store.
    void Unlock(unsigned offset, unsigned size) override { log->Append(kind + "::Unlock", FormatArgs(offset, size)); }
    void Update(unsigned offset, unsigned size, const void* data) override {
        log->Append(kind + "::Update", FormatArgs(offset, size));
        // A null source or a range outside the buffer leaves the bytes unchanged, though the call
        // has been logged.
        if (size != 0 && data != nullptr && InRange(offset, size)) {
            std::copy_n(static_cast<const uint8_t*>(data), size, bytes.begin() + offset);
        }
    }

    // Empty until Init.
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    // Subtracting avoids the wrap that offset + size could have in 32 bits. For 16 bytes, offset 4
    // and size 0xFFFFFFFF would add up to 3 and pass, whereas 16 - 4 = 12 refuses it. The first
    // test keeps the subtraction from going below zero.
    bool InRange(unsigned offset, unsigned size) const {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }

    std::shared_ptr<CallLog> log;
    std::string kind;
    // Pointers from Lock lead into this vector, so they must not be used after another Init, which
    // may reallocate it.
    std::vector<uint8_t> bytes;
};

using RecordingVertexBuffer = RecordingBuffer<device::DeviceVertexBuffer>;
using RecordingIndexBuffer = RecordingBuffer<device::DeviceIndexBuffer>;

// A texture that keeps its description and records its operations and its destruction (with its width) as
// "Texture::<operation>".
class RecordingTexture final : public device::DeviceTexture {
public:
    RecordingTexture(std::shared_ptr<CallLog> log, device::TextureKind kind, uint32_t width, uint32_t height,
                     uint32_t depth, uint32_t mipLevels, image::PixelFormat format, bool renderable);
    ~RecordingTexture() override;

    void Init(std::shared_ptr<image::Pyramid> levels) override;
    void Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                std::shared_ptr<image::VolumeData> volume, bool flag) override;
    void GetPixelsData(void* destination) override;
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override { return nullptr; }

    // The levels the last Init was given, and the plane of the last Update.
    std::shared_ptr<image::Pyramid> levels;
    std::shared_ptr<image::SurfaceData> updated;

private:
    std::shared_ptr<CallLog> log;
};

// A surface with a size of its own or one on a texture's level and face, depending on the
// constructor; it logs its Init as "RenderSurface::Init" but not its destruction.
class RecordingRenderSurface final : public device::DeviceRenderSurface {
public:
    RecordingRenderSurface(std::shared_ptr<CallLog> log, uint32_t width, uint32_t height, image::PixelFormat format,
                           uint32_t multisample);
    RecordingRenderSurface(std::shared_ptr<CallLog> log, device::DeviceTexture* texture, uint32_t level, uint32_t face);
    void Init() override;

private:
    std::shared_ptr<CallLog> log;
};

// Passes its colour and depth surfaces on to the base and logs its Init as "RenderTarget::Init".
class RecordingRenderTarget final : public device::DeviceRenderTarget {
public:
    RecordingRenderTarget(std::shared_ptr<CallLog> log, const RefPtr<device::DeviceRenderSurface>* colors,
                          unsigned count, RefPtr<device::DeviceRenderSurface> depth,
                          RefPtr<device::DeviceRenderSurface> depthSecond);
    void Init() override;

private:
    std::shared_ptr<CallLog> log;
};

// Has no log, so whoever locks or unlocks it must do the recording.
class RecordingUniformBuffer final : public device::DeviceUniformBuffer {
public:
    // The bytes start as zeros and are usable at once, with no Init needed.
    explicit RecordingUniformBuffer(unsigned size) : bytes(size) {}
    std::vector<uint8_t> bytes;
};

}  // namespace zubo::testing
