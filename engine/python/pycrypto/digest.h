#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zubo::pycrypto {

// A running message digest.
class Digest {
public:
    virtual ~Digest() = default;
    virtual void Update(const uint8_t* data, size_t size) = 0;
    // Writes the digest of what was given so far, leaving the running state as it is.
    virtual void Finish(uint8_t* out) const = 0;
    virtual std::unique_ptr<Digest> Clone() const = 0;
};

}  // namespace zubo::pycrypto
