/*
 * Stores what a draw is made from: a source value with its kind, draw ranges, words and an
 * instance source. List setters replace the whole list, while Assign, Reset and the buffer and
 * count setters also raise the dirty flag, which stays up until ClearDirty.
 */
#include "engine/render/render_geometry.h"

namespace zubo::render {

void RenderGeometry::Assign(const IRenderGeometry& other) {
    // Only geometries of this class exist behind the interface.
    const auto& from = static_cast<const RenderGeometry&>(other);
    // Assigning a geometry to itself skips the copies but still marks it dirty.
    if (&from != this) {
        source = from.source;
        sourceKind = from.sourceKind;
        ranges = from.ranges;
        words = from.words;
        instanceSource = from.instanceSource;
    }
    dirty = true;
}

void RenderGeometry::SetSource(uintptr_t value) {
    source = value;
    sourceKind = 0;
}

void RenderGeometry::SetWords(const uint32_t* values, uint32_t count) {
    // A null pointer counts as zero elements, so it empties the list whatever the count says.
    words.assign(values, values + (values != nullptr ? count : 0));
}

void RenderGeometry::SetWord(uint32_t value) { words.assign(1, value); }

void RenderGeometry::SetDrawRanges(const DrawRange* values, uint32_t count) {
    ranges.assign(values, values + (values != nullptr ? count : 0));
}

void RenderGeometry::SetDrawRange(const DrawRange& range) { ranges.assign(1, range); }

void RenderGeometry::SetBufferSource(uintptr_t value) {
    source = value;
    sourceKind = 2;
    dirty = true;
}

void RenderGeometry::SetCountSource(uintptr_t value) {
    source = value;
    sourceKind = 1;
    dirty = true;
}

void RenderGeometry::Reset() {
    source = 0;
    ranges.clear();
    words.clear();
    instanceSource = nullptr;
    dirty = true;
}

}  // namespace zubo::render
