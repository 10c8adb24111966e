#include "engine/mirel2d/mirel/renderer/batch_optimizer.h"

#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace mirel2d {
namespace {

constexpr float kMargin = 0.1f;
// The grid's cells per side, and the most cells an entry is put in (bigger ones are compared one by
// one).
constexpr int kGridCells = 64;
constexpr int kMaxEntryCells = 64;

bool Overlap(const BatchOptimizer::Entry& a, const BatchOptimizer::Entry& b) {
    return a.minX + kMargin < b.maxX && b.minX + kMargin < a.maxX && a.minY + kMargin < b.maxY &&
           b.minY + kMargin < a.maxY;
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

// For each head A, the later entries of A's material are visited in order; one merges when it
// overlaps none of the entries between them that are still drawn apart (drawable: not culled and
// not yet chained behind A or an earlier head). A grid over the flush's screen area lists, cell by
// cell and in draw order, the entries that touch the cell, so that only those near an entry are
// compared with it. Entries too big for the grid are compared one by one. Cells are clamped to the
// grid, so infinite edges land in its border cells and still meet everything they overlap; a
// rectangle with a NaN overlaps nothing.
void BatchOptimizer::computeMerges() {
    const size_t count = entries.size();
    // The next drawable entry of the same material, and the first drawable material-0 entry after
    // each entry, which ends its search.
    std::vector<int32_t> nextSame(count, -1);
    std::vector<size_t> stop(count, count);
    std::unordered_map<uint32_t, int32_t> laterOf;
    size_t zeroAfter = count;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool bounded = false;
    for (size_t i = count; i-- > 0;) {
        const Entry& entry = entries[i];
        stop[i] = zeroAfter;
        if (!entry.drawable) {
            continue;
        }
        if (entry.materialId == 0) {
            zeroAfter = i;
            continue;
        }
        const auto later = laterOf.try_emplace(entry.materialId, -1).first;
        nextSame[i] = later->second;
        later->second = static_cast<int32_t>(i);
        if (std::isfinite(entry.minX) && std::isfinite(entry.minY) && std::isfinite(entry.maxX) &&
            std::isfinite(entry.maxY)) {
            minX = bounded ? std::min(minX, entry.minX) : entry.minX;
            minY = bounded ? std::min(minY, entry.minY) : entry.minY;
            maxX = bounded ? std::max(maxX, entry.maxX) : entry.maxX;
            maxY = bounded ? std::max(maxY, entry.maxY) : entry.maxY;
            bounded = true;
        }
    }
    const float scaleX = bounded && maxX > minX ? static_cast<float>(kGridCells) / (maxX - minX) : 0.0f;
    const float scaleY = bounded && maxY > minY ? static_cast<float>(kGridCells) / (maxY - minY) : 0.0f;
    const auto cellOf = [](float value, float origin, float scale) {
        const float cell = (value - origin) * scale;
        return cell >= static_cast<float>(kGridCells - 1) ? kGridCells - 1 : cell > 0.0f ? static_cast<int>(cell) : 0;
    };
    struct Cells {
        int x0, y0, x1, y1;
        int area() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    const auto cellsOf = [&](const Entry& entry) {
        return Cells{cellOf(entry.minX, minX, scaleX), cellOf(entry.minY, minY, scaleY),
                     cellOf(entry.maxX, minX, scaleX), cellOf(entry.maxY, minY, scaleY)};
    };
    const auto hasNaN = [](const Entry& entry) {
        return std::isnan(entry.minX) || std::isnan(entry.minY) || std::isnan(entry.maxX) || std::isnan(entry.maxY);
    };
    const auto gridded = [&](const Entry& entry) { return entry.drawable && entry.materialId != 0 && !hasNaN(entry); };

    // The grid as one array: cellStart[c] to cellStart[c + 1] are cell c's entries, in draw order.
    constexpr size_t kCellCount = static_cast<size_t>(kGridCells) * kGridCells;
    cellStart.assign(kCellCount + 1, 0);
    loose.clear();
    for (size_t i = 0; i < count; ++i) {
        if (!gridded(entries[i])) {
            continue;
        }
        const Cells cells = cellsOf(entries[i]);
        if (cells.area() > kMaxEntryCells) {
            loose.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int y = cells.y0; y <= cells.y1; ++y) {
            for (int x = cells.x0; x <= cells.x1; ++x) {
                ++cellStart[static_cast<size_t>(y) * kGridCells + static_cast<size_t>(x) + 1];
            }
        }
    }
    for (size_t c = 0; c < kCellCount; ++c) {
        cellStart[c + 1] += cellStart[c];
    }
    cellEntries.resize(cellStart[kCellCount]);
    std::vector<uint32_t> filled(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        if (!gridded(entries[i])) {
            continue;
        }
        const Cells cells = cellsOf(entries[i]);
        if (cells.area() > kMaxEntryCells) {
            continue;
        }
        for (int y = cells.y0; y <= cells.y1; ++y) {
            for (int x = cells.x0; x <= cells.x1; ++x) {
                cellEntries[filled[static_cast<size_t>(y) * kGridCells + static_cast<size_t>(x)]++] =
                    static_cast<uint32_t>(i);
            }
        }
    }
    // Whether an entry still drawn apart between a and b overlaps b, among the listed ones.
    const auto blockedIn = [&](const uint32_t* begin, const uint32_t* end, size_t a, size_t b) {
        for (const uint32_t* at = std::upper_bound(begin, end, static_cast<uint32_t>(a)); at != end && *at < b; ++at) {
            if (entries[*at].drawable && Overlap(entries[b], entries[*at])) {
                return true;
            }
        }
        return false;
    };
    const auto blocked = [&](size_t a, size_t b) {
        if (hasNaN(entries[b])) {
            return false;
        }
        if (blockedIn(loose.data(), loose.data() + loose.size(), a, b)) {
            return true;
        }
        const Cells cells = cellsOf(entries[b]);
        for (int y = cells.y0; y <= cells.y1; ++y) {
            for (int x = cells.x0; x <= cells.x1; ++x) {
                const size_t cell = static_cast<size_t>(y) * kGridCells + static_cast<size_t>(x);
                if (blockedIn(cellEntries.data() + cellStart[cell], cellEntries.data() + cellStart[cell + 1], a, b)) {
                    return true;
                }
            }
        }
        return false;
    };

    for (size_t a = 0; a < count; ++a) {
        Entry& first = entries[a];
        if (!first.drawable || first.materialId == 0) {
            continue;
        }
        size_t tail = a;
        for (int32_t candidate = nextSame[a]; candidate >= 0 && static_cast<size_t>(candidate) < stop[a];
             candidate = nextSame[static_cast<size_t>(candidate)]) {
            const auto b = static_cast<size_t>(candidate);
            Entry& later = entries[b];
            if (!later.drawable || blocked(a, b)) {
                continue;
            }
            later.drawable = false;
            entries[tail].next = candidate;
            tail = b;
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
