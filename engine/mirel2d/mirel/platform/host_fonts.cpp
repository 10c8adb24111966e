/*
 * Answers which font file stands for a family name, and adds or removes font files, all on one
 * fontconfig configuration shared by the functions here and made on first use. Both lookups first
 * turn the name into the family really wanted. One then demands a listed family of that name,
 * while the other takes fontconfig's nearest match. Added files are also kept in a list, which
 * must mirror what the configuration was given.
 */
#include "engine/mirel2d/mirel/platform/host_fonts.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace mirel2d::HostFonts {
namespace {

// The toolkit's own configuration with the files added to it, kept to add again when one goes
// (fontconfig drops its added files only all at once). Let go at the end of the process: whoever
// shows text first makes it, so it outlives them.
struct State {
    FcConfig* config = FcInitLoadConfigAndFonts();
    // Paths in the order they were added; a path added twice stands here twice.
    std::vector<std::string> added;
    ~State() {
        if (config != nullptr) {
            FcConfigDestroy(config);
        }
    }
};

State& state() {
    static State owned;
    return owned;
}

FcConfig* config() { return state().config; }

std::vector<std::string>& addedFiles() { return state().added; }

// The first family, in name order, of the fonts that cover Chinese.
std::string installedCjkFamily() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = pattern != nullptr && objects != nullptr ? FcFontList(config(), pattern, objects) : nullptr;
    std::set<std::string> families;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // Only a font's first family name counts. The string belongs to the font set, so it is
        // copied before the set is destroyed.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            families.insert(reinterpret_cast<const char*>(family));
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    return families.empty() ? std::string() : *families.begin();
}

// May give an empty name, when the Chinese default is asked for and no font covers the language;
// callers must handle that.
std::string wantedFamily(const std::string& family) {
    return family == kChineseDesktopFont ? installedCjkFamily() : family;
}

}  // namespace

std::string findFamilyFile(const std::string& name) {
    const std::string family = wantedFamily(name);
    if (family.empty() || config() == nullptr) {
        return {};
    }
    // The empty pattern lists every font, and the object set names the properties the results
    // carry: one left out here could not be read below.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* fonts = pattern != nullptr && objects != nullptr ? FcFontList(config(), pattern, objects) : nullptr;
    // The family's upright face of regular weight and width first, then by path.
    std::vector<std::pair<std::tuple<int, int, int>, std::string>> matches;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcChar8* listed = nullptr;
        // A font may carry several family names, so each is tried; the break enters the font once.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &listed) == FcResultMatch; ++n) {
            if (strcasecmp(reinterpret_cast<const char*>(listed), family.c_str()) == 0) {
                // These values stay when the font has no such integer property, so it ranks as
                // regular, upright and of normal width.
                int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
                FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
                FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
                FcPatternGetInteger(fonts->fonts[i], FC_WIDTH, 0, &width);
                // Tuples compare left to right, so weight outranks slant: a regular italic (0,
                // 100, 0) comes before a bold upright (120, 0, 0).
                matches.emplace_back(
                    std::make_tuple(std::abs(weight - FC_WEIGHT_REGULAR), slant, std::abs(width - FC_WIDTH_NORMAL)),
                    reinterpret_cast<const char*>(file));
                break;
            }
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    return matches.empty() ? std::string() : std::min_element(matches.begin(), matches.end())->second;
}

// Falls back to a substitute when the family is not installed; with an empty family the defaults
// alone decide. The face comes back as constructed when nothing matches.
FaceFile matchFace(const std::string& name) {
    FaceFile face;
    FcConfig* current = config();
    FcPattern* pattern = current != nullptr ? FcPatternCreate() : nullptr;
    if (pattern == nullptr) {
        return face;
    }
    const std::string family = wantedFamily(name);
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions done first: the configuration's rules, then defaults
    // for properties still unset.
    FcConfigSubstitute(current, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(current, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return face;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The path is copied because the string goes with the match. The index tells which face to
        // use in a file that holds several.
        face.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
    }
    FcPatternDestroy(match);
    return face;
}

bool addFontFile(const std::string& path) {
    FcConfig* current = config();
    if (current == nullptr || !FcConfigAppFontAddFile(current, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        return false;
    }
    // Recorded only once fontconfig has accepted the file, so a refused path is never added again
    // on a later removal.
    addedFiles().push_back(path);
    return true;
}

void removeFontFile(const std::string& path) {
    std::vector<std::string>& files = addedFiles();
    auto found = std::find(files.begin(), files.end(), path);
    FcConfig* current = config();
    if (found == files.end() || current == nullptr) {
        return;
    }
    // Takes out one occurrence only: with a, b, a added, removing a leaves b, a, and both are
    // given back to fontconfig below.
    files.erase(found);
    FcConfigAppFontClear(current);
    for (const std::string& kept : files) {
        FcConfigAppFontAddFile(current, reinterpret_cast<const FcChar8*>(kept.c_str()));
    }
}

}  // namespace mirel2d::HostFonts
