#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::world {

class IModel;

// A weather particle effect as the background model loads complete it. Main thread.
class IWeatherParticleEffect {
public:
    // Tells this effect from every other made under its name (ids are name hashes), so that a load
    // ends only on the effect that started it.
    virtual uint64_t GetSerial() const = 0;
    virtual void SetModel(IModel* model) = 0;
    virtual void SetModel(IModel* model, uint32_t first, uint32_t second) = 0;
    virtual void SetInstanceData(const float* values, size_t count) = 0;
    // The instance data is complete.
    virtual void FinishInstanceData() = 0;

protected:
    ~IWeatherParticleEffect() = default;
};

}  // namespace zubo::world
