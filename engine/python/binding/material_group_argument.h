#pragma once

// The material-group arguments of the engine's script functions, converted in one place: None (no
// group), a render.material_group (the one group data it draws from), a render.material_group_data, or a
// game3d shared object holding a loaded material-group resource (no group while it holds nothing).
#include <utility>

#include "engine/python/bind/converters.h"

namespace zubo::render {
class IMaterialGroup;
class IMaterialGroupData;
}  // namespace zubo::render

namespace zubo::python {

// One counted reference to group data, or none.
class MaterialGroupDataRef {
public:
    MaterialGroupDataRef() = default;
    // Takes over the caller's reference.
    static MaterialGroupDataRef Adopt(render::IMaterialGroupData* data);
    // Takes a reference of its own.
    static MaterialGroupDataRef Share(render::IMaterialGroupData* data);
    MaterialGroupDataRef(const MaterialGroupDataRef& other);
    MaterialGroupDataRef(MaterialGroupDataRef&& other) noexcept : data(std::exchange(other.data, nullptr)) {}
    MaterialGroupDataRef& operator=(MaterialGroupDataRef other) noexcept {
        std::swap(data, other.data);
        return *this;
    }
    ~MaterialGroupDataRef();

    render::IMaterialGroupData* Get() const { return data; }

private:
    render::IMaterialGroupData* data = nullptr;
};

// The argument's group data; false with TypeError "a render.material_group is required!" for any other
// object, for a shared object whose resource is no loaded material group (the renderer logs one that is
// not loaded) and for a render.material_group that does not draw from exactly one group data.
bool ReadMaterialGroupArgument(PyObject* value, MaterialGroupDataRef& out);

// A new render.material_group over a group of its own made from the data; None for null data.
PyObject* NewScriptMaterialGroupOfData(render::IMaterialGroupData* data);

}  // namespace zubo::python

namespace zubo::python::bind {

// Arguments only: every object is looked at, the wrong ones refused as ReadMaterialGroupArgument says.
template <>
struct Converter<MaterialGroupDataRef> {
    static const char* Name() { return "render.material_group"; }
    static bool Accepts(PyObject*) { return true; }
    static bool Read(PyObject* value, MaterialGroupDataRef& out) { return ReadMaterialGroupArgument(value, out); }
};

}  // namespace zubo::python::bind
