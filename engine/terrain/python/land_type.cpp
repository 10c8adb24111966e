/*
 * Implements the script type terrain.land, a thin layer that turns Python arguments into ITerrain
 * calls and their answers into tuples, vectors, strings or None. An object keeps its terrain in
 * the native pointer, and each method first fetches it through TerrainOf, which raises once the
 * pointer has been cleared. Object and terrain point at each other, so either end may go first: a
 * dying terrain runs the Detach hook, and a dying object runs ReleaseLand, which deletes the
 * terrain. AddLandType has to set up the type before NewLand can create an object of it.
 */
#include "engine/terrain/python/land_type.h"

#include <Python.h>

#include <cstddef>

#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/module.h"
#include "engine/python/binding/script_vector.h"
#include "engine/terrain/i_terrain.h"
#include "engine/terrain/terrain_script_head.h"

namespace zubo::terrain {
namespace {

using python::bind::AsEngineInstance;
using python::bind::EngineInstance;

constexpr char kDestroyed[] = "Invalid terrain.land object whose terrain has been destroyed!";
constexpr char kChunkVector[] = "terrain.in_which_chunk: invalid paramter, math3d.vector is required!";
constexpr char kTwoVectors[] = "two math3d.vector is required!";
constexpr char kOneVector[] = "a math3d.vector is required!";

// Filled in by AddLandType; until then it is zeroed and cannot be used to create objects.
PyTypeObject g_landType;

// The terrain calls the hook through the head it knows without the interpreter.
static_assert(offsetof(EngineInstance, detach) == offsetof(TerrainScriptHead, detach));
static_assert(offsetof(EngineInstance, weakReferences) == offsetof(TerrainScriptHead, weakReferences));

// On null the RuntimeError is already set, so a caller just returns its failure value. Callers
// test this before they parse arguments, so a destroyed terrain is reported ahead of a wrong
// argument.
ITerrain* TerrainOf(PyObject* self) {
    auto* terrain = static_cast<ITerrain*>(AsEngineInstance(self)->native);
    if (terrain == nullptr)
        PyErr_SetString(PyExc_RuntimeError, kDestroyed);
    return terrain;
}

// Only clears the pointer and makes no interpreter call. Script references to the object stay
// valid; its methods raise from then on.
void Detach(PyObject* self) { AsEngineInstance(self)->native = nullptr; }

// One math3d.vector argument, or the message as a TypeError.
bool OneVector(PyObject* args, const char* message, Vector3& out) {
    // Parsing with "O" yields a borrowed reference, so no path here has anything to release.
    PyObject* vector = nullptr;
    if (!PyArg_ParseTuple(args, "O", &vector))
        return false;
    if (!python::math3d_vector_Check(vector)) {
        PyErr_SetString(PyExc_TypeError, message);
        return false;
    }
    out = python::ScriptVectorValue(vector);
    return true;
}

// Fails with the script error set, either by the parser for a wrong argument count or here for a
// wrong type. The direction is taken as given, because its length limits how far the ray reaches.
bool RayArguments(PyObject* args, Ray& ray) {
    PyObject* origin = nullptr;
    PyObject* direction = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &origin, &direction))
        return false;
    if (!python::math3d_vector_Check(origin) || !python::math3d_vector_Check(direction)) {
        PyErr_SetString(PyExc_TypeError, kTwoVectors);
        return false;
    }
    ray = {python::ScriptVectorValue(origin), python::ScriptVectorValue(direction)};
    return true;
}

// A missing name is an ordinary answer, not an error. PyString_FromString copies the text, so the
// script's string does not depend on the texture that supplied the name.
PyObject* NameOrNone(const char* name) {
    if (name == nullptr)
        Py_RETURN_NONE;
    return PyString_FromString(name);
}

// Turns the fraction t into a point. A ray from height 100 with direction (0, -200, 0) that meets
// ground at height 0 has t = 0.5, and 100 - 200 * 0.5 gives 0. On a miss t is not used.
PyObject* RayResult(bool hit, const Ray& ray, float t) {
    if (!hit)
        return Py_BuildValue("(OO)", Py_None, Py_None);
    // "N" hands the new vector's reference to the tuple; "O" would add a second one and leak the
    // vector.
    return Py_BuildValue("(bN)", 1, python::NewScriptVector(ray.origin + ray.direction * t));
}

PyObject* GetHeight(PyObject* self, PyObject* args) {
    ITerrain* terrain = TerrainOf(self);
    Vector3 position;
    if (terrain == nullptr || !OneVector(args, kOneVector, position))
        return nullptr;
    // The ground plane is x and z; the height of the given position plays no part.
    const float xz[2] = {position.x, position.z};
    float height = 0.0f;
    Vector3 normal;
    uint32_t attribute = 0;
    // The attribute is a 32-bit integer that travels through a float pointer. Its bits are read
    // back as an unsigned integer, with no numeric conversion. &normal.x stands for three
    // consecutive floats.
    if (!terrain->GetHeight(xz, &height, &normal.x, reinterpret_cast<float*>(&attribute)))
        return Py_BuildValue("(OOOO)", Py_None, Py_None, Py_None, Py_None);
    float water = 0.0f;
    // Py_BuildValue("") returns a new reference to None. The "N" below consumes one reference
    // whichever branch ran, so passing Py_None itself would drop a reference nobody took.
    PyObject* waterValue = terrain->GetWaterHeight(xz, &water) ? PyFloat_FromDouble(water) : Py_BuildValue("");
    return Py_BuildValue("(fNNN)", height, python::NewScriptVector(normal), PyLong_FromUnsignedLong(attribute),
                         waterValue);
}

PyObject* HitByRay(PyObject* self, PyObject* args) {
    ITerrain* terrain = TerrainOf(self);
    Ray ray;
    if (terrain == nullptr || !RayArguments(args, ray))
        return nullptr;
    float t = 0.0f;
    // The script result has only the hit point, so the normal and the attribute are not requested.
    const bool hit = terrain->HitByRay(ray, t, nullptr, nullptr);
    return RayResult(hit, ray, t);
}

PyObject* HitWaterByRay(PyObject* self, PyObject* args) {
    ITerrain* terrain = TerrainOf(self);
    Ray ray;
    if (terrain == nullptr || !RayArguments(args, ray))
        return nullptr;
    float t = 0.0f;
    const bool hit = terrain->HitWaterByRay(ray, t);
    return RayResult(hit, ray, t);
}

PyObject* GetRange(PyObject* self, PyObject*) {
    ITerrain* terrain = TerrainOf(self);
    if (terrain == nullptr)
        return nullptr;
    // Both ends are inclusive: a single chunk at column 2, row 3 gives (2, 2, 3, 3).
    int32_t range[4] = {};
    if (!terrain->GetRange(range[0], range[1], range[2], range[3]))
        return PyTuple_New(0);
    return Py_BuildValue("(i, i, i, i)", range[0], range[1], range[2], range[3]);
}

PyObject* GetViewRange(PyObject* self, PyObject*) {
    ITerrain* terrain = TerrainOf(self);
    if (terrain == nullptr)
        return nullptr;
    int32_t range[4] = {};
    // No loaded chunk gives None here, while get_range answers an empty tuple when there are no
    // chunks; scripts have to test the two differently.
    if (!terrain->GetViewRange(range[0], range[1], range[2], range[3]))
        Py_RETURN_NONE;
    return Py_BuildValue("(i, i, i, i)", range[0], range[1], range[2], range[3]);
}

PyObject* GetUnitInfo(PyObject* self, PyObject*) {
    ITerrain* terrain = TerrainOf(self);
    if (terrain == nullptr)
        return nullptr;
    return Py_BuildValue("(fi)", terrain->GetUnit(), terrain->GetDimension());
}

// The terrain and the chunk of the position argument, or false with the script error set.
bool ChunkArgument(PyObject* self, PyObject* args, ITerrain*& terrain, int32_t& column, int32_t& row) {
    terrain = TerrainOf(self);
    Vector3 position;
    if (terrain == nullptr || !OneVector(args, kChunkVector, position))
        return false;
    const float xz[2] = {position.x, position.z};
    // Works for any position, whether or not a chunk is loaded there, so success says nothing
    // about the chunk's existence.
    terrain->InWhichChunk(xz, column, row);
    return true;
}

PyObject* InWhichChunk(PyObject* self, PyObject* args) {
    ITerrain* terrain = nullptr;
    int32_t column = 0;
    int32_t row = 0;
    if (!ChunkArgument(self, args, terrain, column, row))
        return nullptr;
    return Py_BuildValue("(i,i)", column, row);
}

PyObject* SetTexture(PyObject* self, PyObject* args) {
    ITerrain* terrain = TerrainOf(self);
    int index = 0;
    const char* name = nullptr;
    // "s" refuses None, so the name is never null here. The pointer belongs to the string inside
    // args and is valid only during the call.
    if (terrain == nullptr || !PyArg_ParseTuple(args, "is", &index, &name))
        return nullptr;
    terrain->SetGlobalTexture(index, name);
    Py_RETURN_NONE;
}

PyObject* PickTexture(PyObject* self, PyObject* args) {
    ITerrain* terrain = TerrainOf(self);
    Ray ray;
    if (terrain == nullptr || !RayArguments(args, ray))
        return nullptr;
    return NameOrNone(terrain->PickTexture(ray));
}

PyObject* GetTexture(PyObject* self, PyObject* args) {
    ITerrain* terrain = TerrainOf(self);
    Vector3 position;
    if (terrain == nullptr || !OneVector(args, kOneVector, position))
        return nullptr;
    return NameOrNone(terrain->GetTexture(position.x, position.z));
}

PyObject* IsChunkLoaded(PyObject* self, PyObject* args) {
    ITerrain* terrain = nullptr;
    int32_t column = 0;
    int32_t row = 0;
    if (!ChunkArgument(self, args, terrain, column, row))
        return nullptr;
    return PyBool_FromLong(terrain->IsChunkLoaded(column, row) ? 1 : 0);
}

// The occluder and collision mesh exports are documented for scripts but not part of this client.
template <const char* Name>
PyObject* Unsupported(PyObject* self, PyObject*) {
    // A destroyed terrain is reported first, as in the other methods; only a live one gets
    // NotImplementedError.
    if (TerrainOf(self) == nullptr)
        return nullptr;
    PyErr_Format(PyExc_NotImplementedError, "terrain.land.%s is not supported by this client!", Name);
    return nullptr;
}

// Named arrays with static storage, because a string literal cannot be a template argument. Each
// name makes its own instance of Unsupported, which is how the error message knows the method.
constexpr char kSaveOcclusionMesh[] = "save_occlusion_mesh";
constexpr char kSaveOcclusionMesh2[] = "save_occlusion_mesh2";

// Methods marked METH_NOARGS receive null as their second argument, so their functions must leave
// it alone. The last entry ends the table and has to stay last.
PyMethodDef g_methods[] = {
    {"get_height", GetHeight, METH_VARARGS,
     "get_height(math3d.vector 位置) -> (高度, 法线 math3d.vector, 顶点属性, 水面高度或 None)；所在区块未加载时为四个 "
     "None"},
    {"hit_by_ray", HitByRay, METH_VARARGS,
     "hit_by_ray(math3d.vector 起点, math3d.vector 方向) -> (1, 交点 math3d.vector)；未击中时为 (None, None)"},
    {"hit_water_by_ray", HitWaterByRay, METH_VARARGS,
     "hit_water_by_ray(math3d.vector 起点, math3d.vector 方向) -> (1, 水面交点 math3d.vector)；未击中时为 (None, "
     "None)"},
    {"get_range", GetRange, METH_NOARGS, "get_range() -> (起始列, 结束列, 起始行, 结束行)；没有区块时为空元组"},
    {"get_view_range", GetViewRange, METH_NOARGS,
     "get_view_range() -> 已加载区块的 (起始列, 结束列, 起始行, 结束行)；没有已加载区块时为 None"},
    {"get_unit_info", GetUnitInfo, METH_NOARGS, "get_unit_info() -> (格子边长, 每个区块的格子数)"},
    {"in_which_chunk", InWhichChunk, METH_VARARGS, "in_which_chunk(math3d.vector 位置) -> (列, 行)"},
    {"set_texture", SetTexture, METH_VARARGS, "set_texture(int 层 0-3, str 贴图名) -> None：替换所有区块该层的贴图"},
    {"pick_texture", PickTexture, METH_VARARGS,
     "pick_texture(math3d.vector 起点, math3d.vector 方向) -> 射线击中处最强的层贴图名，或 None"},
    {"get_texture", GetTexture, METH_VARARGS, "get_texture(math3d.vector 位置) -> 该处最强的层贴图名，或 None"},
    {"is_chunk_loaded", IsChunkLoaded, METH_VARARGS, "is_chunk_loaded(math3d.vector 位置) -> 该处区块是否已加载"},
    {"save_occlusion_mesh", Unsupported<kSaveOcclusionMesh>, METH_VARARGS,
     "save_occlusion_mesh(int 列, int 行) -> str：保存该区块的遮挡网格"},
    {"save_occlusion_mesh2", Unsupported<kSaveOcclusionMesh2>, METH_VARARGS,
     "save_occlusion_mesh2(int 列, int 行) -> str：保存该区块的碰撞网格"},
    python::bind::kEndOfTable,
};

// The property has no getter, so reading it raises AttributeError. Assigning to it or deleting it
// comes here and gets the hint.
int SetViewPoint(PyObject*, PyObject*, void*) {
    PyErr_SetString(PyExc_TypeError, "use scene.viewer_position instead");
    return -1;
}

PyGetSetDef g_properties[] = {
    {const_cast<char*>("view_point"), nullptr, SetViewPoint, const_cast<char*>("请使用 scene.viewer_position"),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Calling terrain.land() from a script ends here with a TypeError; usable objects come from
// NewLand.
int RefuseInit(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "get terrain from scene please!");
    return -1;
}

// The script object holds its terrain: the last reference releases it.
void ReleaseLand(PyObject* self) {
    auto* terrain = static_cast<ITerrain*>(AsEngineInstance(self)->native);
    // Null already if the terrain went first and ran Detach; then there is nothing left to
    // release.
    AsEngineInstance(self)->native = nullptr;
    if (terrain != nullptr) {
        // The terrain must forget this object before it is deleted. Its destructor detaches the
        // script object it still knows, which would otherwise reach into an object that is being
        // deallocated.
        terrain->SetScriptObject(nullptr);
        terrain->Release();
    }
}

}  // namespace

bool AddLandType(PyObject* module) {
    python::bind::EngineTypeSpec spec;
    spec.name = "land";
    spec.qualifiedName = "terrain.land";
    spec.doc = "地形模块：每个场景有一个地形，通过 scene.terrain 取得";
    spec.subclassable = false;
    spec.methods = g_methods;
    spec.properties = g_properties;
    spec.init = RefuseInit;
    // EngineDealloc takes ReleaseLand as a template argument, so the terrain is released as part
    // of deallocating the object.
    spec.dealloc = python::bind::EngineDealloc<ReleaseLand>;
    return python::bind::AddEngineType(module, g_landType, spec);
}

// The object takes over the terrain: its deallocation calls Release, which deletes. The terrain
// must therefore live on the heap and not be deleted elsewhere while attached. If creation fails,
// the terrain's script object stays as it was.
PyObject* NewLand(ITerrain& terrain) {
    PyObject* land = python::bind::NewEngineInstance(g_landType, &terrain, Detach);
    if (land != nullptr)
        terrain.SetScriptObject(land);
    return land;
}

// Goes through the hook stored in the object, which NewLand set to Detach. Null is accepted, for a
// terrain that never had a script object.
void DetachLand(PyObject* land) {
    if (land != nullptr)
        AsEngineInstance(land)->detach(land);
}

}  // namespace zubo::terrain
