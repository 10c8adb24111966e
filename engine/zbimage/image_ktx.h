#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/container_image.h"

namespace zubo::image {

// Layout of the Khronos KTX 1.1 container and the engine's own key/value entries.
namespace ktx {

inline constexpr uint32_t kHeaderSize = 64;
inline constexpr uint32_t kEndianness = 0x04030201;
inline constexpr uint32_t kEndiannessOffset = 12;
inline constexpr uint32_t kGLTypeOffset = 16;
inline constexpr uint32_t kGLFormatOffset = 24;
inline constexpr uint32_t kGLInternalFormatOffset = 28;
inline constexpr uint32_t kWidthOffset = 36;
inline constexpr uint32_t kHeightOffset = 40;
inline constexpr uint32_t kDepthOffset = 44;
inline constexpr uint32_t kArrayCountOffset = 48;
inline constexpr uint32_t kFaceCountOffset = 52;
inline constexpr uint32_t kMipCountOffset = 56;
inline constexpr uint32_t kKeyValueBytesOffset = 60;
// Row pitch of the A8 alpha image (its trailing zero bits give the row alignment), the A8 alpha image, the ETC1
// alpha image, and the orientation text.
inline constexpr const char* kKeyAlphaPitch = "AlPitch";
inline constexpr const char* kKeyAlphaA8 = "AlChann";
inline constexpr const char* kKeyAlphaETC1 = "AlChanl";
inline constexpr const char* kKeyOrientation = "KTXOrientation";
inline constexpr const char* kBottomUpMark = "T=u";

}  // namespace ktx

// A KTX texture read whole from a shared buffer: mip levels, cube maps, volumes and arrays, and the engine's
// separate alpha image kept inside the key/value data.
class ImageKTX : public ContainerImage {
public:
    // Empty on any failure.
    static std::shared_ptr<Image> Create(std::shared_ptr<uint8_t> buffer, uint32_t size);

    // The alpha image's one level when alpha is true.
    std::shared_ptr<Pyramid> GetFullPyramid(bool alpha) const override;
    bool HasAlphaImage() const override { return alphaPyramid != nullptr; }
    ImageFileType GetFileType() const override { return kImageFileKTX; }

private:
    std::shared_ptr<Pyramid> alphaPyramid;
};

}  // namespace zubo::image
