#pragma once

namespace zubo::pycrypto {

// Creates a block cipher module ("Crypto.Cipher._AES", "_ARC2", "_Blowfish", "_CAST", "_DES" or
// "_DES3") from its facts, as PEP 272 draws it: new(key, mode=MODE_ECB,
// IV=None, counter=None, segment_size=0), with effective_keylen=1024 after them for ARC2; the
// MODE_ECB, MODE_CBC, MODE_CFB, MODE_OFB and MODE_CTR numbers, block_size and key_size. False, with a
// script exception set, on a failure.
bool InitBlockCipherModule(const char* fullName);

}  // namespace zubo::pycrypto
