#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace zubo::world {

class ISceneDrawable;
class ISpaceObject;
class Model;

// How each visible object of a scene submits its draw items, worked out when it enters the scene. The
// frame asks for the objects of the view's render list, which keeps much the same order from frame to
// frame: answers are remembered by place in that list, so an unchanged list is read straight through
// rather than hashed object by object. Any change to the table forgets them.
class DrawnObjectTable {
public:
    struct Entry {
        Model* model = nullptr;
        ISceneDrawable* drawable = nullptr;
    };

    void Set(const ISpaceObject* object, const Entry& entry);
    void Erase(const ISpaceObject* object);
    // The object's entry, or an empty one for an object that draws nothing.
    Entry Find(const ISpaceObject* object) const;
    // Find for the object at `place` of the list being walked.
    Entry FindAt(size_t place, const ISpaceObject* object) {
        if (place < byPlace.size() && byPlace[place].object == object)
            return byPlace[place].entry;
        return Remember(place, object);
    }

private:
    Entry Remember(size_t place, const ISpaceObject* object);

    struct Remembered {
        const ISpaceObject* object = nullptr;
        Entry entry;
    };
    std::unordered_map<const ISpaceObject*, Entry> entries;
    std::vector<Remembered> byPlace;
};

}  // namespace zubo::world
