#pragma once

#include "engine/game/i_library_loader.h"

namespace zubo::pycrypto {

// The "init_plugin" entry of the built-in "pycrypto.dll": creates the cipher and hash modules once,
// stores each in its package's dictionary, and returns the same plug-in record on every call. The
// table lookup it is given is not used: the modules are linked in.
void* InitPlugin(game::ScriptApiFunction api);

}  // namespace zubo::pycrypto
