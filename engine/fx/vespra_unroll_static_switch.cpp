/*
 * Reads a shader map's switch entries and its remap table from a memory reader. Both counts are
 * checked against the bytes left before a vector is resized, so a damaged count can't cause a huge
 * allocation.
 */
#include "engine/fx/vespra_unroll_static_switch.h"

#include "engine/fx/vespra_archive.h"

namespace Vespra {

namespace {

bool ReadFlag(MemoryReader& reader) {
    uint32_t flag = 0;
    reader.SerializeInt(flag);
    return flag != 0;
}

// Two name lengths and three flags.
constexpr uint64_t kSmallestEntry = 5 * sizeof(uint32_t);

}  // namespace

bool UnrollStaticSwitchData::Read(MemoryReader& reader) {
    uint32_t count = 0;
    reader.SerializeInt(count);
    if (reader.IsError() || count > kMaxEntries || count > reader.Remaining() / kSmallestEntry) {
        return false;
    }
    entries.resize(count);
    for (StaticSwitchEntry& entry : entries) {
        reader.SerializeName(entry.firstName);
        entry.value = ReadFlag(reader);
        entry.secondFlag = ReadFlag(reader);
        // Older data has no second name: secondName and useSecondName then keep their defaults.
        if (reader.Version() >= 2) {
            reader.SerializeName(entry.secondName);
            entry.useSecondName = ReadFlag(reader);
        }
    }
    // The remap table is optional, and data that ends after the entries leaves it empty.
    if (!reader.IsError() && !reader.AtEnd()) {
        uint32_t remapCount = 0;
        reader.SerializeInt(remapCount);
        // Dividing avoids overflow: 10 bytes left allow at most 2 values.
        if (reader.IsError() || remapCount > reader.Remaining() / sizeof(uint32_t)) {
            return false;
        }
        remap.resize(remapCount);
        reader.Serialize(remap.data(), uint64_t{remapCount} * sizeof(uint32_t));
    }
    return !reader.IsError();
}

}  // namespace Vespra
