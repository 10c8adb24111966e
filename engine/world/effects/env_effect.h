#pragma once

#include <cstdint>
#include <string>

#include "engine/utils/hashing.h"

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

// An environment effect the scene keeps (weather and the like): an id, the interned hash of its name,
// and a switch. Main thread.
class IEnvEffect {
public:
    virtual ~IEnvEffect() = default;
    virtual uint32_t GetEffectId() const = 0;
    virtual const char* GetEffectName() const = 0;
    virtual void Enable(bool on) = 0;
    virtual bool IsEnabled() const = 0;
};

// Effects that draw: once a frame while enabled, into the scene's queue.
class IEnvironmentRenderEffect : public IEnvEffect {
public:
    virtual void Render(render::ISceneContext& queue) = 0;
};
// Effects that feed per-frame shader data to every material.
class IEnvironmentApplyParamsEffect : public IEnvEffect {};

// Effects are made on the main thread; 64 bits never wrap.
inline uint64_t NextEnvEffectSerial() {
    static uint64_t last = 0;
    return ++last;
}

// The id, the name and the switch of an effect over one of the two interfaces, and a serial that tells
// it from every other effect made under its name (ids are name hashes).
template <typename Interface>
class EnvironmentEffect : public Interface {
public:
    explicit EnvironmentEffect(const char* name)
        : name(name != nullptr ? name : ""), id(common::HashString(this->name.c_str())) {}
    uint32_t GetEffectId() const override { return id; }
    const char* GetEffectName() const override { return name.c_str(); }
    void Enable(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    uint64_t GetEffectSerial() const { return serial; }

private:
    std::string name;
    uint32_t id;
    bool enabled = false;
    const uint64_t serial = NextEnvEffectSerial();
};

}  // namespace zubo::world
