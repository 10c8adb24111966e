#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/device_vertex_format.h"
#include "engine/fx/i_pipeline.h"
#include "engine/gl/device/gles2_pipeline.h"
#include "engine/utils/ref_ptr.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device {
class ZuboDeviceProxy;
}

namespace zubo::device::testing {

// Straight into the OpenGL device, or through the proxy to it on the render thread.
enum class DrawPath { Direct, Proxy };

// Draws through the device: pipelines from GLSL text, vertex data in device buffers, pixels read back.
// Behind the proxy the main thread keeps a share of the context for building pipelines, and every
// read of GL state runs on the render thread.
class DrawTest : public GLDeviceTest {
protected:
    // Out of line: the proxy is complete only where the fixture is compiled.
    DrawTest();
    ~DrawTest() override;
    void SetUp() override;
    void TearDown() override;
    virtual DrawPath Path() const { return DrawPath::Direct; }

    // The device the test drives: the proxy on the proxy path.
    ZuboDevice& Device();
    GLES2Device& Backend() { return *backend; }
    // Runs GL work on the thread that owns the context, after everything queued before it.
    void OnContextThread(const std::function<void()>& work);
    uint32_t PixelFromTop(int x, int y, int height = kHeight);

    // x and y in pixels from the top left, as normalised device coordinates.
    static float X(float pixels) { return -1.0f + 2.0f * pixels / kWidth; }
    static float Y(float pixels) { return 1.0f - 2.0f * pixels / kHeight; }
    // Two floats per vertex: the corners of the pixel rectangle, as a triangle strip wound
    // counter-clockwise; swapping left and right winds it clockwise.
    static std::vector<float> Quad(float left, float top, float right, float bottom);

    std::shared_ptr<GLES2Pipeline> Pipeline(const std::string& vertex, const std::string& pixel,
                                            const fx::AttributeList& attributes);
    // Links the pipeline to params, commits them and applies it.
    void Use(const std::shared_ptr<GLES2Pipeline>& pipeline, const std::vector<uint32_t>& samplerParams = {});
    // The pipeline of a flat colour uniform "tint" fed with the colour, applied.
    std::shared_ptr<GLES2Pipeline> TintPipeline(float r, float g, float b, float a = 1.0f);
    RefPtr<DeviceVertexBuffer> Vertices(const std::vector<float>& values, unsigned minimumSize = 0);
    RefPtr<DeviceIndexBuffer> Indices(const std::vector<uint16_t>& values, unsigned minimumSize = 0);
    // Position (two floats) on stream 0; more elements through declare.
    DeviceVertexFormat* Format(bool instancedOffset = false, bool normals = false);
    // Positions of stream 0 drawn as primitives of the type.
    StreamBoundState Streams(DeviceVertexBuffer* vertices, PrimitiveType type = PrimitiveType::TriangleStrip,
                             uint32_t primitives = 2);
    // A capture draw: the applied pipeline writes "captured" = 2 * corner of the three vertices
    // (1, 2), (3, 4), (5, 6) into 24 bytes of the output buffer at the offset.
    struct Capture {
        RefPtr<DeviceVertexBuffer> vertices;
        RefPtr<DeviceVertexBuffer> output;
        StreamBoundState streams;
    };
    Capture PrepareCapture(uint32_t outputOffset);
    // One strip quad over the pixel rectangle with the applied pipeline.
    void DrawQuad(float left, float top, float right, float bottom);
    // One strip quad over the whole of the bound target.
    void DrawFullQuad();
    // Render targets of textures: an A8R8G8B8 colour texture, a surface on level 0 of a texture's
    // face, and a target of surfaces.
    RefPtr<DeviceTexture> ColourTexture(unsigned width, unsigned height);
    RefPtr<DeviceRenderSurface> SurfaceOf(DeviceTexture* texture, unsigned face = 0);
    RefPtr<DeviceRenderTarget> Target(const std::vector<RefPtr<DeviceRenderSurface>>& colours,
                                      const RefPtr<DeviceRenderSurface>& depth = nullptr);
    void Clear();

    fx::ParamList params;

private:
    void StartProxy();
    void StopProxy();

    GLES2Device* backend = nullptr;
    std::unique_ptr<ZuboDeviceProxy> proxy;
};

// A draw test on both paths.
class PathDrawTest : public DrawTest, public ::testing::WithParamInterface<DrawPath> {
protected:
    DrawPath Path() const override { return GetParam(); }
};

// A table of cases, each on both paths; a case has a name.
template <typename Case>
class PathCaseDrawTest : public DrawTest, public ::testing::WithParamInterface<std::tuple<DrawPath, Case>> {
protected:
    DrawPath Path() const override { return std::get<0>(this->GetParam()); }
    const Case& TestCase() const { return std::get<1>(this->GetParam()); }
};

std::string PathName(DrawPath path);
void PrintTo(DrawPath path, std::ostream* out);

struct PathParamName {
    std::string operator()(const ::testing::TestParamInfo<DrawPath>& info) const { return PathName(info.param); }
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<DrawPath, Case>>& info) const {
        return std::string(std::get<1>(info.param).name) + "_" + PathName(std::get<0>(info.param));
    }
};

#define ZUBO_DRAW_PATHS \
    ::testing::Values(::zubo::device::testing::DrawPath::Direct, ::zubo::device::testing::DrawPath::Proxy)

// Runs the suite's tests on both paths.
#define ZUBO_INSTANTIATE_ON_DRAW_PATHS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, ZUBO_DRAW_PATHS, ::zubo::device::testing::PathParamName())

// Runs every case of the table on both paths.
#define ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(Suite, cases)                                                  \
    INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Combine(ZUBO_DRAW_PATHS, ::testing::ValuesIn(cases)), \
                             ::zubo::device::testing::PathParamName())

fx::AttributeList PositionAttributes();
std::shared_ptr<fx::Param> FloatParam(const std::string& name, std::vector<float> values);

}  // namespace zubo::device::testing
