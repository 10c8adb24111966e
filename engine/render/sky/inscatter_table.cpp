/*
 * Parses the in-scattering file into half-float texels and hands single texels back as floats.
 * Load fetches the bytes and passes them to Read, which clears the old table before it checks the
 * header and the size. The resolutions are set last, so a refused file leaves them at zero.
 */
#include "engine/render/sky/inscatter_table.h"

#include <cstring>

#include "engine/material/res_file_bytes.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

bool InscatterTable::Read(const std::vector<uint8_t>& bytes, const std::string& name) {
    Clear();
    // Six 32-bit words make up the 24 bytes: the channel count, four resolutions and the parameter
    // count. The results of the reads below are not looked at, so the size is checked first.
    if (bytes.size() < kHeaderSize) {
        common::LogError("[SkyBoxRenderStep]Invalid file content: %s", name.c_str());
        return false;
    }
    common::ByteCursor cursor(bytes.data(), bytes.size());
    uint32_t channels = 0;
    uint32_t res[4] = {};
    uint32_t paramCount = 0;
    cursor.ReadU32LE(channels);
    for (uint32_t& value : res) {
        cursor.ReadU32LE(value);
    }
    cursor.ReadU32LE(paramCount);
    if (channels != kChannels) {
        common::LogError("[SkyBoxRenderStep]Invalid inscatter channel: %s. %d != %d", name.c_str(),
                         static_cast<int>(channels), static_cast<int>(kChannels));
        return false;
    }
    if (paramCount != kParamCount) {
        common::LogError("[SkyBoxRenderStep]Param count unmatch. %d != %d", static_cast<int>(paramCount),
                         static_cast<int>(kParamCount));
        return false;
    }
    // Four 32-bit resolutions multiply to at most 2^128: counted in 64 bits with an overflow check,
    // and an empty table is no table.
    uint64_t texelCount = 1;
    for (const uint32_t value : res) {
        // Dividing first avoids a wrapped product: with a count of 2^40 and a value of 2^24 the
        // quotient is 2^40 - 1, so the file is refused.
        if (value == 0 || texelCount > UINT64_MAX / value) {
            common::LogError("[SkyBoxRenderStep]Invalid file content: %s", name.c_str());
            return false;
        }
        texelCount *= value;
    }
    const uint64_t headerAndParams = kHeaderSize + kParamCount * sizeof(float);
    const uint64_t tableBytes = texelCount * kChannels * sizeof(float);
    if (texelCount > UINT64_MAX / (kChannels * sizeof(float)) || bytes.size() != headerAndParams + tableBytes) {
        common::LogError("[SkyBoxRenderStep]Invalid file content: %s", name.c_str());
        return false;
    }
    for (float& param : params) {
        uint32_t bits = 0;
        cursor.ReadU32LE(bits);
        std::memcpy(&param, &bits, sizeof param);
    }
    texels.resize(texelCount);
    // The cursor now stands behind the parameters. Each texel takes 16 bytes of the file and 8 in
    // memory.
    for (Half4& texel : texels) {
        for (uint16_t* half : {&texel.x, &texel.y, &texel.z, &texel.w}) {
            uint32_t bits = 0;
            cursor.ReadU32LE(bits);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            *half = FloatToHalf(value);
        }
    }
    resMuS = res[0];
    resNu = res[1];
    resMu = res[2];
    resR = res[3];
    return true;
}

bool InscatterTable::Load(const std::string& folder) {
    const std::string name = folder + "/inscatter.dat";
    std::vector<uint8_t> bytes;
    if (!ReadResFile(name, bytes)) {
        Clear();
        common::LogError("[SkyBoxRenderStep]Invalid file name: %s", name.c_str());
        return false;
    }
    return Read(bytes, name);
}

void InscatterTable::Clear() {
    resMuS = resNu = resMu = resR = 0;
    params = {};
    texels.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    texels.shrink_to_fit();
}

std::array<float, InscatterTable::kChannels> InscatterTable::Texel(uint32_t x, uint32_t y, uint32_t z) const {
    // No range check here. With resMuS 2, resNu 3 and resMu 4, texel (1, 2, 3) is at (3 * 4 + 2) *
    // 6 + 1 = 85. The size_t casts widen the products before they can wrap at 32 bits.
    const Half4& texel = texels[(size_t{z} * resMu + y) * (size_t{resMuS} * resNu) + x];
    return {HalfToFloat(texel.x), HalfToFloat(texel.y), HalfToFloat(texel.z), HalfToFloat(texel.w)};
}

}  // namespace zubo::render
