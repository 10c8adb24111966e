/*
 * Composes a texture on the CPU by painting a list of stages one over another and copying the
 * result into a target. Start takes a reference and hands the run to the loader, or runs it at
 * once without one. Load clears a picture of the target's size, lets RunStage compute and blend
 * each stage into it, and has WriteTarget convert and copy it. The target is not touched until all
 * source locks are gone. The object is pooled and counted, and its busy flag tells other threads
 * when a run is over.
 */
#include "engine/render/texture/shader_data.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/game/i_async_loader.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_shader_texels.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

using Rect = math3d::_Rect<int32_t>;
using ShaderDataPool = BlockPool<ShaderData, 100>;

constexpr const char* kRequestName = "Shading texture for avatar";

TexelConstants ConstantsOf(const ShaderStage& stage) {
    TexelConstants constants;
    // A plain colour stage has its value in the first parameter; the others use the first for the
    // source texture or leave it, and take their constants from the second.
    const ShaderParam& extra = stage.params[ShaderOperation(stage.code) == kShaderOpColor ? 0 : 1];
    std::copy(std::begin(extra.color), std::end(extra.color), constants.color);
    std::copy(std::begin(extra.hsl), std::end(extra.hsl), constants.hsl);
    // The matrix exists only once it was set; otherwise the constants keep their initial matrix.
    if (extra.matrix != nullptr) {
        std::copy(extra.matrix->begin(), extra.matrix->end(), constants.matrix);
    }
    return constants;
}

// A source's texels read whole; stages that read the same source one after another share the one read-back.
class SourceLock {
public:
    // The lock may fail, so IsLocked must be asked before At is used; the destructor unlocks only
    // what was locked.
    explicit SourceLock(ITexture* texture) : texture(texture) {
        void* data = nullptr;
        locked = texture->Lock(&data, &pitch, true, 0, 0, nullptr, 0);
        bytes = static_cast<const uint8_t*>(data);
    }
    ~SourceLock() {
        if (locked) {
            texture->Unlock(0, 0);
        }
    }
    SourceLock(const SourceLock&) = delete;
    SourceLock& operator=(const SourceLock&) = delete;

    bool IsLocked() const { return locked; }
    ITexture* GetTexture() const { return texture; }
    // The pitch counts bytes, not texels: with a pitch of 256, texel (3, 2) lies at 2 x 256 + 3 x
    // 4 = 524.
    const uint8_t* At(int32_t x, int32_t y) const {
        return bytes + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * sizeof(uint32_t);
    }

private:
    ITexture* texture;
    const uint8_t* bytes = nullptr;
    uint32_t pitch = 0;
    bool locked = false;
};

// Paints one stage into the texels of the target's size, 0xAARRGGBB rows of width texels; held keeps the last source
// read.
void RunStage(int32_t index, const ShaderStage& stage, std::optional<SourceLock>& held, uint32_t* texels,
              uint32_t width, uint32_t height) {
    // A custom stage paints nothing here and is passed over without a log entry.
    if (stage.code == kShaderCustom) {
        return;
    }
    if (!IsKnownShaderCode(stage.code)) {
        common::LogError("TextureShader: stage %d code 0x%x unknown", index, stage.code);
        return;
    }
    const uint32_t operation = ShaderOperation(stage.code);
    Rect rect = stage.rect;
    ITexture* source = nullptr;
    Rect sourceRect;
    if (ShaderOperationReadsTexture(operation)) {
        source = stage.params[0].texture.Get();
        sourceRect = stage.params[0].source;
        if (source == nullptr) {
            common::LogError("TextureShader: stage %d has no source texture", index);
            return;
        }
        // Texels are read below as 32-bit values straight from the lock, so no other source format
        // can be accepted.
        if (source->GetFormat() != image::PixelFormat::A8R8G8B8) {
            common::LogError("TextureShader: Texture [%s] format error (%d)", source->GetName(),
                             static_cast<int>(image::FindPixelFormatValue(source->GetFormat())));
            return;
        }
        uint32_t sourceWidth = 0;
        uint32_t sourceHeight = 0;
        source->GetSize(&sourceWidth, &sourceHeight);
        // Checked before Width and Height are used, which are then known not to be negative or to
        // overflow.
        if (!RectLiesInside(sourceRect, sourceWidth, sourceHeight)) {
            common::LogError("TextureShader: stage %d source rect (%d, %d, %d, %d) outside texture [%s] (%d*%d)", index,
                             sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom, source->GetName(),
                             static_cast<int>(sourceWidth), static_cast<int>(sourceHeight));
            return;
        }
        // An empty target rectangle gives only a position and takes its size from the source: (10,
        // 20, 10, 20) with a 64 x 32 source becomes (10, 20, 74, 52). A rectangle with a size must
        // match the source exactly, as nothing is scaled.
        if (rect.left == rect.right && rect.top == rect.bottom) {
            // Clamped into the 32 bits of an edge; a rectangle that reached further lies outside the target anyway.
            rect.right = static_cast<int32_t>(
                std::min<int64_t>(int64_t{rect.left} + sourceRect.Width(), std::numeric_limits<int32_t>::max()));
            rect.bottom = static_cast<int32_t>(
                std::min<int64_t>(int64_t{rect.top} + sourceRect.Height(), std::numeric_limits<int32_t>::max()));
        } else if (int64_t{rect.right} - rect.left != sourceRect.Width() ||
                   int64_t{rect.bottom} - rect.top != sourceRect.Height()) {
            common::LogError("TextureShader: Texture [%s] size (%d*%d) not match (%d*%d)", source->GetName(),
                             sourceRect.Width(), sourceRect.Height(), static_cast<int>(int64_t{rect.right} - rect.left),
                             static_cast<int>(int64_t{rect.bottom} - rect.top));
            return;
        }
    }
    // Comes after the size was filled in, because the row writes below rely on the final
    // rectangle.
    if (!RectLiesInside(rect, width, height)) {
        common::LogError("TextureShader: stage %d rect (%d, %d, %d, %d) outside target (%d*%d)", index, rect.left,
                         rect.top, rect.right, rect.bottom, static_cast<int>(width), static_cast<int>(height));
        return;
    }
    if (rect.Width() == 0 || rect.Height() == 0) {
        return;
    }
    // The old source is unlocked before the next is locked, so at most one is held. Stages that
    // alternate between two sources lock again each time.
    if (source != nullptr && (!held.has_value() || held->GetTexture() != source)) {
        held.reset();
        if (!held.emplace(source).IsLocked()) {
            // An unlocked holder must not stay, or a later stage with the same source would take
            // it as readable.
            held.reset();
            return;
        }
    }
    const TexelConstants constants = ConstantsOf(stage);
    const size_t count = static_cast<size_t>(rect.Width());
    std::vector<uint32_t> sourceRow(source != nullptr ? count : 0);
    std::vector<uint32_t> values(count);
    for (int32_t row = 0; row < rect.Height(); ++row) {
        if (source != nullptr) {
            std::memcpy(sourceRow.data(), held->At(sourceRect.left, sourceRect.top + row), count * sizeof(uint32_t));
        }
        // Stages without a texture pass an empty source row; their operations work from the
        // constants alone.
        ComputeTexelValues(operation, sourceRow.data(), constants, values.data(), count);
        uint32_t* targetRow = texels + static_cast<size_t>(rect.top + row) * width + rect.left;
        // Blends over what the earlier stages left, so the order of the stages decides the
        // picture.
        BlendTexelValues(ShaderBlend(stage.code), ShaderAlphaRule(stage.code), values.data(), targetRow, count);
    }
}

}  // namespace

// The edges are compared in 64 bits because the sizes are unsigned and may exceed a signed 32-bit
// edge. Empty rectangles inside the area pass.
bool RectLiesInside(const Rect& rect, uint32_t width, uint32_t height) {
    return 0 <= rect.left && rect.left <= rect.right && int64_t{rect.right} <= int64_t{width} && 0 <= rect.top &&
           rect.top <= rect.bottom && int64_t{rect.bottom} <= int64_t{height};
}

// The new object starts with one reference, which belongs to the caller and is dropped with
// Release.
ShaderData* ShaderData::New(game::IAsyncLoader* loader) { return ShaderDataPool::Instance().New(loader); }

ShaderData::ShaderData(game::IAsyncLoader* loader)
    : common::AsyncData(common::SharedString(kRequestName)), loader(loader) {
    stages.reserve(20);
}

// The acquire-release order makes the writes of every other holder visible to the thread that
// deletes the object.
void ShaderData::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        ShaderDataPool::Instance().Delete(this);
    }
}

// Gives 1 until the run has ended; Load returns 0 or -1, so 1 stands apart from both.
int32_t ShaderData::GetProgress() {
    const int32_t state = GetState();
    return state == kLoaded || state == kFailed ? GetResult() : 1;
}

void ShaderData::Start() {
    // This reference belongs to the run: the caller may release its own while the request is still
    // queued.
    AddRef();
    if (loader != nullptr) {
        loader->Submit(this, priority);
        return;
    }
    // Without a loader the run happens here, and the reference the loader would have dropped goes at once.
    SyncLoad();
    Release();
}

int32_t ShaderData::Load() {
    // The flag is already 1 from construction, so a run that has not started counts as busy too;
    // setting it here covers repeated runs.
    busy.store(1, std::memory_order_release);
    bool written = false;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!target) {
        common::LogError("Target texture is NULL");
    } else if (target->GetSize(&width, &height); width == 0 || height == 0) {
        common::LogError("TextureShader: Target texture [%s] has no texels", target->GetName());
    } else {
        // A fresh picture: what the target held before is not kept.
        picture.assign(static_cast<size_t>(width) * height, 0u);
        {
            // Let go before the target is written: it may be a source too.
            std::optional<SourceLock> held;
            // A stage that cannot be painted is skipped and the rest go on; it does not make the
            // run fail.
            for (size_t i = 0; i < stages.size(); ++i) {
                RunStage(static_cast<int32_t>(i), stages[i], held, picture.data(), width, height);
            }
        }
        written = WriteTarget(width, height);
        // The smaller levels are built from the top one, so they follow only a successful write.
        if (written) {
            target->GenerateMipmap();
        }
    }
    // Pairs with the acquire load in IsBusy: a thread that sees 0 also sees the finished work.
    busy.store(0, std::memory_order_release);
    return written ? 0 : -1;
}

// Needs the picture filled at width x height, and the target free of any source lock.
bool ShaderData::WriteTarget(uint32_t width, uint32_t height) {
    const image::PixelFormat format = target->GetFormat();
    const uint8_t* rows = reinterpret_cast<const uint8_t*>(picture.data());
    size_t rowPitch = size_t{width} * 4;
    std::shared_ptr<image::SurfaceData> converted;
    if (format != image::PixelFormat::A8R8G8B8) {
        auto argb = std::make_shared<image::Surface>(width, height, image::PixelFormat::A8R8G8B8, 0);
        image::SurfaceData& pixels = *argb->GetData();
        // Copied row by row because the surface may pad its rows while the picture does not.
        for (uint32_t row = 0; row < height; ++row) {
            std::memcpy(pixels.GetData() + size_t{row} * pixels.GetPitch(), rows + row * rowPitch, rowPitch);
        }
        converted = image::ConvertSurfaceData(pixels, format);
        if (converted == nullptr || converted->GetPitch() == 0) {
            common::LogError("TextureShader: Target texture [%s] format (%d) cannot take the result", target->GetName(),
                             static_cast<int>(image::FindPixelFormatValue(format)));
            return false;
        }
        // The converted surface is held by the pointer declared outside this block, so the rows
        // stay valid for the copy below.
        rows = converted->GetData();
        rowPitch = converted->GetPitch();
    }
    void* data = nullptr;
    uint32_t pitch = 0;
    if (!target->Lock(&data, &pitch, false, 0, 0, nullptr, 0)) {
        common::LogError("TextureShader: Target texture [%s] cannot be locked", target->GetName());
        return false;
    }
    // The smaller pitch keeps both buffers in bounds: 100 texels of 4 bytes into a pitch of 512
    // copy 400 bytes and leave the padding as it was.
    const size_t rowBytes = std::min<size_t>(pitch, rowPitch);
    for (uint32_t row = 0; row < height; ++row) {
        std::memcpy(static_cast<uint8_t*>(data) + size_t{row} * pitch, rows + row * rowPitch, rowBytes);
    }
    target->Unlock(0, 0);
    return true;
}

}  // namespace zubo::render
