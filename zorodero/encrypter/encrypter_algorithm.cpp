/*
 * Implements the RC4 and RSA algorithms behind one interface. The string forms make room in the
 * output and pass raw pointers to the block forms, which do the work and return a byte count or
 * -1. RC4 keeps a running cipher object, so the order of calls matters, while each RSA call is a
 * separate OAEP computation with the loaded key. A failed key load is not thrown; it shows in the
 * result of later calls.
 */
#include "zorodero/encrypter/encrypter_algorithm.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "engine/utils/crypto/evp_cipher.h"
#include "zorodero/common/cache_log_stream.h"

namespace async {
namespace {

// Makes the output at least `size` bytes long, never shorter than it was.
void GrowTo(std::string& out, size_t size) {
    if (out.size() < size) {
        out.resize(size);
    }
}

uint8_t* Bytes(std::string& text) { return reinterpret_cast<uint8_t*>(text.data()); }
const uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

std::unique_ptr<zubo::crypto::EvpCipher> MakeRc4(const std::string& key) {
    return zubo::crypto::EvpCipher::Create("RC4", zubo::crypto::CipherKey{Bytes(key), key.size(), 0}, true);
}

// The key file holds no pass phrase: reading one from the terminal would stall the server.
int NoPassPhrase(char*, int, int, void*) { return -1; }

}  // namespace

algorithm_arc4::algorithm_arc4(const std::string& key) : cipher_(MakeRc4(key)) {}

// Defined here because the header only declares EvpCipher, and unique_ptr needs the complete type
// to delete it.
algorithm_arc4::~algorithm_arc4() = default;

int32_t algorithm_arc4::encrypt(std::string& out, std::string_view in) {
    // An output that is already longer keeps its tail: with 10 bytes in out and 4 in in, bytes 4
    // to 9 stay and the result is 4. The result, not out.size(), tells how much was written.
    GrowTo(out, in.size());
    return encrypte(Bytes(out), Bytes(in), static_cast<uint32_t>(in.size()));
}

int32_t algorithm_arc4::encrypte(uint8_t* out, const uint8_t* in, uint32_t length) {
    // The count is returned as int32_t, so a longer block could not be reported. Both refusals
    // come before Run, so the keystream does not move.
    if (cipher_ == nullptr || length > INT32_MAX) {
        ZORODERO_LOG("ERROR") << "async::algorithm_arc4::encrypte"
                              << " algorithm_arc4 is not init correctly";
        return -1;
    }
    cipher_->Run(in, out, length);
    return static_cast<int32_t>(length);
}

bool algorithm_arc4::_import_key_path(const std::string& key) {
    // A new cipher restarts the keystream at its beginning. The old one is dropped even when the
    // new one cannot be made.
    cipher_ = MakeRc4(key);
    return cipher_ != nullptr;
}

// Within the constructor this virtual call reaches algorithm_rsa's own version. The result is
// dropped: after a failure key stays null, which the block forms test.
algorithm_rsa::algorithm_rsa(const std::string& keyPath) { _import_key_path(keyPath); }

algorithm_rsa::~algorithm_rsa() { EVP_PKEY_free(key); }

bool algorithm_rsa::_import_key_path(const std::string& keyPath) {
    BIO* file = BIO_new_file(keyPath.c_str(), "r");
    if (file == nullptr) {
        ZORODERO_LOG("ERROR") << "async::algorithm_rsa::_import_key_path"
                              << " open key file error";
        return false;
    }
    EVP_PKEY* read = PEM_read_bio_PrivateKey(file, nullptr, NoPassPhrase, nullptr);
    BIO_free(file);
    // Other key types can be read from PEM too, so the type is checked. EVP_PKEY_free accepts
    // null, which covers the case where nothing was read.
    if (read == nullptr || !EVP_PKEY_is_a(read, "RSA")) {
        EVP_PKEY_free(read);
        ZORODERO_LOG("ERROR") << "async::algorithm_rsa::_import_key_path"
                              << " read rsa pub key error";
        return false;
    }
    // The old key goes only after the new one has passed both checks, so a failed import leaves
    // the previous key and key_size in use.
    EVP_PKEY_free(key);
    key = read;
    key_size = EVP_PKEY_get_size(key);
    return true;
}

int32_t algorithm_rsa::encrypt(std::string& out, std::string_view in) {
    return into_string(out, in, &algorithm_rsa::encrypte);
}

int32_t algorithm_rsa::decrypt(std::string& out, std::string_view in) {
    return into_string(out, in, &algorithm_rsa::decrypte);
}

int32_t algorithm_rsa::into_string(std::string& out, std::string_view in, block_step step) {
    GrowTo(out, static_cast<size_t>(key_size));
    const int32_t result = (this->*step)(Bytes(out), Bytes(in), static_cast<uint32_t>(in.size()));
    // With a 2048-bit key, out first grows to 256 bytes; decrypting to 5 bytes then cuts it to 5.
    // A result of 0 or -1 leaves the length as it was after growing.
    if (result >= 1) {
        out.resize(static_cast<size_t>(result));
    }
    return result;
}

namespace {

// One OAEP computation (SHA-1, MGF1) with the key; the output has room for key size bytes.
int32_t RunOaep(EVP_PKEY* key, bool encrypt, uint8_t* out, size_t outSize, const uint8_t* in, size_t length) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    // On entry written is the room in out; after success it is the number of bytes produced.
    size_t written = outSize;
    // The chain stops at the first step that does not return 1, so a null context is never used
    // and padding is set before the computation.
    const bool done = context != nullptr &&
                      (encrypt ? EVP_PKEY_encrypt_init(context) : EVP_PKEY_decrypt_init(context)) == 1 &&
                      EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) == 1 &&
                      (encrypt ? EVP_PKEY_encrypt(context, out, &written, in, length)
                               : EVP_PKEY_decrypt(context, out, &written, in, length)) == 1;
    EVP_PKEY_CTX_free(context);
    return done ? static_cast<int32_t>(written) : -1;
}

}  // namespace

int32_t algorithm_rsa::encrypte(uint8_t* out, const uint8_t* in, uint32_t length) {
    if (key == nullptr) {
        ZORODERO_LOG("ERROR") << "async::algorithm_rsa::encrypte"
                              << " algorithm_rsa is not init correctly";
        return -1;
    }
    return RunOaep(key, true, out, static_cast<size_t>(key_size), in, length);
}

int32_t algorithm_rsa::decrypte(uint8_t* out, const uint8_t* in, uint32_t length) {
    if (key == nullptr) {
        ZORODERO_LOG("ERROR") << "async::algorithm_rsa::decrypte"
                              << " algorithm_rsa is not init correctly";
        return -1;
    }
    // One block from the start; what follows it is not part of the key.
    if (length < static_cast<uint32_t>(key_size)) {
        return -1;
    }
    // Exactly key_size bytes go in: with a 256-byte key, an input of 300 bytes uses the first 256,
    // and one of 200 has already been refused.
    return RunOaep(key, false, out, static_cast<size_t>(key_size), in, static_cast<size_t>(key_size));
}

}  // namespace async
