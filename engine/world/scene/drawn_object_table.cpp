#include "engine/world/scene/drawn_object_table.h"

namespace zubo::world {

void DrawnObjectTable::Set(const ISpaceObject* object, const Entry& entry) {
    entries[object] = entry;
    byPlace.clear();
}

void DrawnObjectTable::Erase(const ISpaceObject* object) {
    if (entries.erase(object) != 0)
        byPlace.clear();
}

DrawnObjectTable::Entry DrawnObjectTable::Find(const ISpaceObject* object) const {
    const auto found = entries.find(object);
    return found != entries.end() ? found->second : Entry{};
}

DrawnObjectTable::Entry DrawnObjectTable::Remember(size_t place, const ISpaceObject* object) {
    if (place >= byPlace.size())
        byPlace.resize(place + 1);
    byPlace[place] = {object, Find(object)};
    return byPlace[place].entry;
}

}  // namespace zubo::world
