#pragma once

namespace zubo::pycrypto {

// Creates "Crypto.Cipher._ARC4" (RC4 through OpenSSL's legacy provider) or "Crypto.Cipher._XOR"
// (the key repeated over the data): new(key) gives an object whose encrypt and decrypt go on
// through one keystream across calls. False, with a script exception set, on a failure.
bool InitStreamCipherModule(const char* fullName);

}  // namespace zubo::pycrypto
