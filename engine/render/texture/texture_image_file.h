#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::game {
class IResFileSystem;
}

namespace zubo::image {
class Image;
class Surface;
}  // namespace zubo::image

namespace zubo::render {

// A texture's source file read whole from the resource file system, and its decodes.
class TextureImageFile {
public:
    // False when the file does not open.
    bool Read(game::IResFileSystem* files, const std::string& path);
    // Empty when no reader takes the bytes.
    std::shared_ptr<image::Image> Decode() const;
    // Level 0 of the stored levels as A8R8G8B8; empty when it cannot be decoded.
    std::shared_ptr<image::Surface> DecodeLevel0Argb() const;

    std::shared_ptr<uint8_t> bytes;
    uint32_t size = 0;
    uint64_t stamp = 0;
};

}  // namespace zubo::render
