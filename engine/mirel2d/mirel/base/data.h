#pragma once

#include <cstddef>

namespace mirel2d {

// An owned byte buffer from the runtime heap (freed with free). Null data has no buffer or no
// length.
class Data {
public:
    Data();
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return bytes; }
    size_t getSize() const { return size; }
    bool isNull() const { return bytes == nullptr || size == 0; }

    // Copies the bytes into a buffer of its own.
    void copy(const unsigned char* source, size_t length);
    // Takes a heap buffer over without copying.
    void fastSet(unsigned char* buffer, size_t length);
    void clear();

private:
    unsigned char* bytes = nullptr;
    size_t size = 0;
};

}  // namespace mirel2d
