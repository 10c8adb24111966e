// world.model: meshes, sub-meshes, bounds and picking.
#include <Python.h>

#include <algorithm>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {

// Turns a script's index or name into a sub-mesh index. A negative result means the Python error
// is already set, so callers just return null; get_sub_material relies on this as well as the
// methods below.
int32_t SubMeshArgument(Model& model, PyObject* argument) {
    if (PyInt_Check(argument) || PyLong_Check(argument)) {
        const long index = PyInt_AsLong(argument);
        // -1 is both a possible argument and the conversion's failure mark. A real -1 goes on to
        // the range check and raises IndexError, while a long too big to convert keeps its own
        // OverflowError.
        if (index == -1 && PyErr_Occurred())
            return -1;
        // With 4 sub-meshes, 0 to 3 pass and 4 raises; negative indices do not count from the end
        // as they do in Python lists.
        if (index < 0 || index >= static_cast<long>(model.GetSubMeshCount())) {
            PyErr_SetString(PyExc_IndexError, "sub mesh index out of range!");
            return -1;
        }
        return static_cast<int32_t>(index);
    }
    if (PyString_Check(argument)) {
        const int32_t index = model.GetSubMeshIndex(PyString_AsString(argument));
        // An unknown name raises TypeError, not the IndexError of a bad index, so a script that
        // handles both has to catch both.
        if (index < 0)
            PyErr_SetString(PyExc_TypeError, "sub mesh name does not exists!");
        return index;
    }
    PyErr_SetString(PyExc_TypeError, "an int or string is required!");
    return -1;
}

// The check to make before AddMeshSource, which takes whatever is not a string to be a shared
// object.
bool IsMeshSource(PyObject* source) { return PyString_Check(source) || python::IsSharedObject(source); }

// Expects a source that IsMeshSource has accepted. A shared object holding some other kind of
// resource comes out of the dynamic_cast as null, and that null is what the model is given.
// Failure is reported by the result alone; no Python error is set here.
bool AddMeshSource(Model& model, PyObject* source) {
    bool added = false;
    if (PyString_Check(source))
        added = model.AddMeshFile(PyString_AsString(source));
    else
        added = model.AddMesh(dynamic_cast<MeshData*>(python::GetSharedObjectResource(source)));
    // The flag already reads true here, so the setter is called for its work on the model with the
    // new mesh in it, not to change the flag. A mesh that was not added skips this.
    if (added && model.GetAutoCutBones())
        model.SetAutoCutBones(true);
    return added;
}

namespace {

// Wide as a pointer because BoundsClosure packs the space into a property's closure.
constexpr intptr_t kBoundsLocalSpace = IModelBase::kModelSpace;
constexpr intptr_t kBoundsWorldSpace = IModelBase::kWorldSpace;

// The box keeps its minimum corner and half extents, not two corners: a minimum x of -1 with a
// half extent of 3 puts the centre at 2.
Vector3 CenterOf(const math3d::BoundingBox& box) { return box.min + box.halfExtents; }
// Takes the longest half extent, not the half diagonal: half extents (1, 2, 3) give 3, although
// the corners lie about 3.74 from the centre.
float RadiusOf(const math3d::BoundingBox& box) {
    return std::max({box.halfExtents.x, box.halfExtents.y, box.halfExtents.z});
}

// A source of the wrong type raises TypeError; one of the right type that the model does not add
// gives False without an error.
PyObject* AddMesh(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* source = nullptr;
    // A null model returns before the arguments are parsed and with no error set here: that is
    // left to GuardedModel, here and in the other methods.
    if (model == nullptr || !PyArg_ParseTuple(args, "O", &source))
        return nullptr;
    if (!IsMeshSource(source)) {
        PyErr_SetString(PyExc_TypeError, kMeshSourceRequired);
        return nullptr;
    }
    return PyBool_FromLong(AddMeshSource(*model, source));
}

// Answers with a four-item tuple in each case, so a script can unpack the result before it looks
// at the first item.
PyObject* HitByRay(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* start = nullptr;
    PyObject* direction = nullptr;
    // The "b" format writes an unsigned char, so this cannot be a bool or an int; values outside 0
    // to 255 raise OverflowError.
    unsigned char testFaces = 1;
    float param = 1.0f;
    PyObject* name = Py_None;
    if (model == nullptr || !PyArg_ParseTuple(args, "OO|bfO", &start, &direction, &testFaces, &param, &name))
        return nullptr;
    // The "O" format lets any object through, so both vectors are checked before ScriptVectorValue
    // reads them.
    if (!IsScriptVector(start) || !IsScriptVector(direction)) {
        PyErr_SetString(PyExc_TypeError, "two math3d.vector is required!");
        return nullptr;
    }
    // A static model tests every segment with the full ray: the name and the parameter are the skinned
    // model's.
    Model::RayPick pick;
    pick.param = param;
    // None leaves the name at its default. Anything that is not a string makes PyString_AsString
    // return null with its own TypeError set. The text belongs to the argument object, which
    // outlives the pick.
    if (name != Py_None && (pick.animName = PyString_AsString(name)) == nullptr)
        return nullptr;
    float t = 1.0f;
    int32_t subMesh = -1;
    int32_t triangle = -1;
    if (!model->HitByRayAt(ScriptVectorValue(start), ScriptVectorValue(direction), t, testFaces != 0, &subMesh,
                           &triangle, nullptr, pick))
        return Py_BuildValue("(OOOO)", Py_None, Py_None, Py_None, Py_None);
    // Without the face test only the fact of a hit is passed on; the distance and both indices are
    // left out.
    if (testFaces == 0)
        return Py_BuildValue("(OOOO)", Py_True, Py_None, Py_None, Py_None);
    return Py_BuildValue("(Ofii)", Py_True, static_cast<double>(t), subMesh, triangle);
}

PyObject* GetSubMeshCount(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(model->GetSubMeshCount()) : nullptr;
}

PyObject* GetSegmentCount(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(model->GetSegmentCount()) : nullptr;
}

// Does no range check of its own: a null name from the model is what marks a bad index. The error
// is ValueError, where SubMeshArgument raises IndexError.
PyObject* GetSubMeshName(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    int index = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    const char* name = model->GetSubMeshName(index);
    if (name == nullptr) {
        PyErr_SetString(PyExc_ValueError, "sub mesh index out of range!");
        return nullptr;
    }
    return PyString_FromString(name);
}

PyObject* GetSegmentFilename(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    int index = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    // Checked before the call because the file name goes straight to PyString_FromString, which
    // must not be given null. With 3 segments, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(model->GetSegmentCount())) {
        PyErr_SetString(PyExc_ValueError, "segment index out of range!");
        return nullptr;
    }
    return PyString_FromString(model->GetSegmentFilename(index));
}

PyObject* GetFilePath(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyString_FromString(model->GetFilename().c_str()) : nullptr;
}

// The one file-name argument; null with the error raised.
const char* FilenameArgument(PyObject* args) {
    // The returned text lives inside this borrowed object, so it is good only as long as the
    // caller's argument tuple.
    PyObject* name = nullptr;
    if (!PyArg_ParseTuple(args, "O", &name))
        return nullptr;
    if (!PyString_Check(name)) {
        PyErr_SetString(PyExc_TypeError, "filename must be string");
        return nullptr;
    }
    return PyString_AsString(name);
}

PyObject* GetMeshByName(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    // One null covers both failures, no model and a bad argument, so the next line needs a single
    // test and uses the model only when there is one.
    const char* name = model != nullptr ? FilenameArgument(args) : nullptr;
    // The model's index is returned as it is: an unknown file gives a number and no exception,
    // unlike the mesh arguments of the material methods.
    return name != nullptr ? PyInt_FromLong(model->GetMeshByName(name)) : nullptr;
}

PyObject* GetSubMeshByName(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    const char* name = model != nullptr ? FilenameArgument(args) : nullptr;
    return name != nullptr ? PyInt_FromLong(model->GetSubMeshByName(name)) : nullptr;
}

// A name without sub-meshes gives an empty list, not an error.
PyObject* GetSubMeshListByName(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    const char* name = model != nullptr ? FilenameArgument(args) : nullptr;
    if (name == nullptr)
        return nullptr;
    std::vector<int32_t> indices;
    model->GetSubMeshListByName(indices, name);
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(indices.size()));
    // SET_ITEM takes over each new integer, so none is released here. The null test sits in the
    // loop condition so that a failed list allocation skips the filling and returns null with its
    // error set.
    for (size_t i = 0; list != nullptr && i < indices.size(); ++i)
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), PyInt_FromLong(indices[i]));
    return list;
}

PyObject* GetSubMeshVisible(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* argument = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "O", &argument))
        return nullptr;
    const int32_t index = SubMeshArgument(*model, argument);
    // A negative index already carries the error from SubMeshArgument, so null is enough.
    return index >= 0 ? PyBool_FromLong(model->GetSubMeshVisible(index)) : nullptr;
}

// The values 0 to 2 are also the low part of the property closures. They must stay below 4, or a
// part would spill into the space.
enum class BoundsPart { kCenter, kRadius, kBox };

PyObject* BoundsValue(const math3d::BoundingBox& box, BoundsPart part) {
    switch (part) {
        case BoundsPart::kCenter:
            return NewScriptVector(CenterOf(box));
        case BoundsPart::kRadius:
            return PyFloat_FromDouble(RadiusOf(box));
        case BoundsPart::kBox:
            // Leaves the switch for the return below it, so that the function ends in a return for
            // whatever value arrives.
            break;
    }
    return NewScriptVector(box.halfExtents);
}

// The common body of the three sub-mesh bounds methods. The part only picks what is read from the
// box; the space, model space when left out, decides which box the model fills in.
PyObject* SubMeshBounds(PyObject* self, PyObject* args, BoundsPart part) {
    Model* model = GuardedModel(self);
    PyObject* argument = nullptr;
    int space = IModelBase::kModelSpace;
    if (model == nullptr || !PyArg_ParseTuple(args, "O|i", &argument, &space))
        return nullptr;
    const int32_t index = SubMeshArgument(*model, argument);
    if (index < 0)
        return nullptr;
    math3d::BoundingBox box;
    model->GetSubMeshBoundingVolume(index, space, box);
    return BoundsValue(box, part);
}

// Method table entries have no closure to carry the part, so each script method gets its own small
// function, while the properties share GetBounds.
PyObject* GetSubMeshCenter(PyObject* self, PyObject* args) { return SubMeshBounds(self, args, BoundsPart::kCenter); }
PyObject* GetSubMeshRadius(PyObject* self, PyObject* args) { return SubMeshBounds(self, args, BoundsPart::kRadius); }
PyObject* GetSubMeshBox(PyObject* self, PyObject* args) { return SubMeshBounds(self, args, BoundsPart::kBox); }

PyObject* GetGeometryInfo(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    model->GetGeometryInfo(vertices, triangles);
    return Py_BuildValue("(II)", vertices, triangles);
}

PyObject* GetVertexCount(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(model->GetVertexCount()) : nullptr;
}

PyObject* GetIndexCount(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(model->GetIndexCount()) : nullptr;
}

PyObject* GetVertexBounding(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    math3d::BoundingBox box;
    model->GetVertexBounding(box);
    // Each step runs only if the one before it worked, so the first failure falls through as null
    // with its error still set. PyTuple_Pack takes references of its own, hence both vectors are
    // released on success as well as on failure.
    PyObject* center = NewScriptVector(CenterOf(box));
    PyObject* extent = center != nullptr ? NewScriptVector(box.halfExtents) : nullptr;
    PyObject* pair = extent != nullptr ? PyTuple_Pack(2, center, extent) : nullptr;
    Py_XDECREF(center);
    Py_XDECREF(extent);
    return pair;
}

// The properties' closure holds the space and the part: space × 4 + part.
PyObject* GetBounds(PyObject* self, void* closure) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    // Undoes BoundsClosure: the quotient by 4 is the space and the remainder the part. A code of 5
    // reads as space 1 and part 1, the radius.
    const auto code = reinterpret_cast<intptr_t>(closure);
    math3d::BoundingBox box;
    model->GetBoundingVolume(static_cast<int32_t>(code / 4), box);
    return BoundsValue(box, static_cast<BoundsPart>(code % 4));
}

// Must match the decoding in GetBounds: a change of the factor 4 here needs the same change there.
// The space must not be negative, since division and remainder would then no longer give back the
// two values.
void* BoundsClosure(intptr_t space, BoundsPart part) {
    return reinterpret_cast<void*>(space * 4 + static_cast<intptr_t>(part));
}

PyObject* HasPicker(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong(model->HasPicker()) : nullptr;
}

PyObject* GetPickType(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(model->GetPickType()) : nullptr;
}

int SetPickType(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    // Python calls a setter with a null value for `del`, so this must come before the value is
    // converted.
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "pick_type cannot be deleted");
        return -1;
    }
    const long type = PyInt_AsLong(value);
    // Only -1 together with a pending error is a failure, since -1 alone is also an ordinary
    // conversion result.
    if (type == -1 && PyErr_Occurred())
        return -1;
    model->SetPickType(static_cast<uint32_t>(type));
    return 0;
}

PyObject* GetPickable(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong(model->IsPickable()) : nullptr;
}

int SetPickable(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "pickable cannot be deleted");
        return -1;
    }
    model->SetPickable(value == Py_True);
    return 0;
}

// The flag has to fit the function: those that parse arguments need METH_VARARGS, because under
// METH_NOARGS Python passes null in place of the tuple. The row of nulls ends the table, so new
// methods go above it.
const PyMethodDef kModelMeshMethods[] = {
    {"add_mesh", AddMesh, METH_VARARGS, "add_mesh(path): adds the mesh file to the model."},
    {"hit_by_ray", HitByRay, METH_VARARGS,
     "hit_by_ray(p0, dir, test_faces=True, param=1.0, name=None): (True, t, sub_idx, tri_idx) for a triangle "
     "hit, (True, None, None, None) for a bounds hit, four Nones for none."},
    {"get_submesh_count", GetSubMeshCount, METH_NOARGS, "get_submesh_count(): the sub-meshes of all segments."},
    {"get_submesh_name", GetSubMeshName, METH_VARARGS, "get_submesh_name(sub_idx): the sub-mesh's name."},
    {"get_segment_count", GetSegmentCount, METH_NOARGS, "get_segment_count(): the mesh files of the model."},
    {"get_segment_filename_by_idx", GetSegmentFilename, METH_VARARGS,
     "get_segment_filename_by_idx(idx): the mesh file of that segment."},
    {"get_file_path", GetFilePath, METH_NOARGS, "get_file_path(): the model's file."},
    {"get_mesh_by_name", GetMeshByName, METH_VARARGS, "get_mesh_by_name(filename): the segment's index, -1."},
    {"get_submesh_by_name", GetSubMeshByName, METH_VARARGS,
     "get_submesh_by_name(filename): the first sub-mesh of that file, -1."},
    {"get_submesh_list_by_name", GetSubMeshListByName, METH_VARARGS,
     "get_submesh_list_by_name(filename): the sub-meshes of that file."},
    {"get_submesh_visible", GetSubMeshVisible, METH_VARARGS, "get_submesh_visible(submesh): index or name."},
    {"get_submesh_center", GetSubMeshCenter, METH_VARARGS,
     "get_submesh_center(submesh, space_type=SPACE_TYPE_LOCAL): the centre of its bounds."},
    {"get_submesh_bounding_radius", GetSubMeshRadius, METH_VARARGS,
     "get_submesh_bounding_radius(submesh, space_type=SPACE_TYPE_LOCAL): the largest half extent."},
    {"get_submesh_bounding_box", GetSubMeshBox, METH_VARARGS,
     "get_submesh_bounding_box(submesh, space_type=SPACE_TYPE_LOCAL): the half extents."},
    {"has_picker", HasPicker, METH_NOARGS, "has_picker(): whether the model has a picker body."},
    {"get_geometry_info", GetGeometryInfo, METH_NOARGS, "get_geometry_info(): (vertices, triangles) of all segments."},
    {"get_vertex_count", GetVertexCount, METH_NOARGS, "get_vertex_count(): the current segment's vertices."},
    {"get_index_count", GetIndexCount, METH_NOARGS, "get_index_count(): the current segment's indices."},
    {"get_vertex_bounding", GetVertexBounding, METH_NOARGS,
     "get_vertex_bounding(): (centre, half extents) of the vertex positions."},
    {nullptr, nullptr, 0, nullptr},
};

// Rows with a null setter are read only. The bounds rows differ only in their closure, and
// GetBounds would decode a forgotten one as space 0 and the centre. The casts are there because
// Python 2 declares these text fields as plain char pointers.
const PyGetSetDef kModelMeshProperties[] = {
    {const_cast<char*>("center"), GetBounds, nullptr, const_cast<char*>("The bounds' centre, local."),
     BoundsClosure(kBoundsLocalSpace, BoundsPart::kCenter)},
    {const_cast<char*>("bounding_radius"), GetBounds, nullptr, const_cast<char*>("The largest half extent, local."),
     BoundsClosure(kBoundsLocalSpace, BoundsPart::kRadius)},
    {const_cast<char*>("bounding_box"), GetBounds, nullptr, const_cast<char*>("The half extents, local."),
     BoundsClosure(kBoundsLocalSpace, BoundsPart::kBox)},
    {const_cast<char*>("center_w"), GetBounds, nullptr, const_cast<char*>("The bounds' centre, world."),
     BoundsClosure(kBoundsWorldSpace, BoundsPart::kCenter)},
    {const_cast<char*>("bounding_radius_w"), GetBounds, nullptr, const_cast<char*>("The largest half extent, world."),
     BoundsClosure(kBoundsWorldSpace, BoundsPart::kRadius)},
    {const_cast<char*>("bounding_box_w"), GetBounds, nullptr, const_cast<char*>("The half extents, world."),
     BoundsClosure(kBoundsWorldSpace, BoundsPart::kBox)},
    {const_cast<char*>("pickable"), GetPickable, SetPickable,
     const_cast<char*>("Whether the scene's picking finds the model."), nullptr},
    {const_cast<char*>("pick_type"), GetPickType, SetPickType,
     const_cast<char*>("1 picker body, 2 bounding sphere and box, 3 triangles."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const PyMethodDef* ModelMeshMethods() { return kModelMeshMethods; }
// BoundsClosure is not constexpr, so the table may be filled during start-up; a static initialiser
// in another source file should not count on its contents.
const PyGetSetDef* ModelMeshProperties() { return kModelMeshProperties; }

}  // namespace zubo::world
