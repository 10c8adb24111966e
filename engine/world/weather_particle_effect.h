#pragma once

#include <cstdint>
#include <vector>

#include "engine/utils/ref_ptr.h"
#include "engine/world/env_effect.h"

namespace zubo::device {
class DeviceVertexBuffer;
}

namespace zubo::world {

class ISpaceObject;

// A weather effect that draws copies of one template model (a scene object it does not own). Main
// thread.
class WeatherParticleEffect : public EnvironmentEffect<IEnvironmentRenderEffect> {
public:
    using EnvironmentEffect::EnvironmentEffect;
    void SetTemplateModel(ISpaceObject* model) { templateModel = model; }
    ISpaceObject* GetTemplateModel() const { return templateModel; }

protected:
    ISpaceObject* templateModel = nullptr;
};

// The template model drawn once an instance, each instance one to four 4-float vectors of data that
// scripts fill; the data reaches the device when committed. Main thread.
class WeatherParticleEffectHWInstancing final : public WeatherParticleEffect {
public:
    // Scripts size the buffer: more than this is refused.
    static constexpr uint64_t kInstanceBytesLimit = uint64_t{64} << 20;

    using WeatherParticleEffect::WeatherParticleEffect;
    // Format 1 to 4: 16 to 64 bytes an instance; a cleared buffer of count instances. False (logged) for
    // another format, no instances, a size beyond the limit or a buffer the device does not make.
    bool PrepareInstanceInfo(uint32_t count, uint32_t format);
    bool Prepare(ISpaceObject* model, uint32_t count, uint32_t format);
    // False without a buffer or for an index not below the capacity.
    bool SetInstanceFloat(uint32_t index, float value);
    // Capacity floats from the source.
    bool SetInstanceData(const float* source);
    // Hands the data to the device when the engine instances models; false without a buffer.
    bool CommitInstanceData();
    // Logs why the effect cannot draw this frame; true once it can.
    bool Render();

    uint32_t GetCapacity() const { return static_cast<uint32_t>(floats.size()); }
    uint32_t GetFormat() const { return format; }
    bool IsCommitted() const { return committed; }
    device::DeviceVertexBuffer* GetBuffer() const { return buffer.Get(); }

private:
    RefPtr<device::DeviceVertexBuffer> buffer;
    // The device's copy is written only when committed, so the data can change after a commit.
    std::vector<float> floats;
    uint32_t format = 0;
    bool committed = false;
};

}  // namespace zubo::world
