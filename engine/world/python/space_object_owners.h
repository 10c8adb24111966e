#pragma once

// Where the methods and properties of world.space_object and world.visibleobject find their target,
// each raising its own error for a wrapper whose object is gone and for an object without a scene
// node (methods and setters say "has", getters "have").
typedef struct _object PyObject;

namespace zubo::world {

class ISpaceObject;
class IVisibleObject;
class SpaceNode;

struct SpaceObjectMethodOwner {
    using Native = ISpaceObject;
    static constexpr bool kFindFirst = true;
    static ISpaceObject* Find(PyObject* self);
};

struct SpaceNodeMethodOwner {
    using Native = SpaceNode;
    static constexpr bool kFindFirst = true;
    static SpaceNode* Find(PyObject* self);
};

struct SpaceObjectPropertyOwner {
    using Native = ISpaceObject;
    static ISpaceObject* Find(PyObject* self);
};

struct SpaceNodePropertyOwner {
    using Native = SpaceNode;
    static SpaceNode* Find(PyObject* self);
    static SpaceNode* FindToWrite(PyObject* self);
};

struct VisibleObjectPropertyOwner {
    using Native = IVisibleObject;
    static IVisibleObject* Find(PyObject* self);
};

}  // namespace zubo::world
