/*
 * Replaces the GPU device layer with objects that keep plain bytes and logs in memory, to be read
 * back after the code under test has run. The renderer hands out the textures, buffers, slots,
 * targets and shaders, and puts clears, viewports, scissors, uniform writes and draws into public
 * containers. Its sets of missing files, rejected sources and unsupported formats steer which
 * requests fail, so they must be filled before the request is made. Shaders point back to their
 * renderer without owning it, so the renderer has to outlive their loading.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace zubo::testing {

// Keeps the four state groups and notes each application ("depth", "stencil", "blend",
// "raster") in order.
class RecordingRenderStates : public mirel2d::hal::RenderStates {
public:
    // The four setters differ only in the group they fill and the name they log; passing null logs
    // the call without touching the group.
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
    // Grows by one entry a call across all four groups, so it shows their relative order:
    // setBlendState(&b) followed by setDepthState(nullptr) leaves "blend", "depth".
    std::vector<std::string> applied;

private:
    // Desc is deduced from both the stored group and the pointer, so pairing a group with another
    // group's descriptor does not compile.
    template <class Desc>
    void Apply(Desc& stored, const Desc* desc, const char* group) {
        // Null keeps the stored values, but the name is still logged below, so the log counts
        // calls and not changes.
        if (desc != nullptr) {
            stored = *desc;
        }
        applied.push_back(group);
    }
};

// Keeps the bytes of level 0 as uploaded (pixelBytes a pixel: the format's, 4 for block and unknown
// formats), its parameters and its bindings, and every uploaded rectangle.
class RecordingHalTexture : public mirel2d::hal::Texture2D {
public:
    RecordingHalTexture(int32_t width, int32_t height, int32_t formatCode)
        : width(width), height(height), formatCode(formatCode) {}

    void getSize(int32_t* outWidth, int32_t* outHeight) const override {
        *outWidth = width;
        *outHeight = height;
    }
    uint32_t getFormatCode() const override { return static_cast<uint32_t>(formatCode); }
    // A zero width and height mark a whole level, so full and partial uploads run through the same
    // method and need no second path for logging.
    void updateData(int32_t level, const void* data) override { updateSubData(level, 0, 0, 0, 0, data); }
    void updateSubData(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height, const void* data) override;
    void generateMipmap() override { ++mipmapGenerations; }
    // Only the latest triple is kept, while the counter goes up even when the same values are set
    // again; together they show redundant applications.
    void setTexParameters(int32_t filter, int32_t wrapS, int32_t wrapT) override {
        parameters = {filter, wrapS, wrapT};
        ++parameterApplications;
    }
    void bind(int32_t stage) override { boundStages.push_back(stage); }
    // Zero means that no image format was set, and the creation code answers instead: engineFormat
    // 0 with formatCode 37 gives 37.
    uint64_t getEngineFormat() const override {
        return engineFormat != 0 ? engineFormat : static_cast<uint64_t>(formatCode);
    }

    // Level 0's pixels, row by row, pixelBytes each.
    std::vector<uint8_t> pixels;
    size_t pixelBytes = 4;
    // x, y, width and height of each upload (0, 0 for a whole level).
    std::vector<std::array<int32_t, 4>> uploadedRegions;
    // Filter, wrapS and wrapT in that order; empty until setTexParameters is first called, so
    // check the size before indexing.
    std::vector<int32_t> parameters;
    // One entry for each bind, repeats included: binding to stage 0, 1 and 0 again leaves 0, 1, 0.
    std::vector<int32_t> boundStages;
    int uploads = 0;
    // Textures made from images: the image's format and its number of levels.
    uint64_t engineFormat = 0;
    int levels = 1;
    int mipmapGenerations = 0;
    int parameterApplications = 0;
    const int32_t width;
    const int32_t height;
    const int32_t formatCode;
};

// Keeps its bytes.
template <class Interface>
class RecordingDeviceBuffer : public Interface {
public:
    // With null data the end pointer equals the start, so the copied range is empty and size is
    // not used to read through null.
    explicit RecordingDeviceBuffer(const void* data, uint32_t size)
        : bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data != nullptr ? size : 0)) {
        // Changes nothing when data was given; for null data it grows the empty vector to size
        // zero bytes, so (nullptr, 16) makes a buffer of 16 zeroes.
        bytes.resize(size);
    }

    // Only the flag changes. The bytes stay, so what was uploaded can still be examined after a
    // release.
    void release() override { valid = false; }
    bool isValid() const override { return valid; }
    uint32_t getSize() const override { return static_cast<uint32_t>(bytes.size()); }
    void updateData(const void* data, uint32_t size, uint32_t offset) override {
        // The offset is tested first so that the unsigned subtraction cannot wrap. In a 16-byte
        // buffer, offset 12 takes 4 bytes; 5 bytes would run past the end, and the whole update is
        // dropped without a partial copy or an error.
        if (data != nullptr && size > 0 && offset <= bytes.size() && size <= bytes.size() - offset) {
            const auto* source = static_cast<const uint8_t*>(data);
            std::copy(source, source + size, bytes.begin() + offset);
        }
    }
    // Gives out a pointer into the vector itself, so writes through it land at once and unmap has
    // nothing to copy back. On failure the out pointer is left untouched. For 16 bytes, offset 16
    // with size 0 succeeds as an empty range and offset 17 fails.
    bool map(uint32_t offset, uint32_t size, void** out) override {
        if (offset > bytes.size() || size > bytes.size() - offset) {
            return false;
        }
        *out = bytes.data() + offset;
        return true;
    }
    bool unmap() override { return true; }

    // No method changes the length after construction, which keeps mapped pointers valid; resizing
    // this from outside may move the storage and break them.
    std::vector<uint8_t> bytes;
    bool valid = true;
};

class RecordingBufferSlots : public mirel2d::hal::BufferSlots {
public:
    // Starts with a single slot holding no buffer. No method here adds slots, so a test that needs
    // more must resize buffers itself.
    explicit RecordingBufferSlots(int32_t layout) : layout(layout), buffers(1) {}
    int32_t getSlotCount() const override { return static_cast<int32_t>(buffers.size()); }
    void setBuffer(int32_t slot, const std::shared_ptr<mirel2d::hal::VertexBuffer>& buffer) override {
        // The checked access throws std::out_of_range for a slot that does not exist; a negative
        // slot turns into a huge index in the cast and throws as well.
        buffers.at(static_cast<size_t>(slot)) = buffer;
    }
    // The layout it was made for.
    uint32_t getSlotValue() const override { return static_cast<uint32_t>(layout); }

    const int32_t layout;
    std::vector<std::shared_ptr<mirel2d::hal::VertexBuffer>> buffers;
};

class RecordingOffscreenTarget : public mirel2d::hal::OffscreenRenderTarget {
public:
    RecordingOffscreenTarget(std::shared_ptr<mirel2d::hal::Texture2D> texture, uint32_t depthFormat)
        : texture(std::move(texture)), depthFormat(depthFormat) {}
    // A depth format of zero stands for a target without a depth surface; any other value counts
    // as having one.
    bool hasDepthSurface() const override { return depthFormat != 0; }

    // Shares ownership, so the colour texture lives at least as long as the target, even when its
    // creator lets go of it.
    const std::shared_ptr<mirel2d::hal::Texture2D> texture;
    const uint32_t depthFormat;
};

// Declared ahead because the shader stores a pointer to the renderer, while the renderer's inline
// createShader needs the shader's full definition.
class RecordingHalRenderer;

// Keeps its source, file, name and defines. A file the renderer lists as missing, or a source it
// rejects, is refused.
class RecordingShader : public mirel2d::hal::Shader {
public:
    RecordingShader(mirel2d::hal::ShaderKind kind, const RecordingHalRenderer* owner) : kind(kind), owner(owner) {}

    bool setSource(const std::string& text) override;
    bool loadSourceFile(const std::string& path) override;
    void setName(const std::string& value) override { name = value; }
    // Only the exact text "1" is kept as true; "0" and "2" both become false, and the text itself
    // is lost. Adding a define again replaces its earlier value.
    void addDefine(const std::string& define, const std::string& value) override { defines[define] = value == "1"; }

    const mirel2d::hal::ShaderKind kind;
    std::string source;
    std::string file;
    std::string name;
    std::map<std::string, bool> defines;

private:
    // Not owned, and nothing here keeps the renderer alive, so a shader must not be given a source
    // or file once its renderer is destroyed.
    const RecordingHalRenderer* owner;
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
        // Compares all four numbers, which lets a test match a logged area, or a whole list of
        // them, against expected values.
        bool operator==(const Area&) const = default;
    };

    RecordingHalRenderer();
    ~RecordingHalRenderer() override;
    // Shaders keep the address of the renderer that made them, so a copy would not be the owner
    // that they consult.
    RecordingHalRenderer(const RecordingHalRenderer&) = delete;
    RecordingHalRenderer& operator=(const RecordingHalRenderer&) = delete;

    void getLimits(int32_t* maxTextureSize, int32_t* maxSamples) override {
        *maxTextureSize = limitTextureSize;
        *maxSamples = limitSamples;
    }
    bool isEngineFormatSupported(uint64_t engineFormat) override { return unsupportedFormats.count(engineFormat) == 0; }
    bool isPixelFormatSupported(mirel2d::TexturePixelFormat format) override {
        return unsupportedPixelFormats.count(format) == 0;
    }
    uint64_t getFallbackFormat() override { return fallbackFormat; }
    std::shared_ptr<mirel2d::hal::Texture2D> createTexture(int32_t width, int32_t height,
                                                           uint64_t engineFormat) override {
        // Shares the path of render textures, with usage 0. The cast keeps the low 32 bits: 37
        // stays 37, and anything above bit 31 is not recorded.
        return createTextureWithUsage(width, height, static_cast<int32_t>(engineFormat), 0);
    }
    // Level 0's bytes as they are; empty for a format listed as unsupported.
    std::shared_ptr<mirel2d::hal::Texture2D> createTextureFromImage(const mirel2d::Image& image) override;
    // Always fails, whatever the path, so callers see the outcome of a file that could not be
    // loaded.
    std::shared_ptr<mirel2d::hal::Texture2D> createTextureFromFile(const std::string&) override { return nullptr; }
    std::shared_ptr<mirel2d::hal::Texture2D> createRenderTexture(int32_t width, int32_t height, int32_t formatCode,
                                                                 uint32_t usage) override {
        return createTextureWithUsage(width, height, formatCode, usage);
    }
    void getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    std::shared_ptr<mirel2d::hal::Shader> createShader(mirel2d::hal::ShaderKind kind) override {
        return std::make_shared<RecordingShader>(kind, this);
    }
    // Fills both shaders with the effect's name; an effect listed as missing fails.
    bool createShaderWithEffectFile(const std::string& effectFile,
                                    const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                    const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) override;
    void useProgram(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                    const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) override;
    void queryShaderConstantInfo(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                 const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                 std::vector<mirel2d::hal::Uniform>* out) override;
    void setUniformTexture(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                           const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                           const mirel2d::hal::Uniform* uniform, mirel2d::hal::Texture2D* texture) override;
    void setUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                         const std::shared_ptr<mirel2d::hal::Shader>& pixelShader, const mirel2d::hal::Uniform* uniform,
                         const void* data) override;
    void getUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                         const std::shared_ptr<mirel2d::hal::Shader>& pixelShader, const mirel2d::hal::Uniform* uniform,
                         void* data) override;
    // Held and not run on this call; the list shares ownership, so a test can take the job out and
    // run it when it chooses.
    void runAsyncJob(const std::shared_ptr<mirel2d::hal::AsyncJob>& job) override { jobs.push_back(job); }
    int32_t getVertexBufferSize() override { return vertexBufferSize; }
    void setVertexBufferSize(int32_t size) override { vertexBufferSize = size; }

    void clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) override {
        clears.push_back({flags, color, depth, stencil});
    }
    // The list keeps each call in order, repeats included, while viewport holds just the latest
    // one.
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override {
        viewports.push_back({x, y, width, height});
        viewport = {x, y, width, height};
    }
    // Unlike the viewport, there is no separate current value: the latest scissor is the last
    // entry of the list.
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override {
        scissors.push_back({x, y, width, height});
    }
    // Hands out the same object each time, so states set through the result are visible in the
    // public member.
    std::shared_ptr<mirel2d::hal::RenderStates> getRenderStates() override { return states; }
    mirel2d::hal::HighLevelLanguage getShaderLanguage() override { return language; }
    std::shared_ptr<mirel2d::hal::Texture2D> createTextureWithUsage(int32_t width, int32_t height, int32_t formatCode,
                                                                    uint32_t usage) override;
    std::shared_ptr<mirel2d::hal::VertexBuffer> createVertexBuffer(const void* data, uint32_t size) override;
    std::shared_ptr<mirel2d::hal::IndexBuffer> createIndexBuffer(const void* data, uint32_t size) override;
    std::shared_ptr<mirel2d::hal::BufferSlots> createBufferSlots(int32_t vertexLayout) override;
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> createOffscreenRenderTarget(
        const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) override;
    // Not logged as a call of its own: the target shows up in the draws made while it is current.
    // The member shares ownership, so the target stays alive until another replaces it.
    void setRenderTarget(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target) override {
        currentTarget = target;
    }
    // The target texture's uploaded pixels; false when they are not width x height.
    bool readBackColor(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target, int32_t width,
                       int32_t height, uint8_t* rgba) override;
    void drawArrays(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                    int32_t start, int32_t count) override;
    void drawElements(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                      const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start, int32_t count) override;

    // One draw with the target and the four state groups current when it was made.
    struct Draw {
        mirel2d::hal::PrimitiveType primitive;
        // A shared pointer and not a snapshot: putting another buffer into these slots later also
        // changes what this record shows. The state groups below are held by value and stay as
        // they were.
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

    // One value written to a constant: the pair's vertex shader, the constant and its bytes.
    struct UniformWrite {
        // An address for telling shaders apart; it does not keep the shader alive, so compare it
        // and do not follow it after the shader may be gone.
        const mirel2d::hal::Shader* vertexShader;
        std::string name;
        std::vector<uint8_t> bytes;
        const mirel2d::hal::Texture2D* texture;
    };
    using ShaderPair = std::pair<const mirel2d::hal::Shader*, const mirel2d::hal::Shader*>;

    // The bytes of the pair's constant with the index (zeroes when never written).
    std::vector<uint8_t> ValueOf(const ShaderPair& pair, int32_t index) const;

    std::shared_ptr<RecordingRenderStates> states = std::make_shared<RecordingRenderStates>();
    // The constants every pair reports, unless the pair's vertex file has its own table.
    std::vector<mirel2d::hal::Uniform> constants;
    std::map<std::string, std::vector<mirel2d::hal::Uniform>> constantsByVertexFile;
    // This set and the three after it start empty, so no request is refused on their account until
    // a test adds an entry.
    std::set<std::string> missingFiles;
    std::set<std::string> rejectedSources;
    std::set<uint64_t> unsupportedFormats;
    std::set<mirel2d::TexturePixelFormat> unsupportedPixelFormats;
    uint64_t fallbackFormat = 37;
    int32_t limitTextureSize = 4096;
    int32_t limitSamples = 4;
    int32_t vertexBufferSize = 0;
    // All zeroes until the first setViewport, unless a test assigns it directly.
    Area viewport{0, 0, 0, 0};
    std::vector<ShaderPair> programsUsed;
    std::vector<UniformWrite> uniformWrites;
    // Keyed by vertex shader, pixel shader and constant index, so index 0 of two pairs has
    // separate bytes. The keys are bare addresses: keep the shaders alive while their values
    // matter, since a new shader may reuse a freed address.
    std::map<std::tuple<const mirel2d::hal::Shader*, const mirel2d::hal::Shader*, int32_t>, std::vector<uint8_t>>
        uniformValues;
    std::vector<std::shared_ptr<mirel2d::hal::AsyncJob>> jobs;
    mirel2d::hal::HighLevelLanguage language = mirel2d::hal::HighLevelLanguage::kGlsl;
    std::vector<Clear> clears;
    std::vector<Area> viewports;
    std::vector<Area> scissors;
    std::vector<Draw> draws;
    // Shares ownership, so a listed texture outlives its last user and its uploads and bindings
    // can still be read.
    std::vector<std::shared_ptr<RecordingHalTexture>> textures;
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> currentTarget;

private:
    void record(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start, int32_t count);

    mirel2d::hal::Renderer* previous;
};

}  // namespace zubo::testing
