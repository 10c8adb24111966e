#pragma once

namespace zubo::qavoice {

// Creates the script module `qavoice` over the bridge and, the first time, makes the voice listener
// and hands it to the client's window. False with the script exception set when the module cannot
// be made.
bool SetUpQaVoiceScriptSide();

// The interpreter ends: the bridge lets the script callbacks go while it still lives.
void TearDownQaVoiceScriptSide();

}  // namespace zubo::qavoice
