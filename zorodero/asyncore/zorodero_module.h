#pragma once

// Creates the script module "zorodero"; the program exports it by this name for the interpreter.
extern "C" __attribute__((visibility("default"))) void initzorodero();
