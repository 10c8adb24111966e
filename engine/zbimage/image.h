#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace zubo::image {

class Pyramid;

// The kind of a picture file or texture container, found from its content.
using ImageFileType = uint32_t;
inline constexpr ImageFileType kImageFileUnknown = 0;
inline constexpr ImageFileType kImageFileBMP = 1;
inline constexpr ImageFileType kImageFileJPG = 2;
inline constexpr ImageFileType kImageFilePNG = 3;
inline constexpr ImageFileType kImageFileTGA = 4;
inline constexpr ImageFileType kImageFileGIF = 5;
inline constexpr ImageFileType kImageFileWEBP = 6;
inline constexpr ImageFileType kImageFileDDS = 7;
inline constexpr ImageFileType kImageFileKTX = 8;
inline constexpr ImageFileType kImageFilePKM = 9;
inline constexpr ImageFileType kImageFilePVR = 10;
inline constexpr ImageFileType kImageFileASTC = 11;
inline constexpr ImageFileType kImageFileCompBlks = 12;

// "UNKNOWN", "BMP", ... "COMPBLKS"; "UNKNOWN" for a code outside the table.
const char* GetImageFileTypeName(ImageFileType type);
// The inverse; kImageFileUnknown for a name outside the table.
ImageFileType ImageFileTypeFromName(std::string_view name);

// The shape of an image's levels.
enum TextureType : uint32_t {
    TEX_2D = 0,
    TEX_VOLUME = 1,
    TEX_CUBE = 2,
    TEX_2D_ARRAY = 3,
    // An array of cubes; no reader makes levels of this shape.
    TEX_CUBE_ARRAY = 4,
};

// A decoded picture file or texture container. Every answer is fixed when the reader returns.
class Image {
public:
    virtual ~Image();

    // Every mip level present; alpha asks for the separate alpha image instead of the colour image.
    virtual std::shared_ptr<Pyramid> GetFullPyramid(bool alpha) const = 0;
    // The levels as stored; by default those of GetFullPyramid.
    virtual std::shared_ptr<Pyramid> GetPyramid(bool alpha) const;
    virtual TextureType GetTextureType() const = 0;
    // The file held more than one array element.
    virtual bool IsArray() const = 0;
    // A separate alpha image exists.
    virtual bool HasAlphaImage() const = 0;
    virtual ImageFileType GetFileType() const = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    // The first row in memory is the bottom row of the picture.
    virtual bool IsBottomUp() const = 0;
};

}  // namespace zubo::image
