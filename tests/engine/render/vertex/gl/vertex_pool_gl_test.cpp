/*
 * Uploads vertex pools to a real GL device and checks the results in two ways. One test reads
 * vertex and index buffers back and compares them with a numpy reference for block repeat and
 * draw-list packing. The others draw random flat-coloured triangles from indexed and plain pools,
 * instanced pools, plain buffers and dynamic pools, and compare the framebuffer with a numpy
 * rasteriser. Data follows one path throughout: fill the blocks, upload with Update or Flush,
 * prepare where the pool needs it, draw, then read pixels. Source arrays have to stay alive until
 * the upload.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/gl_constants.h"
#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/support/drawing_stand_in/solid_rect_method.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"

namespace zubo::render::testing {
namespace {

using namespace gl;
using device::kComponentFloat;
using device::kUsagePosition;
using device::kUsageTexCoord0;

// Each entry is {usage, float count, stream}. The order of entries within a stream has to match
// the order in which the tests write the floats of a vertex.
std::shared_ptr<const device::VertexLayout> Layout(const std::vector<std::array<uint32_t, 3>>& elements) {
    device::VertexDeclaration declaration;
    for (const auto& [usage, count, stream] : elements) {
        declaration.AddElement(usage, kComponentFloat, count, stream, false, true);
    }
    return std::make_shared<const device::VertexLayout>(declaration);
}

// The target decides which buffer class the pointer is cast to, so it has to agree with the object
// passed in. The count is in elements of T, not bytes, and the buffer stays bound to the target
// afterwards.
template <typename T>
std::vector<T> ReadBack(GLenum target, const device::DeviceBuffer* buffer, size_t count) {
    const auto& storage =
        target == GL_ARRAY_BUFFER
            ? static_cast<const device::GLESVertexBuffer*>(static_cast<const device::DeviceVertexBuffer*>(buffer))
                  ->GetStorage()
            : static_cast<const device::GLESIndexBuffer*>(static_cast<const device::DeviceIndexBuffer*>(buffer))
                  ->GetStorage();
    std::vector<T> values(count);
    GL.glBindBuffer(target, storage.GetCurrentName());
    GL.glGetBufferSubData(target, 0, count * sizeof(T), values.data());
    return values;
}

class VertexPoolGLTest : public device::testing::DrawTest {
protected:
    // The managers are singletons that outlive a test, so pools and instance data are dropped
    // here, while the base fixture's device still exists.
    void TearDown() override {
        VertexBufferMgr::Instance().ReleaseAll();
        InstanceDataMgr::Instance().Clear();
        DrawTest::TearDown();
    }

    VertexBufferMgr& manager = VertexBufferMgr::Instance();
};

TEST_F(VertexPoolGLTest, RepeatAndPackModeBuffersMatchTheReference) {
    std::mt19937 random(37);
    std::uniform_real_distribution<float> any(-100.0f, 100.0f);
    // Every random value is also appended here as it is made, so the fill order below is the order
    // the script reads: 30 position floats, 30 indices, 12 padding floats, 12 padding indices and
    // 9 packed indices.
    std::vector<float> inputs;
    std::vector<float> positions(30), padding(12);
    std::vector<uint16_t> indices(30), paddingIndices(12), packed(9);
    for (float& value : positions) {
        inputs.push_back(value = any(random));
    }
    for (uint16_t& index : indices) {
        inputs.push_back(index = static_cast<uint16_t>(random() % 10));
    }
    for (float& value : padding) {
        inputs.push_back(value = any(random));
    }
    for (uint16_t& index : paddingIndices) {
        inputs.push_back(index = static_cast<uint16_t>(random() % 4));
    }
    for (uint16_t& index : packed) {
        inputs.push_back(index = static_cast<uint16_t>(random() % 3));
    }
    const std::vector<float> expected = numpy::RunReference("pool_upload_reference.py", inputs);
    // 136 floats are 34 vertices of four floats, the 4 padding vertices plus 10 vertices repeated
    // three times. 102 indices are 12 for the padding block plus 3 times 30. The last 6 are the
    // index words of two packed triangles.
    ASSERT_EQ(expected.size(), 136u + 102 + 6);

    VertexPool* pool = manager.CreateVertexPool(
        {Layout({{kUsagePosition, 3, 0}, {kUsageTexCoord0 + 7, 1, 0}}), nullptr, 1}, 3, 200, 200, "repeat");
    const std::vector<float> zeros(4, 0.0f);
    // A small block goes in first so that the repeated block does not have the buffers to itself
    // and mistakes in its placement show up.
    const int32_t first = pool->AllocBlock(4, 4);
    pool->SetElementData(first, kUsagePosition, padding.data());
    pool->SetElementData(first, kUsageTexCoord0 + 7, zeros.data());
    pool->SetIndexData(first, paddingIndices.data(), 0);
    pool->Commit(first, 3);
    // The block is allocated at its repeated size, 30 vertices and 30 triangles, while the source
    // arrays hold one copy of 10 vertices and 10 triangles. No data is supplied for the one-float
    // element, yet it is part of the compared buffer, so the pool has to fill it in.
    const int32_t repeated = pool->AllocBlock(30, 30);
    pool->SetBlockRepeat(repeated, 3);
    pool->SetElementData(repeated, kUsagePosition, positions.data());
    pool->SetIndexData(repeated, indices.data(), 0);
    pool->Commit(repeated, 3);
    pool->Update();
    pool->PrepareDraw();
    const std::vector<float> vertices =
        ReadBack<float>(GL_ARRAY_BUFFER, pool->GetVertexSegments().Get(0)->streams.records[0].buffer.Get(), 136);
    // Compared byte for byte without a tolerance, since the upload should move the floats and not
    // compute new positions.
    EXPECT_EQ(0, std::memcmp(vertices.data(), expected.data(), 136 * sizeof(float)));
    const std::vector<uint16_t> words =
        ReadBack<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, pool->GetIndexSegments().Get(0)->buffer.Get(), 102);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i], expected[136 + i]) << i;
    }

    VertexPool* packPool =
        manager.CreateVertexPool({Layout({{kUsagePosition, 3, 0}}), nullptr, 1}, 3, 200, 200, "pack");
    packPool->SetPackByDrawList(true);
    std::vector<int32_t> blocks;
    for (int i = 0; i < 3; ++i) {
        // All three blocks share the same positions because only index words are compared; each
        // block gets its own three indices from the packed array.
        blocks.push_back(packPool->AllocBlock(3, 1));
        packPool->SetElementData(blocks.back(), kUsagePosition, positions.data());
        packPool->SetIndexData(blocks.back(), packed.data() + 3 * i, 0);
        packPool->Commit(blocks.back(), 3);
    }
    // Block 2 is listed before block 0 and block 1 is left out, so the list differs from the
    // allocation order in both order and content.
    const int32_t list[] = {blocks[2], blocks[0]};
    packPool->Update();
    // In this mode the index words depend on the draw list, so the list has to be in place before
    // PrepareDraw and the buffer is read only after it.
    packPool->AddToDrawList(list, 2);
    packPool->PrepareDraw();
    const std::vector<uint16_t> packedWords =
        ReadBack<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, packPool->GetIndexSegments().Get(0)->buffer.Get(), 6);
    // The packed words follow the repeat results in the reference, at 136 + 102 = 238.
    for (size_t i = 0; i < packedWords.size(); ++i) {
        EXPECT_EQ(packedWords[i], expected[238 + i]) << i;
    }
}

// Random flat-coloured triangles drawn through pools, compared with the numpy rasteriser.
class PoolPixelsTest : public VertexPoolGLTest {
protected:
    // Side in pixels of the square at the top left of the target that is compared. Triangles start
    // at no more than 200 pixels, and the largest instance shift adds 16, so 216 still fits.
    static constexpr int kRegion = 256;

    // Corners are x, y pairs in normalised device coordinates. Colour channels run from 0 to 255
    // and are divided by 255 in the vertex shader.
    struct Triangle {
        std::array<float, 6> ndc;
        std::array<float, 3> color;
    };

    std::vector<Triangle> RandomTriangles(std::mt19937& random, int count) {
        std::uniform_real_distribution<float> place(8.0f, 200.0f);
        // Whole-number shades survive the division by 255 and the write to an 8-bit target
        // unchanged, which is what lets ExpectPixels demand exact equality.
        std::uniform_int_distribution<int> shade(0, 255);
        std::vector<Triangle> triangles(count);
        for (Triangle& triangle : triangles) {
            for (int i = 0; i < 3; ++i) {
                triangle.ndc[2 * i] = X(place(random));
                triangle.ndc[2 * i + 1] = Y(place(random));
            }
            for (float& channel : triangle.color) {
                channel = static_cast<float>(shade(random));
            }
        }
        return triangles;
    }

    // Takes the semantic name of a per-instance offset, or an empty string for a program without
    // one. This method hides the base fixture's Pipeline, so the call below has to be qualified.
    void Pipeline(const std::string& offset, uint32_t offsetUsage) {
        fx::AttributeList attributes;
        attributes.attributes = {{kUsagePosition, "position"}, {kUsageTexCoord0, "color"}};
        std::string text = "POSITION in vec2 position;\nTEXCOORD0 in vec4 color;\nout vec4 shade;\n";
        if (!offset.empty()) {
            attributes.attributes.emplace_back(offsetUsage, "offset");
            text += offset + " in vec4 offset;\n";
        }
        text += "void main() { shade = color / 255.0; gl_Position = vec4(position";
        text += offset.empty() ? "" : " + offset.xy";
        text += ", 0.0, 1.0); }\n";
        pipeline = DrawTest::Pipeline(text, "in vec4 shade;\nvoid main() { gl_FragColor = shade; }\n", attributes);
        ASSERT_TRUE(pipeline);
        pipeline->LinkParams({});
        device->ApplyPipeline(pipeline);
    }

    // Fills a pool of (position, colour) vertices with the triangles, one block of four per call.
    std::vector<int32_t> Fill(VertexPool& pool, const std::vector<Triangle>& triangles, bool indexed) {
        std::vector<int32_t> blocks;
        for (size_t first = 0; first < triangles.size(); first += 4) {
            // The vertices and indices live in members because the pool is given pointers to them
            // and callers run Update only after Fill has returned. A deque keeps earlier entries
            // where they are as later blocks are added.
            auto& vertices = storage.emplace_back();
            auto& indices = indexStorage.emplace_back();
            for (size_t t = first; t < std::min(first + 4, triangles.size()); ++t) {
                for (int i = 0; i < 3; ++i) {
                    vertices.insert(vertices.end(),
                                    {triangles[t].ndc[2 * i], triangles[t].ndc[2 * i + 1], triangles[t].color[0],
                                     triangles[t].color[1], triangles[t].color[2], 255.0f});
                    // The size is taken before the push, so the indices simply run 0, 1, 2 and so
                    // on within the block.
                    indices.push_back(static_cast<uint16_t>(indices.size()));
                }
            }
            // Six floats make a vertex, so a full block of four triangles has 72 floats, 12
            // vertices and 4 primitives. The last block may be smaller: 9 triangles would give
            // blocks of 4, 4 and 1.
            const auto count = static_cast<uint32_t>(vertices.size() / 6);
            const int32_t block = pool.AllocBlock(count, count / 3);
            pool.SetStreamData(block, 0, vertices.data());
            if (indexed) {
                pool.SetIndexData(block, indices.data(), 0);
            }
            pool.Commit(block, 3);
            blocks.push_back(block);
        }
        return blocks;
    }

    // The region's pixels against the reference, away from edges; the triangles in pixels from the top.
    void ExpectPixels(const std::vector<Triangle>& triangles) {
        std::vector<float> inputs = {kRegion, kRegion};
        for (const Triangle& triangle : triangles) {
            for (int i = 0; i < 3; ++i) {
                // Undoes the mapping to device coordinates: x = -1 becomes pixel 0, and y is
                // flipped so that +1 becomes row 0 at the top.
                inputs.push_back((triangle.ndc[2 * i] + 1.0f) * 0.5f * kWidth);
                inputs.push_back((1.0f - triangle.ndc[2 * i + 1]) * 0.5f * kHeight);
            }
            inputs.insert(inputs.end(), triangle.color.begin(), triangle.color.end());
        }
        const std::vector<float> reference = numpy::RunReference("triangle_raster_reference.py", inputs);
        ASSERT_EQ(reference.size(), static_cast<size_t>(kRegion * kRegion * 4));
        std::vector<uint8_t> pixels(kRegion * kRegion * 4);
        // GL counts rows from the bottom, so the top square starts at kHeight - kRegion.
        GL.glReadPixels(0, kHeight - kRegion, kRegion, kRegion, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int compared = 0;
        int wrong = 0;
        for (int y = 0; y < kRegion; ++y) {
            for (int x = 0; x < kRegion; ++x) {
                const float* expected = &reference[(y * kRegion + x) * 4];
                // A zero in the fourth channel marks a pixel the reference does not judge.
                if (expected[3] == 0.0f) {
                    continue;
                }
                // Rows come back bottom first while the reference runs from the top, so reference
                // row 0 is compared with row 255 of the pixels read.
                const uint8_t* actual = &pixels[((kRegion - 1 - y) * kRegion + x) * 4];
                ++compared;
                for (int c = 0; c < 3; ++c) {
                    wrong += actual[c] != static_cast<uint8_t>(expected[c]) ? 1 : 0;
                }
            }
        }
        // Guards against passing with hardly anything compared: more than 32768 of the 65536
        // pixels have to be judged.
        EXPECT_GT(compared, kRegion * kRegion / 2);
        EXPECT_EQ(wrong, 0);
    }

    std::shared_ptr<device::GLES2Pipeline> pipeline;
    std::deque<std::vector<float>> storage;
    std::deque<std::vector<uint16_t>> indexStorage;
};

TEST_F(PoolPixelsTest, RandomTrianglesInBlocksIndexedAndNot) {
    // The flag picks the pool format, whether Fill supplies indices, and the random seed, so the
    // two rounds draw different triangles.
    for (uint8_t indexed : {1, 0}) {
        Clear();
        Pipeline("", 0);
        std::mt19937 random(100 + indexed);
        // 24 triangles make six blocks and 72 vertices, more than the 64 the pool is created with,
        // so its first capacity is not enough.
        const std::vector<Triangle> triangles = RandomTriangles(random, 24);
        VertexPool* pool = manager.CreateVertexPool(
            {Layout({{kUsagePosition, 2, 0}, {kUsageTexCoord0, 4, 0}}), nullptr, indexed}, 3, 64, 64, "pixels");
        const std::vector<int32_t> blocks = Fill(*pool, triangles, indexed != 0);
        pool->Update();
        pool->AddToDrawList(blocks.data(), static_cast<uint32_t>(blocks.size()));
        pool->PrepareDraw();
        pool->Draw(blocks);
        ExpectPixels(triangles);
        pool->Release();
    }
}

TEST_F(PoolPixelsTest, InstancedTypesOffsetEachInstance) {
    // The stride is in bytes, while the offset position counts floats within an instance record.
    // Type 2 thus has records of 16 floats with the shift in floats 4 and 5.
    struct Case {
        uint32_t type;
        uint32_t instanceStride;
        uint32_t offsetFloat;
        const char* semantic;
        uint32_t usage;
    };
    const Case cases[] = {{1, 48, 0, "TEXCOORD5", kUsageTexCoord0 + 5},
                          {2, 64, 4, "TEXCOORD5", kUsageTexCoord0 + 5},
                          {11, 16, 0, "TEXCOORD4", kUsageTexCoord0 + 4}};
    for (const Case& test : cases) {
        Clear();
        Pipeline(test.semantic, test.usage);
        std::mt19937 random(test.type);
        // Four triangles fill exactly one block, so blocks[0] below stands for the whole shape.
        const std::vector<Triangle> triangles = RandomTriangles(random, 4);
        VertexPool* pool = manager.CreateVertexPool(
            {Layout({{kUsagePosition, 2, 0}, {kUsageTexCoord0, 4, 0}}), nullptr, 1}, 3, 64, 64, "instanced");
        const std::vector<int32_t> blocks = Fill(*pool, triangles, true);
        pool->Update();
        pool->PrepareDraw();
        // The instance manager's frame has to be open before a stream is allocated, and the
        // records written through the returned pointer are flushed before the draw reads them.
        InstanceDataMgr::Instance().BeginFrame();
        InstanceInfo* info = InstanceInfoMgr::Instance().Create(true);
        info->SetInstancingType(test.type);
        void* data = nullptr;
        info->AllocStream(4, test.instanceStride, 3, &data);
        ASSERT_NE(data, nullptr);
        std::vector<Triangle> expected;
        for (uint32_t instance = 0; instance < 3; ++instance) {
            // Subtracting the mapped origin turns a distance in pixels into a distance in device
            // coordinates. Instance 2 moves 16 pixels right and 10 down.
            const float offset[2] = {X(8.0f * instance) - X(0), Y(5.0f * instance) - Y(0)};
            auto* record = static_cast<float*>(data) + instance * test.instanceStride / 4;
            // The whole record is cleared first, so the shift is the only non-zero part of what
            // the instance supplies.
            std::fill(record, record + test.instanceStride / 4, 0.0f);
            record[test.offsetFloat] = offset[0];
            record[test.offsetFloat + 1] = offset[1];
            for (Triangle triangle : triangles) {
                for (int i = 0; i < 6; ++i) {
                    // Even entries are x and odd ones y, so i % 2 picks the matching half of the
                    // shift.
                    triangle.ndc[i] += offset[i % 2];
                }
                expected.push_back(triangle);
            }
        }
        InstanceDataMgr::Instance().Flush();
        pool->SetInstanceSource(info);
        // Naming the same block three times asks for three instances of it, one for each record in
        // the stream.
        pool->Draw({blocks[0], blocks[0], blocks[0]});
        // The source is cleared before the instance info's frame ends, so the pool does not go on
        // pointing at an info from a finished frame.
        pool->SetInstanceSource(nullptr);
        ExpectPixels(expected);
        InstanceInfoMgr::Instance().EndFrame();
        pool->Release();
    }
}

// The drawing stand-in draws an item's buffer, pool or dynamic pool through their own Draw.
TEST_F(PoolPixelsTest, DrawingStandInDrawsEachSourceKind) {
    Clear();
    stand_in::SolidRectMethod method(*device);
    stand_in::StandInTechnique technique;
    // The technique's green is in the range 0 to 1, and the expected triangles use the same green
    // as 0, 255, 0. With a single colour, the order in which overlapping triangles are drawn does
    // not matter.
    technique.color = {0.0f, 1.0f, 0.0f, 1.0f};
    const auto layout = Layout({{kUsagePosition, 2, 0}});
    std::mt19937 random(7);
    // Nine triangles give each source kind three, that is 18 corner floats starting at 0, 18 and
    // 36.
    std::vector<Triangle> triangles = RandomTriangles(random, 9);
    for (Triangle& triangle : triangles) {
        triangle.color = {0, 255, 0};
    }
    std::vector<float> corners;
    for (const Triangle& triangle : triangles) {
        corners.insert(corners.end(), triangle.ndc.begin(), triangle.ndc.end());
    }

    // Kind 0: a plain buffer over a device buffer of the first three triangles.
    VertexBuffer* buffer = manager.CreateVertexBuffer({layout, nullptr, 0}, "plain");
    RefPtr<device::DeviceVertexBuffer> deviceBuffer = device->CreateVertexBuffer(2048, 0);
    std::vector<float> padded(corners.begin(), corners.begin() + 18);
    // Init takes only a pointer, so the data is padded to 512 floats to cover the buffer's full
    // 2048 bytes.
    padded.resize(512);
    deviceBuffer->Init(padded.data());
    buffer->SetStream(0, deviceBuffer.Get(), 0);
    buffer->SetPrimitiveType(3);
    // Kind 1: a pool block of the next three.
    VertexPool* pool = manager.CreateVertexPool({layout, nullptr, 0}, 3, 64, 64, "pool");
    const int32_t block = pool->AllocBlock(9, 3);
    pool->SetStreamData(block, 0, corners.data() + 18);
    pool->Commit(block, 3);
    pool->Update();
    pool->PrepareDraw();
    // Kind 2: a dynamic allocation of the last three.
    VertexPoolDynamic* dynamic = manager.CreateVertexPoolDynamic(4096, 0, "dynamic");
    // Dynamic allocations belong to a frame, so the manager's frame is begun first, and the
    // vertices are copied in before Flush uploads them.
    manager.BeginFrame();
    const int32_t allocation = dynamic->Allocate(9, 3, manager.CreateVertexFormat({layout, nullptr, 0}), 3);
    void* out = nullptr;
    dynamic->GetVertexPointer(allocation, 0, &out);
    ASSERT_NE(out, nullptr);
    std::memcpy(out, corners.data() + 36, 18 * sizeof(float));
    manager.Flush();

    for (uint32_t kind = 0; kind < 3; ++kind) {
        RenderContext* item = RenderContext::New();
        item->SetTechnique(&technique);
        // Random triangles wind either way.
        item->SetPrimaryStates(0, false);
        if (kind == 0) {
            item->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(buffer));
            item->GetGeometry().SetDrawRange({0, 3, 0, 9, 0, 0});
        } else if (kind == 1) {
            item->GetGeometry().SetCountSource(reinterpret_cast<uintptr_t>(pool));
            item->GetGeometry().SetWord(static_cast<uint32_t>(block));
        } else {
            item->GetGeometry().SetBufferSource(reinterpret_cast<uintptr_t>(dynamic));
            item->GetGeometry().SetWord(static_cast<uint32_t>(allocation));
        }
        method.Draw(*item);
        RenderContext::Delete(item);
    }
    // One comparison covers all three kinds, so a source that draws nothing leaves its triangles
    // missing from the picture.
    ExpectPixels(triangles);
}

}  // namespace
}  // namespace zubo::render::testing
