/*
 * Keeps the entries in a hash map and copies of looked-up answers in one vector per walk. Set, and
 * an Erase that removed something, clear those vectors, so no copy outlives a change to its entry.
 */
#include "engine/world/scene/drawn_object_table.h"

namespace zubo::world {

void DrawnObjectTable::Set(const ISpaceObject* object, const Entry& entry) {
    entries[object] = entry;
    Forget();
}

void DrawnObjectTable::Erase(const ISpaceObject* object) {
    if (entries.erase(object) != 0)
        Forget();
}

DrawnObjectTable::Entry DrawnObjectTable::Find(const ISpaceObject* object) const {
    const auto found = entries.find(object);
    return found != entries.end() ? found->second : Entry{};
}

DrawnObjectTable::Entry DrawnObjectTable::Remember(Walk walk, size_t place, const ISpaceObject* object) {
    std::vector<Remembered>& remembered = byPlace[walk];
    if (place >= remembered.size())
        remembered.resize(place + 1);
    // An empty answer is remembered too, which spares objects that draw nothing a repeated hash
    // lookup.
    remembered[place] = {object, Find(object)};
    return remembered[place].entry;
}

void DrawnObjectTable::Forget() {
    for (std::vector<Remembered>& remembered : byPlace)
        remembered.clear();
}

}  // namespace zubo::world
