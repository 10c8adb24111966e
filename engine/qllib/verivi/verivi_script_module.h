#pragma once

namespace zubo::qlmini {

// Creates the script module `verivi` over the mini application; false with the script
// exception set.
bool CreateVeriviScriptModule();

}  // namespace zubo::qlmini
