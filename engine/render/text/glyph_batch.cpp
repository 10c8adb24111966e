/*
 * Collects textured glyph quads in vertex pages and hands the renderer one item for each run of
 * glyphs with the same texture. Add writes six vertices; a change of texture, a full page, Flush
 * or End closes the run [start, count). The vertices are uploaded at End, so a frame must go
 * Begin, Add, End. Pages and items are kept from frame to frame and grow in number when a frame
 * needs more.
 */
#include "engine/render/text/glyph_batch.h"

#include "engine/device/zubo_device.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/screen_vertex.h"
#include "engine/render/vertex/vertex_buffer.h"

namespace zubo::render {
namespace {

constexpr uint32_t kSampler0 = 0;
// Transformed position, diffuse colour and one texture-coordinate pair: 28 bytes.
constexpr uint32_t kGlyphLayout = kLayoutPositionT | kLayoutDiffuse | (1u << 8);
constexpr uint32_t kVertexBytes = kScreenVertexBytes;
constexpr uint32_t kVerticesPerGlyph = 6;
constexpr uint32_t kTrianglesPerGlyph = 2;

// Without a device the ARGB value is passed on unconverted.
uint32_t ToDeviceColor(uint32_t argb) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    return device != nullptr ? device->ToDeviceColor(argb) : argb;
}

// The result stays null when the page gives no data, and Add then drops its glyphs.
uint8_t* VerticesOf(IPrimitives& page) {
    void* data = nullptr;
    page.GetVertexData(&data);
    return static_cast<uint8_t*>(data);
}

}  // namespace

GlyphBatch::GlyphBatch(IRenderer& renderer)
    : renderer(renderer),
      blendStates(RenderStateCache::Instance().GetBlendPreset(BlendPreset::Alpha, true)),
      depthStates(RenderStateCache::Instance().GetDepthPreset(DepthPreset::TestOnly)) {
    AddPage();
    for (size_t i = 0; i < kInitialItems; ++i) {
        AddItem();
    }
    Begin();
}

// Pages came from the renderer and go back to it, so the renderer must outlive the batch.
GlyphBatch::~GlyphBatch() {
    for (IPrimitives* page : pages) {
        renderer.DestroyPrimitives(page);
    }
    for (RenderContext* item : items) {
        RenderContext::Delete(item);
    }
}

// Items and overrides grow together: the same index in both belongs to one run.
void GlyphBatch::AddItem() {
    RenderContext* item = RenderContext::New();
    item->SetPrimaryStates(0, true);
    items.push_back(item);
    overrides.push_back(std::make_unique<RenderOverrides>());
}

bool GlyphBatch::AddPage() {
    IPrimitives* page = renderer.CreatePrimitives(kPrimitiveTriangleList, kGlyphLayout, 0);
    if (page == nullptr) {
        return false;
    }
    page->Create(static_cast<int32_t>(kCapacity * kTrianglesPerGlyph), -1, 0, false);
    pages.push_back(page);
    return true;
}

// Goes back to the first page and first item, so this frame's glyphs overwrite the vertices of the
// last one.
void GlyphBatch::Begin() {
    count = 0;
    start = 0;
    nextItem = 0;
    pageIndex = 0;
    vertices = pages.empty() ? nullptr : VerticesOf(*pages[0]);
    pendingTexture = nullptr;
}

// The flush comes first because it reads the current page and count. If no page can be made, count
// stays at kCapacity, so the next Add comes here and tries again.
void GlyphBatch::NextPage() {
    Flush();
    if (pageIndex + 1 == pages.size() && !AddPage()) {
        vertices = nullptr;
        return;
    }
    ++pageIndex;
    count = 0;
    start = 0;
    vertices = VerticesOf(*pages[pageIndex]);
}

void GlyphBatch::Add(ITexture* texture, const std::array<int32_t, 4>& source, const std::array<float, 4>& destination,
                     uint32_t color, float depth) {
    if (count == kCapacity) {
        NextPage();
    }
    // Without pages the renderer makes no primitives: there is nothing to draw with.
    if (vertices == nullptr) {
        return;
    }
    // Runs follow the order of the calls: textures A, A, B, A make three runs, the last two of one
    // glyph each.
    if (texture != pendingTexture && count > start) {
        Flush();
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (texture != nullptr) {
        texture->GetSize(&width, &height);
    }
    // A missing texture or a zero size divides by 1 instead of 0. On a 256-pixel texture, source
    // 64 to 128 becomes 0.25 to 0.5.
    const float w = width != 0 ? static_cast<float>(width) : 1.0f;
    const float h = height != 0 ? static_cast<float>(height) : 1.0f;
    const float u0 = static_cast<float>(source[0]) / w;
    const float v0 = static_cast<float>(source[1]) / h;
    const float u1 = static_cast<float>(source[2]) / w;
    const float v1 = static_cast<float>(source[3]) / h;
    const auto [left, top, right, bottom] = destination;
    const uint32_t deviceColor = ToDeviceColor(color);
    uint8_t* at = vertices + size_t{count} * kVerticesPerGlyph * kVertexBytes;
    // Two triangles that share the diagonal from left top to right bottom and wind the same way,
    // so culling treats both halves alike.
    const float corners[6][4] = {{left, top, u0, v0},  {left, bottom, u0, v1}, {right, bottom, u1, v1},
                                 {right, top, u1, v0}, {left, top, u0, v0},    {right, bottom, u1, v1}};
    for (const auto& corner : corners) {
        WriteScreenVertex(at, corner[0], corner[1], depth, deviceColor, corner[2], corner[3]);
        at += kVertexBytes;
    }
    pendingTexture = texture;
    ++count;
}

void GlyphBatch::Flush() {
    if (count <= start) {
        return;
    }
    // Every run gets its item: more than the items made at start-up only costs more items.
    if (nextItem == items.size()) {
        AddItem();
    }
    RenderContext* item = items[nextItem];
    RenderOverrides& record = *overrides[nextItem];
    // The item may carry a run of an earlier frame, so it is reset before it is filled. Technique
    // and queue are taken as they stand at the flush, one of each for the whole run.
    item->Reset();
    record.SetTexture(kSampler0, pendingTexture);
    item->SetOverrides(&record);
    item->GetDrawInputs().textures.assign(1, {kSampler0, pendingTexture});
    item->SetTechnique(technique);
    item->SetQueueId(queue);
    auto* format = static_cast<VertexBuffer*>(pages[pageIndex]->GetVertexFormat());
    item->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(format));
    const uint32_t glyphs = count - start;
    // A start of 10 and a count of 25 give first vertex 60, 30 triangles and 90 vertices.
    item->GetGeometry().SetDrawRange(
        {start * kVerticesPerGlyph, glyphs * kTrianglesPerGlyph, 0, glyphs * kVerticesPerGlyph, 0, 0});
    item->SetPrimaryStates(0, true);
    item->SetStates(kBlendSlot, blendStates);
    item->SetStates(kDepthSlot, depthStates);
    renderer.AddRenderContext(item);
    start = count;
    ++nextItem;
}

void GlyphBatch::End() {
    Flush();
    // Items used in the last frame but not in this one would go on naming their old textures. With
    // 5 used then and 3 now, items 3 and 4 are cleared, in both places where Flush set the
    // texture.
    for (uint32_t index = nextItem; index < usedLastFrame && index < items.size(); ++index) {
        overrides[index]->SetTexture(kSampler0, nullptr);
        items[index]->GetDrawInputs().textures.clear();
    }
    usedLastFrame = nextItem;
    // Pages before the current one are full; a page's draw range bounds what its upload sends.
    for (size_t index = 0; index <= pageIndex && index < pages.size(); ++index) {
        const uint32_t glyphs = index < pageIndex ? kCapacity : count;
        // Pages after the current one, left from a busier frame, are not uploaded.
        pages[index]->SetDrawRange(static_cast<int32_t>(glyphs * kTrianglesPerGlyph), 0);
        pages[index]->UploadStream(0);
    }
}

}  // namespace zubo::render
