/*
 * Holds visibility regions and converts them to and from their binary form. Adds, removals and
 * loads that change the list raise the revision, which a view compares to notice that a region
 * pointer it keeps may be dead. Load and Serialize share one layout: a four-byte tag, the version,
 * the region count, then the region records in list order.
 */
#include "engine/world/space/cgi_visibility_map.h"

#include <algorithm>
#include <fstream>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

constexpr size_t kMinimumSize = 11;

}  // namespace

// The map owns the region from the first statement on. Regions with the id passed in are dropped
// before the new one goes in, so a null region just removes that id.
void CgiVisibilityMap::AddRegion(int32_t id, VisibilityRegion* region) {
    std::unique_ptr<VisibilityRegion> owned(region);
    ++revision;
    regions.erase(std::remove_if(regions.begin(), regions.end(), [id](const auto& r) { return r->id == id; }),
                  regions.end());
    if (owned != nullptr)
        regions.push_back(std::move(owned));
}

// Takes out the first match only; Load checks no ids, so a later region with the same id can
// remain. An unknown id leaves the revision alone.
void CgiVisibilityMap::RemoveRegion(int32_t id) {
    const auto found = std::find_if(regions.begin(), regions.end(), [id](const auto& r) { return r->id == id; });
    if (found != regions.end()) {
        ++revision;
        regions.erase(found);
    }
}

VisibilityRegion* CgiVisibilityMap::FindRegion(int32_t id) {
    const auto found = std::find_if(regions.begin(), regions.end(), [id](const auto& r) { return r->id == id; });
    return found != regions.end() ? found->get() : nullptr;
}

bool CgiVisibilityMap::Load(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < kMinimumSize) {
        common::LogError("invalid visibility data file!!");
        return false;
    }
    if (bytes[0] != 'v' || bytes[1] != 'i' || bytes[2] != 's') {
        common::LogError("invalid visibility data file flag!!");
        return false;
    }
    // Starts after the tag, whose fourth byte is not checked.
    common::ByteCursor cursor(bytes, size, 4);
    uint32_t version = 0;
    if (!cursor.ReadU32LE(version) || version != kVersion) {
        common::LogError("invalid visibility data file version!!");
        return false;
    }
    uint32_t count = 0;
    if (!cursor.ReadU32LE(count)) {
        common::LogError("invalid visibility data file!!");
        return false;
    }
    // Records gather here first, so a bad one midway returns with the map and its revision
    // untouched.
    std::vector<std::unique_ptr<VisibilityRegion>> read;
    for (uint32_t i = 0; i < count; ++i) {
        auto region = std::make_unique<VisibilityRegion>();
        if (!region->Read(cursor)) {
            common::LogError("invalid visibility data file region %u!!", i);
            return false;
        }
        read.push_back(std::move(region));
    }
    if (!read.empty())
        ++revision;
    for (auto& region : read)
        regions.push_back(std::move(region));
    return true;
}

std::vector<uint8_t> CgiVisibilityMap::Serialize() const {
    std::vector<uint8_t> out;
    common::ByteWriter writer(out);
    const uint8_t tag[4] = {'v', 'i', 's', 0};
    writer.PutBytes(tag, sizeof(tag));
    writer.PutU32LE(kVersion);
    writer.PutU32LE(static_cast<uint32_t>(regions.size()));
    for (const auto& region : regions)
        region->Write(writer);
    return out;
}

void CgiVisibilityMap::Save(const char* path) {
    std::ofstream file;
    if (path != nullptr)
        file.open(path, std::ios::binary | std::ios::trunc);
    // A null path leaves the stream closed and ends in the same message as a failed open.
    if (!file.is_open()) {
        common::LogError("Unable to save visibility data, maybe it's read only!");
        return;
    }
    const std::vector<uint8_t> bytes = Serialize();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zubo::world
