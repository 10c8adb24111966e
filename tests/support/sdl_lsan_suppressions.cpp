// Linked into the test programs that start SDL2. Not ours to free: the desktop-bus library that SDL2
// starts keeps a read buffer past the end of the program, and a thread still waiting for a child at the
// end keeps its attributes.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:__pthread_attr_extension\n"; }
