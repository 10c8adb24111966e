#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/utils/float_to_half.h"

namespace zubo::render {

// A texel of the table: four half floats, (1, 1, 1, 1) until the file's values are converted in.
struct Half4 {
    uint16_t x = HalfOne;
    uint16_t y = HalfOne;
    uint16_t z = HalfOne;
    uint16_t w = HalfOne;
};

// The precomputed in-scattering of inscatter.dat: a 3D table (RES_MU_S x RES_NU wide, RES_MU high,
// RES_R deep) of Rayleigh red, green, blue and the red Mie term, kept as half floats, with the
// seven atmosphere parameters of the file.
class InscatterTable {
public:
    static constexpr uint32_t kChannels = 4;
    static constexpr uint32_t kParamCount = 7;
    static constexpr size_t kHeaderSize = 24;

    // Reads a whole file; false with the error logged (and the table left empty) when it is refused.
    bool Read(const std::vector<uint8_t>& bytes, const std::string& name);
    // Folder + "/inscatter.dat" through the resource file system.
    bool Load(const std::string& folder);
    void Clear();

    bool IsLoaded() const { return !texels.empty(); }
    uint32_t GetResMuS() const { return resMuS; }
    uint32_t GetResNu() const { return resNu; }
    uint32_t GetResMu() const { return resMu; }
    uint32_t GetResR() const { return resR; }
    const std::array<float, kParamCount>& GetParams() const { return params; }
    // The four channels of texel (x, y, z) widened back to floats; x runs fastest.
    std::array<float, kChannels> Texel(uint32_t x, uint32_t y, uint32_t z) const;

private:
    uint32_t resMuS = 0;
    uint32_t resNu = 0;
    uint32_t resMu = 0;
    uint32_t resR = 0;
    std::array<float, kParamCount> params{};
    std::vector<Half4> texels;
};

}  // namespace zubo::render
