/*
 * Publishes weather values, either a byte block or a texture, to the per-frame semantic manager.
 * The base class owns the registration number and its lifetime, and the derived classes own the
 * value and hand it over through Hand. A registration of 0 means none, and Hand then does nothing,
 * so a value set early waits for Enable to acquire one.
 */
#include "engine/world/effects/weather_apply_effect.h"

#include <cstring>

#include "engine/render/i_texture.h"
#include "engine/render/per_frame_semantic_mgr.h"

namespace zubo::world {

WeatherApplyParamEffect::WeatherApplyParamEffect(const char* name, const char* semanticName, uint32_t registration)
    : EnvironmentEffect(name),
      semanticName(semanticName != nullptr ? semanticName : ""),
      semanticId(common::HashString(this->semanticName.c_str())),
      registration(registration) {}

WeatherApplyParamEffect::~WeatherApplyParamEffect() { Unregister(); }

void WeatherApplyParamEffect::Unregister() {
    // The number is zeroed after removal, which makes a second call, such as the base destructor's
    // after a derived one, do nothing.
    if (registration != 0)
        render::PerFrameSemanticMgr::Instance().Remove(registration);
    registration = 0;
}

void WeatherApplyParamEffect::Enable(bool on) {
    const bool was = IsEnabled();
    EnvironmentEffect::Enable(on);
    // Only a real change goes on, so enabling twice does not hand the value over again.
    if (on == was)
        return;
    if (!on) {
        Unregister();
        return;
    }
    // A number given at construction is used until the first removal; later switch-ons acquire one
    // by name.
    if (registration == 0)
        registration = render::PerFrameSemanticMgr::Instance().AcquireNamedId(semanticName);
    Hand();
}

WeatherApplyDataEffect::WeatherApplyDataEffect(const char* name, const char* semanticName, const void* data,
                                               uint32_t size, uint32_t registration)
    : WeatherApplyParamEffect(name, semanticName, registration) {
    SetData(data, size);
}

void WeatherApplyDataEffect::SetData(const void* data, uint32_t newSize) {
    if (newSize == 0 || data == nullptr)
        return;
    // Data of the same size reuses the block, so its address stays the same.
    if (newSize != size) {
        bytes = std::make_unique<uint8_t[]>(newSize);
        size = newSize;
    }
    std::memcpy(bytes.get(), data, size);
    Hand();
}

void WeatherApplyDataEffect::Hand() {
    if (registration != 0 && bytes != nullptr)
        render::PerFrameSemanticMgr::Instance().RegisterData(registration, semanticId, bytes.get(), size);
}

WeatherApplyTextureEffect::WeatherApplyTextureEffect(const char* name, const char* semanticName,
                                                     render::ITexture* texture, uint32_t registration)
    : WeatherApplyParamEffect(name, semanticName, registration) {
    SetTexture(texture);
}

WeatherApplyTextureEffect::~WeatherApplyTextureEffect() {
    // The manager's entry goes before the texture reference does; the base destructor would run
    // only after the release.
    Unregister();
    if (texture != nullptr)
        texture->Release();
}

// The new reference is taken before the old one is dropped, so setting the same texture again
// cannot free it in between.
void WeatherApplyTextureEffect::SetTexture(render::ITexture* newTexture) {
    if (newTexture != nullptr)
        newTexture->AddRef();
    if (texture != nullptr)
        texture->Release();
    texture = newTexture;
    Hand();
}

void WeatherApplyTextureEffect::Hand() {
    if (registration != 0 && texture != nullptr)
        render::PerFrameSemanticMgr::Instance().RegisterTexture(registration, semanticId, texture);
}

}  // namespace zubo::world
