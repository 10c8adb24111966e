#pragma once

namespace zubo::social {

// Creates the script module `social` with its constants and the type `channel`, and, the first
// time, makes the channel listener and hands it to the client's window. A type that cannot be
// readied stops the set-up there.
void SetUpScriptSide();

// Drops the cached channel object and the listener, and takes the listener off the window.
void TearDownScriptSide();

}  // namespace zubo::social
