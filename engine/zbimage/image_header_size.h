#pragma once

#include <cstdint>
#include <memory>

namespace zubo::image {

// The width and height of an image file held in memory, from its header where the container has one (DDS, KTX,
// PVR, PKM) or through the decoder library's header-only read; a kind read only whole is decoded. False when no
// reader takes the bytes or a size is 0.
bool ReadImageHeaderSize(const std::shared_ptr<uint8_t>& buffer, uint32_t size, uint32_t* width, uint32_t* height);

}  // namespace zubo::image
