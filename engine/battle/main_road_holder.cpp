/*
 * Loads a network of way points and edges from bytes and answers distances between way points.
 * Loading resets the holder, reads way points and then edges, fills a table of direct lengths, and
 * either takes ready distances from the data or relaxes the table itself; the roads are linked
 * last. The table is flat, keyed by first index * kKeyStride + second index, so ids go through
 * IndexOf before Distance is asked.
 */
#include "engine/battle/main_road_holder.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/battle/battle_log.h"

namespace zubo::game {
namespace {

constexpr float kNoRoad = std::numeric_limits<float>::max();

// Reads 4-byte little-endian fields and never past the end.
class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Remaining() const { return bytes_.size() - offset_; }
    // Whether count records of fieldsEach fields fit in what remains.
    bool Holds(uint64_t count, uint64_t fieldsEach) const { return count <= Remaining() / (4 * fieldsEach); }

    // Makes no length test of its own: each caller asks Holds or Remaining first. The memcpy lets
    // a field sit at any alignment.
    template <typename T>
    T Read() {
        static_assert(sizeof(T) == 4);
        T value;
        std::memcpy(&value, bytes_.data() + offset_, 4);
        offset_ += 4;
        return value;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

// The highest key of count indices is (count - 1) * (kKeyStride + 1), and the table needs one slot
// more. With a stride of 1000, 3 way points take 2003 slots.
uint64_t KeysFor(uint64_t count) { return count == 0 ? 0 : (count - 1) * (MainRoadHolder::kKeyStride + 1) + 1; }

}  // namespace

bool MainRoadHolder::LoadRoadNetwork(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        // Empty input leaves a network loaded earlier in place. Other input replaces it, and a
        // failed read leaves the holder empty.
        return false;
    }
    *this = MainRoadHolder();
    if (!ReadRoadNetwork(bytes)) {
        return false;
    }
    // Comes last because it is handed the holder with the network just read.
    linked_ = LinkRoads(*this, links_);
    return true;
}

bool MainRoadHolder::ReadRoadNetwork(std::span<const uint8_t> bytes) {
    FieldReader reader(bytes);
    if (!reader.Holds(1, 1)) {
        BattleLog(kBattleLogRejected, "road data ends inside its way point count");
        return false;
    }
    const uint32_t count = reader.Read<uint32_t>();
    if (!reader.Holds(count, 3)) {
        BattleLog(kBattleLogRejected, "road data ends inside its %u way points", count);
        return false;
    }
    // Checked before the tables are allocated, as each further way point adds kKeyStride + 1
    // slots.
    if (KeysFor(count) > kMaxKeys) {
        BattleLog(kBattleLogRejected, "road network too large: %u way points", count);
        return false;
    }
    wayPointCount_ = static_cast<int32_t>(count);
    for (uint32_t index = 0; index < count; ++index) {
        WayPoint point;
        point.id = reader.Read<int32_t>();
        point.x = reader.Read<float>();
        point.y = reader.Read<float>();
        // A repeated id keeps its last position and index, while order_ and wayPointCount_ count
        // both records.
        wayPoints_[point.id] = point;
        indices_[point.id] = static_cast<int32_t>(index);
        order_.push_back(point.id);
    }

    if (!reader.Holds(1, 1)) {
        BattleLog(kBattleLogRejected, "road data ends inside its edge count");
        *this = MainRoadHolder();
        return false;
    }
    const uint32_t edgeCount = reader.Read<uint32_t>();
    if (!reader.Holds(edgeCount, 3)) {
        BattleLog(kBattleLogRejected, "road data ends inside its %u edges", edgeCount);
        *this = MainRoadHolder();
        return false;
    }
    edgeCount_ = static_cast<int32_t>(edgeCount);
    const uint64_t keys = KeysFor(count);
    distances_.assign(keys, kNoRoad);
    std::vector<float> edgeLengths(keys, 0.0f);
    std::vector<uint8_t> hasEdge(keys, 0);
    for (uint32_t index = 0; index < edgeCount; ++index) {
        Edge edge;
        edge.id = reader.Read<int32_t>();
        edge.first = reader.Read<int32_t>();
        edge.second = reader.Read<int32_t>();
        edges_[edge.id] = edge;
        // An id naming no way point is entered as one at (0, 0) with index 0.
        const WayPoint first = wayPoints_.try_emplace(edge.first, WayPoint{0.0f, 0.0f, edge.first, 0.0f}).first->second;
        const WayPoint second =
            wayPoints_.try_emplace(edge.second, WayPoint{0.0f, 0.0f, edge.second, 0.0f}).first->second;
        const int32_t a = indices_.try_emplace(edge.first, 0).first->second;
        const int32_t b = indices_.try_emplace(edge.second, 0).first->second;
        const float dx = first.x - second.x;
        const float dy = first.y - second.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Set both ways, so roads have no direction, and a later edge between the same two
        // replaces the earlier length. Indices 0 and 2 at (0, 0) and (3, 4) give a length of 5
        // under keys 2 and 2000.
        for (const uint64_t key : {uint64_t(a) * kKeyStride + b, uint64_t(b) * kKeyStride + a}) {
            edgeLengths[key] = length;
            hasEdge[key] = 1;
        }
    }

    // One pass in index order, as every peer makes it: keys of different pairs meet above 1000.
    for (uint64_t i = 0; i < count; ++i) {
        for (uint64_t j = 0; j < count; ++j) {
            distances_[i * kKeyStride + j] = i == j ? 0.0f : kNoRoad;
            if (hasEdge[j * kKeyStride + i]) {
                distances_[i * kKeyStride + j] = edgeLengths[j * kKeyStride + i];
                distances_[j * kKeyStride + i] = edgeLengths[j * kKeyStride + i];
            }
        }
    }

    if (reader.Remaining() == 0) {
        // The relaxation costs count³: past the keys' own 1000 way points it would take minutes
        // for data of a few dozen kilobytes, so such data must bring its distances.
        if (count > static_cast<uint32_t>(kKeyStride)) {
            BattleLog(kBattleLogRejected, "road network of %u way points has no distance table (at most %d relaxed)",
                      count, kKeyStride);
            *this = MainRoadHolder();
            return false;
        }
        RelaxAllPairs();
        return true;
    }
    // Distances in the data take the place of relaxing: pairs they do not list keep their direct
    // length or kNoRoad.
    const uint32_t entries = reader.Remaining() >= 4 ? reader.Read<uint32_t>() : 0;
    if (!reader.Holds(entries, 2)) {
        BattleLog(kBattleLogRejected, "road data ends inside its %u distances", entries);
        *this = MainRoadHolder();
        return false;
    }
    for (uint32_t index = 0; index < entries; ++index) {
        const int32_t key = reader.Read<int32_t>();
        const float distance = reader.Read<float>();
        // A key naming no slot of the table is ignored.
        if (key >= 0 && static_cast<uint64_t>(key) < keys) {
            distances_[static_cast<uint64_t>(key)] = distance;
        }
    }
    // A last, optional section is read only behind a marker of 1; values whose id names no way
    // point are dropped.
    if (reader.Remaining() >= 4 && reader.Read<uint32_t>() == 1) {
        const uint32_t values = reader.Holds(1, 1) ? reader.Read<uint32_t>() : 0;
        if (!reader.Holds(values, 2)) {
            BattleLog(kBattleLogRejected, "road data ends inside its %u way point values", values);
            *this = MainRoadHolder();
            return false;
        }
        for (uint32_t index = 0; index < values; ++index) {
            const int32_t id = reader.Read<int32_t>();
            const float value = reader.Read<float>();
            if (const auto found = wayPoints_.find(id); found != wayPoints_.end()) {
                found->second.value = value;
            }
        }
    }
    return true;
}

// Floyd-Warshall, so k has to be the outermost loop: after each round the table holds the shortest
// ways that pass only through indices up to k. With 2 from 0 to 1, 3 from 1 to 2 and 10 from 0 to
// 2, round k = 1 lowers the last to 5.
void MainRoadHolder::RelaxAllPairs() {
    const uint64_t count = static_cast<uint64_t>(wayPointCount_);
    float* d = distances_.data();
    // At most 1000 way points: every pair has a key of its own and the table stays symmetric (row
    // and column k do not change while k is the way between), so row k stands for column k.
    for (uint64_t k = 0; k < count; ++k) {
        const float* rowK = d + k * kKeyStride;
        for (uint64_t i = 0; i < count; ++i) {
            const float viaI = d[i * kKeyStride + k];
            float* rowI = d + i * kKeyStride;
            for (uint64_t j = 0; j < count; ++j) {
                // kNoRoad plus a length never falls below kNoRoad and at most overflows to
                // infinity, so unconnected pairs keep exactly that value.
                const float via = viaI + rowK[j];
                rowI[j] = rowI[j] > via ? via : rowI[j];
            }
        }
    }
}

// The pointer does not outlast the next load, which replaces the way points.
const MainRoadHolder::WayPoint* MainRoadHolder::FindWayPoint(int32_t id) const {
    const auto found = wayPoints_.find(id);
    return found == wayPoints_.end() ? nullptr : &found->second;
}

const MainRoadHolder::Edge* MainRoadHolder::FindEdge(int32_t id) const {
    const auto found = edges_.find(id);
    return found == edges_.end() ? nullptr : &found->second;
}

int32_t MainRoadHolder::IndexOf(int32_t id) const {
    const auto found = indices_.find(id);
    // Distance answers kNoRoad for this -1, so an unknown id can be passed straight on.
    return found == indices_.end() ? -1 : found->second;
}

float MainRoadHolder::Distance(int32_t a, int32_t b) const {
    if (a < 0 || b < 0) {
        return kNoRoad;
    }
    const uint64_t key = static_cast<uint64_t>(a) * kKeyStride + static_cast<uint64_t>(b);
    // Only the combined key is bounded, so both indices must be below the way point count: with a
    // stride of 1000, the pair 0 and 1001 has the same key as 1 and 1.
    return key < distances_.size() ? distances_[key] : kNoRoad;
}

}  // namespace zubo::game
