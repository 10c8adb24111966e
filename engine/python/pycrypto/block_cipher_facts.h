#pragma once

#include <cstddef>
#include <string>

namespace zubo::pycrypto {

// OpenSSL's name for the cipher under a key of this length ("AES-128" for 16 bytes); a length of
// 0 stands for every length between the cipher's limits.
struct KeyLengthName {
    size_t keyLength;
    const char* opensslName;
};

// What sets one block cipher module apart from the others.
struct BlockCipherFacts {
    const char* moduleName;  // "Crypto.Cipher._AES"
    const char* typeName;
    const char* shortName;  // "AES", for error texts
    int blockSize;
    int keySize;  // the module's key_size: 0 when it takes keys of several lengths
    size_t minKeyLength;
    size_t maxKeyLength;
    KeyLengthName names[3];
    bool takesEffectiveKeylen;  // ARC2 limits the strength of its key schedule
};

extern const BlockCipherFacts kBlockCipherFacts[6];

// OpenSSL's name for the cipher under a key of this length, null when the cipher takes no such key.
const char* OpensslName(const BlockCipherFacts& facts, size_t keyLength);

// "AES key must be 16, 24 or 32 bytes long", "ARC2 key must be 1 to 128 bytes long".
std::string KeyLengthRule(const BlockCipherFacts& facts);

}  // namespace zubo::pycrypto
