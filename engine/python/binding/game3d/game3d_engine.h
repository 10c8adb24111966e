#pragma once

#include <cstddef>

#include "engine/python/script_interfaces.h"

namespace zubo::client {
class IClient;
}

namespace zubo::game {
class IGame;
}

namespace zubo::python::game3d {

// Null after raising RuntimeError "<interface name> is not available" when nobody published it.
void* RequireInterface(ScriptInterface which);

template <typename T>
T* Require(ScriptInterface which) {
    return static_cast<T*>(RequireInterface(which));
}

template <typename T>
T* Lookup(ScriptInterface which) {
    return static_cast<T*>(GetScriptInterface(which));
}

// The game the functions drive ("IGame_1.31" as the host looked it up).
game::IGame* RequireGame();
// The client ("IClient" as the host looked it up).
client::IClient* RequireClient();

// Copies the text into a fixed buffer of `size` bytes, cut to fit and always ended.
void CopyCut(char* buffer, size_t size, const char* text);

// The documents path suffix: `client`/`ZpkRelativePath` as it was when the module was made.
const char* DocumentsSuffix();
void ReadDocumentsSuffix();

}  // namespace zubo::python::game3d
