// Linked into the test programs that start SDL2 (and with it, for some, the GTK thread). Not ours to free:
// the desktop-bus library that SDL2 starts keeps a read buffer past the end of the program, and a thread
// still waiting for a child at the end keeps its attributes. GTK, WebKit and the font and type libraries
// under them keep their caches and type data to the end of the process (their stacks end in the library
// itself, whose frames the fast unwinder cannot walk past).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:__pthread_attr_extension\n"
           "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libpango\nleak:libcairo.so\nleak:libharfbuzz.so\n"
           "leak:libwebkit2gtk-4.1.so\nleak:libjavascriptcoregtk-4.1.so\n";
}
