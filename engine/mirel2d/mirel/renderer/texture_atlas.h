#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

namespace hal {
class BufferSlots;
class IndexBuffer;
class VertexBuffer;
}  // namespace hal

class Texture2D;
struct V3F_C4B_T2F_Quad;

// A texture and the quads drawn from it: sprite batches, tile maps and atlas labels keep their
// quads here. Quads past the capacity are never written: such changes are refused (false).
class TextureAtlas : public Ref {
public:
    // Quads an atlas may hold (96 bytes each): room for the largest tile-map layer as its batch
    // grows, while a script's capacity cannot ask for gigabytes.
    static constexpr ssize_t kMaxQuads = ssize_t{1} << 19;

    // Null when the quads cannot be allocated.
    static TextureAtlas* createWithTexture(Texture2D* texture, ssize_t capacity);

    TextureAtlas();
    ~TextureAtlas() override;

    // Retains the texture and allocates capacity zeroed quads.
    bool initWithTexture(Texture2D* texture, ssize_t capacity);

    ssize_t getTotalQuads() const { return totalQuads; }
    ssize_t getCapacity() const { return capacity; }
    Texture2D* getTexture() const { return texture; }
    void setTexture(Texture2D* value);
    // The caller may write the quads: they are marked dirty.
    V3F_C4B_T2F_Quad* getQuads();
    bool isDirty() const { return dirty; }
    void setDirty(bool value) { dirty = value; }

    // Copies the quad to the index; the count grows to index + 1 when smaller.
    bool updateQuad(const V3F_C4B_T2F_Quad* quad, ssize_t index);
    // One more quad; those from the index on move up one.
    bool insertQuad(const V3F_C4B_T2F_Quad* quad, ssize_t index);
    // Those above move down one.
    bool removeQuadAtIndex(ssize_t index);
    bool removeQuadsAtIndex(ssize_t index, ssize_t amount);
    void removeAllQuads() { totalQuads = 0; }
    // Keeps the quads that fit, zeroes the new ones; false, with no quads left, when the quads
    // cannot be allocated.
    bool resizeCapacity(ssize_t newCapacity);
    bool increaseTotalQuadsWith(ssize_t amount);
    // The block of amount quads at oldIndex moves to newIndex, shifting those in between.
    bool moveQuadsFromIndex(ssize_t oldIndex, ssize_t amount, ssize_t newIndex);
    // The used quads from oldIndex on move to start at newIndex.
    bool moveQuadsFromIndex(ssize_t oldIndex, ssize_t newIndex);
    // The count is unchanged.
    bool fillWithEmptyQuadsFromIndex(ssize_t index, ssize_t amount);

    // Every quad in use, with the texture on stage 0 and the program the caller made current.
    void drawQuads();
    // count quads from start; quads changed since the last upload go up first. A range past the
    // capacity draws nothing.
    void drawNumberOfQuads(ssize_t count, ssize_t start);

    std::string getDescription() const;
    size_t GetMemSize() const override;

private:
    bool withinCapacity(ssize_t index, ssize_t amount) const;
    // The index array and device buffers of the capacity.
    bool setUpBuffers();

    Texture2D* texture = nullptr;
    V3F_C4B_T2F_Quad* quads = nullptr;
    ssize_t totalQuads = 0;
    ssize_t capacity = 0;
    bool dirty = false;
    bool indicesNeedSetup = true;
    std::vector<uint16_t> indices;
    std::shared_ptr<hal::VertexBuffer> vertexBuffer;
    std::shared_ptr<hal::IndexBuffer> indexBuffer;
    std::shared_ptr<hal::BufferSlots> bufferSlots;
};

}  // namespace mirel2d
