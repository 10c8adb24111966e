#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/device_vertex_format.h"
#include "engine/fx/i_pipeline.h"
#include "engine/gl/device/gles2_pipeline.h"
#include "engine/utils/ref_ptr.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {

// Draws through the device: pipelines from GLSL text, vertex data in device buffers, pixels read back.
class DrawTest : public GLDeviceTest {
protected:
    // x and y in pixels from the top left, as normalised device coordinates.
    static float X(float pixels) { return -1.0f + 2.0f * pixels / kWidth; }
    static float Y(float pixels) { return 1.0f - 2.0f * pixels / kHeight; }
    // Two floats per vertex: the corners of the pixel rectangle, as a triangle strip.
    static std::vector<float> Quad(float left, float top, float right, float bottom);

    std::shared_ptr<GLES2Pipeline> Pipeline(const std::string& vertex, const std::string& pixel,
                                            const fx::AttributeList& attributes);
    // The pipeline of a flat colour uniform "tint" fed with the colour, applied.
    std::shared_ptr<GLES2Pipeline> TintPipeline(float r, float g, float b);
    RefPtr<DeviceVertexBuffer> Vertices(const std::vector<float>& values, unsigned minimumSize = 0);
    RefPtr<DeviceIndexBuffer> Indices(const std::vector<uint16_t>& values, unsigned minimumSize = 0);
    // Position (two floats) on stream 0; more elements through declare.
    DeviceVertexFormat* Format(bool instancedOffset = false, bool normals = false);
    void Clear();

    fx::ParamList params;
};

fx::AttributeList PositionAttributes();
std::shared_ptr<fx::Param> FloatParam(const std::string& name, std::vector<float> values);

}  // namespace zubo::device::testing
