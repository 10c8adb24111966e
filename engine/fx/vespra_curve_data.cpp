#include "engine/fx/vespra_curve_data.h"

#include "engine/fx/vespra_archive.h"

namespace Vespra {

bool CurveData::Read(MemoryReader& reader) {
    reader.SerializeString(name);
    uint32_t curveCount = 0;
    reader.SerializeInt(curveCount);
    // Every curve holds at least its key count: a larger count is damage, found before allocating.
    if (reader.IsError() || curveCount > reader.Remaining() / sizeof(uint32_t)) {
        return false;
    }
    curves.resize(curveCount);
    for (std::vector<Key>& keys : curves) {
        uint32_t keyCount = 0;
        reader.SerializeInt(keyCount);
        if (reader.IsError() || keyCount > reader.Remaining() / sizeof(Key)) {
            return false;
        }
        keys.resize(keyCount);
        reader.Serialize(keys.data(), uint64_t{keyCount} * sizeof(Key));
    }
    return !reader.IsError();
}

}  // namespace Vespra
