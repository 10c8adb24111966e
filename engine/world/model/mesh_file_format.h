#pragma once

#include <cstdint>

// Layout of the binary mesh file (".mesh"), little-endian, offsets from the start of the file.
namespace zubo::world::mesh_format {

inline constexpr uint32_t kHeaderWordOffset = 4;
inline constexpr uint32_t kMeshTypeOffset = 8;
inline constexpr uint32_t kMorphFlagOffset = 10;
inline constexpr uint32_t kHeaderSize = 10;

// Header word: low 24 bits the format version, top byte the half-precision flag.
inline constexpr uint32_t kVersionMask = 0x00FFFFFF;
inline constexpr uint32_t kHalfFlagShift = 24;
inline constexpr uint32_t kOldestVersion = 0x50000;
inline constexpr uint32_t kNewestVersion = 0x50003;
// From here on the geometry block carries a tangent flag.
inline constexpr uint32_t kTangentFlagVersion = 0x50001;
// Below it, files with a morph block or tracks carry legacy key records.
inline constexpr uint32_t kNoLegacyKeysVersion = 0x50002;
// From here on skinned geometry ends with the bone mask.
inline constexpr uint32_t kBoneMaskVersion = 0x50003;

enum MeshType : uint16_t { kStatic = 0, kSkinned = 1, kStaticAlt = 2, kRefused = 3 };

inline constexpr uint32_t kLegacyKeyRecordSize = 28;
// The legacy morph block: a u32 byte length, then that many bytes, which nothing reads.

// Skeleton section of skinned files.
inline constexpr uint32_t kBoneNameSize = 32;
inline constexpr uint32_t kBoneRecordSize = 28;
inline constexpr uint32_t kBoneMatrixSize = 64;
inline constexpr uint32_t kMaxFileBones = 254;

// Geometry block.
inline constexpr uint32_t kSubMeshRecordSize = 10;
inline constexpr uint32_t kMaxUvLayers = 4;
inline constexpr uint32_t kBoneMaskSize = 32;
inline constexpr uint8_t kNoBone = 255;

// Section table.
inline constexpr uint32_t kUsageEntrySize = 8;
inline constexpr uint32_t kUsageGeometry = 4;
inline constexpr uint16_t kNoBlock = 0xFFFF;

}  // namespace zubo::world::mesh_format
