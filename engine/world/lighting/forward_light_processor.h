#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/render/light_usage.h"
#include "engine/world/space/ambient_block.h"
#include "engine/world/lighting/i_light_processor.h"

namespace zubo::render {
class ILightBase;
}

namespace zubo::world {

class IInstancingModel;
class ILight;
struct ModelLightNeeds;

// Chooses, for every visible object of a view, the view's lights that light it, registers the choice
// as a light combination with the view's light usage and hands each model its sort words, its
// six-direction ambient block and, when its materials ask, the scene's dynamic GI cube for its box. The candidate and
// index vectors keep their storage from object to object and frame to frame. Main thread.
class ForwardLightProcessor final : public ILightProcessor {
public:
    // Lights looked at per object; lights chosen in nearest-light mode and in the default combination;
    // directional lights past which the front end's combination stops.
    static constexpr uint32_t kMaxConsideredLights = 255;
    static constexpr uint32_t kMaxChosenLights = 6;
    static constexpr uint32_t kProcessedKinds = 0xFC73C;
    // A model's channel mask that takes no lights in ordinary mode.
    static constexpr uint32_t kNoLightsMask = 0xFFFFFFFF;

    void Process(RenderView& view) override;

    // The render light added to the block of a box centred at `center`: points by their range and
    // attenuation exponent, directional lights by their intensity, other kinds not at all.
    static void AddLight(render::ILightBase& light, const Vector3& center, AmbientBlock& block);

private:
    struct Candidate {
        float distanceSquared;
        int32_t index;
    };

    void ChooseLights(IInstancingModel& model);
    void BuildAmbientBlock(IInstancingModel& model, const ModelLightNeeds& needs, RenderView& view, uint32_t key);
    void SampleProbes(IInstancingModel& model, RenderView& view);

    std::vector<Candidate> candidates;
    render::LightUsage::IndexList indices;
    // The lights of the view's first list in light order, beside their render lights.
    std::vector<ILight*> lights;
};

}  // namespace zubo::world
