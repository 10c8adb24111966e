#pragma once

#include <string>

namespace mirel2d {

// The file of a texture's separate alpha plane: ".alpha" before the last "." (ui/btn.png gives
// ui/btn.alpha.png). Empty for a path without "." or one that already names an alpha file.
std::string separateAlphaNameOf(const std::string& path);

}  // namespace mirel2d
