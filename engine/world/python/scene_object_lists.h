#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/object_group.h"

typedef struct _object PyObject;

namespace zubo::world {

class ISpaceObject;
class Scene;

// The visitors the scene's list methods walk managers and groups with: each keeps the objects of the
// kinds in its mask (kind bits), and with `layersOnly` only those whose node hangs directly under one of
// the scene's layers (the default layer or a loaded scene file's), so not objects attached to others.
class KindCollector final : public IObjectQuery, public ObjectGroup::IVisitor {
public:
    KindCollector(uint32_t kinds, const Scene* layersOf) : kinds(kinds), layersOf(layersOf) {}
    bool Test(ISpaceObject* object) override;
    bool Visit(ISpaceObject* object) override { return Test(object); }
    std::vector<ISpaceObject*> found;

private:
    uint32_t kinds;
    const Scene* layersOf;
};

// Whether the object's node hangs directly under a layer of the scene.
bool IsLayerObject(const Scene& scene, ISpaceObject* object);

// A new list of the objects' wrappers, each of its kind; objects whose kind has no script type yet are
// left out. Null with the interpreter's error.
PyObject* WrappedList(const std::vector<ISpaceObject*>& objects, uint32_t kinds);

}  // namespace zubo::world
