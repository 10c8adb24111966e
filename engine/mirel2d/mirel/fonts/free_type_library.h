#pragma once

struct FT_LibraryRec_;

namespace mirel2d {

// The one FreeType library of the toolkit's fonts, made on first use; null when FreeType cannot
// start. Main thread only.
FT_LibraryRec_* getFreeTypeLibrary();
// The director's purge at shut-down; a later use starts FreeType again.
void shutdownFreeTypeLibrary();

}  // namespace mirel2d
