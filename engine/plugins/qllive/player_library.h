#pragma once

// The player library "ZAvizOZIdezir.dll" in the folder "qllive_bin" beside the program: its path, the
// library and its entry are found on first use and kept for the process once found; what was not found
// is looked for again at the next use. Main thread.

namespace TAMLORN_QL {
class ZAvizOZIdezir;
class ZAvizOZIdezirCallback;
}  // namespace TAMLORN_QL

namespace zubo::qllive {

struct LibraryPlayer {
    // False when the library or its entry is not there (logged); no player is made then.
    bool reached = false;
    // The entry's answer, possibly null.
    TAMLORN_QL::ZAvizOZIdezir* player = nullptr;
};

LibraryPlayer CreateLibraryPlayer(TAMLORN_QL::ZAvizOZIdezirCallback* callback);

}  // namespace zubo::qllive
