/*
 * Ties a reverb and a shape to a scene node. SetMinMaxDistance only stores the distances for the
 * reverb; NotifyMoved passes them on together with the node's position, and both methods place the
 * shape.
 */
#include "engine/world/objects/area_reverb.h"

#include <algorithm>

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/geo_shape_factory.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {

AreaReverb::AreaReverb() { SetShapeType(GeoObject::kCylinder); }

AreaReverb::~AreaReverb() {
    if (reverb != nullptr)
        reverb->Release();
}

bool AreaReverb::SetPreset(const char* name) {
    audio::IAudio* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    // Failing here keeps the current reverb and name, whereas an unknown preset below loses both.
    if (audio == nullptr || !audio->IsInitialized() || name == nullptr)
        return false;
    if (reverb != nullptr) {
        reverb->Release();
        reverb = nullptr;
    }
    presetName.clear();
    reverb = audio->CreateReverb(name);
    if (reverb == nullptr)
        return false;
    presetName = std::string(name).substr(0, kPresetLength - 1);
    return true;
}

void AreaReverb::SetShapeType(int32_t type) {
    // The sign is checked before the cast, which would turn -1 into a huge type. An equal type
    // keeps the existing shape.
    if (shape != nullptr && type >= 0 && shape->GetType() == static_cast<uint32_t>(type))
        return;
    if (type < 0)
        shape.reset();
    else
        ReplaceGeoObject(shape, static_cast<uint32_t>(type));
}

void AreaReverb::SetMinMaxDistance(float minimum, float maximum) {
    // A NaN distance counts as 0.
    maxDistance = maximum > 0.0f ? maximum : 0.0f;
    // Needs the maximum settled first: 50 and 20 give 20 for both.
    minDistance = minimum > 0.0f ? std::min(minimum, maxDistance) : 0.0f;
    ISpaceNode* node = GetSpaceNode();
    if (node != nullptr && shape != nullptr)
        shape->SetTransform(node->GetWorldMatrix());
}

void AreaReverb::NotifyMoved() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    const Vector3 position = node->GetWorldPosition();
    // The address of x is passed as the start of three floats.
    if (reverb != nullptr)
        reverb->Set3DAttributes(&position.x, minDistance, maxDistance);
    if (shape != nullptr)
        shape->SetTransform(node->GetWorldMatrix());
}

}  // namespace zubo::world
