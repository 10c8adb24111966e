#pragma once

#include "engine/world/sfx/i_track.h"

namespace zubo::world::testing {

// A track that does nothing and answers neutral values; doubles override what they record.
class NullTrack : public ITrack {
public:
    void AddRef() override {}
    void Release() override {}
    void SetBaseTransform(const math3d::Transform&) override {}
    const math3d::Transform& GetBaseTransform() const override { return identity; }
    void Play() override {}
    void Stop() override {}
    void Update(float) override {}
    float GetRate() const override { return 1.0f; }
    void GetPRS(Vector3*, math3d::Matrix3*, Vector3*) const override {}
    math3d::Transform GetCurrentTransform() const override { return identity; }
    int32_t GetRefCount() const override { return 1; }
    bool Advance(float) override { return false; }
    void SetSpeed(float) override {}
    float GetDuration() const override { return 0.0f; }
    double GetTime() const override { return 0.0; }
    uint32_t GetType() const override { return 0; }
    bool Load(const char*) override { return false; }
    void SetLoop(bool) override {}
    void SetParent(ITrack*) override {}
    ITrack* GetParent() const override { return nullptr; }
    void SetChannelMask(uint16_t) override {}
    uint16_t GetChannelMask() const override { return kChannelAll; }
    bool IsChainStatic() const override { return false; }

protected:
    ~NullTrack() = default;

private:
    math3d::Transform identity;
};

}  // namespace zubo::world::testing
