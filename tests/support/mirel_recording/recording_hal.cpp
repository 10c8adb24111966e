/*
 * Implements a device layer that keeps records in memory in place of drawing: programs used,
 * uniform writes, textures and draws go into containers that tests can inspect. Constructing the
 * renderer installs it as the current layer and destroying it puts the previous one back, so
 * overlapping instances must end in reverse order. Shaders ask their owner's sets of rejected
 * sources and missing files whether to fail. Uploaded bytes are kept per texture, and
 * readBackColor() copies them out for an offscreen target.
 */
#include "tests/support/mirel_recording/recording_hal.h"

#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::testing {

// The initialiser reads the current layer before the body replaces it; after the replacement,
// previous would be this object itself.
RecordingHalRenderer::RecordingHalRenderer() : previous(mirel2d::hal::getRenderer()) {
    mirel2d::hal::setRenderer(this);
}

RecordingHalRenderer::~RecordingHalRenderer() { mirel2d::hal::setRenderer(previous); }

bool RecordingShader::setSource(const std::string& text) {
    // A rejected text leaves the earlier source in place.
    if (owner->rejectedSources.count(text) != 0) {
        return false;
    }
    source = text;
    return true;
}

bool RecordingShader::loadSourceFile(const std::string& path) {
    if (owner->missingFiles.count(path) != 0) {
        return false;
    }
    file = path;
    // No file is read: the path "a.vs" gives the source "file a.vs". The path is also kept in
    // file, the key by which queryShaderConstantInfo() finds a shader's own constants.
    source = "file " + path;
    return true;
}

void RecordingHalRenderer::getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    *x = viewport.x;
    *y = viewport.y;
    *width = viewport.width;
    *height = viewport.height;
}

bool RecordingHalRenderer::createShaderWithEffectFile(const std::string& effectFile,
                                                      const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                                      const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) {
    if (missingFiles.count(effectFile) != 0) {
        return false;
    }
    vertexShader->setName(effectFile);
    pixelShader->setName(effectFile);
    // Both shaders get the same text, "effect a.fx" for the file "a.fx", so rejecting that text
    // makes the whole effect fail. The names are set by then, and a failing vertex shader keeps
    // the pixel shader's source from being set.
    return vertexShader->setSource("effect " + effectFile) && pixelShader->setSource("effect " + effectFile);
}

void RecordingHalRenderer::useProgram(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                      const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) {
    // Stores raw pointers, which do not keep the shaders alive. The uniform calls below come
    // through here too, so the list also holds their uses, repeats included.
    programsUsed.emplace_back(vertexShader.get(), pixelShader.get());
}

void RecordingHalRenderer::queryShaderConstantInfo(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                                   const std::shared_ptr<mirel2d::hal::Shader>&,
                                                   std::vector<mirel2d::hal::Uniform>* out) {
    const auto* shader = dynamic_cast<const RecordingShader*>(vertexShader.get());
    // A table registered for the vertex shader's file replaces the common one, even when it is
    // empty. A shader of another class, or a file without a table, gets the common constants.
    const auto own = shader != nullptr ? constantsByVertexFile.find(shader->file) : constantsByVertexFile.end();
    const std::vector<mirel2d::hal::Uniform>& table = own != constantsByVertexFile.end() ? own->second : constants;
    // Appends, so what the caller already had in the vector stays.
    out->insert(out->end(), table.begin(), table.end());
}

void RecordingHalRenderer::setUniformTexture(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                             const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                             const mirel2d::hal::Uniform* uniform, mirel2d::hal::Texture2D* texture) {
    useProgram(vertexShader, pixelShader);
    // Index 0 counts as no uniform here and in the two value calls: the program use is recorded,
    // but nothing is written or read.
    if (uniform != nullptr && uniform->index != 0 && texture != nullptr) {
        uniformWrites.push_back({vertexShader.get(), uniform->name, {}, texture});
    }
}

void RecordingHalRenderer::setUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                           const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                           const mirel2d::hal::Uniform* uniform, const void* data) {
    useProgram(vertexShader, pixelShader);
    if (uniform == nullptr || uniform->index == 0 || data == nullptr) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The length comes from the uniform's type, so data must hold at least that many bytes.
    std::vector<uint8_t> value(bytes, bytes + mirel2d::hal::uniformValueSize(uniform->type));
    // This map keeps the latest value for a shader pair and index, while uniformWrites keeps the
    // sequence of writes. The copy must come first, because the next line moves the bytes away.
    uniformValues[{vertexShader.get(), pixelShader.get(), uniform->index}] = value;
    uniformWrites.push_back({vertexShader.get(), uniform->name, std::move(value), nullptr});
}

void RecordingHalRenderer::getUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                           const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                           const mirel2d::hal::Uniform* uniform, void* data) {
    useProgram(vertexShader, pixelShader);
    if (uniform == nullptr || uniform->index == 0 || data == nullptr) {
        return;
    }
    const std::vector<uint8_t> value = ValueOf({vertexShader.get(), pixelShader.get()}, uniform->index);
    // Takes the smaller of the stored and the typed size, so neither buffer is overrun; bytes of
    // data past the stored value stay untouched.
    std::copy_n(value.begin(), std::min<size_t>(value.size(), mirel2d::hal::uniformValueSize(uniform->type)),
                static_cast<uint8_t*>(data));
}

std::vector<uint8_t> RecordingHalRenderer::ValueOf(const ShaderPair& pair, int32_t index) const {
    const auto found = uniformValues.find({pair.first, pair.second, index});
    // A uniform never written for this pair reads as 64 zero bytes, so getUniformValue() gives
    // zeros for it.
    return found != uniformValues.end() ? found->second : std::vector<uint8_t>(64, 0);
}

void RecordingHalTexture::updateSubData(int32_t level, int32_t x, int32_t y, int32_t regionWidth, int32_t regionHeight,
                                        const void* data) {
    // Counted and listed before the checks, with the region as asked for, so an upload that stores
    // nothing is recorded as well.
    ++uploads;
    uploadedRegions.push_back({x, y, regionWidth, regionHeight});
    if (data == nullptr || level != 0 || x < 0 || y < 0 || x > width || y > height) {
        return;
    }
    // A size of 0 means up to the edge, and a larger one is cut there: at x 6 in a width of 8,
    // both 0 and 4 give w 2.
    const int32_t w = regionWidth == 0 ? width - x : std::min(regionWidth, width - x);
    const int32_t h = regionHeight == 0 ? height - y : std::min(regionHeight, height - y);
    const size_t kPixelBytes = pixelBytes;
    // Sizes the store for the whole texture; bytes added here are zero until an upload covers
    // them.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * kPixelBytes);
    const auto* source = static_cast<const uint8_t*>(data);
    for (int32_t row = 0; row < h; ++row) {
        // Source rows are spaced by the width asked for, not the clipped one. With regionWidth 4
        // cut to 2 and 4 bytes a pixel, row 1 starts at byte 16, past the two pixels that were
        // cut.
        const uint8_t* from =
            source + static_cast<size_t>(row) * static_cast<size_t>(regionWidth == 0 ? w : regionWidth) * kPixelBytes;
        // Target rows are spaced by the full texture width: at width 8, x 6, y 1 and 4 bytes a
        // pixel, row 1 lands at (2 * 8 + 6) * 4 = 88.
        std::copy(from, from + static_cast<size_t>(w) * kPixelBytes,
                  pixels.begin() + (static_cast<ptrdiff_t>(y + row) * width + x) * static_cast<ptrdiff_t>(kPixelBytes));
    }
}

std::shared_ptr<mirel2d::hal::Texture2D> RecordingHalRenderer::createTextureFromImage(const mirel2d::Image& image) {
    // An unsupported format gives null and adds nothing to textures.
    if (!isEngineFormatSupported(image.getEnginePixelFormat())) {
        return nullptr;
    }
    auto texture = std::make_shared<RecordingHalTexture>(image.getWidth(), image.getHeight(),
                                                         static_cast<int32_t>(image.getEnginePixelFormat()));
    texture->engineFormat = image.getEnginePixelFormat();
    texture->levels = image.getNumberOfMipmaps();
    // Copies the image's bytes, so the texture does not depend on the image afterwards. This
    // counts as one upload but lists no region.
    texture->pixels.assign(image.getData(), image.getData() + image.getDataLen());
    ++texture->uploads;
    textures.push_back(texture);
    return texture;
}

std::shared_ptr<mirel2d::hal::Texture2D> RecordingHalRenderer::createTextureWithUsage(int32_t width, int32_t height,
                                                                                      int32_t formatCode, uint32_t) {
    textures.push_back(std::make_shared<RecordingHalTexture>(width, height, formatCode));
    const zubo::image::PixelFormat format = zubo::image::FindPixelFormatEntry(static_cast<uint32_t>(formatCode));
    // The bytes of a pixel are taken as the size of a 1 x 1 image. An unknown or compressed format
    // keeps the texture's default pixelBytes, and the texture is still made and listed.
    if (format.value != 0 && !zubo::image::IsCompressedPixelFormat(format)) {
        textures.back()->pixelBytes = zubo::image::GetImageDataSize(format, 1, 1, 0);
    }
    return textures.back();
}

std::shared_ptr<mirel2d::hal::VertexBuffer> RecordingHalRenderer::createVertexBuffer(const void* data, uint32_t size) {
    return std::make_shared<RecordingDeviceBuffer<mirel2d::hal::VertexBuffer>>(data, size);
}

std::shared_ptr<mirel2d::hal::IndexBuffer> RecordingHalRenderer::createIndexBuffer(const void* data, uint32_t size) {
    return std::make_shared<RecordingDeviceBuffer<mirel2d::hal::IndexBuffer>>(data, size);
}

std::shared_ptr<mirel2d::hal::BufferSlots> RecordingHalRenderer::createBufferSlots(int32_t vertexLayout) {
    return std::make_shared<RecordingBufferSlots>(vertexLayout);
}

std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> RecordingHalRenderer::createOffscreenRenderTarget(
    const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) {
    return std::make_shared<RecordingOffscreenTarget>(texture, depthFormat);
}

bool RecordingHalRenderer::readBackColor(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target,
                                         int32_t width, int32_t height, uint8_t* rgba) {
    const auto* offscreen = dynamic_cast<const RecordingOffscreenTarget*>(target.get());
    const auto* texture =
        offscreen != nullptr ? dynamic_cast<const RecordingHalTexture*>(offscreen->texture.get()) : nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The stored bytes must match the requested size exactly at 4 bytes a pixel: 4 x 4 needs 64. A
    // texture with no pixels stored fails, as does a target or texture of another class, and rgba
    // is then left untouched.
    if (texture == nullptr || width <= 0 || height <= 0 || texture->pixels.size() != bytes) {
        return false;
    }
    std::copy(texture->pixels.begin(), texture->pixels.end(), rgba);
    return true;
}

void RecordingHalRenderer::drawArrays(mirel2d::hal::PrimitiveType primitive,
                                      const std::shared_ptr<mirel2d::hal::BufferSlots>& slots, int32_t start,
                                      int32_t count) {
    // The null index buffer marks a draw without indices in the record.
    record(primitive, slots, nullptr, start, count);
}

void RecordingHalRenderer::drawElements(mirel2d::hal::PrimitiveType primitive,
                                        const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                        const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start,
                                        int32_t count) {
    record(primitive, slots, indices, start, count);
}

void RecordingHalRenderer::record(mirel2d::hal::PrimitiveType primitive,
                                  const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                  const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start,
                                  int32_t count) {
    // Both kinds of draw end here, so one list holds them in call order. The target and the four
    // states are read at this moment and must be set before the draw.
    draws.push_back({primitive, slots, indices, start, count, currentTarget, states->depth, states->stencil,
                     states->blend, states->raster});
}

}  // namespace zubo::testing
