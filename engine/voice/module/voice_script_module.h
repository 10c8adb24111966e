#pragma once

namespace zubo::voice {

// Creates the script module `voice` with its functions, play-state constants and the type
// `recognizer`, and makes the trampoline to the script play callback the voice module's play callback. False with the
// script exception set when the module cannot be made.
bool SetUpVoiceScriptSide();

// At the interpreter's shut-down: the script callback is dropped and the voice module's play
// callback cleared, so later playbacks report nothing; the recognizer objects are detached from
// their recognizers and let go.
void TearDownVoiceScriptSide();

}  // namespace zubo::voice
