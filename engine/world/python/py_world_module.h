#pragma once

namespace zubo::world {

// Makes the script module `world`: its constants, the script types built so far (space objects and
// scenes) and the functions of the current scene. False, with the interpreter's error, when the
// module or a type cannot be made. Main thread, under the interpreter lock.
bool InitWorldModule();

}  // namespace zubo::world
