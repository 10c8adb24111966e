#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/fx/vespra_counted.h"

namespace Vespra {

class MemoryReader;

// Curves a shader map animates; the 32-byte keys are read as they stand for curve evaluation.
class CurveData : public Counted {
public:
    using Key = std::array<uint8_t, 32>;

    // Name, u32 curve count, then per curve a u32 key count and the keys; false on damage.
    bool Read(MemoryReader& reader);

    const std::string& GetName() const { return name; }
    const std::vector<std::vector<Key>>& Curves() const { return curves; }

private:
    std::string name;
    std::vector<std::vector<Key>> curves;
};

}  // namespace Vespra
