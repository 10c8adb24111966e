// A model's probe lighting, the frames it is drawn in and its post-processing and pre-depth switches.
#include <algorithm>

#include "engine/game/i_game.h"
#include "engine/math3d/spherical_harmonics.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Without a game the count stays at 0, so code that compares frames sees no time pass.
uint32_t GameFrameCounter() {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? static_cast<uint32_t>(game->GetFrameCount()) : 0;
}

// Drawing counts the frames drawn; several logic frames may pass between two of them.
uint32_t GameRenderFrameCounter() {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? static_cast<uint32_t>(game->GetRenderFrameCount()) : 0;
}

// One pair of counters serves all models. They are replaceable through the two setters, and
// passing null there puts the game's own counter back.
uint32_t (*g_frameCounter)() = GameFrameCounter;
uint32_t (*g_renderFrameCounter)() = GameRenderFrameCounter;

}  // namespace

void Model::SetFrameCounter(uint32_t (*counter)()) { g_frameCounter = counter != nullptr ? counter : GameFrameCounter; }

void Model::SetRenderFrameCounter(uint32_t (*counter)()) {
    g_renderFrameCounter = counter != nullptr ? counter : GameRenderFrameCounter;
}

uint32_t Model::FrameNumber() { return g_frameCounter(); }

void Model::MarkDrawn() {
    drawnOnce = true;
    drawnFrame = g_renderFrameCounter();
}

// The subtraction is unsigned, so it still holds when the counter wraps: drawn at 0xFFFFFFFF and
// asked at 0 gives 1. drawnOnce is needed because a model never drawn would otherwise pass during
// the first frames.
bool Model::WasRenderedLastFrame() const { return drawnOnce && g_renderFrameCounter() - drawnFrame <= 1; }

// Spreads the updates of many models over the frames by adding the unique id. At rate 4, a model
// with id 5 is due in frames 3, 7 and 11, one with id 6 in frames 2, 6 and 10. A rate of 1 or less
// means each frame, which also keeps zero out of the modulo.
bool Model::IsProbeUpdateDue() {
    if (probeUpdateRate <= 1)
        return true;
    return (FrameNumber() + GetUniqueId()) % static_cast<uint32_t>(probeUpdateRate) == 0;
}

void Model::SetProbeLighting(const render::ProbeLighting& sample) {
    // Keeps exactly one record, replacing the former one. An empty vector therefore means no
    // sample has arrived, and GetProbeDominantLight answers false.
    probeRecords.assign(1, sample);
    for (MeshSegment* segment : segments)
        segment->BlendLighting(sample.data());
}

// Each output may be null when the caller does not want it. On false none of them is written.
bool Model::GetProbeDominantLight(Vector3* direction, Vector3* colour, Vector3* ambient) const {
    if (probeRecords.empty())
        return false;
    float channels[3][9];
    math3d::ProjectAmbientCubeSH9(probeRecords.front().data(), channels[0]);
    // The cube is projected once and its nine coefficients are copied into the other two channels,
    // because the extraction takes three.
    for (int channel = 1; channel < 3; ++channel)
        std::copy(channels[0], channels[0] + 9, channels[channel]);
    Vector3 d, c, a;
    math3d::DominantLightFromSH9(channels, d, c, a);
    if (direction != nullptr)
        *direction = d;
    if (colour != nullptr)
        *colour = c;
    if (ambient != nullptr)
        *ambient = a;
    return true;
}

void Model::EnablePostProcess(bool enable, bool inherit) {
    EnableSelfPostProcess(enable);
    SetHidden(enable);
    // Without inherit the node stays null and the loop below does not run, so only this model is
    // switched.
    ISpaceNode* node = inherit ? GetSpaceNode() : nullptr;
    for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
        ISpaceNode* child = node->GetChild(i);
        ISpaceObject* object = child != nullptr ? child->GetObject() : nullptr;
        if (object == nullptr)
            continue;
        // Child models recurse with inherit set and so reach their own children. Other visible
        // objects are switched alone, and a child node without an object is passed over.
        if (object->GetType() == kModelKind) {
            if (auto* model = dynamic_cast<Model*>(object))
                model->EnablePostProcess(enable, true);
        } else if (auto* visible = dynamic_cast<IVisibleObject*>(object)) {
            visible->EnablePostProcess(enable);
        }
    }
}

void Model::EnableSelfPostProcess(bool on) {
    if (on == postProcess)
        return;
    postProcess = on;
    constexpr auto kAfter = static_cast<uint8_t>(render::kPostSceneQueue);
    for (SubMesh* record : subMeshes) {
        if (!on)
            record->SetRenderOrderOverride(kAfter);
        else if (record->GetRenderOrderOverride() == kAfter)
            record->SetRenderOrderOverride(0);
    }
}

void Model::SetPreDepthState(bool on) {
    preDepth = on;
    ShowExtTechnique(render::kExtTechPreDepth, on);
}

// No draw reads the byte: drawing with it would hide every model that takes part in post-processing.
void Model::SetHidden(bool on) { hidden = on; }

}  // namespace zubo::world
