#pragma once

#include <cstddef>
#include <cstdint>

// Layout constants of bindict buffers: a string pool, then a body of typed values whose
// offsets all count from the body's first byte.
namespace zubo::data::bindict {

enum Kind : uint8_t {
    kInteger = 1,
    kFloat = 2,
    kBoolean = 3,
    kNone = 4,
    kString = 5,
    kMap = 6,
    kArray = 7,
    kSet = 8,
    kStructDef = 9,
    kFieldMask = 10,
    kReference = 11,
};

inline constexpr uint8_t kKindMask = 0x0F;
inline constexpr uint8_t kFlagMask = 0xF0;

// Scalars.
inline constexpr uint8_t kNegativeFlag = 0x10;
inline constexpr uint8_t kSingleFlag = 0x10;
inline constexpr uint8_t kDoubleFlag = 0x20;
inline constexpr uint8_t kReferenceByte = 0x0B;

// Plain maps.
inline constexpr uint8_t kKeyTypeFlag = 0x10;
inline constexpr uint8_t kValueTypeFlag = 0x20;
// On the root map: the hash table follows the count; on any other map: a tagged dictionary.
inline constexpr uint8_t kTableOrTaggedFlag = 0x40;
inline constexpr uint8_t kStructFlag = 0x80;

// Struct maps.
inline constexpr uint8_t kStructTaggedFlag = 0x10;
inline constexpr uint8_t kSharedMaskFlag = 0x40;

// Arrays and sets.
inline constexpr uint8_t kElementTypeFlag = 0x20;
inline constexpr uint8_t kElementTableFlag = 0x40;
// Arrays: a list rather than a tuple; sets: a frozenset rather than a set.
inline constexpr uint8_t kListOrFrozenFlag = 0x80;

inline constexpr size_t kMaxVarintBytes = 10;
inline constexpr uint32_t kScalarRootOffset = 4;
inline constexpr size_t kHashEntryBytes = 8;
inline constexpr size_t kArrayEntryBytes = 4;

// Containers nested deeper than this fail to read or write, well before the stack would run out.
inline constexpr uint32_t kMaxNesting = 512;

// A value whose type a container's common type does not give reads its own type byte.
inline constexpr int kReadTypeByte = -1;
inline constexpr int TypeOrRead(uint8_t commonType) { return commonType != 0 ? commonType : kReadTypeByte; }

// Elements that take no bytes (common type None) may expand a buffer this many times its size.
inline constexpr uint64_t kEmptyElementsPerByte = 16;
inline constexpr uint64_t kEmptyElementsBase = 4096;

inline constexpr uint8_t KindOf(uint8_t typeByte) { return typeByte & kKindMask; }
inline constexpr uint8_t FlagsOf(uint8_t typeByte) { return typeByte & kFlagMask; }
inline constexpr bool IsContainerKind(uint8_t kind) { return kind == kMap || kind == kArray || kind == kSet; }

}  // namespace zubo::data::bindict
