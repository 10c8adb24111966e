#pragma once

#include <cstddef>

namespace zubo::game {
class IGame;
}

namespace zubo::python::game3d {

// The game the functions drive ("IGame_1.31" as the host looked it up). Null after raising
// RuntimeError when nobody published one.
game::IGame* RequireGame();

// Copies the text into a fixed buffer of `size` bytes, cut to fit and always ended.
void CopyCut(char* buffer, size_t size, const char* text);

// The documents path suffix: `client`/`ZpkRelativePath` as it was when the module was made.
const char* DocumentsSuffix();
void ReadDocumentsSuffix();

}  // namespace zubo::python::game3d
