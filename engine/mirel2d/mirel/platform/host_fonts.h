#pragma once

#include <string>

// The desktop's fonts as fontconfig lists them, for the host's file utilities and the system-font
// text: families by name, the installed CJK family standing in for the Chinese desktop font, and
// font files added for this process. Main thread only.
namespace mirel2d::HostFonts {

// The name of the Chinese desktop font the game asks for by name.
inline constexpr const char* kChineseDesktopFont = "微软雅黑";

struct FaceFile {
    std::string path;
    int index = 0;
};

// The file of an installed family whose name equals the name ignoring ASCII case; empty when no
// family is so named. The Chinese desktop font goes to the installed CJK family.
std::string findFamilyFile(const std::string& family);
// The face fontconfig answers for the family (its best match, the default family for an unknown
// or empty name); empty when fontconfig has no font at all.
FaceFile matchFace(const std::string& family);
// Makes the file's families known to this process, as a desktop adds a font resource.
bool addFontFile(const std::string& path);
void removeFontFile(const std::string& path);

}  // namespace mirel2d::HostFonts
