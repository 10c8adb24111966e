/*
 * Holds the key limits and OpenSSL names of six block ciphers, and works out from them which name
 * fits a key length and how the length rule reads in an error text.
 */
#include "engine/python/pycrypto/block_cipher_facts.h"

namespace zubo::pycrypto {

const BlockCipherFacts kBlockCipherFacts[6] = {
    {"Crypto.Cipher._AES",
     "Crypto.Cipher._AES.AES",
     "AES",
     16,
     0,
     16,
     32,
     {{16, "AES-128"}, {24, "AES-192"}, {32, "AES-256"}},
     false},
    {"Crypto.Cipher._ARC2", "Crypto.Cipher._ARC2.ARC2", "ARC2", 8, 0, 1, 128, {{0, "RC2"}}, true},
    {"Crypto.Cipher._Blowfish", "Crypto.Cipher._Blowfish.Blowfish", "Blowfish", 8, 0, 4, 56, {{0, "BF"}}, false},
    {"Crypto.Cipher._CAST", "Crypto.Cipher._CAST.CAST", "CAST", 8, 0, 5, 16, {{0, "CAST5"}}, false},
    {"Crypto.Cipher._DES", "Crypto.Cipher._DES.DES", "DES", 8, 8, 8, 8, {{8, "DES"}}, false},
    {"Crypto.Cipher._DES3",
     "Crypto.Cipher._DES3.DES3",
     "DES3",
     8,
     0,
     16,
     24,
     {{16, "DES-EDE"}, {24, "DES-EDE3"}},
     false},
};

const char* OpensslName(const BlockCipherFacts& facts, size_t keyLength) {
    if (keyLength < facts.minKeyLength || keyLength > facts.maxKeyLength) {
        return nullptr;
    }
    // Being within the limits is not enough: a 20-byte AES key passes the range check but equals
    // none of 16, 24 and 32, so the result is null. Unused entries have a null name and are
    // skipped.
    for (const KeyLengthName& name : facts.names) {
        if (name.opensslName != nullptr && (name.keyLength == 0 || name.keyLength == keyLength)) {
            return name.opensslName;
        }
    }
    return nullptr;
}

std::string KeyLengthRule(const BlockCipherFacts& facts) {
    std::string rule = std::string(facts.shortName) + " key must be ";
    if (facts.names[0].keyLength == 0) {
        return rule + std::to_string(facts.minKeyLength) + " to " + std::to_string(facts.maxKeyLength) + " bytes long";
    }
    // AES adds "16", ", 24" and " or 32"; DES3 ends after two with "16 or 24"; DES gives "8", as i
    // == 0 is tested before last.
    for (size_t i = 0; i < 3 && facts.names[i].opensslName != nullptr; ++i) {
        const bool last = i == 2 || facts.names[i + 1].opensslName == nullptr;
        rule += (i == 0 ? "" : last ? " or " : ", ") + std::to_string(facts.names[i].keyLength);
    }
    return rule + " bytes long";
}

}  // namespace zubo::pycrypto
