#pragma once

#include <cstdint>

namespace zubo::render {

// The bytes of one parameter value: up to 16 inline, the common larger sizes in per-size block pools,
// others on the heap. Every new size starts zero-filled.
class ParamStorage {
public:
    static constexpr uint32_t kInlineBytes = 16;

    ParamStorage() = default;
    ~ParamStorage();
    ParamStorage(const ParamStorage&) = delete;
    ParamStorage& operator=(const ParamStorage&) = delete;
    ParamStorage(ParamStorage&& other) noexcept;

    // Keeps the bytes when the size stays; otherwise releases the old storage and zero-fills the new.
    // False (and size 0) when the storage cannot be had.
    bool Resize(uint32_t size);
    uint8_t* Data() { return data; }
    const uint8_t* Data() const { return data; }
    uint32_t Size() const { return size; }
    // Bytes taken outside the value itself.
    uint32_t HeapBytes() const { return data == inlineBytes ? 0 : size; }

private:
    void Free();

    alignas(16) uint8_t inlineBytes[kInlineBytes] = {};
    uint32_t size = 0;
    uint8_t* outOfLine = nullptr;
    uint8_t* data = inlineBytes;
};

}  // namespace zubo::render
