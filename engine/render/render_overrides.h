#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace zubo::render {

class ITexture;

// Parameter overrides of a draw item: textures by sampler id (kept sorted, each holding a
// reference) and matrices by id.
class RenderOverrides {
public:
    using Matrix = std::array<float, 16>;

    RenderOverrides() = default;
    ~RenderOverrides();
    RenderOverrides(const RenderOverrides&) = delete;
    RenderOverrides& operator=(const RenderOverrides&) = delete;

    // Null removes the id's entry.
    void SetTexture(uint32_t id, ITexture* texture);
    void SetMatrix(uint32_t id, const float* matrix);
    bool GetTexture(uint32_t id, ITexture** out) const;
    bool GetMatrix(uint32_t id, float* out) const;
    const std::vector<std::pair<uint32_t, ITexture*>>& GetTextures() const { return textures; }

private:
    std::vector<std::pair<uint32_t, ITexture*>> textures;
    std::vector<std::pair<uint32_t, Matrix>> matrices;
};

}  // namespace zubo::render
