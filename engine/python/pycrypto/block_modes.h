#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace zubo::crypto {
struct CipherKey;
}

namespace zubo::pycrypto {

using crypto::CipherKey;

// The feedback modes by the numbers the scripts use.
enum class ModeNumber : int { kEcb = 1, kCbc = 2, kCfb = 3, kOfb = 5, kCtr = 6 };

constexpr size_t kLargestBlock = 16;

// Fills `count` counter blocks one after another; false, with the script's exception set, when the
// counter fails.
using CounterBlocks = std::function<bool(uint8_t* blocks, size_t count)>;

// Takes the next `count` counter blocks as one run that OpenSSL's CTR can step through (the whole
// block one big-endian number), writing the first; false, with nothing taken, when they are not.
using CounterRun = std::function<bool(uint8_t* first, size_t count)>;

struct ModeSettings {
    ModeNumber number;
    size_t blockSize;
    const uint8_t* iv;      // blockSize bytes
    size_t segmentSize;     // CFB's segment in bytes
    CounterBlocks counter;  // CTR's
    CounterRun counterRun;  // CTR's, empty when the counter has no runs
};

// A block cipher under one feedback mode: ECB and CBC are OpenSSL's own, CFB with any whole-byte
// segment, OFB and CTR with the scripts' counters are built on its single-block encryption (CTR
// hands runs of plain counters to OpenSSL's own CTR).
class BlockMode {
public:
    virtual ~BlockMode() = default;
    // `size` is a multiple of InputUnit(); false only when CTR's counter fails.
    virtual bool Encrypt(const uint8_t* in, uint8_t* out, size_t size) = 0;
    virtual bool Decrypt(const uint8_t* in, uint8_t* out, size_t size) = 0;

    size_t InputUnit() const { return inputUnit; }
    // The chaining value: CBC's last cipher block, CFB's shift register, OFB's last keystream block.
    const uint8_t* Iv() const { return iv; }

protected:
    BlockMode(const ModeSettings& settings, size_t inputUnit);

    size_t blockSize;
    size_t inputUnit;
    uint8_t iv[kLargestBlock];
};

// Null when OpenSSL has no such cipher or refuses the key. `opensslName` names the cipher
// without its mode ("AES-128", "BF").
std::unique_ptr<BlockMode> MakeBlockMode(const char* opensslName, const CipherKey& key, const ModeSettings& settings);

}  // namespace zubo::pycrypto
