/*
 * Declares the decal that owns its projector camera, its material reference and a pool of draw
 * items. Setters mostly store values that AddPiece copies into the next pieces, while the context
 * word is applied when Render queues them. Cutting the scene again means ClearPieces, then
 * ComputeTexCoords and AddPiece for the new geometry.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/render/decal/i_decal.h"

namespace zubo::render {

class CameraBase;
class IRenderer;
class RenderContext;
class RenderOverrides;

// A decal over the renderer's materials: its pieces are pooled draw items that keep their storage
// from one cut of the scene to the next.
class alignas(16) Decal final : public IDecal {
public:
    static constexpr uint8_t kQueueBase = 0x60;
    static constexpr float kPieceDepthBias = -0.000004f;

    // The projector camera uses the device's clip-space depth range.
    static Decal* Create(IRenderer& renderer, ITexture* texture, bool zeroToOneDepth);

    ~Decal() override;
    Decal(const Decal&) = delete;
    Decal& operator=(const Decal&) = delete;

    // There is no reference count: the decal and its pooled draw items are gone at once, whoever
    // else holds the pointer.
    void Release() override { delete this; }
    void Render(ISceneContext& queue) override;
    ICameraBase* GetCamera() override;
    void ClearPieces() override { piecesInUse = 0; }
    void AddPiece(const float* world, const RenderGeometry& record) override;
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() override { return visible; }
    void SetTexture(ITexture* value) override;
    ITexture* GetTexture() override { return texture; }
    void SetContextWord(uint32_t word) override { contextWord = word; }
    uint32_t GetContextWord() override { return contextWord; }
    void SetTechnique(ITechnique* value) override;
    ITechnique* GetTechnique() override { return technique; }
    IMaterial* GetMaterial() override { return material; }
    void SetBlendMode(uint32_t index) override { blendMode = index; }
    void SetTextureRect(const float* minUV, const float* maxUV) override;
    void GetTextureRect(float* minUV, float* maxUV) override;
    void SetQueueOffset(uint8_t offset) override { queueOffset = offset; }
    uint8_t GetQueueOffset() override { return queueOffset; }
    void ComputeTexCoords(const DecalVertexList& vertices) override;

    // The sum wraps in eight bits: the default offset 0xFD plus 0x60 is 0x15D, which becomes 0x5D.
    uint8_t GetQueueId() const { return static_cast<uint8_t>(queueOffset + kQueueBase); }
    uint32_t GetPiecesInUse() const { return piecesInUse; }
    // The index is not checked; those from piecesInUse up to the pool size reach idle items with
    // old contents.
    RenderContext* GetPiece(uint32_t index) const { return pieces[index]; }
    // View x projection x the manager's clip-to-texture matrix x the rectangle's scale and offset.
    Matrix GetTexCoordMatrix() const;

private:
    Decal(IRenderer& renderer, bool zeroToOneDepth);

    IRenderer& renderer;
    // Owned. The first piecesInUse entries are live and the rest wait for reuse.
    std::vector<RenderContext*> pieces;
    uint32_t piecesInUse = 0;
    // Holds a reference, taken in SetTexture and dropped on replacement or destruction.
    ITexture* texture = nullptr;
    std::unique_ptr<CameraBase> camera;
    uint8_t queueOffset = 0xFD;
    bool visible = true;
    uint32_t contextWord = 0xFFFFFFFF;
    uint32_t blendMode = 1;
    std::array<float, 4> textureRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Stored without taking a reference, unlike the texture.
    ITechnique* technique = nullptr;
    // Made from the technique by SetTechnique and released by the decal; null when there is no
    // technique.
    IMaterial* material = nullptr;
    // Pieces keep its raw pointer, so the object must stay the same while they are in use.
    std::unique_ptr<RenderOverrides> textureSet;
};

}  // namespace zubo::render
