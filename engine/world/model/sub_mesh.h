#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/math3d/bounding_box.h"
#include "engine/render/i_material_group_data.h"

namespace zubo::render {
class IMaterial;
class RenderContext;
}  // namespace zubo::render

namespace zubo::world {

template <typename Element, uint32_t Capacity>
class Octree;
class ClothHolder;
class MeshRenderer;
class MeshSegment;
struct SubMeshDesc;

// The drawn side of one sub-mesh of a model: its material, its render context (from the render
// context pool) and the draw order, shadow mode and skinning constants kept on it.
class SubMesh {
public:
    // Order bases and floors of the draw queue.
    static constexpr uint8_t kOpaqueOrder = 48;
    static constexpr uint8_t kAlphaTestOrder = 64;
    static constexpr uint8_t kTransparentOrder = 96;
    static constexpr uint8_t kForcedOrder = 50;
    static constexpr uint32_t kMaxSkinConstants = 256;
    // The material's transparent mode that means alpha test.
    static constexpr uint8_t kAlphaTestMode = 3;
    enum ShadowMode : uint32_t { kShadowUnset = 0, kShadowOn = 1, kShadowOff = 2 };
    // Hit masks of ray picking.
    enum HitMask : uint16_t { kHitDefault = 0, kHitSkip = 1, kHitEnforce = 2 };

    SubMesh();
    virtual ~SubMesh();
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;

    // Binds the record to its segment and to the vertex data's description of the sub-mesh.
    void Bind(MeshSegment* segment, uint16_t number, const SubMeshDesc* description, const char* recordName);

    // Switches the recorded macros off in the old material and on in the new one; takes a reference. The
    // render layer rises to the one the renderer gives the new material (its technique's "RenderLayer").
    void SetMaterial(render::IMaterial* material);
    render::IMaterial* GetMaterial() const { return material; }

    void SetRenderLayer(uint32_t layer);
    // The layer becomes the renderer's for the current material (0 without one), lower or not.
    void ClassifyMaterial();
    // The model's render level, −8 to 7.
    void SetRenderLevel(int8_t level) { renderLevel = level; }
    int8_t GetRenderLevel() const { return renderLevel; }
    uint32_t GetRenderLayer() const { return renderLayer; }
    void SetRenderOrderOverride(uint8_t order);
    uint8_t GetRenderOrderOverride() const { return orderOverride; }
    void SetRenderOrderBias(uint8_t bias);
    void UpdateRenderOrder(bool force);
    uint8_t GetRenderOrder() const;

    // Only a change of mode reaches the draw item; the answer says whether it changed.
    bool SetShadowMode(bool on);
    uint32_t GetShadowMode() const { return shadowMode; }

    // More than 256 constants are refused with a warning; null is always accepted.
    bool SetSkinConst(const float* constants, uint32_t count);

    bool IsTransparent() const;
    void SetTransparent(bool on) { transparent = on; }

    // A macro key switched on ("TRUE") in the material for as long as the record holds it.
    void AddMaterialMacro(const char* key);
    void RemoveMaterialMacro(const char* key);
    bool HasMaterialMacro(const char* key) const { return macros.count(key) != 0; }

    // The description's box of the sub-mesh, its eight corners mapped by the matrix and spanned; an
    // invalid box for a record without a description.
    math3d::BoundingBox TransformBounds(const Matrix& matrix) const;

    // The cloth output the record draws from in place of its segment's arrays; null until one is made.
    ClothHolder* GetClothHolder() const { return clothHolder.get(); }
    ClothHolder& MakeClothHolder();

    render::RenderContext& GetRenderContext() { return *context; }
    const render::RenderContext& GetRenderContext() const { return *context; }

    MeshSegment* GetSegment() const { return segment; }
    uint16_t GetNumber() const { return number; }
    const SubMeshDesc* GetDescription() const { return description; }
    const std::string& GetName() const { return name; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool on) { visible = on; }
    // The octree of the sub-mesh's triangles, made by the first ray test that needs it.
    Octree<uint32_t, 32>* GetOctree() const { return octree.get(); }
    void SetOctree(std::unique_ptr<Octree<uint32_t, 32>> tree);
    uint16_t GetHitMask() const { return hitMask; }
    void SetHitMask(uint16_t mask) { hitMask = mask; }
    // The record's index in its model, −1 until the model numbers it.
    int16_t GetModelIndex() const { return modelIndex; }
    void SetModelIndex(int16_t index) { modelIndex = index; }
    // The mesh renderer that draws the record, null until its segment joins one.
    MeshRenderer* GetRenderer() const { return renderer; }
    void SetRenderer(MeshRenderer* owner) { renderer = owner; }
    // The record's place in its renderer's drawn list, kNotDrawn while it is not drawn.
    static constexpr uint16_t kNotDrawn = 0xFFFF;
    uint16_t GetDrawIndex() const { return drawIndex; }
    void SetDrawIndex(uint16_t index) { drawIndex = index; }
    // The record's material in its renderer's material group, kNoSlot while it has none; the key is the
    // identifier the group file gives that material.
    static constexpr uint16_t kNoSlot = 0xFFFF;
    uint16_t GetMaterialSlot() const { return materialSlot; }
    const render::MaterialId& GetMaterialKey() const { return materialKey; }
    void SetMaterialSlot(uint16_t slot, const render::MaterialId& key) {
        materialSlot = slot;
        materialKey = key;
    }
    // The shared bone palette of its model that the record draws with, kNoPalette for its own.
    static constexpr uint16_t kNoPalette = 0xFFFF;
    uint16_t GetPaletteIndex() const { return paletteIndex; }
    void SetPaletteIndex(uint16_t index) { paletteIndex = index; }

private:
    void SwitchMacros(const char* value);

    MeshSegment* segment = nullptr;
    MeshRenderer* renderer = nullptr;
    uint16_t number = 0;
    int16_t modelIndex = -1;
    uint16_t drawIndex = kNotDrawn;
    uint16_t materialSlot = kNoSlot;
    uint16_t paletteIndex = kNoPalette;
    render::MaterialId materialKey = render::kUnsetMaterialId;
    const SubMeshDesc* description = nullptr;
    std::string name;
    render::IMaterial* material = nullptr;
    render::RenderContext* context;
    uint32_t renderLayer = 0;
    int8_t renderLevel = 0;
    std::set<std::string, std::less<>> macros;
    bool visible = true;
    bool transparent = false;
    uint16_t hitMask = kHitDefault;
    std::unique_ptr<Octree<uint32_t, 32>> octree;
    std::unique_ptr<ClothHolder> clothHolder;
    uint8_t orderOverride = 0;
    uint8_t orderBias = 0;
    uint32_t shadowMode = kShadowUnset;
};

}  // namespace zubo::world
