#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/i_render_data.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceVertexBuffer;
class VertexLayout;
}  // namespace zubo::device

namespace zubo::render {
class IMaterial;
class ITexture;
class RenderContext;
class VertexBuffer;
}  // namespace zubo::render

namespace zubo::world {

// One vertex of a road strip: a position and texture coordinates, four floats each.
struct RoadVertex {
    std::array<float, 4> position{};
    std::array<float, 4> uv{};
};
static_assert(sizeof(RoadVertex) == 32);

// A road piece's vertex file: 8 bytes, the vertex count N, a word, then N vertices. False when the file
// is shorter than its header or than the vertices it counts.
bool ReadRoadVertices(const uint8_t* bytes, size_t size, std::vector<RoadVertex>& out);

// What every road of a scene shares: the road material ("shader\road.zfx", technique "RoadTech") and the
// vertex layout, made when first prepared. Main thread.
class RoadRenderData final : public render::IRenderData {
public:
    static constexpr const char* kEffect = "shader\\road.zfx";
    static constexpr const char* kTechnique = "RoadTech";

    ~RoadRenderData() override;
    void Prepare() override;
    // Null until prepared, and when the effect does not load.
    render::IMaterial* GetMaterial() const { return material; }
    const std::shared_ptr<const device::VertexLayout>& GetLayout() const { return layout; }
    bool IsPrepared() const { return prepared; }

private:
    bool prepared = false;
    render::IMaterial* material = nullptr;
    std::shared_ptr<const device::VertexLayout> layout;
};

// One loaded road piece: its strip of vertices with its colour, mask and lightmap textures. Its
// vertex buffer, geometry and draw item are made by its first preparation; until then it is not
// ready and draws nothing. Main thread, except that a loader thread makes it.
class Road final : public render::IRenderData {
public:
    // The strip's vertices: a strip of fewer than three has no triangle.
    static constexpr uint32_t kStripMinimum = 3;
    static constexpr uint32_t kTriangleStrip = 4;
    static constexpr float kDepthBias = -0.000024f;

    // Takes the textures' references.
    Road(RoadRenderData& shared, std::vector<RoadVertex> vertices, const std::array<render::ITexture*, 3>& textures,
         const std::array<float, 3>& lightmapScale);
    ~Road() override;
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    void Prepare() override;
    bool IsReady() const { return ready; }
    size_t GetVertexCount() const { return vertices.size(); }
    uint32_t GetTriangleCount() const;
    const std::array<float, 3>& GetLightmapScale() const { return lightmapScale; }
    render::ITexture* GetTexture(size_t slot) const { return textures[slot]; }
    // Null before the first preparation, or when the renderer made none.
    render::RenderContext* GetRenderContext() const { return context; }

private:
    RoadRenderData& shared;
    std::vector<RoadVertex> vertices;
    std::array<render::ITexture*, 3> textures;
    std::array<float, 3> lightmapScale;
    bool ready = false;
    RefPtr<device::DeviceVertexBuffer> buffer;
    render::VertexBuffer* binding = nullptr;
    render::RenderContext* context = nullptr;
};

}  // namespace zubo::world
