/*
 * Defines a script type whose instances each own one battlefield through a raw pointer. Init picks
 * the source from the arguments, and its loaders hand a finished battlefield to Store, which is
 * the one place that fills an instance. A loader that fails sets a script exception and leaves the
 * instance empty. Find then gives the method table the battlefield of an instance, and Dealloc
 * deletes it. The type object is static and is filled once, before it is readied and added to the
 * module.
 */
#include "engine/battle/python/mapper_object.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/battle/python/battle_map_files.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::mapper {
namespace {

using game::BattleField;

constexpr char kInvalidObject[] = "Invalid mapper object which has been destroyed!";
constexpr char kWrongShareArguments[] = "wrong arguements when creating share mapper object!";
constexpr char kWrongArguments[] = "wrong arguements when creating mapper object!";

PyTypeObject g_type;

MapperObject* AsMapperObject(PyObject* object) { return reinterpret_cast<MapperObject*>(object); }

int Fail(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return -1;
}

// The old peer goes last: its destruction may run script code, which then sees this instance whole.
int Store(MapperObject* object, std::unique_ptr<BattleField> field, PyObject* peer) {
    PyObject* old = object->peer;
    Py_XINCREF(peer);
    object->peer = peer;
    object->field = field.release();
    Py_XDECREF(old);
    return 0;
}

// Peer links cannot form a ring: the peer must already hold a battlefield, this instance must not
// hold one yet, and a battlefield once stored is not replaced.
int Share(MapperObject* object, PyObject* peer) {
    if (!IsMapperObject(peer)) {
        return Fail(PyExc_TypeError, kWrongShareArguments);
    }
    const BattleField* source = AsMapperObject(peer)->field;
    if (source == nullptr) {
        return Fail(PyExc_RuntimeError, kInvalidObject);
    }
    return Store(object, std::make_unique<BattleField>(*source), peer);
}

int LoadFromBytes(MapperObject* object, const char* dataPath, int mapLevel, PyObject* data) {
    if (!PyByteArray_Check(data)) {
        return Fail(PyExc_TypeError, kWrongArguments);
    }
    // The span views the bytearray's own buffer without copying it, so it holds only while the
    // bytearray is neither freed nor resized. The argument tuple keeps it alive during this call.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(PyByteArray_AS_STRING(data)),
                                         static_cast<size_t>(PyByteArray_GET_SIZE(data)));
    auto field = std::make_unique<BattleField>(dataPath, bytes, mapLevel, std::span<const uint8_t>{});
    if (!field->Initialized()) {
        return Fail(PyExc_RuntimeError, "Unable to create mapper object by map file data!");
    }
    return Store(object, std::move(field), nullptr);
}

int LoadFromFiles(MapperObject* object, const char* dataPath, const char* mapType, int mapLevel, bool withRoads) {
    const std::string mapPath = MapFilePath(dataPath, mapType);
    ResourceBytes map(mapPath);
    if (!map.Opened()) {
        PyErr_Format(PyExc_TypeError, "cannot open file!%s", mapPath.c_str());
        return -1;
    }
    common::LogMessage(kMapLogLevel, "%s Loaded!", mapPath.c_str());
    // Declared outside the branch so that the road bytes outlive the constructor call below, which
    // reads them through a span.
    std::optional<ResourceBytes> roads;
    if (withRoads) {
        roads.emplace(RoadFilePath(dataPath, mapType));
    }
    auto field = std::make_unique<BattleField>(dataPath, map.Bytes(), mapLevel,
                                               roads.has_value() ? roads->Bytes() : std::span<const uint8_t>{});
    if (!field->Initialized()) {
        return Fail(PyExc_RuntimeError, "Unable to create mapper object on server!");
    }
    common::LogWarning("Create mapper object=%p", static_cast<void*>(field.get()));
    return Store(object, std::move(field), nullptr);
}

// Keyword arguments are ignored. An instance that holds a battlefield keeps it: other instances
// may share its map.
int Init(PyObject* self, PyObject* args, PyObject*) {
    MapperObject* object = AsMapperObject(self);
    if (object->field != nullptr) {
        return Fail(PyExc_RuntimeError, "mapper object has been created already!");
    }
    PyObject* peer = nullptr;
    // This format accepts exactly one argument, so (other) shares while ("path", "type", 1) fails
    // here and goes on to the longer form. The failed attempt leaves an exception set, which must
    // be cleared before the second parse.
    if (PyArg_ParseTuple(args, "O", &peer)) {
        return Share(object, peer);
    }
    PyErr_Clear();
    const char* dataPath = nullptr;
    const char* mapType = nullptr;
    int mapLevel = 0;
    unsigned char withRoads = 1;
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "ssi|bOO", &dataPath, &mapType, &mapLevel, &withRoads, &data, &peer)) {
        PyErr_Clear();
        return Fail(PyExc_TypeError, kWrongArguments);
    }
    // The peer wins over all other arguments, so ("path", "type", 1, 0, None, other) shares and
    // never looks at the None. Without a peer, data that is given must be a bytearray, and the map
    // type and the road flag then have no effect.
    if (peer != nullptr) {
        return Share(object, peer);
    }
    if (data != nullptr) {
        return LoadFromBytes(object, dataPath, mapLevel, data);
    }
    return LoadFromFiles(object, dataPath, mapType, mapLevel, withRoads != 0);
}

// Both members may still be null here, after an Init that failed or never ran; delete and Py_CLEAR
// accept that.
void Dealloc(PyObject* self) {
    MapperObject* object = AsMapperObject(self);
    delete object->field;
    object->field = nullptr;
    Py_CLEAR(object->peer);
    Py_TYPE(self)->tp_free(self);
}

PyObject* Repr(PyObject*) { return PyString_FromString("mapper_object"); }

}  // namespace

bool IsMapperObject(PyObject* object) { return PyObject_TypeCheck(object, &g_type) != 0; }

game::BattleField* MapperObjectOwner::Find(PyObject* self) {
    // The type check comes first because the cast is valid only for this type's layout. The field
    // is null until Init has succeeded.
    BattleField* field = IsMapperObject(self) ? AsMapperObject(self)->field : nullptr;
    if (field == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kInvalidObject);
    }
    return field;
}

bool AddMapperObjectType(PyObject* module) {
    // Filled once: a second set-up must not clear a type that instances use.
    static const bool filled = [] {
        python::InitTypeObject(g_type, "mapper.mapper_obj", sizeof(MapperObject));
        g_type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_type.tp_dealloc = Dealloc;
        g_type.tp_repr = Repr;
        g_type.tp_str = Repr;
        g_type.tp_methods = MapperObjectMethods();
        g_type.tp_init = Init;
        // The generic constructor allocates zeroed memory, which is what makes field and peer null
        // before Init reads them.
        g_type.tp_new = PyType_GenericNew;
        return true;
    }();
    if (!filled || PyType_Ready(&g_type) < 0) {
        return false;
    }
    // PyModule_AddObject takes over a reference, so one is added for the module; the static type
    // must never drop to zero.
    Py_INCREF(&g_type);
    return PyModule_AddObject(module, "mapper_object", reinterpret_cast<PyObject*>(&g_type)) == 0;
}

}  // namespace zubo::mapper
