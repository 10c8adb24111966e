#pragma once

#include <Python.h>

#include <memory>

#include "engine/battle/battle_field.h"

namespace zubo::mapper {

// The module's one battlefield, which every module function but Create and Break works on. Only
// Create replaces it; it lives until the next Create (or the end of a call that holds it) or the
// end of the process. Main thread only.
class CurrentBattlefield {
public:
    static CurrentBattlefield& Instance();

    game::MapInterface* Get() { return field.get(); }
    // A hold on the current battlefield, for calls whose argument reading may run script code
    // that replaces it.
    std::shared_ptr<game::MapInterface> Share() const { return field; }

    // Builds the battlefield of "<data path>maps\<map type>.map" without roads. A map that cannot
    // be opened keeps the current one and fails without an exception of its own (null); a map the
    // battlefield rejects leaves none. Answers whether one is current now.
    PyObject* Create(const char* dataPath, const char* mapType, int mapLevel);

private:
    std::shared_ptr<game::MapInterface> field;
};

// The owners of the module's functions: the current battlefield, looked for after the arguments
// were read (none fails without an exception of its own), and the module itself.
struct CurrentFieldOwner {
    using Native = game::MapInterface;
    static constexpr bool kFindFirst = false;
    static game::MapInterface* Find(PyObject*) { return CurrentBattlefield::Instance().Get(); }
};

struct ModuleOwner {
    using Native = CurrentBattlefield;
    static constexpr bool kFindFirst = false;
    static CurrentBattlefield* Find(PyObject*) { return &CurrentBattlefield::Instance(); }
};

}  // namespace zubo::mapper
