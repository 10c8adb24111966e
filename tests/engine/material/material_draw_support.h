/*
 * Stands in for two collaborators of a material draw: a renderer that answers technique creation
 * with the one technique it was given, and a geometry renderer that submits a fixed strip straight
 * to the device. Both keep plain references and pointers, so the technique, device, buffer and
 * format have to outlive them.
 */
#pragma once

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "tests/support/null_renderer.h"

namespace zubo::render::material_test {

// Hands a material the technique every name asks for.
class OneTechniqueRenderer final : public zubo::testing::NullRenderer {
public:
    explicit OneTechniqueRenderer(ITechnique& technique) : technique(technique) {}
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override {
        // The caller receives a reference of its own, so releasing the technique does not use up
        // the one the test holds.
        technique.AddRef();
        return &technique;
    }

private:
    ITechnique& technique;
};

// One strip quad of two triangles from the corners it is given.
class FullQuadRenderer final : public IGeometryRenderer {
public:
    FullQuadRenderer(device::ZuboDevice& device, device::DeviceVertexBuffer* corners,
                     device::DeviceVertexFormat* format)
        : device(device), corners(corners), format(format) {}
    bool Draw(const RenderGeometry&, uint32_t) override {
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = corners;
        streams.primitiveType = device::PrimitiveType::TriangleStrip;
        // A strip of n triangles reads n + 2 vertices, so the buffer needs four corners in strip
        // order.
        streams.primitiveCount = 2;
        device.Draw(&streams);
        return true;
    }

private:
    device::ZuboDevice& device;
    device::DeviceVertexBuffer* corners;
    device::DeviceVertexFormat* format;
};

}  // namespace zubo::render::material_test
