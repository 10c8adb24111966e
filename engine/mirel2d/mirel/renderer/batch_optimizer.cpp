#include "engine/mirel2d/mirel/renderer/batch_optimizer.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>

namespace mirel2d {
namespace {

constexpr float kMargin = 0.1f;

bool Overlap(const BatchOptimizer::Entry& a, const BatchOptimizer::Entry& b) {
    return a.minX + kMargin < b.maxX && b.minX + kMargin < a.maxX && a.minY + kMargin < b.maxY &&
           b.minY + kMargin < a.maxY;
}

void Grow(BatchOptimizer::Entry& bounds, const BatchOptimizer::Entry& entry, bool empty) {
    if (empty) {
        bounds.minX = entry.minX;
        bounds.minY = entry.minY;
        bounds.maxX = entry.maxX;
        bounds.maxY = entry.maxY;
        return;
    }
    bounds.minX = std::min(bounds.minX, entry.minX);
    bounds.minY = std::min(bounds.minY, entry.minY);
    bounds.maxX = std::max(bounds.maxX, entry.maxX);
    bounds.maxY = std::max(bounds.maxY, entry.maxY);
}

template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(value));
}

}  // namespace

std::vector<BatchOptimizer::Entry>& BatchOptimizer::startFlush() {
    entries.clear();
    return entries;
}

void BatchOptimizer::cull(float screenMinX, float screenMinY, float screenMaxX, float screenMaxY) {
    for (Entry& entry : entries) {
        entry.drawable = entry.maxX > screenMinX + kMargin && entry.maxY > screenMinY + kMargin &&
                         screenMaxX > entry.minX + kMargin && screenMaxY > entry.minY + kMargin;
    }
}

void BatchOptimizer::plan(uint32_t frame) {
    key.clear();
    for (const Entry& entry : entries) {
        Append(key, entry.materialId);
        Append(key, entry.minX);
        Append(key, entry.minY);
        Append(key, entry.maxX);
        Append(key, entry.maxY);
    }
    hash = XXH32(key.data(), key.size(), 0);
    for (Entry& entry : entries) {
        entry.next = -1;
        entry.mergedVertices = entry.vertexCount;
        entry.mergedIndices = entry.indexCount;
    }
    // Another screen may hash alike: a plan is only its own layout's when the keys are equal.
    for (Plan& known : plans) {
        if (known.next.size() == entries.size() && known.hash == hash && known.key == key) {
            known.frame = frame;
            apply(known);
            lastHit = true;
            return;
        }
    }
    lastHit = false;
    computeMerges();
    keep(frame);
}

void BatchOptimizer::computeMerges() {
    std::vector<size_t> skipped;
    for (size_t a = 0; a < entries.size(); ++a) {
        Entry& first = entries[a];
        if (!first.drawable || first.materialId == 0) {
            continue;
        }
        int32_t tail = static_cast<int32_t>(a);
        while (entries[static_cast<size_t>(tail)].next >= 0) {
            tail = entries[static_cast<size_t>(tail)].next;
        }
        Entry skippedBounds;
        skipped.clear();
        for (size_t b = a + 1; b < entries.size(); ++b) {
            Entry& later = entries[b];
            if (!later.drawable) {
                continue;
            }
            if (later.materialId == 0) {
                break;
            }
            bool merge = false;
            if (later.materialId == first.materialId) {
                merge = skipped.empty() || !Overlap(later, skippedBounds) ||
                        std::none_of(skipped.begin(), skipped.end(),
                                     [&](size_t between) { return Overlap(later, entries[between]); });
            }
            if (!merge) {
                Grow(skippedBounds, later, skipped.empty());
                skipped.push_back(b);
                continue;
            }
            later.drawable = false;
            entries[static_cast<size_t>(tail)].next = static_cast<int32_t>(b);
            tail = static_cast<int32_t>(b);
            first.mergedVertices += later.vertexCount;
            first.mergedIndices += later.indexCount;
        }
    }
}

void BatchOptimizer::keep(uint32_t frame) {
    if (plans.size() >= kMaxPlans) {
        // The plan used longest ago goes; among equals the first in the cache.
        const auto oldest = std::min_element(plans.begin(), plans.end(),
                                             [](const Plan& a, const Plan& b) { return a.frame < b.frame; });
        plans.erase(oldest);
    }
    Plan made{frame, hash, key, {}, {}, {}, {}};
    for (const Entry& entry : entries) {
        made.next.push_back(entry.next);
        made.drawable.push_back(entry.drawable ? 1 : 0);
        made.mergedVertices.push_back(entry.mergedVertices);
        made.mergedIndices.push_back(entry.mergedIndices);
    }
    plans.push_back(std::move(made));
}

void BatchOptimizer::apply(const Plan& known) {
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].next = known.next[i];
        entries[i].drawable = known.drawable[i] != 0;
        entries[i].mergedVertices = known.mergedVertices[i];
        entries[i].mergedIndices = known.mergedIndices[i];
    }
}

uint32_t BatchOptimizer::getIndexTotal() const {
    uint32_t total = 0;
    for (const Entry& entry : entries) {
        total += entry.drawable ? entry.mergedIndices : 0;
    }
    return total;
}

void BatchOptimizer::writeIndices(uint16_t* out) const {
    for (const Entry& head : entries) {
        if (!head.drawable) {
            continue;
        }
        for (const Entry* member = &head; member != nullptr;
             member = member->next >= 0 ? &entries[static_cast<size_t>(member->next)] : nullptr) {
            if (member->triangles) {
                for (uint32_t i = 0; i < member->indexCount; ++i) {
                    *out++ = static_cast<uint16_t>(member->indices[i] + member->firstVertex);
                }
                continue;
            }
            for (uint32_t v = member->firstVertex; v < uint32_t{member->firstVertex} + member->vertexCount; v += 4) {
                const uint16_t corners[6] = {static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 3),
                                             static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 2),
                                             static_cast<uint16_t>(v),     static_cast<uint16_t>(v + 1)};
                std::memcpy(out, corners, sizeof(corners));
                out += 6;
            }
        }
    }
}

}  // namespace mirel2d
