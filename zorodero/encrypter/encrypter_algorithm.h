#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace zubo::crypto {
class EvpCipher;
}

namespace async {

// One cipher direction's algorithm. The string forms grow out to what they write (never shrink
// it); each result is the count of bytes produced, or -1.
class base_encrypt_algorithm {
public:
    virtual ~base_encrypt_algorithm() = default;
    virtual int32_t encrypt(std::string& out, std::string_view in) = 0;
    virtual int32_t encrypte(uint8_t* out, const uint8_t* in, uint32_t length) = 0;
    virtual int32_t decrypt(std::string& out, std::string_view in) = 0;
    virtual int32_t decrypte(uint8_t* out, const uint8_t* in, uint32_t length) = 0;
    // RC4: the key itself; RSA: the path of a key file.
    virtual bool _import_key_path(const std::string& key) = 0;
};

// RC4 whose keystream runs on from block to block: the position depends only on the bytes done.
// Both directions of a sub-channel start from the same key schedule, and nothing checks integrity.
class algorithm_arc4 : public base_encrypt_algorithm {
public:
    explicit algorithm_arc4(const std::string& key);
    ~algorithm_arc4() override;

    // False when the library cannot give RC4 (its legacy provider is missing).
    bool ready() const { return cipher_ != nullptr; }

    int32_t encrypt(std::string& out, std::string_view in) override;
    int32_t encrypte(uint8_t* out, const uint8_t* in, uint32_t length) override;
    int32_t decrypt(std::string& out, std::string_view in) override { return encrypt(out, in); }
    int32_t decrypte(uint8_t* out, const uint8_t* in, uint32_t length) override { return encrypte(out, in, length); }
    bool _import_key_path(const std::string& key) override;

private:
    std::unique_ptr<zubo::crypto::EvpCipher> cipher_;
};

// RSA with OAEP padding (SHA-1, MGF1): the public half encrypts one block of at most key_size - 42
// bytes into key_size bytes, the private half decrypts the first key_size bytes it is given.
class algorithm_rsa : public base_encrypt_algorithm {
public:
    // Loads the PEM private key at keyPath; a failed load leaves the algorithm without a key, and
    // every call then fails.
    explicit algorithm_rsa(const std::string& keyPath);
    ~algorithm_rsa() override;
    algorithm_rsa(const algorithm_rsa&) = delete;
    algorithm_rsa& operator=(const algorithm_rsa&) = delete;

    int32_t get_key_size() const { return key_size; }

    int32_t encrypt(std::string& out, std::string_view in) override;
    int32_t encrypte(uint8_t* out, const uint8_t* in, uint32_t length) override;
    int32_t decrypt(std::string& out, std::string_view in) override;
    int32_t decrypte(uint8_t* out, const uint8_t* in, uint32_t length) override;
    bool _import_key_path(const std::string& keyPath) override;

private:
    using block_step = int32_t (algorithm_rsa::*)(uint8_t*, const uint8_t*, uint32_t);
    // A block step with string ends: out grows to key_size, then takes the result's length.
    int32_t into_string(std::string& out, std::string_view in, block_step step);

    int32_t key_size = 0;
    EVP_PKEY* key = nullptr;
};

// A cipher direction: forwards to the algorithm it owns.
class base_crypter {
public:
    explicit base_crypter(std::unique_ptr<base_encrypt_algorithm> algorithm) : algorithm_(std::move(algorithm)) {}
    virtual ~base_crypter() = default;
    virtual int32_t encrypt(std::string& out, std::string_view in) { return algorithm_->encrypt(out, in); }
    virtual int32_t encrypte(uint8_t* out, const uint8_t* in, uint32_t length) {
        return algorithm_->encrypte(out, in, length);
    }
    virtual int32_t decrypt(std::string& out, std::string_view in) { return algorithm_->decrypt(out, in); }
    virtual int32_t decrypte(uint8_t* out, const uint8_t* in, uint32_t length) {
        return algorithm_->decrypte(out, in, length);
    }

protected:
    base_encrypt_algorithm& algorithm() { return *algorithm_; }

private:
    std::unique_ptr<base_encrypt_algorithm> algorithm_;
};

class arc4_crypter : public base_crypter {
public:
    explicit arc4_crypter(const std::string& key) : base_crypter(std::make_unique<algorithm_arc4>(key)) {}
    bool ready() { return static_cast<algorithm_arc4&>(algorithm()).ready(); }
};

// The gate's decrypter of the session keys clients send, over the login key file.
class login_key_encrypter : public base_crypter {
public:
    explicit login_key_encrypter(const std::string& keyPath) : base_crypter(std::make_unique<algorithm_rsa>(keyPath)) {}
    int32_t get_key_size() { return static_cast<algorithm_rsa&>(algorithm()).get_key_size(); }
};

}  // namespace async
