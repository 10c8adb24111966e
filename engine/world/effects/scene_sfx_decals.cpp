/*
 * Gives sprites decals by hanging a decal object on a child node of the sprite's node and handing
 * back a small handle. The handle passes settings on to the object or the node and listens for the
 * node's end. Once the node is destroyed, both pointers are null, the setters do nothing and the
 * handle waits for its own Release.
 */
#include "engine/world/effects/scene_sfx_decals.h"

#include "engine/render/i_material.h"
#include "engine/utils/hashing.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

constexpr const char* kDecalNode = "SfxDecal";

// One sprite's decal: the decal object on its own child node. The node owns the object; when the
// sprite's node goes first, the child goes with it and the sprite's handle only forgets it.
class SceneSfxDecal final : public ISfxDecal, private ISpaceNode::IListener {
public:
    SceneSfxDecal(SpaceNode& node, IDecalObject& decal) : node(&node), decal(&decal) { node.AddListener(this); }

    void Release() override {
        // Listening stops first, so that taking the node down cannot call back into this handle.
        // If the node is already gone, only the handle is left to delete.
        if (node != nullptr) {
            node->RemoveListener(this);
            node->RemoveFromParent();
            node->Release();
        }
        // The destructor is private, so this is how a handle ends; it must not be touched
        // afterwards.
        delete this;
    }
    void SetVisible(bool on) override {
        if (decal != nullptr)
            decal->SetVisible(on, false, false);
    }
    bool IsVisible() override { return decal != nullptr && decal->IsVisible(); }
    void SetTexture(render::ITexture* texture) override {
        if (decal != nullptr && decal->GetTexture() != texture)
            decal->SetTexture(texture);
    }
    // The decal objects draw the blend technique of their blend mode themselves.
    void SetTechnique(const char* name, int32_t, bool) override {
        if (decal != nullptr && name != nullptr && *name != '\0')
            decal->SetEffectFile(name);
    }
    void SetBlendMode(int32_t mode) override {
        if (decal != nullptr)
            decal->SetBlendMode(mode);
    }
    void SetRenderBias(int8_t bias) override {
        if (decal != nullptr)
            decal->SetRenderLevel(bias);
    }
    // The size goes in as the node's world scale, so the decal object itself is told nothing of
    // its extent.
    void SetBox(const Vector3& position, const math3d::Matrix3& axes, const Vector3& size) override {
        if (node == nullptr)
            return;
        node->SetWorldPosition(position);
        node->SetWorldRotation(axes);
        node->SetWorldScale(size);
    }
    void SetNodeScale(const Vector3& scale) override {
        if (node != nullptr)
            node->SetScale(scale);
    }
    void SetTextureRect(const math3d::_Rect<float>& rect) override {
        if (decal != nullptr)
            decal->SetUVRect({rect.left, rect.top}, {rect.right, rect.bottom});
    }
    void SetVector(const char* name, const float* values) override {
        render::IMaterial* material = decal != nullptr ? decal->GetMaterial() : nullptr;
        // Reads four floats, so values must point to at least that many.
        if (material != nullptr)
            material->SetFloatArray(common::HashString(name), values, 4, name);
    }
    void SetColor(uint32_t argb) override {
        if (decal != nullptr)
            decal->SetColor(argb);
    }
    void SetSortBias(float bias) override {
        if (decal != nullptr)
            decal->SetBiasOffset(bias);
    }

private:
    ~SceneSfxDecal() = default;
    void OnDestroy(ISpaceNode*) override {
        node = nullptr;
        // The decal belongs to the node and goes with it, so both pointers must be dropped
        // together.
        decal = nullptr;
    }

    SpaceNode* node;
    IDecalObject* decal;
};

}  // namespace

SceneSfxDecals& SceneSfxDecals::Instance() {
    static SceneSfxDecals decals;
    return decals;
}

bool SceneSfxDecals::SupportsDecals(INodeScene* scene) {
    // Asks for a registered maker without creating anything, so it can be called as a plain test.
    return scene != nullptr && DecalObjFactory::Instance().GetMaker() != nullptr;
}

ISfxDecal* SceneSfxDecals::CreateDecal(INodeScene*, render::ITexture* texture, ISpaceNode& parent) {
    IDecalObject* decal = DecalObjFactory::Instance().CreateDecal(texture);
    if (decal == nullptr)
        return nullptr;
    SpaceNode* node = SpaceNode::Create(kDecalNode);
    if (node == nullptr) {
        // Not attached to a node yet, so the decal has to be released by hand here.
        decal->Release();
        return nullptr;
    }
    node->AttachObject(decal);
    if (!parent.AddChild(node, false)) {
        // From the attachment on the node owns the decal, so releasing the node covers both.
        node->Release();
        return nullptr;
    }
    // The caller now holds the handle and ends it through Release, unless the parent's end has
    // already taken the node.
    return new SceneSfxDecal(*node, *decal);
}

}  // namespace zubo::world
