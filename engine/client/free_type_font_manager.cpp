/*
 * Serves text from font files through FreeType and hands what it can't serve to the desktop font
 * context. AddFontFile opens each face briefly to read its family and style, files an id in the
 * matching style slot and closes it. CreateFont picks an id from those slots, and the cache
 * manager later reopens that face through RequestFace when RenderGlyph looks up its size. The ids
 * link the slots in families with the paths in g_faceFiles, so RegisterFace fills both together.
 * SetEnabled(true) has to come before AddFontFile, which registers nothing without the library.
 */
#include "engine/client/free_type_font_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>

#include "engine/client/free_type_font.h"
#include "engine/client/system_font.h"
#include "engine/client/win32_font_context.h"
#include "engine/client/zubo_font.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::toolkit {
namespace {

// What is needed to open a face again: the path given to RegisterFace and the position of the face
// within that file, since a collection holds several.
struct FontFaceFile {
    std::string path;
    uint32_t faceIndex = 0;
};

// Keyed by face id. It lives outside the manager because RequestFace is static and gets no manager
// pointer from FreeType.
std::map<uint32_t, std::shared_ptr<FontFaceFile>> g_faceFiles;
// Starts at 1 because 0 marks an empty style slot. Switching FreeType off doesn't reset it, so
// AddFontFile doesn't give an old id to a new face.
uint32_t g_nextFaceId = 1;

// FreeType calls this finalizer with the face itself, not with the stored pointer, when the face
// is destroyed. FT_New_Memory_Face reads from the caller's buffer without copying it, so the
// buffer has to last as long as the face.
void ReleaseFontMemory(void* object) {
    auto* face = static_cast<FT_Face>(object);
    common::LogMessage(0, "Release FONT memory %zx\n", reinterpret_cast<uintptr_t>(face->generic.data));
    delete[] static_cast<FT_Byte*>(face->generic.data);
    face->generic.data = nullptr;
}

// First non-zero id of the list; the last entry even when zero.
uint32_t PickFace(std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) {
        if (id != 0)
            return id;
    }
    // Zero here means that no candidate style exists, which CreateFont takes as a reason to use
    // the desktop side.
    return *(ids.end() - 1);
}

// The closest style wins, with the regular face as a late choice for styled text. A family with
// only an italic face, id 5, gives 5 for plain text but 0 for bold, as the bold list doesn't
// include italic.
uint32_t ChooseFace(const FontFamilyFaces& faces, bool bold, bool italic) {
    if (bold && italic)
        return PickFace({faces.boldItalic, faces.bold, faces.italic, faces.regular});
    if (bold)
        return PickFace({faces.bold, faces.boldItalic, faces.regular});
    if (italic)
        return PickFace({faces.italic, faces.boldItalic, faces.regular});
    return PickFace({faces.regular, faces.bold, faces.italic, faces.boldItalic});
}

}  // namespace

FreeTypeFontManager& FreeTypeFontManager::Instance() {
    static FreeTypeFontManager manager;
    return manager;
}

// The desktop side is made first so that it is still there when this one goes at exit.
FreeTypeFontManager::FreeTypeFontManager() { Win32FontContext::Instance(); }

FreeTypeFontManager::~FreeTypeFontManager() { SetEnabled(false); }

// Switching on again keeps the library already made. Switching off empties the families, so font
// files must be added again after the next switch on.
void FreeTypeFontManager::SetEnabled(bool enabled) {
    if (enabled) {
        if (library == nullptr) {
            FT_Library made = nullptr;
            if (FT_Init_FreeType(&made) == 0)
                library = made;
            if (library != nullptr) {
                FTC_Manager manager = nullptr;
                // The three zeros ask FreeType for its default cache limits on faces, sizes and
                // bytes.
                if (FTC_Manager_New(library, 0, 0, 0, &FreeTypeFontManager::RequestFace, nullptr, &manager) == 0) {
                    cacheManager = manager;
                }
            }
        }
        return;
    }
    // A current FreeType font points to the cache manager that is about to be freed, so the
    // desktop context's font takes its place first.
    currentFont = Win32FontContext::Instance().GetCurrentFont();
    families.clear();
    if (cacheManager != nullptr) {
        g_faceFiles.clear();
        // The cache manager closes the faces it holds, which needs a live library, so it goes
        // before FT_Done_FreeType.
        FTC_Manager_Done(cacheManager);
        cacheManager = nullptr;
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

uint32_t FreeTypeFontManager::AddFontFile(const std::string& path) {
    std::string stored = path;
    // The path is kept with backslashes: fonts/a.ttf is stored, and later returned by GetFacePath,
    // as fonts\a.ttf.
    std::replace(stored.begin(), stored.end(), '/', '\\');
    if (library == nullptr)
        return 0;
    uint32_t registered = 0;
    int64_t faceCount = 0;
    // The count stays 0 when face 0 can't be opened or has no family name, and the loop below is
    // then skipped. It is set even when face 0 finds its slot taken, so the other faces of a
    // collection still get their turn. The id advances only on success, so a refused one is
    // offered to the next face.
    if (RegisterFace(stored, 0, g_nextFaceId, &faceCount)) {
        ++g_nextFaceId;
        ++registered;
    }
    for (int64_t index = 1; index < faceCount; ++index) {
        if (RegisterFace(stored, static_cast<uint32_t>(index), g_nextFaceId)) {
            ++g_nextFaceId;
            ++registered;
        }
    }
    return registered;
}

// True only when the face took an empty slot. Adding the same file twice therefore registers
// nothing the second time.
bool FreeTypeFontManager::RegisterFace(const std::string& path, uint32_t faceIndex, uint32_t faceId,
                                       int64_t* faceCount) {
    FT_Face face = nullptr;
    if (LoadFace(library, path, faceIndex, &face) != 0 || face == nullptr)
        return false;
    if (face->family_name == nullptr) {
        FT_Done_Face(face);
        return false;
    }
    if (faceCount != nullptr)
        *faceCount = face->num_faces;
    FontFamilyFaces& faces = families[face->family_name];
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    uint32_t& slot = italic ? (bold ? faces.boldItalic : faces.italic) : (bold ? faces.bold : faces.regular);
    // The first file to fill a slot keeps it; the face is closed either way.
    const bool free = slot == 0;
    if (free) {
        slot = faceId;
        g_faceFiles[faceId] = std::make_shared<FontFaceFile>(FontFaceFile{path, faceIndex});
    }
    // Only the name, flags and face count were needed. For a face read from memory this also frees
    // its buffer through ReleaseFontMemory.
    FT_Done_Face(face);
    return free;
}

// The id travels as the value of the pointer and is never dereferenced. An id without an entry
// gives an error code instead of a face.
int FreeTypeFontManager::RequestFace(void* faceId, FT_LibraryRec_* library, void* /*requestData*/, FT_FaceRec_** face) {
    auto found = g_faceFiles.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(faceId)));
    if (found == g_faceFiles.end())
        return FT_Err_Cannot_Open_Resource;
    return LoadFace(library, found->second->path, found->second->faceIndex, face);
}

// A file on disk wins over one in the engine's resource file system. The caller owns the face it
// gets.
int FreeTypeFontManager::LoadFace(FT_LibraryRec_* library, const std::string& path, uint32_t faceIndex,
                                  FT_FaceRec_** face) {
    const std::string systemPath = common::ToSystemPath(path);
    if (common::PathExists(path)) {
        common::LogMessage(0, "FT_New_Face %s\n", path.c_str());
        return FT_New_Face(library, systemPath.c_str(), faceIndex, face);
    }
    auto* res = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = res != nullptr ? res->Open(path.c_str(), false) : nullptr;
    if (file == nullptr) {
        common::LogMessage(0, "ERROR!!! file %s not found\n", path.c_str());
        // With no file in either place the call is still made, so the caller gets FreeType's own
        // result for that path.
        return FT_New_Face(library, systemPath.c_str(), faceIndex, face);
    }
    file->Seek(0, 2);
    const uint32_t size = file->Tell();
    const uint8_t* content = file->GetBuffer();
    FT_Byte* buffer = nullptr;
    // The content is copied because the file is released before FreeType is done with the bytes.
    // Empty content leaves the buffer null, and the error preset below is returned.
    if (content != nullptr && size > 0) {
        buffer = new FT_Byte[size];
        std::memcpy(buffer, content, size);
    }
    file->Release();
    int error = FT_Err_Cannot_Open_Resource;
    if (buffer != nullptr) {
        error = FT_New_Memory_Face(library, buffer, static_cast<FT_Long>(size), faceIndex, face);
        // On success the face takes over the buffer through its finalizer. On failure there is no
        // face to free it, so it is deleted here.
        if (error == 0) {
            (*face)->generic.data = buffer;
            (*face)->generic.finalizer = &ReleaseFontMemory;
        } else {
            delete[] buffer;
        }
    }
    common::LogMessage(0, "FT_New_Memory_Face %s\n", path.c_str());
    return error;
}

// The name must match the family name in the font exactly, case included. The pointer is good
// until FreeType is switched off, which clears the map.
const FontFamilyFaces* FreeTypeFontManager::FindFamily(const std::string& name) const {
    auto found = families.find(name);
    return found != families.end() ? &found->second : nullptr;
}

std::string FreeTypeFontManager::GetFacePath(uint32_t faceId) {
    auto found = g_faceFiles.find(faceId);
    return found != g_faceFiles.end() ? found->second->path : std::string();
}

// Each failure on the FreeType side, from an unknown family to a failed load, leaves the result
// null and so leads to the desktop context.
std::shared_ptr<ZuboFont> FreeTypeFontManager::CreateFont(FontDesc& description) {
    std::shared_ptr<ZuboFont> result;
    if (library != nullptr) {
        if (const FontFamilyFaces* faces = FindFamily(description.name)) {
            const uint32_t faceId = ChooseFace(*faces, description.bold, description.italic);
            if (faceId != 0) {
                auto font = std::make_shared<FreeTypeFont>(faceId, cacheManager);
                if (font->Load(description))
                    result = font;
            }
        }
    }
    if (result == nullptr)
        result = Win32FontContext::Instance().CreateFont(description);
    return result;
}

std::shared_ptr<ZuboFont> FreeTypeFontManager::CreateSystemFont(FontDesc& description) {
    if (library != nullptr) {
        auto font = std::make_shared<FreeTypeSystemFont>();
        if (font->Load(description))
            return font;
    }
    return Win32FontContext::Instance().CreateFont(description);
}

// False means the font was refused and the current one stays.
bool FreeTypeFontManager::SelectFont(const std::shared_ptr<ZuboFont>& font) {
    if (font == currentFont)
        return true;
    if (font == nullptr) {
        currentFont = nullptr;
        Win32FontContext::Instance().SelectFont(nullptr);
        return true;
    }
    if (font->IsOfType(FreeTypeFont::kTypeId)) {
        if (library == nullptr)
            return false;
        // The desktop context keeps its own selection, which SetEnabled(false) later picks up
        // again.
        currentFont = font;
        return true;
    }
    if (font->IsOfType(kSystemFontTypeId)) {
        // RenderGlyph passes system fonts on to the desktop context, so the font has to be
        // selected there before it becomes current here.
        if (!Win32FontContext::Instance().SelectFont(font))
            return false;
        currentFont = font;
        return true;
    }
    return false;
}

std::shared_ptr<FontGlyph> FreeTypeFontManager::RenderGlyph(uint32_t code, int32_t quality) {
    if (currentFont == nullptr)
        return nullptr;
    if (currentFont->IsOfType(kSystemFontTypeId))
        return Win32FontContext::Instance().RenderGlyph(code, quality);
    auto* font = foundation::QueryFace<FreeTypeFont>(currentFont.get());
    if (font == nullptr || !font->loaded || font->GetCacheManager() == nullptr)
        return nullptr;
    FT_Size size = nullptr;
    // The lookup may open the face through RequestFace. The size and its face belong to the cache
    // manager, so they aren't freed here.
    if (FTC_Manager_LookupSize(font->GetCacheManager(), font->GetScaler(), &size) != 0 || size == nullptr) {
        return nullptr;
    }
    FT_Face face = size->face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return nullptr;

    FT_UInt index = FT_Get_Char_Index(face, code);
    // An ASCII character the font lacks is tried in its full-width form: 'A' (0x41) becomes
    // 0xFF21, and the space, which doesn't follow that offset, becomes 0x3000. An asterisk stands
    // in after that.
    if (index == 0 && code < 127)
        index = FT_Get_Char_Index(face, code == 32 ? 0x3000 : code + 0xFEE0);
    if (index == 0)
        index = FT_Get_Char_Index(face, '*');
    if (index == 0)
        return nullptr;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;

    // An embedded bitmap may be one bit per pixel or run bottom-up; glyphs are one byte per
    // pixel, top row first.
    FT_Bitmap converted;
    // Initialised even if no conversion follows, so that FT_Bitmap_Done below works on either
    // path.
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY || bitmap->pitch < 0) {
        if (FT_Bitmap_Convert(library, bitmap, &converted, 1) != 0) {
            FT_Bitmap_Done(library, &converted);
            return nullptr;
        }
        bitmap = &converted;
    }
    auto glyph = std::make_shared<FontGlyph>();
    glyph->width = bitmap->width;
    glyph->rows = bitmap->rows;
    glyph->pitch = bitmap->pitch;
    // A converted one-bit bitmap holds bytes of 0 and 1 with 2 levels, so the values mean little
    // without this number.
    glyph->greyLevels = static_cast<uint32_t>(bitmap->num_grays);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    // The linear advances are 16.16 fixed point, and the shift drops the fraction: 9.75 pixels is
    // stored as 638976 and gives 9.
    glyph->advanceX = static_cast<int32_t>(slot->linearHoriAdvance >> 16);
    glyph->advanceY = static_cast<int32_t>(slot->linearVertAdvance >> 16);
    // A pitch of 12 with 16 rows needs 192 bytes. A space has no rows, so its size is 0 and
    // nothing is copied. The copy is needed because the face's glyph slot is reused by the next
    // load.
    glyph->bufferSize = static_cast<uint32_t>(bitmap->pitch) * bitmap->rows;
    glyph->buffer = std::shared_ptr<uint8_t[]>(new uint8_t[glyph->bufferSize]);
    if (glyph->bufferSize > 0)
        std::memcpy(glyph->buffer.get(), bitmap->buffer, glyph->bufferSize);
    FT_Bitmap_Done(library, &converted);
    return glyph;
}

// Added families follow the desktop's names in no fixed order, as they come from a hash map.
void FreeTypeFontManager::ListFamilies(std::vector<std::string>& names) {
    Win32FontContext::Instance().EnumerateFamilies(names);
    if (library != nullptr) {
        for (const auto& [name, faces] : families)
            names.push_back(name);
    }
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace zubo::toolkit
