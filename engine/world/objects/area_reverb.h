#pragma once

#include <memory>
#include <string>

#include "engine/math3d/geo_object.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_object.h"

namespace zubo::audio {
class IReverb;
}

namespace zubo::world {

// A reverb preset of the audio module placed in the scene ("Reverb", kind 0x80), full inside its minimum
// distance and gone beyond its maximum, with a shape (a cylinder at first) placed by its node. It owns its
// reverb and shape. Main thread.
class AreaReverb final : public SpaceObject<ISpaceObject> {
public:
    static constexpr size_t kPresetLength = 260;

    AreaReverb();

    const char* GetTypeName() const override { return "Reverb"; }
    int32_t GetType() const override { return kReverbAreaObject; }
    void NotifyMoved() override;

    // False when the audio module is missing or has no such preset; the name is kept cut to 259 bytes.
    bool SetPreset(const char* name);
    const std::string& GetPresetName() const { return presetName; }
    audio::IReverb* GetReverb() const { return reverb; }
    // 0 sphere, 1 cylinder, 2 cuboid (keeping the placement); any other type leaves none.
    void SetShapeType(int32_t type);
    GeoObject* GetShape() const { return shape.get(); }
    // The maximum is never below 0 and the minimum lies within [0, maximum].
    void SetMinMaxDistance(float minimum, float maximum);
    void GetMinMaxDistance(float* minimum, float* maximum) const {
        *minimum = minDistance;
        *maximum = maxDistance;
    }

private:
    ~AreaReverb() override;

    std::unique_ptr<GeoObject> shape;
    audio::IReverb* reverb = nullptr;
    std::string presetName;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

}  // namespace zubo::world
