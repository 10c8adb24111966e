// The renderer's memory reports over the real texture and vertex-data managers on a recording device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/module/renderer_memory.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/memory_usage_entry.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

// The owner's recording device is the process's device, which the managers make their buffers on.
class RendererMemoryTest : public ::testing::Test {
protected:
    // The manager outlives the test, so its pools are released here. A destructor's body runs
    // before the members go, so the device owner still exists at this point.
    ~RendererMemoryTest() override { manager.ReleaseAll(); }

    // A missing attribute reads as "-", which no expected number matches, so it cannot pass for an
    // empty or zero value.
    std::string Attribute(utils::IXmlDoc& document, const char* path, const char* name) {
        std::string value;
        document.GetAttrString(path, name, &value, "-");
        return value;
    }

    DeviceOwnerSettings settings;
    D3DDevice owner{settings, std::make_unique<zubo::testing::RecordingBackEnds>()};
    RenderTargetMgr targets{owner};
    Renderer renderer{owner, targets};
    // Asks for the process's device while it is being built, so the owner that provides the device
    // has to be declared above it.
    TextureMgr textures{TextureServices{device::ZuboDevice::GetInstance()}};
    VertexBufferMgr& manager = VertexBufferMgr::Instance();
    RendererMemory memory{textures, manager};
};

TEST_F(RendererMemoryTest, TheReportsTotalWhatTheManagersHold) {
    renderer.SetMemoryFigures(&memory);
    // An 8 x 8 A8R8G8B8 texture of one level.
    ITexture* texture = textures.CreateEmptyTexture("report", 8, 8, image::PixelFormat::A8R8G8B8, 0, 1, 0, 0);
    ASSERT_NE(texture, nullptr);
    // A pool segment of 1000 12-byte vertices and 1000 triangles of 16-bit indices.
    VertexPool* pool = manager.CreateVertexPool({MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}}), nullptr, 1}, 3,
                                                1000, 1000, "pool");
    // Ten vertices of three floats, and ten triangles of three indices.
    std::vector<float> positions(30, 0.0f);
    std::vector<uint16_t> indices(30, 0);
    // The block takes 10 of the segment's 1000 vertices. The reports below still count the whole
    // segment: 12000 bytes of vertices, not 120.
    const int32_t block = pool->AllocBlock(10, 10);
    pool->SetElementData(block, kUsagePosition, positions.data());
    pool->SetIndexData(block, indices.data(), 0);
    pool->Commit(block, 3);
    pool->Update();
    // One 4096-byte vertex chunk and one chunk of 600 indices.
    VertexFormat* format =
        manager.CreateVertexFormat({MakeLayout({{kUsagePosition, kComponentFloat, 4, 0}}), nullptr, 0});
    VertexPoolDynamic* dynamic = manager.CreateVertexPoolDynamic(4096, 600, "particles");
    manager.BeginFrame();
    ASSERT_GE(dynamic->Allocate(3, 1, format, 3), 0);
    // Keeps at least one render context alive while the report is made.
    RenderContext* item = RenderContext::New();

    // 8 x 8 pixels of 4 bytes each.
    EXPECT_EQ(renderer.GetTextureMemoryUsed(), 256u);
    std::vector<utils::MemoryUsageEntry> entries;
    renderer.GetMemoryInfo(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "texture_mem_size");
    EXPECT_EQ(entries[0].size, 256);
    EXPECT_EQ(entries[1].name, "render_target_mem_size");
    EXPECT_EQ(entries[1].size, 0) << "no target before Init";
    EXPECT_EQ(entries[2].name, "vertex_buffer_mem_size");
    // The pool's 1000 x 12 vertex bytes and 1000 x 3 x 2 index bytes, then the dynamic pool's
    // vertex chunk and its 600 x 2 index bytes, 23296 in all.
    EXPECT_EQ(entries[2].size, 12000 + 6000 + 4096 + 1200);

    // The handle starts without a document and the report has to put one in, hence the null check
    // before it is used.
    utils::XmlDocHandle report;
    renderer.GetDebugMemoryInfo(report);
    ASSERT_NE(report.Get(), nullptr);
    utils::IXmlDoc& document = *report.Get();
    // The dynamic pool's vertex and index chunks are reported as one sum, 4096 + 1200, while the
    // static pool's two buffers are listed apart.
    EXPECT_EQ(Attribute(document, "Renderer/VertexPoolDynamic", "mem_size"), "5296");
    EXPECT_EQ(Attribute(document, "Renderer/VertexBuffer", "mem_size"), "12000");
    EXPECT_EQ(Attribute(document, "Renderer/IndexBuffer", "mem_size"), "6000");
    // Compared with the live count and not with 1, since other code in the process may hold
    // contexts too.
    EXPECT_EQ(Attribute(document, "Renderer/RenderContext", "count"), std::to_string(RenderContext::GetLiveCount()));
    EXPECT_EQ(Attribute(document, "Renderer/RenderContext", "size"), std::to_string(sizeof(RenderContext)));
    // The size is that of the storage set aside and not of the contexts in use: even with few
    // alive it covers at least 1000 of them.
    EXPECT_GE(std::stoull(Attribute(document, "Renderer/RenderContext", "mem_size")), 1000 * sizeof(RenderContext));
    RenderContext::Delete(item);
    texture->Release();
}

// The fixture makes the figures object but this test never hands it to the renderer. The list
// keeps its three entries in the same order, so a reader can rely on their places, and the texture
// and vertex sizes are 0.
TEST_F(RendererMemoryTest, WithoutFiguresTheManagersReportNothing) {
    std::vector<utils::MemoryUsageEntry> entries;
    renderer.GetMemoryInfo(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].size, 0);
    EXPECT_EQ(entries[2].size, 0);
    EXPECT_EQ(renderer.GetTextureMemoryUsed(), 0u);
}

}  // namespace
}  // namespace zubo::render::testing
