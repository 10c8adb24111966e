#pragma once

#include <cstdint>
#include <memory>

namespace zubo::filesystem {

class ZBFile;

// Process-wide CCZ state: the key and its key stream. Off until a key is set.
class CczSupport {
public:
    // Installs the key, invalidates the key stream and switches CCZ support on.
    static void SetKey(const uint32_t key[4]);
    static bool IsEnabled();
    // The file to hand out for a file just opened: CCZ containers unpacked (null when their
    // checksum or data is bad), anything else unchanged.
    static std::shared_ptr<ZBFile> Unpack(std::shared_ptr<ZBFile> file);
};

// XXTEA enciphering of a block in place (Wheeler and Needham's corrected block TEA).
void XxteaEncipher(uint32_t* words, uint32_t count, const uint32_t key[4]);

// The key stream of a key: its 1,024 zero words enciphered.
void MakeCczKeyStream(const uint32_t key[4], uint32_t* keyStream);
// Deciphers the little-endian words of a "CCZp" container from offset 12 in place (every word of
// the first 512, then every 64th), xoring them with the key stream in turn.
void ApplyCczKeyStream(uint8_t* bytes, uint32_t size, const uint32_t* keyStream);

}  // namespace zubo::filesystem
