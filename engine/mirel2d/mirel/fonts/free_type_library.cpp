/*
 * Keeps one file-wide FreeType handle that is null whenever the library is not running, so a
 * failed start is tried again at the next request.
 */
#include "engine/mirel2d/mirel/fonts/free_type_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace mirel2d {
namespace {

FT_Library library = nullptr;

}  // namespace

FT_LibraryRec_* getFreeTypeLibrary() {
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
    }
    return library;
}

void shutdownFreeTypeLibrary() {
    if (library != nullptr) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

}  // namespace mirel2d
