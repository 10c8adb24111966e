/*
 * Skins 15 random vertices on the GPU through the skin cache and checks the captured positions,
 * normals and tangents against a numpy reference. A technique built on a small GLSL program is
 * handed to the cache by a SkinCacheRecord, whose job draws two pool blocks and captures the
 * result into a cache buffer. The test then reads that buffer back from GL and draws the same
 * blocks again to see which buffers the attributes come from. The cache, its renderer and the
 * buffer manager are singletons, so the fixture empties them after the test body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/gl_constants.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/vertex/skin_cache_buffer_mgr.h"
#include "engine/render/vertex/skin_cache_record.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "tests/support/null_technique.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/render/numpy_reference.h"

namespace zubo::render::testing {
namespace {

using namespace gl;

// Each bone is three rows of four floats, so four bones fill the twelve vec4 values of the
// shader's bones array. Changing this number means changing the array size in the shader text as
// well.
constexpr int kBones = 4;

// A bone index selects its first row by multiplying by three, so bone 2 uses rows 6, 7 and 8.
// Positions go in with w = 1 and pick up the translation in each row's fourth component, while
// normals and tangents use w = 0 and are only rotated and scaled.
constexpr const char* kSkinningText =
    "POSITION in vec3 position;\nNORMAL in vec3 normal;\nTANGENT in vec3 tangent;\n"
    "BLENDINDICES in vec4 boneIndex;\nBLENDWEIGHT in vec4 boneWeight;\n"
    "uniform vec4 bones[12];\n"
    "out vec3 out_position;\nout vec3 out_normal;\nout vec3 out_tangent;\n"
    "vec3 Skin(vec4 v) {\n"
    "    vec3 result = vec3(0.0);\n"
    "    for (int i = 0; i < 4; ++i) {\n"
    "        int b = int(boneIndex[i]) * 3;\n"
    "        result += boneWeight[i] * vec3(dot(bones[b], v), dot(bones[b + 1], v), dot(bones[b + 2], v));\n"
    "    }\n"
    "    return result;\n"
    "}\n"
    "void main() {\n"
    "    out_position = Skin(vec4(position, 1.0));\n"
    "    out_normal = Skin(vec4(normal, 0.0));\n"
    "    out_tangent = Skin(vec4(tangent, 0.0));\n"
    "    gl_Position = vec4(out_position, 1.0);\n"
    "}\n";

// The cache technique of the tests: our GLSL skinning program with its bone uniform.
class SkinningTechnique final : public zubo::testing::NullTechnique, public ISkinningTechnique {
public:
    // The parameter has the same name as the member and has been moved from by the time the body
    // runs, so the body has to go through this->pipeline.
    SkinningTechnique(device::ZuboDevice& device, std::shared_ptr<device::GLES2Pipeline> pipeline)
        : device(device), pipeline(std::move(pipeline)) {
        params = {device::testing::FloatParam("bones", std::vector<float>(kBones * 12, 0.0f))};
        this->pipeline->LinkParams(params);
    }

    // Counts are in four-float vectors of 16 bytes, so 12 vectors copy 192 bytes. The limit keeps
    // a longer array from writing past the parameter's value, and a shorter one leaves the tail as
    // it was.
    void SetVectorArray(const float* data, uint32_t count) override {
        std::memcpy(params[0]->value.data(), data, std::min<size_t>(count * 16, params[0]->value.size()));
    }
    // SetVectorArray changes only the parameter's stored value; committing here is what passes the
    // bones on to the pipeline before it is applied. The pass arguments are ignored because the
    // program has a single pass.
    bool ApplyPass(uint32_t, uint32_t, uint32_t, uint32_t) override {
        pipeline->CommitParams(params, {}, {}, {}, {}, {});
        device.ApplyPipeline(pipeline);
        return true;
    }
    const char* GetName() override { return "gpu_skin_cache::TShader"; }
    bool IsDepthWrite() override { return false; }

private:
    device::ZuboDevice& device;
    std::shared_ptr<device::GLES2Pipeline> pipeline;
    fx::ParamList params;
};

class GPUSkinCacheGLTest : public device::testing::DrawTest {
protected:
    // The technique is a local of the test body and is already gone here, so the renderer must
    // drop its pointer first. Cache records made for a pool are cleared before the pools are
    // released, and the base fixture comes last because the device belongs to it.
    void TearDown() override {
        GPUSkinCacheRender::Instance().SetTechnique(nullptr);
        SkinCacheBufferMgr::Instance().Clear();
        VertexBufferMgr::Instance().ReleaseAll();
        DrawTest::TearDown();
    }
};

TEST_F(GPUSkinCacheGLTest, CapturedVerticesMatchCpuSkinningAndCacheDrawsReadThem) {
    fx::AttributeList attributes;
    attributes.attributes = {{device::kUsagePosition, "position"},
                             {device::kUsageNormal, "normal"},
                             {device::kUsageTangent, "tangent"},
                             {device::kUsageBlendIndices, "boneIndex"},
                             {device::kUsageBlendWeight, "boneWeight"}};
    // GL fixes the captured varyings when a program is linked, so the names have to be in the
    // attribute list before the pipeline is built.
    attributes.feedbackVaryings = *GetStreamOutNames();
    std::shared_ptr<device::GLES2Pipeline> pipeline =
        Pipeline(kSkinningText, "void main() { gl_FragColor = vec4(1.0); }\n", attributes);
    ASSERT_TRUE(pipeline);
    SkinningTechnique technique(*device, pipeline);

    // Stream 0 carries the nine floats that skinning rewrites, and stream 1 the eight floats of
    // bone indices and weights. The split lets a cache buffer replace stream 0 alone.
    device::VertexDeclaration declaration;
    for (uint32_t usage : {device::kUsagePosition, device::kUsageNormal, device::kUsageTangent}) {
        declaration.AddElement(usage, device::kComponentFloat, 3, 0, false, true);
    }
    declaration.AddElement(device::kUsageBlendIndices, device::kComponentFloat, 4, 1, false, true);
    declaration.AddElement(device::kUsageBlendWeight, device::kComponentFloat, 4, 1, false, true);
    VertexPool* pool = VertexBufferMgr::Instance().CreateVertexPool(
        {std::make_shared<const device::VertexLayout>(declaration), nullptr, 1}, 3, 64, 64, "skinned");

    std::mt19937 random(124);
    std::uniform_real_distribution<float> any(-2.0f, 2.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    constexpr uint32_t kVertices = 15;
    std::vector<float> surface(kVertices * 9);
    std::vector<float> skin(kVertices * 8);
    // The reference reads one flat array: the two counts, 17 floats for each vertex, then 48 bone
    // floats, 305 in all. The order of the inserts below is therefore part of the contract with
    // the script.
    std::vector<float> inputs = {kVertices, kBones};
    for (uint32_t v = 0; v < kVertices; ++v) {
        for (int i = 0; i < 9; ++i) {
            surface[v * 9 + i] = any(random);
        }
        float weights[4];
        float total = 0;
        for (float& weight : weights) {
            total += weight = share(random);
        }
        // Dividing by the total makes the four weights add up to one. Bone indices may repeat
        // within a vertex, since the shader just sums the contributions.
        for (int i = 0; i < 4; ++i) {
            skin[v * 8 + i] = static_cast<float>(random() % kBones);
            skin[v * 8 + 4 + i] = weights[i] / total;
        }
        inputs.insert(inputs.end(), surface.begin() + v * 9, surface.begin() + v * 9 + 9);
        inputs.insert(inputs.end(), skin.begin() + v * 8, skin.begin() + v * 8 + 8);
    }
    std::vector<float> bones(kBones * 12);
    for (float& value : bones) {
        value = any(random);
    }
    inputs.insert(inputs.end(), bones.begin(), bones.end());
    const std::vector<float> expected = numpy::RunReference("skinning_reference.py", inputs);
    ASSERT_EQ(expected.size(), kVertices * 9u);

    // Sized once up front and kept for the whole test, because the pool is given pointers into it
    // and uploads later, in Update.
    std::vector<uint16_t> indices(kVertices);
    std::vector<int32_t> blocks;
    // The 15 vertices are split into blocks of 6 and 9. Indices count from zero within each block,
    // so the second block's nine indices run from 0 to 8 although its surface data starts at float
    // 54.
    for (uint32_t first : {0u, 6u}) {
        const uint32_t count = first == 0 ? 6 : 9;
        const int32_t block = pool->AllocBlock(count, count / 3);
        pool->SetStreamData(block, 0, surface.data() + first * 9);
        pool->SetStreamData(block, 1, skin.data() + first * 8);
        for (uint32_t i = 0; i < count; ++i) {
            indices[first + i] = static_cast<uint16_t>(i);
        }
        pool->SetIndexData(block, indices.data() + first, 0);
        pool->Commit(block, 3);
        blocks.push_back(block);
    }
    pool->Update();
    pool->PrepareDraw();

    RenderContext* context = RenderContext::New();
    // The geometry names the pool as its source and carries the block ids as words, which is how
    // the skin job and the later cache draw find the same two blocks.
    context->GetGeometry().SetCountSource(reinterpret_cast<uintptr_t>(pool));
    const uint32_t words[] = {static_cast<uint32_t>(blocks[0]), static_cast<uint32_t>(blocks[1])};
    context->GetGeometry().SetWords(words, 2);
    SkinCacheRecord record;
    // The record asks this callback for its technique, and the check below confirms that the
    // renderer received the very object returned.
    record.Initialize([&](const std::string& effect, const std::string& name, auto outputs) -> ITechnique* {
        EXPECT_EQ(effect, "shader/gpu_skin_cache.fx");
        EXPECT_EQ(name, "TShader");
        EXPECT_EQ(outputs->size(), 3u);
        return &technique;
    });
    ASSERT_EQ(GPUSkinCacheRender::Instance().GetTechnique(), &technique);
    record.AddJob({context, bones.data(), kBones * 12}, 0);
    record.RunSkinJobs();
    EXPECT_EQ(context->GetDrawInputs().geometryRenderer, &GPUSkinCacheRender::Instance());

    // Asking with the same pool and the size of its stream 0 is expected to return the record the
    // job filled. A fresh record would hold none of the skinned values compared below.
    SkinCacheBufferMgr::Record* cache =
        SkinCacheBufferMgr::Instance().Acquire(0, pool, pool->GetVertexSegments().Get(0)->streams.records[0].size, 0);
    ASSERT_NE(cache, nullptr);
    std::vector<float> captured(kVertices * 9);
    GL.glBindBuffer(GL_ARRAY_BUFFER,
                    static_cast<const device::GLESVertexBuffer*>(cache->buffer.Get())->GetStorage().GetCurrentName());
    GL.glGetBufferSubData(GL_ARRAY_BUFFER, 0, captured.size() * sizeof(float), captured.data());
    for (size_t i = 0; i < captured.size(); ++i) {
        // The tolerance is relative above one and absolute below it: an expected 4.0 may differ by
        // 4e-5, an expected 0.01 by 1e-5.
        EXPECT_NEAR(captured[i], expected[i], 1e-5 * std::max(1.0f, std::fabs(expected[i]))) << i;
    }

    // A cache draw of the same blocks reads positions from the cache and bone data from the pool.
    EXPECT_TRUE(GPUSkinCacheRender::Instance().Draw(context->GetGeometry(), 0));
    GLint program = 0;
    GL.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // GL remembers for each attribute the buffer that was bound when its pointer was set, so this
    // shows the source the draw really used. For an attribute missing from the program the query
    // sets nothing and the name stays 0, which fails the comparison.
    const auto bufferOf = [&](const char* attribute) {
        GLint name = 0;
        GL.glGetVertexAttribiv(static_cast<GLuint>(GL.glGetAttribLocation(static_cast<GLuint>(program), attribute)),
                               GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &name);
        return static_cast<GLuint>(name);
    };
    const auto nameOf = [](const device::DeviceVertexBuffer* buffer) {
        return static_cast<const device::GLESVertexBuffer*>(buffer)->GetStorage().GetCurrentName();
    };
    EXPECT_EQ(bufferOf("position"), nameOf(cache->buffer.Get()));
    EXPECT_EQ(bufferOf("tangent"), nameOf(cache->buffer.Get()));
    EXPECT_EQ(bufferOf("boneWeight"), nameOf(pool->GetVertexSegments().Get(0)->streams.records[1].buffer.Get()));
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.level, common::kLogLevelError) << line.text;
    }
    RenderContext::Delete(context);
}

}  // namespace
}  // namespace zubo::render::testing
