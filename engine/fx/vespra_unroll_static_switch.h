#pragma once

#include <cstdint>
#include <vector>

#include "engine/fx/vespra_name.h"

namespace Vespra {

class MemoryReader;

struct StaticSwitchEntry {
    Name firstName;
    bool value = false;
    bool secondFlag = false;
    bool useSecondName = false;
    Name secondName;
};

// The static switches of one shader map and the table from permutation index to stored data.
struct UnrollStaticSwitchData {
    // A permutation index is a bit per switch in a signed 32-bit word.
    static constexpr uint32_t kMaxEntries = 31;

    // False on damage or more switches than an index holds.
    bool Read(MemoryReader& reader);

    std::vector<StaticSwitchEntry> entries;
    std::vector<uint32_t> remap;
};

}  // namespace Vespra
