#pragma once

#include <cstdint>

namespace zubo::render {

class ICameraBase;
class IMaterial;
class ISceneContext;
class ITechnique;
class ITexture;
class RenderGeometry;

// Vertices of cut geometry, 24 bytes each: position x, y, z at bytes 0 to 11, texture coordinates u, v
// at bytes 16 to 23.
struct DecalVertexList {
    static constexpr uint32_t kStride = 24;
    static constexpr uint32_t kTexCoordOffset = 16;
    uint8_t* data = nullptr;
    uint32_t count = 0;
};

// A texture projected onto pieces of scene geometry through its projector camera. The scene cuts
// the pieces, has the decal compute their texture coordinates, adds them, and hands the decal a
// scene context to push them into every frame.
class IDecal {
public:
    virtual void Release() = 0;
    // Pushes every piece in use while visible.
    virtual void Render(ISceneContext& queue) = 0;
    virtual ICameraBase* GetCamera() = 0;
    // The pieces' draw items stay for reuse.
    virtual void ClearPieces() = 0;
    virtual void AddPiece(const float* world, const RenderGeometry& record) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetTexture(ITexture* texture) = 0;
    virtual ITexture* GetTexture() = 0;
    virtual void SetContextWord(uint32_t word) = 0;
    virtual uint32_t GetContextWord() = 0;
    // Null picks the manager's "Decal" technique.
    virtual void SetTechnique(ITechnique* technique) = 0;
    virtual ITechnique* GetTechnique() = 0;
    virtual IMaterial* GetMaterial() = 0;
    // Index of the render-state cache's predefined blend block new pieces take.
    virtual void SetBlendMode(uint32_t index) = 0;
    virtual void SetTextureRect(const float* minUV, const float* maxUV) = 0;
    virtual void GetTextureRect(float* minUV, float* maxUV) = 0;
    // The pieces' queue id is (offset + 0x60) modulo 256.
    virtual void SetQueueOffset(uint8_t offset) = 0;
    virtual uint8_t GetQueueOffset() = 0;
    virtual void ComputeTexCoords(const DecalVertexList& vertices) = 0;

protected:
    virtual ~IDecal() = default;
};

}  // namespace zubo::render
