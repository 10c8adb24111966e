#pragma once

#include <cstddef>
#include <vector>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::binding {

// A native object that boxes a script object.
class CustomBoxingHint {
public:
    virtual ~CustomBoxingHint() = default;
    // The type of the boxed script object; null when none is boxed.
    virtual PyTypeObject* GetBoxedType() const = 0;
};

// Boxed script objects are held by a strong reference.
struct ScriptObjectBoxingTraits {
    static void Hold(PyObject* object);
    static void Drop(PyObject* object);
};

template <typename Traits>
class CustomBoxing : public CustomBoxingHint {
public:
    ~CustomBoxing() override { SetBoxed(nullptr); }
    PyTypeObject* GetBoxedType() const override;
    PyObject* GetBoxed() const { return boxed; }
    // Takes a reference to the new object before dropping the old one, which may end it.
    void SetBoxed(PyObject* object) {
        Traits::Hold(object);
        PyObject* old = boxed;
        boxed = object;
        Traits::Drop(old);
    }

private:
    PyObject* boxed = nullptr;
};

extern template class CustomBoxing<ScriptObjectBoxingTraits>;

class GameObject;

class Component : public CustomBoxing<ScriptObjectBoxingTraits> {
public:
    // Leaves its owner's list, so that no list keeps a deleted component.
    ~Component() override;
    GameObject* owner = nullptr;
};

// Owns the components in its list.
class GameObject {
public:
    GameObject() = default;
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Room for one more entry: the capacity grows to max(capacity + 4, (count + 4) rounded down to 4).
    void Reserve();
    void Append(Component* component);
    void Forget(Component* component);
    size_t Count() const { return components.size(); }
    size_t Capacity() const { return components.capacity(); }
    Component* At(size_t index) const { return components[index]; }

    // The script object it is attached to, or null.
    PyObject* script = nullptr;

private:
    std::vector<Component*> components;
};

struct SceneBox {
    PyObject* script = nullptr;
};

}  // namespace zubo::binding
