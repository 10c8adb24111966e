/*
 * Plays sprite data through a clock of its own. Update advances the clock and derives the current
 * frame from its time; the device texture, alpha and UV getters then answer for that frame, which
 * changes only there. Seeking moves the clock, and the frame follows at the next Update. The
 * constructor takes a reference on the data and the destructor gives it back.
 */
#include "engine/render/texture/texture_sprite.h"

#include <algorithm>

#include "engine/game/i_async_loader.h"
#include "engine/game/i_event_sink.h"
#include "engine/math3d/rect.h"
#include "engine/render/texture/frame_uv_transform.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_sprite_data.h"

namespace zubo::render {

TextureSprite::TextureSprite(TextureMgr& manager, TextureSpriteData& data, const FrameTimeControl* control)
    : TextureBase(manager), data(data), clock(control) {
    data.AddRef();
    clock.SetLength(data.GetDuration());
    clock.SetLoop(true);
    deferred = true;
    ITexture* first = data.GetFrameTexture(0);
    valid = first != nullptr;
    if (first != nullptr) {
        const math3d::_Rect<float>& rect = data.GetFrameRect(0);
        // The size is the first frame's share of the sheet, rounded: 0.25 of 512 gives 128. The
        // lower bound of 0 keeps a mirrored rectangle's negative width from reaching the unsigned
        // cast.
        width = static_cast<uint32_t>(std::max(0.0f, rect.Width() * data.GetSheetWidth() + 0.5f));
        height = static_cast<uint32_t>(std::max(0.0f, rect.Height() * data.GetSheetHeight() + 0.5f));
        format = first->GetFormat();
        bitsPerPixel = first->GetBitsPerPixel();
    }
    SetName(data.GetName().c_str());
    // Set last and with release order, so a thread that reads the flag with acquire also sees the
    // fields written above.
    loaded.store(true, std::memory_order_release);
}

TextureSprite::~TextureSprite() {
    if (game::IAsyncLoader* loader = manager.GetLoader(); loader != nullptr) {
        loader->CancelTasksFor(this);
    }
    if (common::IEventSink* events = manager.GetEventSink(); events != nullptr) {
        events->RemoveEventsFor(this);
    }
    data.Release();
}

uint32_t TextureSprite::GetFrameCount() { return data.GetFrameCount(); }

float TextureSprite::GetDuration() { return static_cast<float>(data.GetDuration()); }

void TextureSprite::FrameOf(uint32_t index, ITexture** texture, math3d::_Rect<float>* uvRect) {
    *texture = data.GetFrameTexture(index);
    *uvRect = data.GetFrameRect(index);
}

// FrameIndexAt can return the frame count itself, one past the last frame, so the end of the play
// time shows the last frame.
uint32_t TextureSprite::ClampedFrameAt(float time, float* weight) {
    return std::min(data.FrameIndexAt(time, weight), data.GetFrameCount() - 1);
}

// The index wraps, so the data must have at least one frame here; index 5 of 4 frames shows frame
// 1.
void TextureSprite::GetFrameByIndex(uint32_t index, ITexture** texture, math3d::_Rect<float>* uvRect) {
    FrameOf(index % data.GetFrameCount(), texture, uvRect);
}

float TextureSprite::GetFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) {
    float weight = 0.0f;
    FrameOf(ClampedFrameAt(time, &weight), texture, uvRect);
    return weight;
}

void TextureSprite::GetCurrentFrame(ITexture** texture, math3d::_Rect<float>* uvRect) {
    FrameOf(currentFrame, texture, uvRect);
}

bool TextureSprite::IsSingleTexture() { return data.IsSingleTexture(); }

void TextureSprite::GetNextFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) {
    float weight = 0.0f;
    FrameOf((ClampedFrameAt(time, &weight) + 1) % data.GetFrameCount(), texture, uvRect);
}

device::DeviceTexture* TextureSprite::GetDeviceTexture() {
    ITexture* texture = data.GetFrameTexture(currentFrame);
    return texture != nullptr ? texture->GetDeviceTexture() : nullptr;
}

device::DeviceTexture* TextureSprite::GetAlphaDeviceTexture() {
    ITexture* texture = data.GetFrameTexture(currentFrame);
    return texture != nullptr ? texture->GetAlphaDeviceTexture() : nullptr;
}

bool TextureSprite::HasSeparateAlpha() {
    ITexture* texture = data.GetFrameTexture(currentFrame);
    return texture != nullptr && texture->HasSeparateAlpha();
}

void TextureSprite::SetCurFrame(uint32_t index) {
    // An index out of range is ignored and the clock keeps its time.
    if (index < data.GetFrameCount()) {
        clock.SetTime(data.GetKeyTime(index));
    }
}

// No clamp is applied: a time equal to the duration gives the frame count.
uint32_t TextureSprite::GetFrameAtTime(float time) {
    float weight = 0.0f;
    return data.FrameIndexAt(time, &weight);
}

void TextureSprite::GetFrameUVTransform(math3d::_Matrix4<float>* transform) {
    MakeFrameUVTransform(data.GetFrameRect(currentFrame), transform);
}

void TextureSprite::Update() {
    clock.Update();
    currentFrame = static_cast<uint16_t>(ClampedFrameAt(static_cast<float>(clock.Time()), &frameWeight));
}

}  // namespace zubo::render
