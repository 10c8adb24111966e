#pragma once

namespace zubo::mirelui {

// Adds the script module "mirelui" ("Mirel2d UI System") to the interpreter: the shared font
// textures' count, mock touches, the live wrappers' report and the font-file and merged-sprite
// switches. False with the script exception set on failure. Main thread, interpreter lock held.
bool InitMirelUIScriptModule();

}  // namespace zubo::mirelui
