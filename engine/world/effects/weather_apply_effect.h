#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/world/effects/env_effect.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

// A weather effect that hands the per-frame semantic manager a value under a semantic name while it
// is enabled: registered once when switched on (under the registration it was made with, else the
// semantic name's id), removed when switched off or destroyed. Main thread.
class WeatherApplyParamEffect : public EnvironmentEffect<IEnvironmentApplyParamsEffect> {
public:
    WeatherApplyParamEffect(const char* name, const char* semanticName, uint32_t registration = 0);
    ~WeatherApplyParamEffect() override;
    void Enable(bool on) override;
    uint32_t GetSemanticId() const { return semanticId; }
    uint32_t GetRegistration() const { return registration; }

protected:
    // Hands the manager the effect's value under its registration.
    virtual void Hand() = 0;
    void Unregister();

    std::string semanticName;
    uint32_t semanticId;
    uint32_t registration;
};

// A block of bytes the effect keeps a copy of.
class WeatherApplyDataEffect final : public WeatherApplyParamEffect {
public:
    WeatherApplyDataEffect(const char* name, const char* semanticName, const void* data, uint32_t size,
                           uint32_t registration = 0);
    // Size 0 is ignored; the copy is handed to the manager whether or not the effect is enabled.
    void SetData(const void* data, uint32_t size);
    uint32_t GetSize() const { return size; }

private:
    void Hand() override;

    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// A texture the effect holds a reference to.
class WeatherApplyTextureEffect final : public WeatherApplyParamEffect {
public:
    WeatherApplyTextureEffect(const char* name, const char* semanticName, render::ITexture* texture,
                              uint32_t registration = 0);
    ~WeatherApplyTextureEffect() override;
    void SetTexture(render::ITexture* texture);

private:
    void Hand() override;

    render::ITexture* texture = nullptr;
};

}  // namespace zubo::world
