#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

typedef struct _object PyObject;

namespace zubo::data {

// The written form (quoted, escaped, with its colon) of the member names one encoding meets again
// and again. Only str and unicode keys are kept, which cannot change; each is held until the
// encoding ends, so that no other key can take its address.
class WrittenNames {
public:
    WrittenNames() = default;
    ~WrittenNames();
    WrittenNames(const WrittenNames&) = delete;
    WrittenNames& operator=(const WrittenNames&) = delete;

    // Every kept text has this many bytes readable past its end, so that it is copied in blocks.
    static constexpr size_t kPadding = 16;

    // Null when the key's name is not kept. Inline: it is asked once a member.
    const std::string_view* Find(PyObject* key) const {
        for (size_t at = SlotOf(key);; at = (at + 1) % kSlots) {
            const Slot& slot = slots[at];
            if (slot.key == key) {
                return &slot.text;
            }
            if (slot.key == nullptr) {
                return nullptr;
            }
        }
    }
    // Keeps what the key's name was written as, when there is room for it.
    void Keep(PyObject* key, const char* text, size_t length);

private:
    static constexpr size_t kSlots = 256;
    static constexpr size_t kMostKept = kSlots / 2;
    static constexpr size_t kLongestKept = 128;

    struct Slot {
        PyObject* key = nullptr;
        std::string_view text;
    };

    // Objects are at least 16-byte aligned: the low bits say nothing.
    static size_t SlotOf(const PyObject* key) { return (reinterpret_cast<uintptr_t>(key) >> 4) % kSlots; }

    std::array<Slot, kSlots> slots{};
    size_t kept = 0;
    // The texts, in blocks that never move once written.
    std::array<std::string, kMostKept> texts;
};

}  // namespace zubo::data
