#pragma once

// Creates the script module "telepat"; the program exports it by this name for the interpreter.
extern "C" __attribute__((visibility("default"))) void inittelepat();
