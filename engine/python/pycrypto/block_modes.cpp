/*
 * Encrypts and decrypts data under one of five feedback modes, keeping the state that links blocks
 * so a message may arrive in several calls. MakeBlockMode picks the class by mode number and hands
 * it OpenSSL contexts that already hold the key. CBC, CFB and OFB then move iv forward with the
 * data, CTR draws blocks from the script's counter and keeps unused keystream, and ECB carries
 * nothing over. CFB, OFB and CTR XOR the data with encrypted blocks, so they decrypt with an
 * encrypting context too. Both directions share one state, so a call in either continues from
 * where the last one stopped.
 */
#include "engine/python/pycrypto/block_modes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/utils/crypto/evp_cipher.h"

namespace zubo::pycrypto {

using crypto::EvpCipher;

BlockMode::BlockMode(const ModeSettings& settings, size_t inputUnit)
    : blockSize(settings.blockSize), inputUnit(inputUnit) {
    // The copy is made for ECB and CTR as well, so settings.iv must point to blockSize readable
    // bytes in each mode, and blockSize must not exceed kLargestBlock.
    std::memcpy(iv, settings.iv, blockSize);
}

namespace {

// Word by word: CTR spends most of its time here once the blocks are encrypted in batches.
void Xor(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t size) {
    // Both words are loaded before the result is stored, so out may be the same buffer as a or b.
    // The memcpy calls allow unaligned pointers. For 13 bytes, one word is done here and the last
    // 5 bytes singly below.
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t left = 0;
        uint64_t right = 0;
        std::memcpy(&left, a + i, 8);
        std::memcpy(&right, b + i, 8);
        left ^= right;
        std::memcpy(out + i, &left, 8);
    }
    for (; i < size; ++i) {
        out[i] = a[i] ^ b[i];
    }
}

class EcbMode final : public BlockMode {
public:
    EcbMode(const ModeSettings& settings, std::unique_ptr<EvpCipher> encryptor, std::unique_ptr<EvpCipher> decryptor)
        : BlockMode(settings, settings.blockSize), encryptor(std::move(encryptor)), decryptor(std::move(decryptor)) {}

    bool Encrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        encryptor->Run(in, out, size);
        return true;
    }
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        decryptor->Run(in, out, size);
        return true;
    }

private:
    std::unique_ptr<EvpCipher> encryptor;
    std::unique_ptr<EvpCipher> decryptor;
};

// Both directions chain through the one IV, so each call starts its context from it.
class CbcMode final : public BlockMode {
public:
    CbcMode(const ModeSettings& settings, std::unique_ptr<EvpCipher> encryptor, std::unique_ptr<EvpCipher> decryptor)
        : BlockMode(settings, settings.blockSize), encryptor(std::move(encryptor)), decryptor(std::move(decryptor)) {}

    bool Encrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        // An empty call must leave iv alone: out + size - blockSize would point before the buffer.
        if (size > 0) {
            encryptor->SetIv(iv);
            encryptor->Run(in, out, size);
            // The last cipher block becomes the next call's IV, so two calls of one block each
            // give the same bytes as one call of two blocks.
            std::memcpy(iv, out + size - blockSize, blockSize);
        }
        return true;
    }
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        if (size > 0) {
            uint8_t last[kLargestBlock];
            // The last cipher block is saved before decrypting, because Run overwrites it when in
            // and out are the same buffer.
            std::memcpy(last, in + size - blockSize, blockSize);
            decryptor->SetIv(iv);
            decryptor->Run(in, out, size);
            std::memcpy(iv, last, blockSize);
        }
        return true;
    }

private:
    std::unique_ptr<EvpCipher> encryptor;
    std::unique_ptr<EvpCipher> decryptor;
};

class CfbMode final : public BlockMode {
public:
    CfbMode(const ModeSettings& settings, std::unique_ptr<EvpCipher> encryptor)
        : BlockMode(settings, settings.segmentSize), encryptor(std::move(encryptor)) {}

    bool Encrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        Run(in, out, size, true);
        return true;
    }
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        Run(in, out, size, false);
        return true;
    }

private:
    // Encrypts the shift register, XORs its first segment bytes with the data, then shifts the
    // cipher text in. The segment must be 1 to blockSize bytes: zero would never advance the loop,
    // and a larger one would make blockSize - segment wrap around.
    void Run(const uint8_t* in, uint8_t* out, size_t size, bool encrypting) {
        const size_t segment = inputUnit;
        for (size_t offset = 0; offset < size; offset += segment) {
            uint8_t keystream[kLargestBlock];
            uint8_t cipherText[kLargestBlock];
            encryptor->Run(iv, keystream, blockSize);
            if (encrypting) {
                Xor(in + offset, keystream, cipherText, segment);
                std::memcpy(out + offset, cipherText, segment);
            } else {
                // The cipher text is copied first, since the XOR may write over it when decrypting
                // in place and the register still needs it.
                std::memcpy(cipherText, in + offset, segment);
                Xor(cipherText, keystream, out + offset, segment);
            }
            // With a 16-byte block and a 1-byte segment, bytes 1 to 15 move down to 0 to 14 and
            // the new cipher byte goes into 15. With a segment of a whole block nothing moves and
            // the cipher text replaces the register. The ranges can overlap, hence memmove.
            std::memmove(iv, iv + segment, blockSize - segment);
            std::memcpy(iv + blockSize - segment, cipherText, segment);
        }
    }

    std::unique_ptr<EvpCipher> encryptor;
};

class OfbMode final : public BlockMode {
public:
    OfbMode(const ModeSettings& settings, std::unique_ptr<EvpCipher> encryptor)
        : BlockMode(settings, settings.blockSize), encryptor(std::move(encryptor)) {}

    bool Encrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        for (size_t offset = 0; offset < size; offset += blockSize) {
            uint8_t next[kLargestBlock];
            encryptor->Run(iv, next, blockSize);
            // The keystream block is itself the next input to the cipher, so the data never
            // affects the chain.
            std::memcpy(iv, next, blockSize);
            Xor(in + offset, iv, out + offset, blockSize);
        }
        return true;
    }
    // XOR with the same keystream undoes itself, so both directions are one operation.
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t size) override { return Encrypt(in, out, size); }

private:
    std::unique_ptr<EvpCipher> encryptor;
};

// Counter blocks are encrypted in batches; the rest of a block's keystream waits for the next call.
// Whole blocks under a counter that gives runs go through OpenSSL's CTR instead, when it has one.
class CtrMode final : public BlockMode {
public:
    // An input unit of 1 accepts data of any length. Starting used at blockSize means that no
    // keystream is left over, so the first byte takes a fresh counter block.
    CtrMode(const ModeSettings& settings, std::unique_ptr<EvpCipher> encryptor, std::unique_ptr<EvpCipher> runner)
        : BlockMode(settings, 1),
          encryptor(std::move(encryptor)),
          runner(std::move(runner)),
          counter(settings.counter),
          counterRun(settings.counterRun),
          used(blockSize) {}

    bool Encrypt(const uint8_t* in, uint8_t* out, size_t size) override {
        const size_t usedBefore = used;
        size_t done = 0;
        // Bytes left from an earlier partial block go first. With 16-byte blocks and used at 8, a
        // call of 10 bytes takes 8 here and 2 from a new block; a call of 5 ends here with used at
        // 13.
        for (; done < size && used < blockSize; ++done, ++used) {
            out[done] = in[done] ^ keystream[used];
        }
        const size_t wholeBlocks = (size - done) / blockSize;
        if (runner != nullptr && wholeBlocks > 0) {
            uint8_t first[kLargestBlock];
            // Success has already moved the script's counter past these blocks, so they must be
            // run now. On false nothing was taken and the batches below handle the same data.
            if (counterRun(first, wholeBlocks)) {
                // OpenSSL's counter stands where the last run left it: a run that carries on from
                // there needs no new start, whose set-up costs more than the blocks of a short call.
                if (!runCarriesOn || std::memcmp(first, nextRunStart, kLargestBlock) != 0) {
                    runner->SetIv(first);
                }
                runner->Run(in + done, out + done, wholeBlocks * blockSize);
                done += wholeBlocks * blockSize;
                AdvanceCounter(first, wholeBlocks, nextRunStart);
                runCarriesOn = true;
            }
        }
        while (done < size) {
            constexpr size_t kBatch = 64;
            uint8_t batch[kBatch * kLargestBlock];
            const size_t blocks = std::min(kBatch, (size - done + blockSize - 1) / blockSize);
            if (!counter(batch, blocks)) {
                // The keystream array is replaced only in a final pass that succeeds, so it still
                // holds the bytes this call began with, and putting used back offers them again.
                used = usedBefore;
                return false;
            }
            encryptor->Run(batch, batch, blocks * blockSize);
            const size_t take = std::min(size - done, blocks * blockSize);
            Xor(in + done, batch, out + done, take);
            done += take;
            // Only the last pass can end inside a block. For 40 bytes in 16-byte blocks, 3 blocks
            // are made and 40 bytes taken; the third block is kept from offset 32 and used becomes
            // 8.
            if (take % blockSize != 0) {
                std::memcpy(keystream, batch + take - take % blockSize, blockSize);
                used = take % blockSize;
            }
        }
        return true;
    }
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t size) override { return Encrypt(in, out, size); }

private:
    std::unique_ptr<EvpCipher> encryptor;
    std::unique_ptr<EvpCipher> runner;  // OpenSSL's CTR, null without counter runs
    CounterBlocks counter;
    CounterRun counterRun;
    // The whole 16-byte block as one big-endian number plus the blocks run, as OpenSSL's CTR counts.
    static void AdvanceCounter(const uint8_t* start, uint64_t blocks, uint8_t* out) {
        // Adds from the last byte upwards, carrying into the next. A block ending 00 FF plus 2
        // gives 0x101 in the last byte: 01 is stored, 1 carries, and the block ends 01 01. A carry
        // out of the first byte is dropped.
        uint64_t carry = blocks;
        for (int i = kLargestBlock - 1; i >= 0; --i) {
            const uint64_t sum = start[i] + (carry & 0xFF);
            out[i] = static_cast<uint8_t>(sum);
            carry = (carry >> 8) + (sum >> 8);
        }
    }

    uint8_t keystream[kLargestBlock] = {};
    size_t used;
    // Where OpenSSL's counter stands, valid once runCarriesOn is set. A block taken through
    // counter in between makes the next run start elsewhere, which the comparison in Encrypt
    // notices.
    uint8_t nextRunStart[kLargestBlock] = {};
    bool runCarriesOn = false;
};

std::unique_ptr<EvpCipher> MakeContext(const char* opensslName, const char* chaining, const CipherKey& key,
                                       bool encrypt) {
    return EvpCipher::Create((std::string(opensslName) + chaining).c_str(), key, encrypt);
}

}  // namespace

std::unique_ptr<BlockMode> MakeBlockMode(const char* opensslName, const CipherKey& key, const ModeSettings& settings) {
    const bool chained = settings.number == ModeNumber::kCbc;
    // CFB, OFB and CTR get the ECB context because it encrypts each block by itself, leaving the
    // chaining to the classes above. "AES-128" becomes "AES-128-ECB" for them and "AES-128-CBC"
    // for CBC.
    const char* chaining = chained ? "-CBC" : "-ECB";
    std::unique_ptr<EvpCipher> encryptor = MakeContext(opensslName, chaining, key, true);
    if (encryptor == nullptr) {
        return nullptr;
    }
    if (settings.number == ModeNumber::kEcb || chained) {
        std::unique_ptr<EvpCipher> decryptor = MakeContext(opensslName, chaining, key, false);
        if (decryptor == nullptr) {
            return nullptr;
        }
        if (chained) {
            return std::make_unique<CbcMode>(settings, std::move(encryptor), std::move(decryptor));
        }
        return std::make_unique<EcbMode>(settings, std::move(encryptor), std::move(decryptor));
    }
    switch (settings.number) {
        case ModeNumber::kCfb:
            return std::make_unique<CfbMode>(settings, std::move(encryptor));
        case ModeNumber::kOfb:
            return std::make_unique<OfbMode>(settings, std::move(encryptor));
        default: {
            // OpenSSL's CTR counts over a 16-byte block only.
            std::unique_ptr<EvpCipher> runner;
            if (settings.counterRun && settings.blockSize == kLargestBlock) {
                // A null runner is no failure here: CtrMode then encrypts the counter blocks in
                // batches.
                runner = MakeContext(opensslName, "-CTR", key, true);
            }
            return std::make_unique<CtrMode>(settings, std::move(encryptor), std::move(runner));
        }
    }
}

}  // namespace zubo::pycrypto
