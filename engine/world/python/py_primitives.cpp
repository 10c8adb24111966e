/*
 * Lets scripts build and draw their own triangles, quads, lines and points as an object in a
 * scene. Construction makes the object in a given scene and binds it to the Python wrapper. A
 * builder then reads a list of vertices, restarts the mesh in a layout chosen from the first one,
 * writes packed records and uploads them. Most calls go through PrimitivesOwner, which turns away
 * a wrapper whose object is gone, so the functions behind it use the object unchecked. The
 * position mode and default colour live in the wrapper and affect vertices written later.
 */
#include "engine/world/python/py_primitives.h"

#include <Python.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/script_technique.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/script_prim_vertex.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/render/i_material.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/render_state_cache.h"
#include "engine/world/objects/prim_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {
namespace primitives_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

// Static storage that AddPrimitivesType fills in. Until that has succeeded the flag below stays
// false and PrimitivesScriptType hands out null.
PyTypeObject g_primitivesType;
bool g_primitivesMade = false;

constexpr const char* kAccessViolation = "Access violation to primitives!";

// The wrapper: the drawn object's head, then what the builders write with.
struct PyPrimitives {
    // Must stay the first member: the same pointer is used as a PyObject, as a PySpaceObject by
    // the shared code and as a PyPrimitives here.
    PySpaceObject head;
    // Held so that the object's texture and technique live as long as the script gave them.
    PyObject* texture;
    // Both are owned references, null until a script sets them. Hold replaces them and
    // ReleasePrimitives drops them.
    PyObject* technique;
    // The colour of strip vertices given without one.
    uint32_t color;
    // Screen positions (with rhw) in the records the builders write.
    bool transformed;
};

// An unchecked cast, valid just for instances of g_primitivesType, whose basicSize reserves the
// extra fields.
PyPrimitives& Wrapper(PyObject* self) { return *reinterpret_cast<PyPrimitives*>(self); }

// Looks the object up anew at each call instead of caching it, since the scene object can be
// destroyed while a script still holds the wrapper.
IPrimObject* ObjectOf(PyPrimitives& wrapper) { return PrimObjectOfScript(reinterpret_cast<PyObject*>(&wrapper)); }

// Dereferences without a check, so it may be called only after PrimitivesOwner::Find has accepted
// the wrapper.
render::IPrimitives& PrimitivesOf(PyPrimitives& wrapper) { return *ObjectOf(wrapper)->GetPrimitives(); }

// Methods raise TypeError for a destroyed object, properties AttributeError.
template <PyObject** Error>
struct PrimitivesOwner {
    using Native = PyPrimitives;
    // The template takes the address of the exception pointer, as the exception object itself is
    // known only at run time and could not be a template argument.
    static constexpr bool kFindFirst = true;
    static PyPrimitives* Find(PyObject* self) {
        // This is the guard the other functions rely on. It returns the wrapper rather than the
        // object because the builders also need its colour and position mode.
        if (PrimObjectOfScript(self) == nullptr) {
            PyErr_SetString(*Error, kAccessViolation);
            return nullptr;
        }
        return &Wrapper(self);
    }
};
using MethodOwner = PrimitivesOwner<&PyExc_TypeError>;
using PropertyOwner = PrimitivesOwner<&PyExc_AttributeError>;

// A diffuse colour is part of both layouts, which is why each vertex must get a colour from
// somewhere before its record is written.
uint32_t UntexturedLayout(bool transformed) {
    return (transformed ? render::kLayoutPositionT : render::kLayoutPosition) | render::kLayoutDiffuse;
}

// One pair of texture coordinates: bit 8 of the pair count.
uint32_t TexturedLayout(bool transformed) { return UntexturedLayout(transformed) | 0x100; }

// Starts the object over as one stream of the type in the layout, room for the counts (-1: from the
// other); false when it has no room for the vertices asked.
bool SetUp(PyPrimitives& wrapper, uint32_t type, uint32_t layout, int32_t primitives, int32_t vertices,
           uint32_t lastVertex) {
    // The old buffers go first, and type, stream count and layout are set before Allocate, which
    // needs them to size the new storage. Two triangles arrive as 2 primitives, -1 vertices and
    // last vertex 5. A strip of four points arrives as -1 primitives, 4 vertices and last vertex
    // 3.
    IPrimObject& object = *ObjectOf(wrapper);
    render::IPrimitives& mesh = *object.GetPrimitives();
    mesh.ReleaseBuffers();
    mesh.SetPrimitiveType(type);
    mesh.SetStreamCount(1);
    mesh.SetLayout(layout);
    object.Allocate(primitives, vertices, 1, false);
    // Allocate's outcome is judged by its effect: if the last vertex wanted can be reached, so can
    // those before it.
    return mesh.GetVertex(lastVertex) != nullptr;
}

void CommitStreams(render::IPrimitives& mesh) {
    for (uint32_t stream = 0; stream < mesh.GetStreamCount(); ++stream)
        mesh.UploadStream(stream);
}

// Two kinds of failure meet here: an item that is no vertex at all gets its message here, while a
// malformed one relies on ReadScriptPrimVertex for the error.
bool ReadVertexItem(PyObject* item, ScriptPrimVertex& vertex) {
    if (!IsScriptPrimVertex(item)) {
        PyErr_SetString(PyExc_TypeError, "The item must be a tuple or math3d.vector!");
        return false;
    }
    return ReadScriptPrimVertex(item, vertex);
}

// A list of primitive tuples, each its V vertices then the colour of vertices given without one.
template <uint32_t Type, Py_ssize_t V>
PyObject* BuildList(PyPrimitives& wrapper, PyObject* list) {
    // Works in one pass: check the primitive, read a vertex, set the mesh up on the very first,
    // settle the colour, write the record.
    if (!PyList_Check(list)) {
        PyErr_SetString(PyExc_TypeError, "The value must be a list!");
        return nullptr;
    }
    render::IPrimitives& mesh = PrimitivesOf(wrapper);
    const Py_ssize_t count = PyList_GET_SIZE(list);
    // Stays false until SetUp has found room. Without room the loop still checks the items and
    // raises for bad ones, but writes no vertex.
    bool room = false;
    uint32_t layout = 0;
    ScriptPrimVertex vertex;
    // Declared outside the loop so that one buffer serves all the records.
    std::vector<uint8_t> record;
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* primitive = PyList_GET_ITEM(list, i);
        if (!PyTuple_Check(primitive)) {
            PyErr_SetString(PyExc_TypeError, "The item must be a tuple!");
            return nullptr;
        }
        // A longer tuple is fine: the item after the V vertices is the shared colour. For a
        // triangle that is item 3.
        if (PyTuple_GET_SIZE(primitive) < V) {
            PyErr_SetString(PyExc_TypeError, "The vert count is not correct!");
            return nullptr;
        }
        for (Py_ssize_t j = 0; j < V; ++j) {
            if (!ReadVertexItem(PyTuple_GET_ITEM(primitive, j), vertex))
                return nullptr;
            // Setup waits until the first vertex has been read, because its texture coordinates
            // decide the layout for the whole list. It also means that a bad first vertex leaves
            // the old geometry in place. Two quads ask for last vertex 2 * 4 - 1 = 7.
            if (i == 0 && j == 0) {
                layout = vertex.textured ? TexturedLayout(wrapper.transformed) : UntexturedLayout(wrapper.transformed);
                room =
                    SetUp(wrapper, Type, layout, static_cast<int32_t>(count), -1, static_cast<uint32_t>(count * V - 1));
            }
            uint32_t color = vertex.color;
            if (!vertex.hasColor) {
                // The shared colour is demanded only when a vertex lacks its own, so (v0, v1, v2)
                // is enough if all three carry one.
                if (PyTuple_GET_SIZE(primitive) <= V) {
                    PyErr_SetString(PyExc_IndexError, "tuple index out of range");
                    return nullptr;
                }
                // A value that is no unsigned word ends the build. The null return relies on the
                // converter having raised the error.
                if (!ScriptUnsignedWord(PyTuple_GET_ITEM(primitive, V), color))
                    return nullptr;
            }
            if (room) {
                WritePrimRecord(layout, vertex, color, record);
                // Vertices are stored flat, primitive after primitive: corner 2 of the second
                // triangle goes to 1 * 3 + 2 = 5.
                mesh.SetVertex(static_cast<uint32_t>(i * V + j), record.data());
            }
        }
    }
    // One upload after the loop covers all the vertices, as SetUp makes a single stream. An empty
    // list never reaches SetUp, so the geometry stays and is simply uploaded again.
    mesh.UploadStream(0);
    Py_RETURN_NONE;
}

// A list of vertex tuples, each given its colour or the wrapper's.
template <uint32_t Type>
PyObject* BuildStrip(PyPrimitives& wrapper, PyObject* list) {
    // Differs from BuildList in that the list is flat: neighbouring vertices share primitives, so
    // there is no tuple around them to hold a common colour.
    if (!PyList_Check(list)) {
        PyErr_SetString(PyExc_TypeError, "The value must be a list!");
        return nullptr;
    }
    render::IPrimitives& mesh = PrimitivesOf(wrapper);
    const Py_ssize_t count = PyList_GET_SIZE(list);
    uint32_t layout = 0;
    ScriptPrimVertex vertex;
    std::vector<uint8_t> record;
    for (Py_ssize_t k = 0; k < count; ++k) {
        if (!ReadVertexItem(PyList_GET_ITEM(list, k), vertex))
            return nullptr;
        // As in BuildList, the first vertex fixes the layout for all. Here the vertex count is
        // known and the primitive count is passed as -1. Inside the loop count is at least 1, so
        // count - 1 cannot wrap below zero.
        if (k == 0) {
            layout = vertex.textured ? TexturedLayout(wrapper.transformed) : UntexturedLayout(wrapper.transformed);
            if (!SetUp(wrapper, Type, layout, -1, static_cast<int32_t>(count), static_cast<uint32_t>(count - 1)))
                break;
        }
        // The vertex's own colour wins, and the one from set_color fills in otherwise.
        WritePrimRecord(layout, vertex, vertex.hasColor ? vertex.color : wrapper.color, record);
        mesh.SetVertex(static_cast<uint32_t>(k), record.data());
    }
    CommitStreams(mesh);
    Py_RETURN_NONE;
}

// set_vert(index, x, y, z[, colour][, u, v][, nx, ny, nz]): one vertex rewritten in the object's own
// layout; a colour left out is the wrapper's, a normal left out zero.
PyObject* SetVert(PyPrimitives& wrapper, PyObject* args) {
    // The number of arguments alone picks the form: after the index and position, one more is a
    // colour, two are u and v, three are a colour with u and v, and six add the normal. Totals of
    // 8 and 9 match no form and raise.
    unsigned int index = 0;
    ScriptPrimVertex vertex;
    Vector3& p = vertex.position;
    Vector3& n = vertex.normal;
    // Set before parsing, because the forms with 4 and 6 arguments carry no colour and must find
    // the default already in place.
    vertex.color = wrapper.color;
    bool parsed = false;
    switch (PyTuple_GET_SIZE(args)) {
        case 4:
            parsed = PyArg_ParseTuple(args, "Ifff", &index, &p.x, &p.y, &p.z) != 0;
            break;
        case 5:
            parsed = PyArg_ParseTuple(args, "IfffI", &index, &p.x, &p.y, &p.z, &vertex.color) != 0;
            break;
        case 6:
            parsed = PyArg_ParseTuple(args, "Ifffff", &index, &p.x, &p.y, &p.z, &vertex.u, &vertex.v) != 0;
            break;
        case 7:
            parsed =
                PyArg_ParseTuple(args, "IfffIff", &index, &p.x, &p.y, &p.z, &vertex.color, &vertex.u, &vertex.v) != 0;
            break;
        case 10:
            parsed = PyArg_ParseTuple(args, "IfffIfffff", &index, &p.x, &p.y, &p.z, &vertex.color, &vertex.u, &vertex.v,
                                      &n.x, &n.y, &n.z) != 0;
            break;
        default:
            PyErr_SetString(PyExc_TypeError, "The vert count is not correct!");
            return nullptr;
    }
    if (!parsed)
        return nullptr;
    render::IPrimitives& mesh = PrimitivesOf(wrapper);
    // The "I" format does not check for overflow, so an index of -1 arrives as 4294967295. This
    // lookup is what catches it, along with an index past the end or a mesh that was never built.
    if (mesh.GetVertex(index) == nullptr) {
        PyErr_SetString(PyExc_ValueError, "The vert index is out of range!");
        return nullptr;
    }
    std::vector<uint8_t> record;
    // The layout comes from the mesh and not from the wrapper's transformed switch, which may have
    // changed since the build. A record in another layout would not match its neighbours.
    WritePrimRecord(mesh.GetStreamLayout(0), vertex, vertex.color, record);
    mesh.SetVertex(index, record.data());
    // Each call uploads the stream again, so changing many vertices this way costs one upload
    // apiece, where a builder does one for the list.
    mesh.UploadStream(0);
    Py_RETURN_NONE;
}

// Drops the reference held in the slot and holds the new one.
void Hold(PyObject*& slot, PyObject* value) {
    // The new reference is taken before the old one is dropped. If both are the same object,
    // dropping first could destroy it. Py_XSETREF also stores the new value before the release, so
    // code run by a destructor finds a valid slot.
    Py_INCREF(value);
    Py_XSETREF(slot, value);
}

PyObject* SetTexture(PyPrimitives& wrapper, int stage, PyObject* texture) {
    // The type check guards GetScriptTexture below, which unwraps the Python object into the
    // engine's texture.
    if (!python::render_texture_Check(texture)) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    Hold(wrapper.texture, texture);
    PrimitivesOf(wrapper).SetTexture(static_cast<uint32_t>(stage), python::GetScriptTexture(texture));
    Py_RETURN_NONE;
}

// The object draws with a material of the technique from now on.
PyObject* SetTechnique(PyPrimitives& wrapper, PyObject* technique) {
    if (!python::render_technique_Check(technique)) {
        PyErr_SetString(PyExc_TypeError, "a render.technique is required!");
        return nullptr;
    }
    Hold(wrapper.technique, technique);
    render::IRenderer* renderer = EngineRenderer();
    // Without a renderer, or when no material can be made, the object keeps the material it had
    // and the call still returns None.
    render::IMaterial* material =
        renderer != nullptr ? renderer->CreateMaterialFromTechnique(python::GetScriptTechnique(technique)) : nullptr;
    if (material != nullptr) {
        ObjectOf(wrapper)->SetMaterialSource(material);
        // Drops the reference that came with creation. The object has its source by now, and
        // keeping this one would leak a material on each call.
        material->Release();
    }
    Py_RETURN_NONE;
}

// Vertices already written keep their colour. The new one applies to later strip builds and
// set_vert calls.
void SetColor(PyPrimitives& wrapper, unsigned int color) { wrapper.color = color; }

// The middle word (the compare function) stays.
PyObject* SetDepthState(PyPrimitives& wrapper, PyObject* test, PyObject* write) {
    // Both values are checked before anything is changed, so a wrong second argument does not
    // leave the first one applied.
    if (!PyBool_Check(test) || !PyBool_Check(write)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return nullptr;
    }
    render::IPrimitives& mesh = PrimitivesOf(wrapper);
    // Starts from zeros and takes over the mesh's present state if it has one. With words 1, 4, 1
    // a call with (False, True) gives 0, 4, 1. A mesh without a state gets 0 as its middle word.
    render::DepthDesc depth{};
    if (const uint32_t* words = mesh.GetDepthDesc())
        std::copy(words, words + depth.size(), depth.begin());
    depth[0] = test == Py_True ? 1 : 0;
    depth[2] = write == Py_True ? 1 : 0;
    mesh.SetDepthDesc(depth.data());
    Py_RETURN_NONE;
}

void Render(PyPrimitives& wrapper) {
    render::IPrimitives& mesh = PrimitivesOf(wrapper);
    // A mesh with nothing to draw, such as one not built yet, is passed over without an error.
    if (mesh.GetDrawCount() > 0)
        mesh.Draw(-1, -1);
}

// Registered as a plain method because set_vert has five argument forms and the template takes one
// format string. It therefore has to do the owner check itself.
PyObject* SetVertMethod(PyObject* self, PyObject* args) {
    PyPrimitives* wrapper = MethodOwner::Find(self);
    return wrapper != nullptr ? SetVert(*wrapper, args) : nullptr;
}

// The number in each BuildList entry is the vertices per primitive and must match the type beside
// it: 3 for triangles, 4 for quads, 2 for lines. The strip builders need none.
PyMethodDef g_primitivesMethods[] = {
    TargetFunction<"create_poly3", "O", MethodOwner, &BuildList<render::kPrimitiveTriangleList, 3>>(
        "create_poly3(list): triangles, each (v0, v1, v2[, colour])."),
    TargetFunction<"create_poly4", "O", MethodOwner, &BuildList<render::kPrimitiveQuadList, 4>>(
        "create_poly4(list): quads, each (v0, v1, v2, v3[, colour])."),
    TargetFunction<"create_line", "O", MethodOwner, &BuildList<render::kPrimitiveLineList, 2>>(
        "create_line(list): lines, each (v0, v1[, colour])."),
    TargetFunction<"create_point", "O", MethodOwner, &BuildStrip<render::kPrimitivePointList>>(
        "create_point(list): points, one a vertex."),
    TargetFunction<"create_line_strip", "O", MethodOwner, &BuildStrip<render::kPrimitiveLineStrip>>(
        "create_line_strip(list): a line through the vertices."),
    TargetFunction<"create_triangle_fan", "O", MethodOwner, &BuildStrip<render::kPrimitiveTriangleFan>>(
        "create_triangle_fan(list): a fan of triangles about the first vertex."),
    TargetFunction<"create_triangle_strip", "O", MethodOwner, &BuildStrip<render::kPrimitiveTriangleStrip>>(
        "create_triangle_strip(list): a strip of triangles."),
    {"set_vert", SetVertMethod, METH_VARARGS,
     "set_vert(index, x, y, z[, color][, u, v][, nx, ny, nz]): rewrites one vertex."},
    TargetFunction<"set_texture", "iO", MethodOwner, &SetTexture>("set_texture(stage, texture): a render.texture."),
    TargetFunction<"set_technique", "O", MethodOwner, &SetTechnique>("set_technique(technique): a render.technique."),
    TargetFunction<"set_color", "I", MethodOwner, &SetColor>(
        "set_color(color): the colour of strip vertices given without one."),
    TargetFunction<"set_depth_state", "OO", MethodOwner, &SetDepthState>(
        "set_depth_state(is_ztest_enabled, is_zwrite_enabled): the depth test and depth write switches."),
    TargetFunction<"render", "", MethodOwner, &Render>("render(): draws the geometry now."),
    kEndOfTable,
};

bool GetTransformed(PyPrimitives& wrapper) { return wrapper.transformed; }

bool SetTransformed(PyPrimitives& wrapper, PyObject* value) {
    if (!PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return false;
    }
    // Changes no existing vertex. The builders read the switch when they choose a layout, so it
    // counts from the next build.
    wrapper.transformed = value == Py_True;
    return true;
}

// Kept in the mesh rather than the wrapper, so the value read back is the one the renderer's
// object holds.
bool GetTopMost(PyPrimitives& wrapper) { return PrimitivesOf(wrapper).IsOverlay(); }

bool SetTopMost(PyPrimitives& wrapper, PyObject* value) {
    if (!PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return false;
    }
    PrimitivesOf(wrapper).SetOverlay(value == Py_True);
    return true;
}

PyGetSetDef g_primitivesProperties[] = {
    TargetProperty<"transformed", PropertyOwner, &GetTransformed, &SetTransformed>(
        "transformed (bool): the builders write screen positions."),
    TargetProperty<"top_most", PropertyOwner, &GetTopMost, &SetTopMost>("top_most (bool): drawn over everything else."),
    kEndOfProperties,
};

int InitPrimitives(PyObject* self, PyObject* args, PyObject*) {
    PyObject* sceneObject = nullptr;
    unsigned char transformed = 0;
    // The scene is required and the byte after it optional, staying 0 when left out.
    if (!PyArg_ParseTuple(args, "O|b", &sceneObject, &transformed))
        return -1;
    // Python lets a script call __init__ again on a finished object. Without this check a second
    // call would bind another object over the first.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the primitives are bound already!");
        return -1;
    }
    // A null here returns as a failure without a message of its own, so ConstructorScene has to
    // have raised it.
    Scene* scene = ConstructorScene(sceneObject);
    if (scene == nullptr)
        return -1;
    PrimObject* made = scene->CreatePrimObject(0, 0, transformed, true);
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the scene could not make the primitives!");
        return -1;
    }
    PyPrimitives& wrapper = Wrapper(self);
    Py_CLEAR(wrapper.texture);
    Py_CLEAR(wrapper.technique);
    wrapper.transformed = false;
    // Binding comes after the steps that can fail, so a failed construction leaves the wrapper
    // unbound and its methods raise the access error.
    BindSpaceObject(self, *made);
    return 0;
}

PyObject* RepresentPrimitives(PyObject* self) {
    IPrimObject* object = PrimObjectOfScript(self);
    // Python calls repr directly, past PrimitivesOwner, so a destroyed object has to be caught
    // here before its name is read.
    if (object == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid primitives which has been destroyed!");
        return nullptr;
    }
    return PyString_FromString(object->GetName().c_str());
}

void ReleasePrimitives(PyObject* self) {
    PyPrimitives& wrapper = Wrapper(self);
    // Py_CLEAR empties the slot before it drops the reference, so code run by the release cannot
    // reach a half-dead object through the wrapper. The part shared with other space objects is
    // released last.
    Py_CLEAR(wrapper.texture);
    Py_CLEAR(wrapper.technique);
    ReleaseSpaceObject(self);
}

}  // namespace
}  // namespace primitives_script

using primitives_script::g_primitivesMade;
using primitives_script::g_primitivesType;

// Null until the type is ready, so callers cannot pick up the unfilled static type object.
PyTypeObject* PrimitivesScriptType() { return g_primitivesMade ? &g_primitivesType : nullptr; }

bool AddPrimitivesType(PyObject* module) {
    using namespace primitives_script;
    // The base type is asked for during this call, so the visible object type has to be made
    // first. The size must be that of PyPrimitives, or its fields after the head would lie outside
    // the allocated memory.
    g_primitivesMade = AddSpaceObjectKindType(module, g_primitivesType,
                                              {{.name = "primitives",
                                                .qualifiedName = "world.primitives",
                                                .doc = "scene primitives: __init__(scene, transformed = False)",
                                                .basicSize = sizeof(PyPrimitives),
                                                .base = VisibleObjectScriptType(),
                                                .subclassable = false,
                                                .weakReferences = true,
                                                .methods = g_primitivesMethods,
                                                .properties = g_primitivesProperties,
                                                .repr = RepresentPrimitives,
                                                .init = InitPrimitives,
                                                .dealloc = python::bind::EngineDealloc<ReleasePrimitives>},
                                               {}});
    // Registered only on success, so the engine cannot wrap a primitive object in a type that was
    // never finished. The lambda captures nothing, since the type is a static.
    if (g_primitivesMade)
        RegisterSpaceObjectKind(kPrimitiveObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_primitivesType); });
    return g_primitivesMade;
}

// The cast gives null for a null pointer as well as for an object of another kind, so callers need
// just one test for both.
IPrimObject* PrimObjectOfScript(PyObject* wrapper) { return dynamic_cast<IPrimObject*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
