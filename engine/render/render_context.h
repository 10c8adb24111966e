#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_inputs.h"
#include "engine/render/render_geometry.h"
#include "engine/render/render_state_cache.h"

namespace zubo::render {

class IMaterial;
class ITechnique;
class ITexture;
class RenderOverrides;

// One draw item: what to draw, where, with what material or technique and state blocks, and in
// which queue. Items come from a pool of 1000 per block (New, Delete).
class alignas(16) RenderContext {
public:
    using Matrix = std::array<float, 16>;
    static constexpr uint8_t kDefaultQueue = 0x30;
    static constexpr size_t kInstanceDataSize = 72;
    static constexpr size_t kLightingCount = 12;
    static constexpr size_t kBlendedLightingCount = 11;
    static constexpr Matrix kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The raster description: scissor test, cull mode, front face, fill mode.
    struct PrimaryStates {
        uint32_t scissorTest = 0;
        uint32_t cullMode = 2;
        uint32_t frontFace = 0;
        uint32_t fillMode = 0;
        uint32_t word = 1;
    };

    // The world's transform products kept with what they were made from: most items keep their place
    // from frame to frame and their camera its view, and the products and inverses cost more than the
    // rest of an item's transform semantics. Each part is checked against its inputs every time.
    struct TransformMemo {
        // Which parts hold values made from `source` (as the flip left it) and, for the camera's, the
        // view and view-projection named by `cameraKey`.
        enum Part : uint8_t {
            kWorld = 1,
            kInverseWorld = 2,
            kWorldView = 4,
            kWorldViewProjection = 8,
            kInverseWorldView = 16,
        };
        Matrix source{};
        Matrix world{};
        Matrix inverseWorld{};
        Matrix worldView{};
        Matrix worldViewProjection{};
        Matrix inverseWorldView{};
        uint64_t cameraKey = 0;
        uint8_t known = 0;
        // The inverses that exist, by part.
        uint8_t invertible = 0;
        bool flipped = false;
    };
    // Made at the first ask; it outlives Reset, as it is checked against the matrices each time.
    TransformMemo* GetTransformMemo();

    static RenderContext* New();
    // False (and the pool's error line) when the item is not a live pooled item.
    static bool Delete(RenderContext* item);
    static size_t GetLiveCount();
    // The bytes of the pool's blocks, free slots included.
    static size_t GetPoolBytes();

    RenderContext();
    virtual ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Drops material, technique and overrides; resets the geometry and the draw inputs.
    virtual void Reset();

    void SetMaterial(IMaterial* value);
    IMaterial* GetMaterial() const { return material; }
    void SetTechnique(ITechnique* value);
    // The material's technique when there is a material.
    ITechnique* GetTechnique() const;

    RenderGeometry& GetGeometry() { return geometry; }
    const RenderGeometry& GetGeometry() const { return geometry; }
    DrawInputs& GetDrawInputs() { return drawInputs; }
    const DrawInputs& GetDrawInputs() const { return drawInputs; }

    // The current matrix becomes the previous one.
    void SetWorldMatrix(const float* matrix);
    const Matrix& GetWorldMatrix() const { return worldMatrix; }
    const Matrix& GetPreviousWorldMatrix() const { return previousWorldMatrix; }

    void SetSortKeys(uint32_t first, uint32_t second) { sortKeys = {first, second}; }
    const std::array<uint32_t, 2>& GetSortKeys() const { return sortKeys; }
    void SetExtents(const std::array<int32_t, 3>& low, const std::array<int32_t, 3>& high, uint32_t word);
    void SetParam(uint32_t value) { param = value; }
    uint32_t GetParam() const { return param; }
    // A word the item's owner hands on with each draw; kept and copied, not read here.
    void SetContextWord(uint32_t value) { contextWord = value; }
    uint32_t GetContextWord() const { return contextWord; }
    // Null is ignored.
    void SetInstanceData(const void* data);
    const std::array<uint8_t, kInstanceDataSize>& GetInstanceData() const { return instanceData; }
    void SetQueueId(uint8_t id) { queueId = id; }
    uint8_t GetQueueId() const { return queueId; }
    void SetOverrides(RenderOverrides* value) { overrides = value; }
    RenderOverrides* GetOverrides() const { return overrides; }
    const std::string& GetMaterialName() const { return materialName; }

    // Copies geometry, matrices, material or technique, states, samplers, sort keys, queue and
    // lighting.
    void CopyFrom(const RenderContext& other);

    // Each of the first eleven values moves 70% of the way to the new one; the draw's probe input takes
    // the result.
    void BlendLighting(const float* values);
    const std::array<float, kLightingCount>& GetLighting() const { return lighting; }

    // Null stores the slot's default.
    void SetStates(uint32_t slot, StatesPtr block);
    const StatesPtr& GetStates(uint32_t slot) const { return states[slot & 3]; }
    // Null takes the default.
    void SetDepthStates(const DepthDesc* desc);
    void SetBlendStates(const BlendDesc* desc);
    // The cull mode is kept only when the material lets culling change (else 0); the front face is
    // the inverse of the flag.
    void SetPrimaryStates(uint32_t cullMode, bool frontCounterClockwise);
    std::pair<uint32_t, bool> GetPrimaryStates() const;
    void SetFillMode(uint32_t mode);
    const PrimaryStates& GetPrimaryStateDesc() const { return primaryStates; }

    // Null removes the sampler's entry.
    void SetSamplerStates(uint32_t sampler, StatesPtr block);
    void SetSamplerStates(uint32_t sampler, const SamplerDesc* desc);
    // The cache's default when the sampler has no entry.
    const StatesPtr& GetSamplerStates(uint32_t sampler) const;
    size_t GetSamplerStateCount() const { return samplerStates.size(); }
    void ResetStates();

    bool GetOverrideValue(uint32_t id, ITexture** out) const;
    bool GetOverrideMatrix(uint32_t id, float* out) const;
    // The sampler's texture matrix: that of the texture bound there (the overrides' valid texture,
    // else the material's), else the material's texture-transform stage of that number, else the
    // overrides' matrix of that id. False, with the identity written, when none has one.
    bool GetTextureMatrix(uint32_t sampler, float* out);
    // The draw inputs take sampler 0's texture matrix, as the render methods hand it to the shader.
    void RefreshTexTransform();

private:
    void ReleaseReferences();
    void StoreRasterStates();

    RenderGeometry geometry;
    DrawInputs drawInputs;
    Matrix worldMatrix;
    Matrix previousWorldMatrix;
    uint32_t param = 0;
    uint32_t contextWord = 0;
    uint32_t extentsWord = 0;
    std::array<int32_t, 3> extentsLow{};
    std::array<int32_t, 3> extentsHigh{};
    ITechnique* technique = nullptr;
    IMaterial* material = nullptr;
    RenderOverrides* overrides = nullptr;
    std::array<uint32_t, 2> sortKeys{};
    uint8_t queueId = kDefaultQueue;
    std::array<float, kLightingCount> lighting{};
    std::array<uint8_t, kInstanceDataSize> instanceData{};
    std::array<StatesPtr, 4> states;
    std::vector<std::pair<uint32_t, StatesPtr>> samplerStates;
    PrimaryStates primaryStates;
    std::string materialName;
    std::unique_ptr<TransformMemo> transformMemo;
};

}  // namespace zubo::render
