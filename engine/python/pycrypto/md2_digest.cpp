/*
 * Computes MD2 digests block by block. Update gathers input in pending and passes each full
 * 16-byte block to Compress, which mixes it into state and checksum. Finish pads and closes a
 * copy, so the object can go on taking data after a digest was read, and Clone gives an
 * independent object with the same progress.
 */
#include "engine/python/pycrypto/md2_digest.h"

#include <algorithm>

namespace zubo::pycrypto {
namespace {

// The substitution of RFC 1319, built from the digits of pi.
// clang-format off
constexpr uint8_t kPiSubst[256] = {
    41, 46, 67, 201, 162, 216, 124, 1, 61, 54, 84, 161, 236, 240, 6, 19,
    98, 167, 5, 243, 192, 199, 115, 140, 152, 147, 43, 217, 188, 76, 130, 202,
    30, 155, 87, 60, 253, 212, 224, 22, 103, 66, 111, 24, 138, 23, 229, 18,
    190, 78, 196, 214, 218, 158, 222, 73, 160, 251, 245, 142, 187, 47, 238, 122,
    169, 104, 121, 145, 21, 178, 7, 63, 148, 194, 16, 137, 11, 34, 95, 33,
    128, 127, 93, 154, 90, 144, 50, 39, 53, 62, 204, 231, 191, 247, 151, 3,
    255, 25, 48, 179, 72, 165, 181, 209, 215, 94, 146, 42, 172, 86, 170, 198,
    79, 184, 56, 210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4, 241,
    69, 157, 112, 89, 100, 113, 135, 32, 134, 91, 207, 101, 230, 45, 168, 2,
    27, 96, 37, 173, 174, 176, 185, 246, 28, 70, 97, 105, 52, 64, 126, 15,
    85, 71, 163, 35, 221, 81, 175, 58, 195, 92, 249, 206, 186, 197, 234, 38,
    44, 83, 13, 110, 133, 40, 132, 9, 211, 223, 205, 244, 65, 129, 77, 82,
    106, 220, 55, 200, 108, 193, 171, 250, 36, 225, 123, 8, 12, 189, 177, 74,
    120, 136, 149, 139, 227, 99, 232, 109, 233, 203, 213, 254, 59, 0, 29, 57,
    242, 239, 183, 14, 102, 88, 208, 228, 166, 119, 114, 248, 235, 117, 75, 10,
    49, 68, 80, 180, 143, 237, 31, 26, 219, 153, 141, 51, 159, 17, 131, 20,
};
// clang-format on

}  // namespace

void Md2Digest::Compress(const uint8_t* block) {
    for (size_t i = 0; i < 16; ++i) {
        state[16 + i] = block[i];
        // The 48 bytes are the running digest, the block, and the two XORed; only the first 16
        // carry over to the next block.
        state[32 + i] = static_cast<uint8_t>(state[16 + i] ^ state[i]);
    }
    uint8_t t = 0;
    for (size_t round = 0; round < 18; ++round) {
        // t links each byte to the one before it and runs on from round to round, so the order of
        // this walk matters.
        for (uint8_t& byte : state) {
            t = byte ^= kPiSubst[t];
        }
        t = static_cast<uint8_t>(t + round);
    }
    // The chain starts from the last checksum byte of the previous block, so the checksum depends
    // on the order of the blocks.
    uint8_t last = checksum[15];
    for (size_t i = 0; i < 16; ++i) {
        last = checksum[i] ^= kPiSubst[block[i] ^ last];
    }
}

void Md2Digest::Update(const uint8_t* data, size_t size) {
    while (size > 0) {
        const size_t take = std::min(size, kBlockSize - pendingSize);
        std::copy(data, data + take, pending.begin() + static_cast<ptrdiff_t>(pendingSize));
        pendingSize += take;
        data += take;
        size -= take;
        if (pendingSize == kBlockSize) {
            Compress(pending.data());
            pendingSize = 0;
        }
    }
}

void Md2Digest::Finish(uint8_t* out) const {
    Md2Digest copy(*this);
    // Between 1 and 16, since pendingSize stays below 16 here: 3 pending bytes take 13 bytes of
    // value 13, and no pending bytes take a whole block of 16s.
    const uint8_t padding = static_cast<uint8_t>(kBlockSize - copy.pendingSize);
    std::array<uint8_t, kBlockSize> pad;
    pad.fill(padding);
    copy.Update(pad.data(), padding);
    // Taken after the padding went in, because the padding counts towards the checksum. Nothing is
    // pending now, so these 16 bytes form exactly one last block.
    const std::array<uint8_t, 16> sum = copy.checksum;
    copy.Update(sum.data(), sum.size());
    std::copy(copy.state.begin(), copy.state.begin() + kSize, out);
}

std::unique_ptr<Digest> Md2Digest::Clone() const { return std::make_unique<Md2Digest>(*this); }

}  // namespace zubo::pycrypto
