/*
 * Keeps an array of quads in main memory, edits it in place and copies it to a device vertex
 * buffer when a draw needs it. Edits check their range first, return false when it does not fit,
 * and otherwise move or write quads and set dirty. A change of capacity also sets
 * indicesNeedSetup, so the next draw rebuilds the index array and device buffers before it
 * uploads. drawNumberOfQuads is where both flags are acted on: buffers first, then the upload,
 * then the texture and the draw call. The atlas owns the array and holds one reference on its
 * texture.
 */
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/quad_indices.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {
namespace {

constexpr size_t kQuadBytes = sizeof(V3F_C4B_T2F_Quad);

// Takes a signed count and tests just the upper bound; the callers have ruled out negative counts
// before they get here.
bool WithinCeiling(ssize_t count) {
    if (count > TextureAtlas::kMaxQuads) {
        logWithLevel(40, "TextureAtlas: %lld quads pass the ceiling of %lld", static_cast<long long>(count),
                     static_cast<long long>(TextureAtlas::kMaxQuads));
        return false;
    }
    return true;
}

// Null for a count past the ceiling, as for one whose bytes do not fit in memory.
V3F_C4B_T2F_Quad* Reallocate(V3F_C4B_T2F_Quad* quads, ssize_t count) {
    if (!WithinCeiling(count)) {
        return nullptr;
    }
    // With a null pointer realloc acts as malloc. When it fails, the old block stays allocated and
    // still belongs to the caller, which has to free it.
    return static_cast<V3F_C4B_T2F_Quad*>(std::realloc(quads, static_cast<size_t>(count) * kQuadBytes));
}

}  // namespace

// The result is autoreleased, so a caller that keeps it must retain it. A capacity of 0 succeeds
// and gives an atlas without an array, which resizeCapacity can grow later.
TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, ssize_t capacity) {
    auto* atlas = new (std::nothrow) TextureAtlas();
    if (atlas != nullptr && atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    if (atlas != nullptr) {
        atlas->release();
    }
    return nullptr;
}

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas() {
    logWithLevel(20, "deallocing TextureAtlas: %p", static_cast<void*>(this));
    std::free(quads);
    if (texture != nullptr) {
        texture->release();
    }
}

// May be called again on a live atlas: the old array is freed and the count starts from 0. A
// refused negative capacity changes nothing, while a failed allocation leaves an empty atlas
// without a texture.
bool TextureAtlas::initWithTexture(Texture2D* value, ssize_t newCapacity) {
    if (newCapacity < 0) {
        return false;
    }
    setTexture(value);
    std::free(quads);
    quads = nullptr;
    totalQuads = 0;
    capacity = 0;
    if (newCapacity > 0) {
        quads = Reallocate(nullptr, newCapacity);
        if (quads == nullptr) {
            setTexture(nullptr);
            return false;
        }
        // realloc does not clear what it hands out, and a draw may reach quads that were never
        // written.
        std::memset(static_cast<void*>(quads), 0, static_cast<size_t>(newCapacity) * kQuadBytes);
    }
    capacity = newCapacity;
    dirty = true;
    indicesNeedSetup = true;
    return true;
}

// Retains the new texture before releasing the old one, so that setting the same texture again
// cannot destroy it in between.
void TextureAtlas::setTexture(Texture2D* value) {
    if (value != nullptr) {
        value->retain();
    }
    if (texture != nullptr) {
        texture->release();
    }
    texture = value;
}

// The flag is set when the pointer is handed out, not when it is written through. A caller that
// keeps the pointer past a draw must call setDirty(true) after later writes. The pointer is null
// at capacity 0 and stale after resizeCapacity.
V3F_C4B_T2F_Quad* TextureAtlas::getQuads() {
    dirty = true;
    return quads;
}

// Compares by subtraction so that a huge index and amount cannot overflow in a sum. With capacity
// 8, index 3 and amount 5 pass (5 <= 5), index 4 and amount 5 do not (5 > 4). An index equal to
// the capacity passes with amount 0 alone.
bool TextureAtlas::withinCapacity(ssize_t index, ssize_t amount) const {
    return index >= 0 && amount >= 0 && index <= capacity && amount <= capacity - index;
}

bool TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad* quad, ssize_t index) {
    if (quad == nullptr || !withinCapacity(index, 1)) {
        return false;
    }
    quads[index] = *quad;
    totalQuads = std::max(index + 1, totalQuads);
    dirty = true;
    return true;
}

bool TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad* quad, ssize_t index) {
    if (quad == nullptr || !withinCapacity(index, 1) || totalQuads >= capacity) {
        return false;
    }
    ++totalQuads;
    // The quads to shift, counted after the increment: with 5 quads and index 2 the total becomes
    // 6 and above is 6 - 1 - 2 = 3, so quads 2 to 4 move to 3 to 5.
    const ssize_t above = totalQuads - 1 - index;
    if (above > 0) {
        std::memmove(&quads[index + 1], &quads[index], static_cast<size_t>(above) * kQuadBytes);
    }
    quads[index] = *quad;
    dirty = true;
    return true;
}

bool TextureAtlas::removeQuadAtIndex(ssize_t index) { return removeQuadsAtIndex(index, 1); }

// Bounded by the quads in use, not by the capacity. Removing 2 at index 3 of 10 leaves after = 5:
// quads 5 to 9 move to 3 to 7 and the count becomes 8. The two slots past the new end keep their
// old contents.
bool TextureAtlas::removeQuadsAtIndex(ssize_t index, ssize_t amount) {
    if (index < 0 || amount < 0 || index > totalQuads || amount > totalQuads - index) {
        return false;
    }
    const ssize_t after = totalQuads - index - amount;
    if (after > 0) {
        std::memmove(&quads[index], &quads[index + amount], static_cast<size_t>(after) * kQuadBytes);
    }
    totalQuads -= amount;
    dirty = true;
    return true;
}

bool TextureAtlas::resizeCapacity(ssize_t newCapacity) {
    if (newCapacity < 0) {
        return false;
    }
    if (newCapacity == capacity) {
        return true;
    }
    V3F_C4B_T2F_Quad* grown = newCapacity > 0 ? Reallocate(quads, newCapacity) : nullptr;
    if (grown == nullptr && newCapacity > 0) {
        logWithLevel(0, "mirel2d: TextureAtlas: not enough memory");
        // A failed realloc has not freed the old block, and a count past the ceiling never reached
        // realloc, so the array is freed here.
        std::free(quads);
        quads = nullptr;
        totalQuads = 0;
        capacity = 0;
        return false;
    }
    // Capacity 0 skips realloc, so the old array is freed by hand; grown is null and becomes the
    // new array pointer.
    if (newCapacity == 0) {
        std::free(quads);
    } else if (newCapacity > capacity) {
        std::memset(static_cast<void*>(&grown[capacity]), 0, static_cast<size_t>(newCapacity - capacity) * kQuadBytes);
    }
    quads = grown;
    capacity = newCapacity;
    totalQuads = std::min(totalQuads, newCapacity);
    dirty = true;
    indicesNeedSetup = true;
    return true;
}

// Writes no quads: those that come into use hold whatever the array has there, zeroes or quads
// left by an earlier removal.
bool TextureAtlas::increaseTotalQuadsWith(ssize_t amount) {
    if (!withinCapacity(totalQuads, amount)) {
        return false;
    }
    totalQuads += amount;
    return true;
}

bool TextureAtlas::moveQuadsFromIndex(ssize_t oldIndex, ssize_t amount, ssize_t newIndex) {
    if (oldIndex < 0 || newIndex < 0 || amount < 0 || oldIndex > totalQuads || amount > totalQuads - oldIndex ||
        newIndex > totalQuads - amount) {
        return false;
    }
    if (oldIndex == newIndex || amount == 0) {
        return true;
    }
    // The block is copied out first because the shift below overwrites it. With A B C D E F,
    // moving 2 from index 1 to index 4 saves B C, shifts D E F down to 1 and puts B C at 4, giving
    // A D E F B C.
    const std::vector<V3F_C4B_T2F_Quad> moving(&quads[oldIndex], &quads[oldIndex + amount]);
    if (newIndex < oldIndex) {
        std::memmove(&quads[newIndex + amount], &quads[newIndex],
                     static_cast<size_t>(oldIndex - newIndex) * kQuadBytes);
    } else {
        std::memmove(&quads[oldIndex], &quads[oldIndex + amount],
                     static_cast<size_t>(newIndex - oldIndex) * kQuadBytes);
    }
    std::memcpy(&quads[newIndex], moving.data(), static_cast<size_t>(amount) * kQuadBytes);
    dirty = true;
    return true;
}

// Moves the tail without changing the count. With 5 quads, moving from 2 to 4 puts quads 2 to 4 at
// 4 to 6, which needs a capacity of 7, and the total stays 5 until the caller raises it.
bool TextureAtlas::moveQuadsFromIndex(ssize_t oldIndex, ssize_t newIndex) {
    if (oldIndex < 0 || oldIndex > totalQuads || !withinCapacity(newIndex, totalQuads - oldIndex)) {
        return false;
    }
    if (oldIndex == totalQuads) {
        return true;
    }
    std::memmove(&quads[newIndex], &quads[oldIndex], static_cast<size_t>(totalQuads - oldIndex) * kQuadBytes);
    dirty = true;
    return true;
}

bool TextureAtlas::fillWithEmptyQuadsFromIndex(ssize_t index, ssize_t amount) {
    if (!withinCapacity(index, amount)) {
        return false;
    }
    if (amount == 0) {
        return true;
    }
    std::memset(static_cast<void*>(&quads[index]), 0, static_cast<size_t>(amount) * kQuadBytes);
    dirty = true;
    return true;
}

// Sizes the buffers by the capacity, not by the quads in use, so adding quads within it needs no
// rebuild. indicesNeedSetup is cleared after all three objects exist, so a failure is tried again
// at the next draw.
bool TextureAtlas::setUpBuffers() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || capacity <= 0) {
        return false;
    }
    indices = makeQuadIndices(static_cast<size_t>(capacity));
    vertexBuffer = device->createVertexBuffer(nullptr, static_cast<uint32_t>(capacity * kQuadBytes));
    indexBuffer = device->createIndexBuffer(indices.data(), static_cast<uint32_t>(indices.size() * sizeof(uint16_t)));
    bufferSlots = device->createBufferSlots(hal::kVertexLayoutPosition3ColorTexture);
    if (!vertexBuffer || !indexBuffer || !bufferSlots) {
        return false;
    }
    bufferSlots->setBuffer(0, vertexBuffer);
    indicesNeedSetup = false;
    // The new buffer holds nothing yet.
    dirty = true;
    return true;
}

void TextureAtlas::drawQuads() { drawNumberOfQuads(totalQuads, 0); }

void TextureAtlas::drawNumberOfQuads(ssize_t count, ssize_t start) {
    if (count <= 0 || start < 0 || start > capacity || count > capacity - start) {
        return;
    }
    // 16-bit indices reach 16384 quads.
    if (start + count > 16384) {
        logWithLevel(40, "mirel2d: TextureAtlas: %ld quads from %ld pass what 16-bit indices reach",
                     static_cast<long>(count), static_cast<long>(start));
        return;
    }
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || (indicesNeedSetup && !setUpBuffers())) {
        return;
    }
    if (dirty) {
        // Everything in use and whatever the draw reaches beyond it.
        const ssize_t uploaded = std::max(totalQuads, start + count);
        vertexBuffer->updateData(quads, static_cast<uint32_t>(uploaded * kQuadBytes), 0);
        dirty = false;
    }
    if (texture != nullptr && texture->getHalTexture()) {
        texture->getHalTexture()->bind(0);
    }
    // A quad is two triangles of six indices in all: 4 quads from 3 start at index 18 and draw 8
    // triangles.
    device->drawElements(hal::PrimitiveType::kTriangles, bufferSlots, indexBuffer, static_cast<int32_t>(start * 6),
                         static_cast<int32_t>(count * 2));
    if (IRenderer* renderer = currentDirectorFacts().renderer) {
        renderer->addDrawnBatches(1);
        // Counts indices, six a quad, not the four corners stored.
        renderer->addDrawnVertices(static_cast<int32_t>(count * 6));
    }
}

std::string TextureAtlas::getDescription() const {
    return formatText("<TextureAtlas | totalQuads = %ld>", static_cast<long>(totalQuads));
}

// Covers the object and the quad array; the index array and the device buffers are not counted.
size_t TextureAtlas::GetMemSize() const { return sizeof(*this) + static_cast<size_t>(capacity) * kQuadBytes; }

}  // namespace mirel2d
