/*
 * Turns a view's first light list into per-object lighting. Process sorts the list, keeps the
 * lights that have a render light, registers those with the view's light usage, and then walks the
 * visible objects. For a model, ChooseLights fills `indices`, the usage turns them into a key, and
 * BuildAmbientBlock reads the same choice back through that key. Light numbers are positions in
 * `lights`, so `lights` and the usage have to be filled in the same order.
 */
#include "engine/world/lighting/forward_light_processor.h"

#include <algorithm>
#include <cmath>

#include "engine/render/i_light_base.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_light.h"
#include "engine/world/lighting/dynamic_gi_map.h"
#include "engine/world/lighting/i_view_scene.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/lighting/render_view.h"

namespace zubo::world {
namespace {

Vector3 ToVector(const render::LightVec3& value) { return {value[0], value[1], value[2]}; }

}  // namespace

void ForwardLightProcessor::Process(RenderView& view) {
    ForwardLightLists& lightLists = view.GetLightLists();
    lightLists.Sort(ForwardLightLists::kFirst);
    lights.clear();
    for (ILight* light : lightLists[0]) {
        // Dropping lights without a render light here is what lets ChooseLights dereference
        // GetRenderLight without a null test.
        if (light->GetRenderLight() != nullptr)
            lights.push_back(light);
    }

    render::LightUsage& usage = view.GetLightUsage();
    usage.Clear();
    usage.SetCapacity(static_cast<uint32_t>(lights.size()));
    for (ILight* light : lights)
        usage.Add(light->GetRenderLight());
    indices.clear();
    // The default combination is the first lights in light order: with nine lights it holds 0 to
    // 5, with two it holds 0 and 1.
    for (uint32_t i = 0; i < std::min<uint32_t>(usage.GetCount(), kMaxChosenLights); ++i)
        indices.push_back(static_cast<uint8_t>(i));
    usage.SetDefaultIndices(indices);

    const uint32_t word = view.GetLightUsageWord();
    IViewScene* scene = view.GetScene();
    const DynamicGIMap* giMap = scene != nullptr ? scene->GetDynamicGIMap() : nullptr;
    const std::vector<ISpaceObject*>& visible = view.GetVisibleObjects();
    // Most visible objects are of kinds left alone: the kinds are read from the query's list straight.
    const int32_t* kinds = view.GetVisibleKinds();
    for (size_t i = 0; i < visible.size(); ++i) {
        // Without a kinds list the object is asked itself. The kind is a bit, tested against the
        // mask of processed kinds.
        const auto kind = static_cast<uint32_t>(kinds != nullptr ? kinds[i] : visible[i]->GetType());
        if ((kind & kProcessedKinds) == 0)
            continue;
        ISpaceObject* object = visible[i];
        // Processed kinds other than models choose no lights: they get the view's word and a
        // second key of 0.
        if (kind != kModelObject) {
            if (auto* keyed = SortKeyedOf(object))
                keyed->SetSortKeys(word, 0);
            continue;
        }
        IInstancingModel* model = InstancingModelOf(object);
        if (model == nullptr)
            continue;
        // ChooseLights appends to both vectors, so what the previous object left has to go first.
        candidates.clear();
        indices.clear();
        ChooseLights(*model);
        // Registering comes before BuildAmbientBlock, which looks the chosen lights up by this
        // key.
        const uint32_t key = usage.RegisterIndices(indices);
        model->SetSortKeys(word, key);
        const ModelLightNeeds needs = model->GetLightNeeds();
        BuildAmbientBlock(*model, needs, view, key);
        if (needs.dynamicGi && giMap != nullptr) {
            // Left uninitialised because Sample writes the default cube before anything else when
            // the output pointer is not null.
            AmbientBlock cube;
            giMap->Sample(model->GetWorldBox(), &cube);
            model->SetAmbientCube(cube);
        }
        if (scene != nullptr)
            model->SetRenderWord(scene->GetIrradianceWord());
        if (model->IsProbeLightingEnabled())
            SampleProbes(*model, view);
    }
    if (scene != nullptr)
        scene->SetSceneSortKeys(word, 0);

    ModelInstanceRenderer* frontEnd = view.GetInstanceRenderer();
    if (frontEnd == nullptr)
        return;
    // Stays zero when there is no scene or the scene has no ambient lighting.
    AmbientBlock block{};
    if (IAmbientLighting* ambient = scene != nullptr ? scene->GetAmbientLighting() : nullptr)
        ambient->GetDefaultBlock(block);
    frontEnd->SetLightParams(&block);
    indices.clear();
    // Combinations number their lights in bytes: as for a model, only the lights a byte can number are walked.
    const uint32_t walked = std::min(usage.GetCount(), kMaxConsideredLights);
    // The front end's combination takes directional lights alone; the walk ends once the list
    // holds more than kMaxChosenLights or the considered lights run out.
    for (uint32_t i = 0; i < walked && indices.size() <= kMaxChosenLights; ++i) {
        if (usage.Get(i)->GetType() == render::kDirectionLight)
            indices.push_back(static_cast<uint8_t>(i));
    }
    frontEnd->SetSortKeys(word, usage.RegisterIndices(indices));
}

// Appends light numbers to `indices` in one of two modes. Ordinary mode takes the considered
// lights whose channel meets the mask, in light order and without the limit of six; nearest mode
// also drops lights out of range and keeps the six closest.
void ForwardLightProcessor::ChooseLights(IInstancingModel& model) {
    const uint32_t mask = model.GetLightChannelMask();
    const auto count = static_cast<uint32_t>(std::min<size_t>(lights.size(), kMaxConsideredLights));
    if (!model.UsesNearestLights()) {
        // A mask with all bits set means no lights here, but in nearest mode the same mask matches
        // any light with a non-zero channel.
        if (mask == kNoLightsMask)
            return;
        for (uint32_t i = 0; i < count; ++i) {
            if ((mask & static_cast<uint32_t>(lights[i]->GetLightChannel())) != 0)
                indices.push_back(static_cast<uint8_t>(i));
        }
        return;
    }
    const Vector3 position = model.GetWorldPosition();
    for (uint32_t i = 0; i < count; ++i) {
        if ((mask & static_cast<uint32_t>(lights[i]->GetLightChannel())) == 0)
            continue;
        render::ILightBase& light = *lights[i]->GetRenderLight();
        // Directional lights keep distance 0, so they sort ahead of lights that stand some way
        // off, and they skip the range test.
        float distanceSquared = 0.0f;
        if (light.GetType() != render::kDirectionLight) {
            distanceSquared = (ToVector(light.GetPosition()) - position).LengthSquared();
            // Squares are compared to avoid a root: at offset (3, 4, 0) the value is 25, which a
            // range of 5 still keeps.
            if (distanceSquared > light.GetRange() * light.GetRange())
                continue;
        }
        candidates.push_back({distanceSquared, static_cast<int32_t>(i)});
    }
    // Stable, so lights at equal distance, directional ones among them, stay in light order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distanceSquared < b.distanceSquared; });
    for (size_t i = 0; i < std::min<size_t>(candidates.size(), kMaxChosenLights); ++i)
        indices.push_back(static_cast<uint8_t>(candidates[i].index));
}

void ForwardLightProcessor::BuildAmbientBlock(IInstancingModel& model, const ModelLightNeeds& needs, RenderView& view,
                                              uint32_t key) {
    // Returns before SetLightBlock, so a model that needs neither part is not handed a block.
    if (!needs.sceneAmbient && !needs.addLights)
        return;
    const math3d::BoundingBox box = model.GetWorldBox();
    AmbientBlock block{};
    IViewScene* scene = view.GetScene();
    if (IAmbientLighting* ambient = scene != nullptr ? scene->GetAmbientLighting() : nullptr)
        ambient->GetBlockForBox(box, block);
    // The chosen lights are added on top of the scene's ambient block, or on top of zero without
    // one.
    if (needs.addLights) {
        const Vector3 center = box.min + box.halfExtents;
        render::LightUsage& usage = view.GetLightUsage();
        for (uint8_t index : usage.GetIndices(key)) {
            if (render::ILightBase* light = usage.Get(index))
                AddLight(*light, center, block);
        }
    }
    model.SetLightBlock(block);
}

// Spreads a light over the three faces that look towards it, weighted by the squared components of
// the direction, which add up to 1 for a unit vector. Direction (0.6, 0, -0.8) with weight 2 adds
// 0.72 of the colour to +X and 1.28 to -Z.
void ForwardLightProcessor::AddLight(render::ILightBase& light, const Vector3& center, AmbientBlock& block) {
    Vector3 direction;
    float weight = 0.0f;
    switch (light.GetType()) {
        case render::kPointLight: {
            const Vector3 offset = ToVector(light.GetPosition()) - center;
            const float length = offset.Length();
            const float range = light.GetRange();
            // A light at the centre has no direction and one without range reaches nothing.
            if (!(length > 0.0f) || !(range > 0.0f))
                return;
            direction = offset * (1.0f / length);
            const Vector3 scaled = offset * (1.0f / range);
            // Falls with the squared share of the range: at distance 5 with range 10 it is 1 -
            // 0.25 = 0.75, and at the range or beyond it is 0.
            const float reach = std::clamp(1.0f - scaled.Dot(scaled), 0.0f, 1.0f);
            if (reach <= 0.0f)
                return;
            render::LightVec4 custom{};
            light.GetCustomAttr(&custom);
            weight = std::pow(reach, custom[0] + 0.001f) * light.GetIntensity();
            break;
        }
        case render::kDirectionLight:
            // Reversed, so that like a point light's offset it points from the box towards the
            // light.
            direction = ToVector(light.GetDirection()) * -1.0f;
            weight = light.GetIntensity();
            break;
        default:
            return;
    }
    const render::LightVec4& color = light.GetDiffuse();
    const float axes[3] = {direction.x, direction.y, direction.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float share = std::fabs(axes[axis] * axes[axis] * weight);
        // Faces by pairs: +X, −X, +Y, −Y, +Z, −Z.
        const size_t face = static_cast<size_t>(axis * 2 + (axes[axis] >= 0.0f ? 0 : 1));
        for (int channel = 0; channel < 3; ++channel)
            block[face * 3 + static_cast<size_t>(channel)] += share * color[static_cast<size_t>(channel)];
    }
}

// Samples at the box centre, and only when the materials need probes and the model says an update
// is due.
void ForwardLightProcessor::SampleProbes(IInstancingModel& model, RenderView& view) {
    if (!model.GetLightNeeds().probeLighting || !model.IsProbeUpdateDue())
        return;
    const math3d::BoundingBox box = model.GetWorldBox();
    const Vector3 center = box.min + box.halfExtents;
    // Begins as the neutral sample, so the blend below has a defined input before the probe system
    // is asked.
    render::ProbeLighting sample = render::LightProbeGrid::Neutral();
    // A static string gives both arms of the conditional below the same type, so the scene's name
    // is passed on without a copy.
    static const std::string kNoProbeSet;
    IViewScene* scene = view.GetScene();
    render::LightProbeSystem::Instance().Sample({center.x, center.y, center.z}, &sample,
                                                scene != nullptr ? scene->GetProbeSetName() : kNoProbeSet);
    model.BlendProbeLighting(sample);
}

}  // namespace zubo::world
