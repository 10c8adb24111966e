/*
 * Drives one vegetation hitter through an effect's life in a scene. Entering a scene makes the
 * hitter on first need and adds it to the scene's host, each frame update moves and resizes it,
 * and leaving takes it off its owner but keeps it for the next entry. Releasing the resources
 * deletes it.
 */
#include "engine/world/effects/veg_collision_sfx.h"

#include "engine/world/space/i_node_scene.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/veg_hitter.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/model_fx_data.h"

namespace zubo::world {

void VegCollisionSfx::OnEnterScene(INodeScene* scene) {
    SfxBase::OnEnterScene(scene);
    if (scene == nullptr)
        return;
    if (hitter == nullptr)
        hitter = VegHitter::New();
    ISfxSceneServices* services = scene->GetSfxSceneServices();
    IVegHitterHost* host = services != nullptr ? services->GetVegHitterHost() : nullptr;
    if (hitter != nullptr && host != nullptr)
        host->AddHitter(hitter);
}

void VegCollisionSfx::OnLeaveScene(INodeScene* scene) {
    if (hitter != nullptr && hitter->GetOwner() != nullptr)
        hitter->GetOwner()->RemoveHitter(hitter);
    SfxBase::OnLeaveScene(scene);
}

bool VegCollisionSfx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is tested before the cast below, which has no check of its own.
    if (data == nullptr || data->GetKind() != SfxBaseData::kVegCollision || !SfxBase::InitFromData(data, flags))
        return false;
    scale = static_cast<const VegCollisionSfxData*>(data)->scale;
    return true;
}

uint32_t VegCollisionSfx::GetMemSize() const {
    // The curve is counted as 8 bytes a key plus 40, so 3 keys add 64.
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(VegCollisionSfx) - sizeof(SfxBase)) +
           static_cast<uint32_t>(8 * (scale.GetKeyCount() + 5));
}

void VegCollisionSfx::ReleaseResources() {
    // Unregisters it as well.
    VegHitter::Delete(hitter);
    hitter = nullptr;
    SfxBase::ReleaseResources();
}

void VegCollisionSfx::UpdateFrame() {
    SfxBase::UpdateFrame();
    ISpaceNode* node = GetSpaceNode();
    if (hitter == nullptr || node == nullptr)
        return;
    hitter->SetPosition(node->GetWorldPosition());
    const float u = LifeFraction(curTime, lifeSpan);
    // A world scale x of 2 and a curve value of 1.5 give a radius of 3; y and z play no part.
    hitter->SetRadius(node->GetWorldScale().x * scale.Evaluate(CurveLifeTime(scale, u)));
}

}  // namespace zubo::world
