#pragma once

#include <string>

#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d::spritetest {

// The sprite sheets and their picture made by Python's plistlib.
inline const std::string kSheets = ZUBO_SHEET_FIXTURE_DIR;

// The director's content scale factor as drawing reads it; an empty source restores 1.
inline void SetContentScale(float scale) {
    setDirectorFactsSource([scale] {
        DirectorFacts facts;
        facts.contentScaleFactor = scale;
        return facts;
    });
}

}  // namespace mirel2d::spritetest
