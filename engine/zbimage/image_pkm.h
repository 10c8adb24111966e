#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/container_image.h"

namespace zubo::image {

// Layout of the PKM container of the ETC1 tools (numbers big-endian).
namespace pkm {

inline constexpr uint32_t kHeaderSize = 16;
inline constexpr char kSignature[] = "PKM 10";
inline constexpr uint32_t kSignatureSize = 6;
// ETC1 RGB without mip levels.
inline constexpr uint16_t kDataTypeETC1 = 0;

}  // namespace pkm

// One ETC1 image without mip levels, read from a shared buffer.
class ImagePKM : public ContainerImage {
public:
    // Empty on any failure.
    static std::shared_ptr<Image> Create(std::shared_ptr<uint8_t> buffer, uint32_t size);

    ImageFileType GetFileType() const override { return kImageFilePKM; }
};

}  // namespace zubo::image
