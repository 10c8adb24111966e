#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FTC_ManagerRec_;

namespace zubo::toolkit {

class ZuboFont;
struct FontDesc;
struct FontGlyph;

// Face ids of one family by style; 0 means none.
struct FontFamilyFaces {
    uint32_t regular = 0;
    uint32_t bold = 0;
    uint32_t italic = 0;
    uint32_t boldItalic = 0;
};

// The font-file side of the fonts: FreeType with its cache manager, the families added from
// font files, and the font current on this side.
class FreeTypeFontManager {
public:
    static FreeTypeFontManager& Instance();

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return library != nullptr; }
    // Faces registered from the file; 0 while FreeType is off.
    uint32_t AddFontFile(const std::string& path);
    bool RegisterFace(const std::string& path, uint32_t faceIndex, uint32_t faceId, int64_t* faceCount = nullptr);

    std::shared_ptr<ZuboFont> CreateFont(FontDesc& description);
    std::shared_ptr<ZuboFont> CreateSystemFont(FontDesc& description);
    bool SelectFont(const std::shared_ptr<ZuboFont>& font);
    // The quality is not used on this side.
    std::shared_ptr<FontGlyph> RenderGlyph(uint32_t code, int32_t quality);
    void ListFamilies(std::vector<std::string>& names);

    std::shared_ptr<ZuboFont> GetCurrentFont() const { return currentFont; }
    // Null when the family was never added.
    const FontFamilyFaces* FindFamily(const std::string& name) const;
    // The stored path of a face id, empty when unknown.
    static std::string GetFacePath(uint32_t faceId);

    // The cache manager's face requester; FreeType error codes.
    static int RequestFace(void* faceId, FT_LibraryRec_* library, void* requestData, FT_FaceRec_** face);
    static int LoadFace(FT_LibraryRec_* library, const std::string& path, uint32_t faceIndex, FT_FaceRec_** face);

private:
    FreeTypeFontManager();
    ~FreeTypeFontManager();

    FT_LibraryRec_* library = nullptr;
    FTC_ManagerRec_* cacheManager = nullptr;
    std::shared_ptr<ZuboFont> currentFont;
    std::unordered_map<std::string, FontFamilyFaces> families;
};

}  // namespace zubo::toolkit
