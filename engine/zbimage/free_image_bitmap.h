#pragma once

#include <FreeImage.h>

#include <string>

namespace zubo::image {

// Owns one FreeImage bitmap; unloads it when it goes. Reading and writing files first makes sure the
// library is initialised, its messages going to the image log.
class FreeImageBitmap {
public:
    FreeImageBitmap() = default;
    explicit FreeImageBitmap(FIBITMAP* bitmap) : bitmap(bitmap) {}
    ~FreeImageBitmap() { Reset(nullptr); }
    FreeImageBitmap(FreeImageBitmap&& other) noexcept : bitmap(other.bitmap) { other.bitmap = nullptr; }
    FreeImageBitmap& operator=(FreeImageBitmap&& other) noexcept {
        if (this != &other) {
            Reset(other.bitmap);
            other.bitmap = nullptr;
        }
        return *this;
    }
    FreeImageBitmap(const FreeImageBitmap&) = delete;
    FreeImageBitmap& operator=(const FreeImageBitmap&) = delete;

    // Reads an engine path, the format told by the file's content.
    static FreeImageBitmap LoadByContent(const std::string& enginePath);
    // Reads an engine path, the format told by the file's name.
    static FreeImageBitmap LoadByName(const std::string& enginePath, bool* formatKnown);

    FIBITMAP* get() const { return bitmap; }
    explicit operator bool() const { return bitmap != nullptr; }
    unsigned Width() const { return bitmap != nullptr ? FreeImage_GetWidth(bitmap) : 0; }
    unsigned Height() const { return bitmap != nullptr ? FreeImage_GetHeight(bitmap) : 0; }
    void Reset(FIBITMAP* replacement);

    // Writes to an engine path; JPEG files get 24-bit colour, which is all they hold.
    bool Save(FREE_IMAGE_FORMAT format, const std::string& enginePath) const;

private:
    FIBITMAP* bitmap = nullptr;
};

}  // namespace zubo::image
