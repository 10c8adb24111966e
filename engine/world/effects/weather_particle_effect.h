#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/world/effects/effect_placement.h"
#include "engine/world/effects/env_effect.h"
#include "engine/world/interface/i_weather_particle_effect.h"

namespace zubo::render {
class InstanceInfo;
}

namespace zubo::device {
class DeviceVertexBuffer;
}

namespace zubo::world {

class ISpaceObject;
class SfxBase;

// Places the effect object of a particle effect's record in the current scene, making it of the record's
// effect name first when the effect has none (null when that fails); false when it was not placed. The
// world installs it; without one nothing is placed.
using EnvEffectPlacer = bool (*)(SfxBase*& effect, const std::string& effectName, const EffectPlacement& record);
void SetEnvEffectPlacer(EnvEffectPlacer placer);

// A weather effect that draws one template model, a scene object. A model the loaders hand over
// through SetModel belongs to the effect, which releases it; SetTemplateModel only borrows. It may carry
// an effect object of its record, placed once the effect is enabled and released with it. Main
// thread.
class WeatherParticleEffect : public EnvironmentEffect<IEnvironmentRenderEffect>, public IWeatherParticleEffect {
public:
    using EnvironmentEffect::EnvironmentEffect;
    ~WeatherParticleEffect() override;
    void SetTemplateModel(ISpaceObject* model);
    ISpaceObject* GetTemplateModel() const { return templateModel; }

    void SetModel(IModel* model) override;
    void SetModel(IModel* model, uint32_t count, uint32_t format) override;
    void SetInstanceData(const float*, size_t) override {}
    void FinishInstanceData() override {}
    uint64_t GetSerial() const override { return GetEffectSerial(); }

    // The effect object to carry: its effect file and where it goes.
    void SetEffectRecord(const char* effectName, const EffectPlacement& record);
    // Places the record's effect object when it is not placed yet.
    void Enable(bool on) override;
    SfxBase* GetEffectObject() const { return effectObject; }
    bool IsEffectObjectPlaced() const { return effectPlaced; }

protected:
    // Takes the model as its own.
    void TakeModel(IModel* model);
    // Logged when the template is not a model.
    bool HasModelTemplate() const;

    ISpaceObject* templateModel = nullptr;
    bool ownsTemplate = false;

private:
    void ReleaseEffectObject();

    std::unique_ptr<EffectPlacement> record;
    std::string effectName;
    // Owned: out of the scene and released with the effect.
    SfxBase* effectObject = nullptr;
    bool effectPlaced = false;
};

// The template model drawn once an instance, each instance one to four 4-float vectors of data that
// scripts fill; the data reaches the device when committed. Main thread.
class WeatherParticleEffectHWInstancing final : public WeatherParticleEffect {
public:
    // The instance stream of the template's instanced draw.
    static constexpr uint32_t kInstanceStream = 4;

    using WeatherParticleEffect::WeatherParticleEffect;
    ~WeatherParticleEffectHWInstancing() override;
    // Whether count instances of the format can be drawn: format 1 to 4, at least one instance and
    // fewer bytes than one instance chunk.
    static bool CanHold(uint32_t count, uint32_t format);
    // Format 1 to 4: 16 to 64 bytes an instance; a cleared buffer of count instances. False (logged) for
    // another format, no instances, a size beyond one instance chunk or a buffer the device does not make.
    bool PrepareInstanceInfo(uint32_t count, uint32_t format);
    bool Prepare(ISpaceObject* model, uint32_t count, uint32_t format);
    // False without a buffer or for an index not below the capacity.
    bool SetInstanceFloat(uint32_t index, float value);
    // Hands the data to the device when the engine instances models; false without a buffer.
    bool CommitInstanceData();
    // Logs why the effect cannot draw this frame; true once it can.
    bool CanRender();
    // The template drawn instanced over the committed data.
    void Render(render::ISceneContext& queue) override;

    // The loaders' hand-over: the model, its instances, then their values.
    void SetModel(IModel* model, uint32_t count, uint32_t format) override;
    void SetInstanceData(const float* values, size_t count) override;
    void FinishInstanceData() override { CommitInstanceData(); }

    uint32_t GetCapacity() const { return capacity; }
    uint32_t GetFormat() const { return format; }
    bool IsCommitted() const { return committed; }
    device::DeviceVertexBuffer* GetBuffer() const;
    render::InstanceInfo* GetInstances() const { return instances; }

private:
    void ReleaseInstances();

    // Owned; its data stays on the processor and is written to the device at each commit.
    render::InstanceInfo* instances = nullptr;
    float* floats = nullptr;
    uint32_t capacity = 0;
    uint32_t format = 0;
    bool committed = false;
};

// The template model drawn as it stands, in each of its two drawing passes. Main thread.
class WeatherParticleEffectUniqueModel final : public WeatherParticleEffect {
public:
    using WeatherParticleEffect::WeatherParticleEffect;
    void Render(render::ISceneContext& queue) override;
};

}  // namespace zubo::world
