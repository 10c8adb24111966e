#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/battle/battle_log.h"
#include "engine/battle/region_data.h"

namespace zubo::game {
namespace {

constexpr uint8_t kCoarseOpenLimit = 31;
// Raw labels live beside the blocked label 0x7fff; regions past the last one share it.
constexpr uint16_t kLastRawLabel = 0x7ffe;

}  // namespace

uint16_t LabelCoarseRegions(std::span<const uint8_t> cells, int32_t width, int32_t height,
                            std::vector<uint16_t>& labels) {
    const int32_t count = width * height;
    labels.assign(static_cast<size_t>(count), 0);
    std::vector<uint16_t> remap = {0};
    uint16_t isolatedCounter = kIsolatedLabelBit;
    uint16_t connectedCounter = 0;
    uint16_t rawCounter = 0;
    int32_t largest = 0;
    uint16_t mainRegion = 0;
    bool overflowLogged = false;
    std::deque<int32_t> queue;
    for (int32_t start = 0; start < count; ++start) {
        if (labels[start] != 0) {
            continue;
        }
        const uint8_t startByte = cells[start];
        if (startByte > kCoarseOpenLimit) {
            labels[start] = static_cast<uint16_t>(startByte << 8 | kBlockedLabel);
            continue;
        }
        const bool overflow = rawCounter == kLastRawLabel;
        if (overflow && !overflowLogged) {
            BattleLog(kBattleLogRejected, "Too many coarse regions: the rest share label %d", kLastRawLabel);
            overflowLogged = true;
        }
        if (!overflow) {
            ++rawCounter;
        }
        const uint16_t raw = rawCounter;
        labels[start] = raw;
        queue.push_back(start);
        int32_t size = 1;
        bool isolated = true;
        while (!queue.empty()) {
            const int32_t index = queue.front();
            queue.pop_front();
            for (const int32_t neighbour : {index + width, index + 1, index - width, index - 1}) {
                if (neighbour < 0 || neighbour >= count || labels[neighbour] != 0) {
                    continue;
                }
                const uint8_t byte = cells[neighbour];
                if (byte <= kCoarseOpenLimit) {
                    labels[neighbour] = raw;
                    queue.push_back(neighbour);
                    ++size;
                } else if ((byte & 0x80) == 0) {
                    isolated = false;
                }
            }
        }
        if (overflow) {
            // Regions merged into the last label reach one another only as connected regions.
            if (remap[raw] >= kIsolatedLabelBit) {
                remap[raw] = connectedCounter++;
            }
        } else {
            remap.push_back(isolated ? isolatedCounter++ : connectedCounter++);
        }
        if (size > largest) {
            largest = size;
            mainRegion = raw;
        }
    }
    for (uint16_t& label : labels) {
        if (label < kBlockedLabel) {
            label = remap[label];
        }
    }
    return remap[mainRegion];
}

}  // namespace zubo::game
