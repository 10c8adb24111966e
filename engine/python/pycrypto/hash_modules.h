#pragma once

namespace zubo::pycrypto {

// Creates the hash modules "Crypto.Hash._MD2", "_MD4", "_RIPEMD160", "_SHA224", "_SHA256", "_SHA384"
// and "_SHA512" (PEP 247: new(data=None) and objects with update, digest, hexdigest, copy); a module
// already created is not created again. False, with a script exception set, on the first failure.
bool InitHashModule(const char* fullName);

}  // namespace zubo::pycrypto
