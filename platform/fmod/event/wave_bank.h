#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fmod/byte_source.h"

namespace fmodstandin {

// A wave bank file: "ZSB1", the entry count (u32), then per entry its name length (u16), name,
// offset and length (u32 each) of its sound file inside the bank; all little-endian.
struct WaveBankEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t length = 0;
};

inline constexpr char kWaveBankMagic[4] = {'Z', 'S', 'B', '1'};

// The entries of a bank; false for a file that is not one, or whose entries leave the file.
bool ReadWaveBankIndex(ByteSource& source, std::vector<WaveBankEntry>& entries);

}  // namespace fmodstandin
