// The node flags of a model's shadows, decals, fog and weather.
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

// True when the flags changed.
bool SetNodeFlag(ISpaceNode* node, int32_t bit, bool on) {
    // Without a node nothing is stored and the answer is false, so a flag set before the model has
    // a node is not remembered here.
    if (node == nullptr)
        return false;
    const int32_t old = node->GetSceneFlag();
    // Touches the one bit and keeps the others: 0x5 with bit 0x2 turned on becomes 0x7, and turned
    // off again 0x5.
    const int32_t flags = on ? old | bit : old & ~bit;
    node->SetSceneFlag(flags);
    return flags != old;
}

bool HasNodeFlag(const ISpaceNode* node, int32_t bit) { return node != nullptr && (node->GetSceneFlag() & bit) != 0; }

}  // namespace

void Model::SetCastShadow(bool on) {
    // Refreshes only when the node's flag really changed.
    if (SetNodeFlag(GetSpaceNode(), kCastsShadowsFlag, on))
        Refresh();
}

bool Model::IsCastShadow() const { return HasNodeFlag(GetSpaceNode(), kCastsShadowsFlag); }

void Model::SetReceiveShadow(bool on) {
    SetNodeFlag(GetSpaceNode(), kReceivesShadowsFlag, on);
    Refresh();
}

bool Model::IsReceiveShadow() const { return HasNodeFlag(GetSpaceNode(), kReceivesShadowsFlag); }

void Model::SetDecalReceivable(bool on) { SetNodeFlag(GetSpaceNode(), kDecalReceivableFlag, on); }

bool Model::IsDecalReceivable() const { return HasNodeFlag(GetSpaceNode(), kDecalReceivableFlag); }

void Model::SetFogEnable(bool on) {
    // The member is kept apart from the node flag because ApplySceneSettings reads it for the fog
    // macros, and it holds even without a node.
    fogEnabled = on;
    SetNodeFlag(GetSpaceNode(), kFogSceneFlag, on);
    Refresh();
}

void Model::SetWeatherEnable(bool on) {
    weatherEnabled = on;
    SetNodeFlag(GetSpaceNode(), kWeatherSceneFlag, on);
    Refresh();
}

}  // namespace zubo::world
