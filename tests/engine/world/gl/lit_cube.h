// The scene pixel suites' cube: a scene object of half size 1 whose faces carry their normals, drawn with
// the technique it is given (the fixture's lit technique) and the lights the scene's view hands it.
#pragma once

#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/i_light_base.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "engine/utils/ref_ptr.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"

namespace zubo::world {
namespace {

// The cube of half size 1: per face two triangles of (position, normal) vertices.
std::vector<float> CubeVertices() {
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> out;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            for (const auto& corner : corners) {
                float position[3] = {};
                float normal[3] = {};
                position[axis] = normal[axis] = sign;
                position[(axis + 1) % 3] = corner[0];
                position[(axis + 2) % 3] = corner[1];
                out.insert(out.end(), position, position + 3);
                out.insert(out.end(), normal, normal + 3);
            }
        }
    }
    return out;
}

// Draws the cube's 36 vertices from one buffer.
class CubeGeometry final : public render::IGeometryRenderer {
public:
    explicit CubeGeometry(device::ZuboDevice& device) : device(device) {
        const std::vector<float> vertices = CubeVertices();
        buffer = RefPtr<device::DeviceVertexBuffer>(
            device.CreateVertexBuffer(static_cast<unsigned>(vertices.size() * sizeof(float)), 0));
        buffer->Init(vertices.data());
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
        declaration.AddElement(device::kUsageNormal, device::kComponentFloat, 3, 0, false, false);
        format = device.GetVertexFormat(device::VertexLayout(declaration));
    }
    bool Draw(const render::RenderGeometry&, uint32_t) override {
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = buffer.Get();
        streams.primitiveType = device::PrimitiveType::TriangleList;
        streams.primitiveCount = 12;
        device.Draw(&streams);
        return true;
    }

private:
    device::ZuboDevice& device;
    RefPtr<device::DeviceVertexBuffer> buffer;
    device::DeviceVertexFormat* format = nullptr;
};

// The cube as a scene object: each frame the view keeps it, it hands one draw item to the scene's context.
class LitCube final : public VisibleObject<IVisibleObject>, public ISceneDrawable {
public:
    LitCube(render::ITechnique* technique, device::ZuboDevice& device) : technique(technique), geometry(device) {
        SetName("cube");
    }
    int32_t GetType() const override { return 0x100000; }
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override {
        item.SetTechnique(technique);
        item.GetDrawInputs().geometryRenderer = &geometry;
        item.GetDrawInputs().lights = &lights;
        item.GetDrawInputs().lightCount = static_cast<uint32_t>(lights.size());
        item.SetWorldMatrix(GetSpaceNode()->GetWorldMatrix().Data());
        context.AddRenderContext(&item);
    }
    ~LitCube() override { item.SetTechnique(nullptr); }

    render::ITechnique* technique;
    CubeGeometry geometry;
    render::RenderContext item;
};

}  // namespace
}  // namespace zubo::world
