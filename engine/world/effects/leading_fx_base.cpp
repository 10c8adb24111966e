/*
 * Works out each frame where the far end of a lead lies in the world, keeps an optional end effect
 * there, and gives the derived kinds their bounds, texture and drawing steps. InitFromData reads
 * the end point and makes the end effect; UpdateFrame then resolves the end from the followed
 * model or from the stored offset. The drawing helpers build on each other: KeepTexture, then
 * PrepareDraw, then CanRender, RequestBlock and QueueBlock for a draw. Two node listeners clear
 * the pointers to the model and the end effect when their nodes go.
 */
#include "engine/world/effects/leading_fx_base.h"

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {

namespace {

// The end effect plays as effects made by name do, with its description's loop setting.
constexpr uint32_t kEndEffectFlags = 2;

}  // namespace

// Both listeners are members of this object, so they have to leave their nodes here; a node still
// holding one would call into freed memory.
LeadingFxBase::~LeadingFxBase() {
    ReleaseEndEffect();
    ReleaseDraw();
    EndPosDetach();
}

bool LeadingFxBase::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!SfxBase::InitFromData(data, flags))
        return false;
    // The cast is unchecked, so the caller must pass the description of a leading kind.
    const auto& described = *static_cast<const LeadingFxBaseData*>(data);
    endPos = described.endPos;
    endPosType = static_cast<int32_t>(described.endPosType);
    zBuffer = described.enableZBuffer;
    alongEndDir = described.alongEndDir;
    alongStartDir = described.alongStartDir;
    MakeEndEffect(described.endPosSfx);
    return true;
}

void LeadingFxBase::MakeEndEffect(const char* path) {
    ReleaseEndEffect();
    ISpaceNode* node = GetSpaceNode();
    if (path[0] == '\0' || node == nullptr)
        return;
    ISfxBase* made = GetWorldHost().CreateSfx(path, kEndEffectFlags);
    ISpaceNode* madeNode = made != nullptr ? made->GetSpaceNode() : nullptr;
    if (madeNode == nullptr)
        return;
    // endEffect is set only once the node hangs below this one. A refused child is released at
    // once, so a failed attempt leaves endEffect null.
    if (!node->AddChild(madeNode, false)) {
        madeNode->Release();
        return;
    }
    endEffect = made;
    madeNode->AddListener(&endListener);
}

void LeadingFxBase::ReleaseEndEffect() {
    if (endEffect == nullptr)
        return;
    ISpaceNode* node = endEffect->GetSpaceNode();
    // The pointer is cleared and the listener removed before Release, so a node destroyed by that
    // call does not reach EndEffectListener.
    endEffect = nullptr;
    if (node != nullptr) {
        node->RemoveListener(&endListener);
        node->Release();
    }
}

void LeadingFxBase::Restart() {
    SfxBase::Restart();
    if (endEffect != nullptr)
        endEffect->Restart();
}

void LeadingFxBase::Shutdown(bool directly) {
    SfxBase::Shutdown(directly);
    if (endEffect != nullptr)
        endEffect->Shutdown(directly);
}

void LeadingFxBase::ReleaseResources() {
    ReleaseEndEffect();
    SfxBase::ReleaseResources();
}

uint32_t LeadingFxBase::GetMemSize() const {
    // Adds only the bytes this class lays over SfxBase, so that the base part is not counted
    // twice. The end effect is not included.
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(LeadingFxBase) - sizeof(SfxBase));
}

void LeadingFxBase::OnExpire() {
    EndPosDetach();
    SfxBase::OnExpire();
}

// Removing the listener first also covers a second attach to the same node, which would otherwise
// add it twice. modelNode must not be null; both attach methods check that before calling. The
// result tells them whether to clear the other kind of index.
bool LeadingFxBase::Follow(ISfxHostModel* model, ISpaceNode* modelNode, bool resetOffset) {
    const bool hadModel = followedNode != nullptr;
    if (hadModel)
        followedNode->RemoveListener(&listener);
    followed = model;
    followedNode = modelNode;
    if (resetOffset)
        endPos = {};
    followedNode->AddListener(&listener);
    return hadModel;
}

bool LeadingFxBase::EndPosAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t socket, bool resetOffset) {
    if (model == nullptr || modelNode == nullptr) {
        common::LogError("leading sfx %s: the end cannot follow an object without a node", GetSfxName());
        return false;
    }
    // The bone index is cleared only when a model was already followed. After bone 4 and then
    // EndPosDetach, attaching with socket -1 follows bone 4 again, because UpdateEndPos turns to
    // the bone when the socket is -1.
    if (Follow(model, modelNode, resetOffset))
        boneIndex = -1;
    socketIndex = socket;
    return true;
}

bool LeadingFxBase::EndPosBoneAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t bone, bool resetOffset) {
    if (model == nullptr || modelNode == nullptr) {
        common::LogError("leading sfx %s: the end cannot follow an object without a node", GetSfxName());
        return false;
    }
    // UpdateEndPos prefers a socket to a bone, so on a switch the socket index must go or the bone
    // would be ignored. With no model followed it is already -1.
    if (Follow(model, modelNode, resetOffset))
        socketIndex = -1;
    boneIndex = bone;
    return true;
}

void LeadingFxBase::EndPosDetach() {
    if (followedNode != nullptr)
        followedNode->RemoveListener(&listener);
    followedNode = nullptr;
    followed = nullptr;
    socketIndex = -1;
}

void LeadingFxBase::UpdateFrame() {
    SfxBase::UpdateFrame();
    // The end is resolved before the end effect is placed; the other way round, that effect would
    // trail one frame behind.
    UpdateEndPos();
    if (endEffect != nullptr && endEffect->GetSpaceNode() != nullptr)
        endEffect->GetSpaceNode()->SetWorldPosition(worldEndPos);
}

void LeadingFxBase::UpdateEndPos() {
    if (followed != nullptr) {
        // Without a socket or bone, or where the model has none of that index, the matrix is zero.
        Matrix matrix = Matrix::Zero();
        const bool found = socketIndex != -1 ? followed->GetSocketWorldMatrix(socketIndex, matrix)
                           : boneIndex != -1 ? followed->GetBoneWorldMatrix(boneIndex, matrix)
                                             : false;
        if (!found)
            matrix = Matrix::Zero();
        // The offset is added along the world axes and is not turned by the bone or socket. With
        // the zero matrix, the end is endPos taken as a world point and endDir is zero.
        worldEndPos = matrix.GetTranslation() + endPos;
        endDir = matrix.GetRow(2);
        return;
    }
    endDir = {};
    ISpaceNode* node = GetSpaceNode();
    ISpaceNode* groupNode = group != nullptr ? group->GetSpaceNode() : nullptr;
    // Type 0 means a world point, except that a zero offset means the node itself: (5, 0, 0) stays
    // there wherever the node is, while (0, 0, 0) lands on the node. Types 1 and 2 go through the
    // node's or the group's matrix, and without that node the offset counts as a world point.
    if (endPosType == 1 || (endPosType == 0 && endPos.IsZero()))
        worldEndPos = node != nullptr ? endPos * node->GetWorldMatrix() : endPos;
    else if (endPosType == 2)
        worldEndPos = groupNode != nullptr ? endPos * groupNode->GetWorldMatrix() : endPos;
    else
        worldEndPos = endPos;
}

bool LeadingFxBase::GetCameraDirection(Vector3& out) const {
    ISfxSceneServices* services = GetSceneServices();
    math3d::Matrix3 camera;
    if (services == nullptr || !services->GetCameraRotation(camera))
        return false;
    out = camera.GetRow(2);
    return true;
}

void LeadingFxBase::UpdateBoundingBox() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    const Vector3& start = node->GetWorldPosition();
    const Vector3 grow{boundsRadius, boundsRadius, boundsRadius};
    math3d::BoundingBox box;
    // Minimum and maximum are taken per axis because the end may lie on either side of the start.
    // Start (0, 0, 0), end (5, 0, 0) and radius 1 give (-1, -1, -1) to (6, 1, 1), with half
    // extents (3.5, 1, 1).
    box.min =
        Vector3{std::min(start.x, worldEndPos.x), std::min(start.y, worldEndPos.y), std::min(start.z, worldEndPos.z)} -
        grow;
    box.max =
        Vector3{std::max(start.x, worldEndPos.x), std::max(start.y, worldEndPos.y), std::max(start.z, worldEndPos.z)} +
        grow;
    box.halfExtents = (box.max - box.min) * 0.5f;
    box.valid = 1;
    node->SetBoundingBox(box, kWorldSpace);
}

void LeadingFxBase::Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) {
    Render(context, true);
}

void LeadingFxBase::KeepTexture(render::ITexture* loaded, const FxTexture& source) {
    // The previous texture's reference is given back before the pointer is overwritten. loaded
    // must not be null.
    ReleaseDraw();
    texture = loaded;
    texture->AddRef();
    atlasArea = source.GetAtlasArea();
}

void LeadingFxBase::PrepareDraw(int32_t blendMode) {
    draw.Release();
    if (!draw.Prepare(texture, blendMode, false))
        return;
    SetRenderObject(&drawObject);
    WriteLevel(true);
}

void LeadingFxBase::ReleaseDraw() { ReleaseSfxDrawing(*this, draw, drawObject, texture); }

bool LeadingFxBase::CanRender(bool visible) {
    // Cleared before the checks, so a refused draw reports 0 quads instead of the count of an
    // earlier one.
    drawnQuads = 0;
    return visible && state != kInactive && state != kShutdown && IsRenderable() && draw.IsReady();
}

math3d::_Rect<float> LeadingFxBase::GetTextureRect() const {
    const SfxRenderRes::Float4 rect = SfxRenderRes::MapRectToAtlas(atlasArea, {0.0f, 0.0f, 1.0f, 1.0f});
    return {rect[0], rect[1], rect[2], rect[3]};
}

render::VertexPoolDynamic* LeadingFxBase::RequestBlock(uint32_t quads, uint32_t verticesPerQuad, int32_t requestKind,
                                                       const char* kindName, void** vertices, int32_t* block) {
    // Each quad takes two triangles: 10 quads of 4 vertices ask for 40 vertices and 20 triangles.
    render::VertexPoolDynamic* pool =
        SfxVertexPools::Instance().GetVertexBlock(static_cast<int32_t>(verticesPerQuad * quads),
                                                  static_cast<int32_t>(2 * quads), vertices, block, requestKind, true);
    // A pool alone is not enough: the block index and the vertex pointer must be usable too. On
    // null the caller has nothing to fill or queue.
    if (pool != nullptr && *block >= 0 && *vertices != nullptr)
        return pool;
    common::LogError("GetVertexBlock failed - too large:%d in %s sfx:%s : %s", static_cast<int32_t>(quads), kindName,
                     GetFilename().c_str(), GetSfxName());
    return nullptr;
}

void LeadingFxBase::QueueBlock(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block,
                               const Matrix& world, uint32_t quads) {
    // Copied at each queueing, so that a bias changed since the last draw takes effect.
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    draw.Queue(queue, pool, block, world, drawObject, IsForegroundBypass());
    drawnQuads = quads;
}

}  // namespace zubo::world
