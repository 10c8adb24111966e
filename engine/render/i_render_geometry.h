#pragma once

#include <array>
#include <cstdint>

namespace zubo::render {

// One draw range of a geometry: six words whose meaning the geometry's source kind gives.
using DrawRange = std::array<uint32_t, 6>;

// What a draw item draws: a source (a vertex count, a buffer or another handle, told apart by its
// kind), its draw ranges, a word list and a sort word.
class IRenderGeometry {
public:
    virtual ~IRenderGeometry() = default;
    // Takes the other's source, kind, ranges and words.
    virtual void Assign(const IRenderGeometry& other) = 0;
    // Kind 0.
    virtual void SetSource(uintptr_t value) = 0;
    virtual uintptr_t GetSource() const = 0;
    virtual void SetWords(const uint32_t* words, uint32_t count) = 0;
    // The word list becomes this one word.
    virtual void SetWord(uint32_t value) = 0;
    virtual void SetDrawRanges(const DrawRange* ranges, uint32_t count) = 0;
    // The range list becomes this one record.
    virtual void SetDrawRange(const DrawRange& range) = 0;
    // Kind 2: a dynamic buffer object.
    virtual void SetBufferSource(uintptr_t value) = 0;
    // Kind 1.
    virtual void SetCountSource(uintptr_t value) = 0;
    virtual uintptr_t* GetSourceAddress() = 0;
    // Its low 24 bits enter the draw item's sort key.
    virtual void SetSortWord(int32_t value) = 0;
};

}  // namespace zubo::render
