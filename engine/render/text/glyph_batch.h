#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_state_cache.h"

namespace zubo::render {

class IPrimitives;
class IRenderer;
class ITechnique;
class ITexture;
class RenderContext;
class RenderOverrides;

// Glyph quads of a frame gathered into vertex pages and handed to the renderer as draw items, one
// per run of glyphs of one texture. A page is a triangle list of the renderer's primitives holding
// 2000 screen-space glyph quads (x, y, z, rhw; colour; u, v). Pages and draw items are made once and
// reused; a frame that needs more of either makes more.
class GlyphBatch {
public:
    static constexpr uint32_t kCapacity = 2000;
    static constexpr size_t kInitialItems = 300;

    explicit GlyphBatch(IRenderer& renderer);
    ~GlyphBatch();
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    void SetTechnique(ITechnique* value) { technique = value; }
    void SetQueue(uint8_t value) { queue = value; }

    // Rewinds to the first page.
    void Begin();
    // One quad: the source rectangle in texels, the destination in screen pixels.
    void Add(ITexture* texture, const std::array<int32_t, 4>& source, const std::array<float, 4>& destination,
             uint32_t color, float depth);
    // Submits the pending glyphs as one draw item.
    void Flush();
    // Flushes, takes the textures from the items this frame left unused and uploads the glyphs of
    // the used pages.
    void End();

    size_t GetPageCount() const { return pages.size(); }
    IPrimitives* GetPage(size_t index) const { return pages[index]; }
    size_t GetItemCount() const { return items.size(); }
    uint32_t GetUsedItems() const { return nextItem; }
    RenderContext* GetItem(size_t index) const { return items[index]; }
    RenderOverrides& GetOverrides(size_t index) const { return *overrides[index]; }

private:
    void AddItem();
    // Appends a page; false when the renderer makes none.
    bool AddPage();
    void NextPage();

    IRenderer& renderer;
    ITechnique* technique = nullptr;
    uint8_t queue = 0xF0;
    StatesPtr blendStates;
    StatesPtr depthStates;
    std::vector<IPrimitives*> pages;
    size_t pageIndex = 0;
    std::vector<RenderContext*> items;
    std::vector<std::unique_ptr<RenderOverrides>> overrides;
    uint32_t count = 0;
    uint32_t start = 0;
    uint32_t nextItem = 0;
    uint32_t usedLastFrame = 0;
    uint8_t* vertices = nullptr;
    ITexture* pendingTexture = nullptr;
};

}  // namespace zubo::render
