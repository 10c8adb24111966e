/*
 * Gives an effect a moving sphere, its hitter, that follows the effect's node. The hitter is
 * registered on entering a scene, updated each frame, taken out on leaving and deleted with the
 * effect's resources. The installed hitters service must stay in place while any effect holds a
 * hitter, as the later steps call it directly.
 */
#include "engine/world/veg_collision_sfx.h"

#include "engine/world/i_sfx_veg_hitters.h"
#include "engine/world/i_space_node.h"
#include "engine/world_sfx/curve_life_time.h"
#include "engine/world_sfx/model_fx_data.h"

namespace zubo::world {
namespace {

ISfxVegHitters* installedHitters = nullptr;

}  // namespace

// Ownership stays with the caller; the returned pointer lets it put the previous service back.
ISfxVegHitters* SetSfxVegHitters(ISfxVegHitters* hitters) {
    ISfxVegHitters* previous = installedHitters;
    installedHitters = hitters;
    return previous;
}

ISfxVegHitters* GetSfxVegHitters() { return installedHitters; }

void VegCollisionSfx::OnEnterScene(INodeScene* scene) {
    SfxBase::OnEnterScene(scene);
    ISfxVegHitters* hitters = GetSfxVegHitters();
    if (hitters == nullptr || scene == nullptr)
        return;
    // A hitter survives leaving a scene, so entering again reuses it.
    if (hitter == nullptr)
        hitter = hitters->New();
    if (hitter != nullptr) {
        hitters->Add(scene, hitter);
        hitterScene = scene;
    }
}

void VegCollisionSfx::OnLeaveScene(INodeScene* scene) {
    if (hitter != nullptr && hitterScene != nullptr) {
        GetSfxVegHitters()->Remove(hitterScene, hitter);
        hitterScene = nullptr;
    }
    SfxBase::OnLeaveScene(scene);
}

bool VegCollisionSfx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is checked before the cast below, which has no check of its own. On refusal the
    // scale curve stays unchanged.
    if (data == nullptr || data->GetKind() != SfxBaseData::kVegCollision || !SfxBase::InitFromData(data, flags))
        return false;
    scale = static_cast<const VegCollisionSfxData*>(data)->scale;
    return true;
}

uint32_t VegCollisionSfx::GetMemSize() const {
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(VegCollisionSfx) - sizeof(SfxBase)) +
           static_cast<uint32_t>(8 * (scale.GetKeyCount() + 5));
}

void VegCollisionSfx::ReleaseResources() {
    if (hitter != nullptr)
        GetSfxVegHitters()->Delete(hitter);
    hitter = nullptr;
    hitterScene = nullptr;
    SfxBase::ReleaseResources();
}

void VegCollisionSfx::UpdateFrame() {
    SfxBase::UpdateFrame();
    ISpaceNode* node = GetSpaceNode();
    if (hitter == nullptr || node == nullptr)
        return;
    hitter->SetPosition(node->GetWorldPosition());
    // The curve is sampled by the fraction of life elapsed. A node scale of 2 in x and a curve
    // value of 1.5 give a radius of 3.
    const float u = LifeFraction(curTime, lifeSpan);
    hitter->SetRadius(node->GetWorldScale().x * scale.Evaluate(CurveLifeTime(scale, u)));
}

}  // namespace zubo::world
