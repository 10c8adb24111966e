/*
 * Declares a streaming MD2 object whose whole progress lives in fixed-size fields, so copying the
 * object copies the computation.
 */
#pragma once

#include <array>

#include "engine/python/pycrypto/digest.h"

namespace zubo::pycrypto {

// MD2 (RFC 1319), which Debian's OpenSSL leaves out.
class Md2Digest final : public Digest {
public:
    static constexpr size_t kSize = 16;
    static constexpr size_t kBlockSize = 16;

    void Update(const uint8_t* data, size_t size) override;
    void Finish(uint8_t* out) const override;
    std::unique_ptr<Digest> Clone() const override;

private:
    void Compress(const uint8_t* block);

    std::array<uint8_t, 48> state{};
    std::array<uint8_t, 16> checksum{};
    std::array<uint8_t, 16> pending{};
    // Number of bytes of pending in use; below kBlockSize whenever no Update is running.
    size_t pendingSize = 0;
};

}  // namespace zubo::pycrypto
