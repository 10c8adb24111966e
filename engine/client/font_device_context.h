#pragma once

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct _FcConfig;

namespace zubo::toolkit {

// The screen's font device: fontconfig finds the file for a family, FreeType opens and draws
// it, and one face at a time is selected into it.
class FontDeviceContext {
public:
    // The screen's vertical resolution that point sizes are scaled by.
    static constexpr int kLogPixelsY = 96;

    FontDeviceContext();
    ~FontDeviceContext();
    FontDeviceContext(const FontDeviceContext&) = delete;
    FontDeviceContext& operator=(const FontDeviceContext&) = delete;

    bool IsValid() const { return library != nullptr && config != nullptr; }
    FT_LibraryRec_* GetLibrary() const { return library; }

    // The face fontconfig answers for a GBK family name (Chinese names of the desktop's
    // fonts go to the installed CJK family); null when nothing can be opened.
    FT_FaceRec_* OpenMatchingFace(const std::string& gbkName, bool bold, bool italic);

    // Selects the face and answers the one it replaced.
    FT_FaceRec_* SelectObject(FT_FaceRec_* face);
    FT_FaceRec_* GetSelectedObject() const { return selectedObject; }

    // Every installed family in GBK, sorted, with the Chinese names that map to an installed
    // family; names GBK cannot hold are left out.
    std::vector<std::string> ListFamilies();

private:
    FT_LibraryRec_* library = nullptr;
    _FcConfig* config = nullptr;
    FT_FaceRec_* selectedObject = nullptr;
};

}  // namespace zubo::toolkit
