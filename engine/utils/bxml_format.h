#pragma once

#include <cstddef>
#include <cstdint>

// Layout of binary XML documents. All integers are little-endian.
//   file:    magic u32, total size u64 (these 12 bytes included), payload
//   payload: element-name table, attribute-name table (each a varint count and that many
//            zero-terminated strings), value-stream offset u64 (from the payload start),
//            structure stream (varint node count, then per node a varint element-name index
//            and a varint child count), value stream (per node a varint attribute count,
//            that many pairs of a varint attribute-name index and a typed value, then the
//            node's own typed value).
// Nodes are in breadth-first order with the children of a node consecutive; attributes of a
// node are sorted by name, byte-wise ascending.
namespace bxml {

inline constexpr uint32_t kMagic = 0x0D4159C1;
inline constexpr size_t kHeaderSize = 12;

// A typed value is one type byte and its data; any other type byte is a value-less element.
enum ValueType : uint8_t {
    kTypeNone = 0,
    kTypeText = 1,        // zero-terminated bytes
    kTypeInt = 2,         // i32
    kTypeBool = 3,        // one byte, 0 false
    kTypeUInt = 4,        // u32
    kTypeFloat = 5,       // IEEE f32
    kTypeFloatArray = 6,  // u32 count, then that many f32
};

}  // namespace bxml
