#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_geometry_renderer.h"

namespace zubo::render {

class ITechnique;
class RenderGeometry;
class VertexPool;

// The render geometry kind whose source is a vertex pool and whose words are block ids.
inline constexpr uint32_t kPoolGeometryKind = 1;

// The skinning technique's face beyond the common one: the bone matrices as four-float vectors.
class ISkinningTechnique {
public:
    virtual void SetVectorArray(const float* data, uint32_t count) = 0;

protected:
    ~ISkinningTechnique() = default;
};

// The names the skinning pass streams out, shared by every request.
std::shared_ptr<const std::vector<std::string>> GetStreamOutNames();

// Skins pooled geometry once a frame into cache buffers by stream output, and draws that geometry
// from the cache afterwards: the skinning pass makes it the geometry renderer of the items it skinned.
class GPUSkinCacheRender : public IGeometryRenderer {
public:
    static GPUSkinCacheRender& Instance();

    // Pass 0 of a pool geometry draws from the cache; other passes are not drawn (false), other
    // geometry is not ours (true).
    bool Draw(const RenderGeometry& geometry, uint32_t pass) override;

    // Only an effect technique (kind 1) that skins is kept.
    void SetTechnique(ITechnique* technique);
    ITechnique* GetTechnique() const { return technique; }
    ISkinningTechnique* GetSkinning() const { return skinning; }
    // The frame whose number stamps the cache records.
    void SetFrame(uint32_t value) { frame = value; }
    uint32_t GetFrame() const { return frame; }

    // Draws the blocks with the device capturing stream 0's skinned vertices (skinning) or reading them
    // (cache).
    void DrawPool(VertexPool& pool, const std::vector<int32_t>& blocks, bool skinningMode);

private:
    ITechnique* technique = nullptr;
    ISkinningTechnique* skinning = nullptr;
    uint32_t frame = 0;
};

}  // namespace zubo::render
