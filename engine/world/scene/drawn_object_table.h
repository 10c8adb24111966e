#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace zubo::world {

class ISceneDrawable;
class ISpaceObject;
class IVisibleObject;
class Model;

// How each visible object of a scene submits its draw items, worked out when it enters the scene. The
// frame walks the view's lists (the visible objects for their lights, the render list to draw), which keep
// much the same order from frame to frame: answers are remembered by place in each list, so an unchanged
// list is read straight through rather than hashed object by object. Any change to the table forgets them.
class DrawnObjectTable {
public:
    struct Entry {
        Model* model = nullptr;
        ISceneDrawable* drawable = nullptr;
        // The object as a visible object, kept so that a frame's walk need not ask it.
        IVisibleObject* visible = nullptr;
    };

    void Set(const ISpaceObject* object, const Entry& entry);
    void Erase(const ISpaceObject* object);
    // The object's entry, or an empty one for an object that draws nothing.
    Entry Find(const ISpaceObject* object) const;
    // The lists a frame walks, each remembered apart.
    enum Walk : size_t { kRenderList, kVisibleList, kInstancedList, kWalks };
    // Find for the object at `place` of the list being walked.
    Entry FindAt(size_t place, const ISpaceObject* object, Walk walk = kRenderList) {
        const std::vector<Remembered>& remembered = byPlace[walk];
        if (place < remembered.size() && remembered[place].object == object)
            return remembered[place].entry;
        return Remember(walk, place, object);
    }

    // Asks memory for what submitting the object at `place` reads first (its model or drawable part, as
    // remembered; the object itself when nothing is), so that a walk a few turns behind finds it at hand.
    void PrefetchAt(size_t place, const ISpaceObject* object, Walk walk = kRenderList) const {
        const std::vector<Remembered>& remembered = byPlace[walk];
        const void* first = object;
        if (place < remembered.size() && remembered[place].object == object) {
            const Entry& entry = remembered[place].entry;
            first = entry.model != nullptr ? static_cast<const void*>(entry.model)
                                           : static_cast<const void*>(entry.drawable);
        }
        if (first != nullptr)
            __builtin_prefetch(first);
    }

private:
    Entry Remember(Walk walk, size_t place, const ISpaceObject* object);
    void Forget();

    struct Remembered {
        const ISpaceObject* object = nullptr;
        Entry entry;
    };
    std::unordered_map<const ISpaceObject*, Entry> entries;
    std::vector<Remembered> byPlace[kWalks];
};

}  // namespace zubo::world
