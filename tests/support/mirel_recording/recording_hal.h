#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"

namespace zubo::testing {

// Keeps the four state groups and notes each application ("depth", "stencil", "blend",
// "raster") in order.
class RecordingRenderStates : public mirel2d::hal::RenderStates {
public:
    void setDepthState(const mirel2d::hal::DepthStateDesc* desc) override { Apply(depth, desc, "depth"); }
    void setStencilState(const mirel2d::hal::StencilStateDesc* desc) override { Apply(stencil, desc, "stencil"); }
    void setBlendState(const mirel2d::hal::BlendStateDesc* desc) override { Apply(blend, desc, "blend"); }
    void setRasterState(const mirel2d::hal::RasterStateDesc* desc) override { Apply(raster, desc, "raster"); }
    mirel2d::hal::DepthStateDesc getDepthState() const override { return depth; }
    mirel2d::hal::StencilStateDesc getStencilState() const override { return stencil; }
    mirel2d::hal::BlendStateDesc getBlendState() const override { return blend; }
    mirel2d::hal::RasterStateDesc getRasterState() const override { return raster; }

    mirel2d::hal::DepthStateDesc depth;
    mirel2d::hal::StencilStateDesc stencil;
    mirel2d::hal::BlendStateDesc blend;
    mirel2d::hal::RasterStateDesc raster;
    std::vector<std::string> applied;

private:
    template <class Desc>
    void Apply(Desc& stored, const Desc* desc, const char* group) {
        if (desc != nullptr) {
            stored = *desc;
        }
        applied.push_back(group);
    }
};

// Keeps the bytes of each level as uploaded (4 bytes a pixel), its parameters and its bindings.
class RecordingHalTexture : public mirel2d::hal::Texture2D {
public:
    RecordingHalTexture(int32_t width, int32_t height, int32_t formatCode)
        : width(width), height(height), formatCode(formatCode) {}

    void getSize(int32_t* outWidth, int32_t* outHeight) const override {
        *outWidth = width;
        *outHeight = height;
    }
    uint32_t getFormatCode() const override { return static_cast<uint32_t>(formatCode); }
    void updateData(int32_t level, const void* data) override { updateSubData(level, 0, 0, 0, 0, data); }
    void updateSubData(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height, const void* data) override;
    void setTexParameters(int32_t filter, int32_t wrapS, int32_t wrapT) override {
        parameters = {filter, wrapS, wrapT};
    }
    void bind(int32_t stage) override { boundStages.push_back(stage); }
    uint64_t getEngineFormat() const override { return static_cast<uint64_t>(formatCode); }

    // Level 0's pixels, row by row, 4 bytes each.
    std::vector<uint8_t> pixels;
    std::vector<int32_t> parameters;
    std::vector<int32_t> boundStages;
    int uploads = 0;
    const int32_t width;
    const int32_t height;
    const int32_t formatCode;
};

// Keeps its bytes.
template <class Interface>
class RecordingDeviceBuffer : public Interface {
public:
    explicit RecordingDeviceBuffer(const void* data, uint32_t size)
        : bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data != nullptr ? size : 0)) {
        bytes.resize(size);
    }

    void release() override { valid = false; }
    bool isValid() const override { return valid; }
    uint32_t getSize() const override { return static_cast<uint32_t>(bytes.size()); }
    void updateData(const void* data, uint32_t size, uint32_t offset) override {
        if (data != nullptr && size > 0 && offset <= bytes.size() && size <= bytes.size() - offset) {
            const auto* source = static_cast<const uint8_t*>(data);
            std::copy(source, source + size, bytes.begin() + offset);
        }
    }
    bool map(uint32_t offset, uint32_t size, void** out) override {
        if (offset > bytes.size() || size > bytes.size() - offset) {
            return false;
        }
        *out = bytes.data() + offset;
        return true;
    }
    bool unmap() override { return true; }

    std::vector<uint8_t> bytes;
    bool valid = true;
};

class RecordingBufferSlots : public mirel2d::hal::BufferSlots {
public:
    explicit RecordingBufferSlots(int32_t layout) : layout(layout) {}
    int32_t getSlotCount() const override { return static_cast<int32_t>(buffers.size()); }
    void setBuffer(int32_t slot, const std::shared_ptr<mirel2d::hal::VertexBuffer>& buffer) override {
        buffers.at(static_cast<size_t>(slot)) = buffer;
    }

    const int32_t layout;
    std::vector<std::shared_ptr<mirel2d::hal::VertexBuffer>> buffers =
        std::vector<std::shared_ptr<mirel2d::hal::VertexBuffer>>(1);
};

class RecordingOffscreenTarget : public mirel2d::hal::OffscreenRenderTarget {
public:
    RecordingOffscreenTarget(std::shared_ptr<mirel2d::hal::Texture2D> texture, uint32_t depthFormat)
        : texture(std::move(texture)), depthFormat(depthFormat) {}
    bool hasDepthSurface() const override { return depthFormat != 0; }

    const std::shared_ptr<mirel2d::hal::Texture2D> texture;
    const uint32_t depthFormat;
};

// A device layer that records what it is asked; the process-wide one while it lives.
class RecordingHalRenderer : public mirel2d::hal::Renderer {
public:
    struct Clear {
        uint32_t flags;
        mirel2d::Color4F color;
        float depth;
        int32_t stencil;
    };
    struct Area {
        int32_t x, y, width, height;
        bool operator==(const Area&) const = default;
    };

    RecordingHalRenderer();
    ~RecordingHalRenderer() override;
    RecordingHalRenderer(const RecordingHalRenderer&) = delete;
    RecordingHalRenderer& operator=(const RecordingHalRenderer&) = delete;

    void clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) override {
        clears.push_back({flags, color, depth, stencil});
    }
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override {
        viewports.push_back({x, y, width, height});
    }
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override {
        scissors.push_back({x, y, width, height});
    }
    std::shared_ptr<mirel2d::hal::RenderStates> getRenderStates() override { return states; }
    mirel2d::hal::HighLevelLanguage getShaderLanguage() override { return language; }
    std::shared_ptr<mirel2d::hal::Texture2D> createTextureWithUsage(int32_t width, int32_t height, int32_t formatCode,
                                                                    uint32_t usage) override;
    std::shared_ptr<mirel2d::hal::VertexBuffer> createVertexBuffer(const void* data, uint32_t size) override;
    std::shared_ptr<mirel2d::hal::IndexBuffer> createIndexBuffer(const void* data, uint32_t size) override;
    std::shared_ptr<mirel2d::hal::BufferSlots> createBufferSlots(int32_t vertexLayout) override;
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> createOffscreenRenderTarget(
        const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) override;
    void setRenderTarget(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target) override {
        currentTarget = target;
    }
    void drawArrays(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                    int32_t start, int32_t count) override;
    void drawElements(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                      const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start, int32_t count) override;

    // One draw with the target and the four state groups current when it was made.
    struct Draw {
        mirel2d::hal::PrimitiveType primitive;
        std::shared_ptr<mirel2d::hal::BufferSlots> slots;
        std::shared_ptr<mirel2d::hal::IndexBuffer> indices;
        int32_t start;
        int32_t count;
        std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> target;
        mirel2d::hal::DepthStateDesc depth;
        mirel2d::hal::StencilStateDesc stencil;
        mirel2d::hal::BlendStateDesc blend;
        mirel2d::hal::RasterStateDesc raster;
    };

    std::shared_ptr<RecordingRenderStates> states = std::make_shared<RecordingRenderStates>();
    mirel2d::hal::HighLevelLanguage language = mirel2d::hal::HighLevelLanguage::kGlsl;
    std::vector<Clear> clears;
    std::vector<Area> viewports;
    std::vector<Area> scissors;
    std::vector<Draw> draws;
    std::vector<std::shared_ptr<RecordingHalTexture>> textures;
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> currentTarget;

private:
    void record(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start, int32_t count);

    mirel2d::hal::Renderer* previous;
};

}  // namespace zubo::testing
