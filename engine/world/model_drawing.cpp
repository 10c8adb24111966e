#include <cstring>

#include "engine/render/render_context.h"
#include "engine/world/i_space_node.h"
#include "engine/world/model_object.h"

namespace zubo::world {

bool Model::RefreshVisibility() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || node->GetScene() == nullptr)
        return false;
    return renderer.Update();
}

uint8_t Model::GetDrawFlags() const {
    const ISpaceNode* node = GetSpaceNode();
    const int32_t flags = node != nullptr ? node->GetSceneFlag() : 0;
    return static_cast<uint8_t>(((flags & (1 << 23)) == 0 ? 64 : 0) | ((flags & (1 << 6)) == 0 ? 128 : 0));
}

void Model::Draw(render::ISceneContext& queue) {
    MeshRenderer::Matrix matrix = render::RenderContext::kIdentityMatrix;
    if (ISpaceNode* node = GetSpaceNode())
        std::memcpy(matrix.data(), &node->GetWorldMatrix().m[0][0], sizeof matrix);
    renderer.DrawAll(queue, matrix, GetDrawFlags());
}

}  // namespace zubo::world
