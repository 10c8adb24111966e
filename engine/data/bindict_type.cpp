#include "engine/data/bindict_type.h"

#include <Python.h>

#include <cstdint>

#include "engine/data/bindict_decoder.h"
#include "engine/data/key_error.h"
#include "engine/python/type_object_init.h"

namespace zubo::data::bindict {
namespace {

struct BinDictObject {
    PyObject_HEAD Decoder* decoder;  // null once everything is decoded
    PyObject* decoded;
    Decoder* retired;  // dropped while in use, deleted when the use ends
    uint32_t busy;
};

BinDictObject* AsBinDict(PyObject* self) { return reinterpret_cast<BinDictObject*>(self); }
Decoder* Lazy(PyObject* self) { return AsBinDict(self)->decoder; }

void DropDecoder(BinDictObject* object) {
    Decoder* decoder = object->decoder;
    object->decoder = nullptr;
    if (object->busy > 0 && decoder != nullptr) {
        delete object->retired;
        object->retired = decoder;
        return;
    }
    delete decoder;
}

// One call into the decoder. Script code it runs (a key's comparison, a finaliser) may clear
// or decode the object meanwhile: the decoder then outlives the call, and objects dropped
// from its cache are released only when the outermost call is done.
class DecoderUse {
public:
    explicit DecoderUse(PyObject* self) : object_(AsBinDict(self)) { ++object_->busy; }
    ~DecoderUse() {
        if (--object_->busy > 0) {
            return;
        }
        Decoder* retired = object_->retired;
        object_->retired = nullptr;
        delete retired;
        if (object_->decoder != nullptr) {
            object_->decoder->Cache().ReleaseEvicted();
        }
    }
    DecoderUse(const DecoderUse&) = delete;
    DecoderUse& operator=(const DecoderUse&) = delete;

private:
    BinDictObject* object_;
};

// The decoded value, decoding everything first when still lazy; borrowed, or null with the
// error set.
PyObject* Whole(PyObject* self) {
    BinDictObject* object = AsBinDict(self);
    if (Decoder* decoder = object->decoder) {
        DecoderUse use(self);
        PyObject* value = decoder->DecodeAll();
        if (value == nullptr) {
            return nullptr;
        }
        if (object->decoder == decoder) {
            DropDecoder(object);
            Py_XSETREF(object->decoded, value);
        } else {
            Py_DECREF(value);  // script code run by the decoding already replaced the contents
        }
    }
    if (object->decoded == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "bindict object is not initialised");
    }
    return object->decoded;
}

int Init(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"src_info", nullptr};
    PyObject* source = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:bindict", const_cast<char**>(keywords), &source)) {
        return -1;
    }
    BinDictObject* object = AsBinDict(self);
    // Once opened, an object keeps its contents.
    if (object->decoder != nullptr || object->decoded != nullptr) {
        return 0;
    }
    if (!PyString_Check(source)) {
        PyErr_SetString(PyExc_TypeError, "src_info must be a str");
        return -1;
    }
    auto* decoder = new Decoder(source);
    if (!decoder->Open()) {
        delete decoder;
        return -1;
    }
    object->decoder = decoder;
    if (!decoder->IsLazy()) {
        return Whole(self) != nullptr ? 0 : -1;
    }
    return 0;
}

int Clear(PyObject* self) {
    DropDecoder(AsBinDict(self));
    Py_CLEAR(AsBinDict(self)->decoded);
    return 0;
}

PyObject* New(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) {
        AsBinDict(self)->decoder = nullptr;
        AsBinDict(self)->decoded = nullptr;
        AsBinDict(self)->retired = nullptr;
        AsBinDict(self)->busy = 0;
    }
    return self;
}

void Deallocate(PyObject* self) {
    PyObject_GC_UnTrack(self);
    Clear(self);
    Py_TYPE(self)->tp_free(self);
}

int Traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(AsBinDict(self)->decoded);
    return Lazy(self) != nullptr ? Lazy(self)->Traverse(visit, arg) : 0;
}

Py_ssize_t Length(PyObject* self) {
    if (Lazy(self) != nullptr) {
        return Lazy(self)->Length();
    }
    PyObject* value = Whole(self);
    return value != nullptr ? PyObject_Length(value) : -1;
}

PyObject* Subscript(PyObject* self, PyObject* key) {
    if (Lazy(self) == nullptr) {
        PyObject* value = Whole(self);
        return value != nullptr ? PyObject_GetItem(value, key) : nullptr;
    }
    PyObject* value = nullptr;
    DecoderUse use(self);
    const Decoder::Lookup found = Lazy(self)->Get(key, value);
    if (found == Decoder::Lookup::kAbsent) {
        RaiseKeyError(key);
    }
    return found == Decoder::Lookup::kFound ? value : nullptr;
}

int AssignSubscript(PyObject* self, PyObject* key, PyObject* value) {
    if (Decoder* decoder = Lazy(self)) {
        DecoderUse use(self);
        return (value != nullptr ? decoder->Assign(key, value) : decoder->Delete(key)) ? 0 : -1;
    }
    PyObject* whole = Whole(self);
    if (whole == nullptr) {
        return -1;
    }
    return value != nullptr ? PyObject_SetItem(whole, key, value) : PyObject_DelItem(whole, key);
}

int Contains(PyObject* self, PyObject* key) {
    if (Decoder* decoder = Lazy(self)) {
        DecoderUse use(self);
        return decoder->Contains(key);
    }
    PyObject* whole = Whole(self);
    return whole != nullptr ? PySequence_Contains(whole, key) : -1;
}

PyObject* ContainsMethod(PyObject* self, PyObject* key) {
    const int found = Contains(self, key);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* HasKey(PyObject* self, PyObject* key) {
    if (PyErr_WarnPy3k("dict.has_key() not supported in 3.x; use the in operator", 1) < 0) {
        return nullptr;
    }
    return ContainsMethod(self, key);
}

PyObject* Get(PyObject* self, PyObject* args) {
    PyObject* key = nullptr;
    PyObject* fallback = Py_None;
    if (!PyArg_UnpackTuple(args, "get", 1, 2, &key, &fallback)) {
        return nullptr;
    }
    if (Lazy(self) == nullptr) {
        PyObject* whole = Whole(self);
        return whole != nullptr
                   ? PyObject_CallMethod(whole, const_cast<char*>("get"), const_cast<char*>("OO"), key, fallback)
                   : nullptr;
    }
    PyObject* value = nullptr;
    DecoderUse use(self);
    const Decoder::Lookup found = Lazy(self)->Get(key, value);
    if (found == Decoder::Lookup::kAbsent) {
        Py_INCREF(fallback);
        return fallback;
    }
    return found == Decoder::Lookup::kFound ? value : nullptr;
}

// Decodes everything, then calls the decoded value's method of the same name.
template <const char* Name>
PyObject* Delegate(PyObject* self, PyObject*) {
    PyObject* whole = Whole(self);
    return whole != nullptr ? PyObject_CallMethod(whole, const_cast<char*>(Name), nullptr) : nullptr;
}

constexpr char kCopy[] = "copy";
constexpr char kReduce[] = "__reduce__";
constexpr char kKeys[] = "keys";
constexpr char kItems[] = "items";
constexpr char kValues[] = "values";
constexpr char kIterKeys[] = "iterkeys";
constexpr char kIterValues[] = "itervalues";
constexpr char kIterItems[] = "iteritems";

PyObject* DeepCopy(PyObject* self, PyObject* memo) {
    PyObject* whole = Whole(self);
    if (whole == nullptr) {
        return nullptr;
    }
    PyObject* copyModule = PyImport_ImportModule("copy");
    if (copyModule == nullptr) {
        return nullptr;
    }
    PyObject* copy =
        PyObject_CallMethod(copyModule, const_cast<char*>("deepcopy"), const_cast<char*>("OO"), whole, memo);
    Py_DECREF(copyModule);
    return copy;
}

PyObject* ClearMethod(PyObject* self, PyObject*) {
    if (Lazy(self) != nullptr) {
        PyObject* empty = PyDict_New();
        if (empty == nullptr) {
            return nullptr;
        }
        DropDecoder(AsBinDict(self));
        Py_XSETREF(AsBinDict(self)->decoded, empty);
        Py_RETURN_NONE;
    }
    PyObject* whole = Whole(self);
    return whole != nullptr ? PyObject_CallMethod(whole, const_cast<char*>("clear"), nullptr) : nullptr;
}

PyObject* DeserializeAll(PyObject* self, PyObject*) {
    PyObject* whole = Whole(self);
    Py_XINCREF(whole);
    return whole;
}

PyObject* Iterate(PyObject* self) {
    PyObject* whole = Whole(self);
    return whole != nullptr ? PyObject_GetIter(whole) : nullptr;
}

bool AssignPair(PyObject* self, PyObject* pair, Py_ssize_t index) {
    PyObject* fast = PySequence_Fast(pair, "");
    if (fast == nullptr) {
        if (PyErr_ExceptionMatches(PyExc_TypeError)) {
            PyErr_Format(PyExc_TypeError, "cannot convert dictionary udpate sequence element #%zd to a sequence",
                         index);
        }
        return false;
    }
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(fast);
    bool done = false;
    if (size != 2) {
        PyErr_Format(PyExc_ValueError, "dictionary update sequence element #%zd has length %zd; 2 is required", index,
                     size);
    } else {
        done = PyObject_SetItem(self, PySequence_Fast_GET_ITEM(fast, 0), PySequence_Fast_GET_ITEM(fast, 1)) == 0;
    }
    Py_DECREF(fast);
    return done;
}

bool UpdateFrom(PyObject* self, PyObject* source) {
    if (PyObject_HasAttrString(source, "keys")) {
        PyObject* keys = PyMapping_Keys(source);
        PyObject* iterator = keys != nullptr ? PyObject_GetIter(keys) : nullptr;
        Py_XDECREF(keys);
        if (iterator == nullptr) {
            return false;
        }
        bool done = true;
        while (PyObject* key = PyIter_Next(iterator)) {
            PyObject* value = PyObject_GetItem(source, key);
            done = value != nullptr && PyObject_SetItem(self, key, value) == 0;
            Py_XDECREF(value);
            Py_DECREF(key);
            if (!done) {
                break;
            }
        }
        Py_DECREF(iterator);
        return done && PyErr_Occurred() == nullptr;
    }
    PyObject* iterator = PyObject_GetIter(source);
    if (iterator == nullptr) {
        return false;
    }
    bool done = true;
    Py_ssize_t index = 0;
    while (PyObject* pair = PyIter_Next(iterator)) {
        done = AssignPair(self, pair, index++);
        Py_DECREF(pair);
        if (!done) {
            break;
        }
    }
    Py_DECREF(iterator);
    return done && PyErr_Occurred() == nullptr;
}

PyObject* Update(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* source = nullptr;
    if (!PyArg_UnpackTuple(args, "update", 0, 1, &source) || (source != nullptr && !UpdateFrom(self, source)) ||
        (kwargs != nullptr && !UpdateFrom(self, kwargs))) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* SetCacheSize(PyObject* self, PyObject* args) {
    unsigned int capacity = 0;
    if (!PyArg_ParseTuple(args, "I:set_cache_size", &capacity)) {
        return nullptr;
    }
    if (Lazy(self) == nullptr) {
        Py_RETURN_FALSE;
    }
    Lazy(self)->Cache().SetCapacity(capacity);
    Py_RETURN_TRUE;
}

PyObject* GetCacheSize(PyObject* self, PyObject*) {
    return Lazy(self) != nullptr ? PyInt_FromLong(Lazy(self)->Cache().Capacity()) : PyInt_FromLong(-1);
}

bool ReadCount(PyObject* item, uint32_t& value) {
    if (!PyInt_Check(item) && !PyLong_Check(item)) {
        return false;
    }
    const long long number = PyLong_AsLongLong(item);
    if (number < 0 || number > UINT32_MAX) {
        PyErr_Clear();
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

// (misses, capacity) pairs of non-negative ints, at least one.
bool ReadSchedule(PyObject* sequence, DecodeCache::Schedule& schedule) {
    PyObject* fast = PySequence_Fast(sequence, "");
    if (fast == nullptr) {
        return false;
    }
    bool valid = PySequence_Fast_GET_SIZE(fast) > 0;
    for (Py_ssize_t i = 0; valid && i < PySequence_Fast_GET_SIZE(fast); ++i) {
        PyObject* pair = PySequence_Fast(PySequence_Fast_GET_ITEM(fast, i), "");
        uint32_t misses = 0;
        uint32_t capacity = 0;
        valid = pair != nullptr && PySequence_Fast_GET_SIZE(pair) == 2 &&
                ReadCount(PySequence_Fast_GET_ITEM(pair, 0), misses) &&
                ReadCount(PySequence_Fast_GET_ITEM(pair, 1), capacity);
        Py_XDECREF(pair);
        schedule.emplace_back(misses, capacity);
    }
    Py_DECREF(fast);
    return valid;
}

PyObject* SetAdaptiveCacheStrategy(PyObject* self, PyObject* args) {
    unsigned int strategy = 0;
    PyObject* sequence = nullptr;
    if (!PyArg_ParseTuple(args, "IO:set_adaptive_cache_strategy", &strategy, &sequence)) {
        return nullptr;
    }
    DecodeCache::Schedule schedule;
    if (!ReadSchedule(sequence, schedule)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError,
                        "the schedule must be a non-empty sequence of (misses, cache_size) pairs "
                        "of non-negative ints");
        return nullptr;
    }
    if (Lazy(self) == nullptr || strategy < DecodeCache::kContinuousMiss || strategy > DecodeCache::kMissRate) {
        Py_RETURN_FALSE;
    }
    Lazy(self)->Cache().SetStrategy(static_cast<DecodeCache::Strategy>(strategy), std::move(schedule));
    Py_RETURN_TRUE;
}

PyObject* GetCacheStrategy(PyObject* self, PyObject*) {
    return PyInt_FromLong(Lazy(self) != nullptr ? Lazy(self)->Cache().GetStrategy() : -1);
}

PyObject* SetStringPool(PyObject* self, PyObject* pool) {
    if (!PyString_CheckExact(pool)) {
        PyErr_SetString(PyExc_TypeError, "an str is required");
        return nullptr;
    }
    if (Lazy(self) == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "m_decoder is nullptr");
        return nullptr;
    }
    // Swapping the pool drops decoded struct definitions that a running decoding may hold.
    if (AsBinDict(self)->busy > 0) {
        PyErr_SetString(PyExc_RuntimeError, "the bindict object is in use");
        return nullptr;
    }
    DecoderUse use(self);
    if (!Lazy(self)->SetStringPool(pool)) {
        return nullptr;
    }
    Py_RETURN_TRUE;
}

PyObject* Repr(PyObject* self) {
    const int entered = Py_ReprEnter(self);
    if (entered != 0) {
        return entered > 0 ? PyString_FromString("{...}") : nullptr;
    }
    PyObject* text = Lazy(self) != nullptr || AsBinDict(self)->decoded == nullptr
                         ? PyString_FromString("{}")
                         : PyObject_Repr(AsBinDict(self)->decoded);
    Py_ReprLeave(self);
    return text;
}

PyMethodDef g_methods[] = {
    {"__getitem__", Subscript, METH_O | METH_COEXIST, "x.__getitem__(y) <==> x[y]"},
    {"__contains__", ContainsMethod, METH_O | METH_COEXIST, "D.__contains__(k) -> True if D has a key k, else False"},
    {"has_key", HasKey, METH_O, "D.has_key(k) -> True if D has a key k, else False"},
    {"get", Get, METH_VARARGS, "D.get(k[,d]) -> D[k] if k in D, else d.  d defaults to None."},
    {"clear", ClearMethod, METH_NOARGS, "D.clear() -> None.  Remove all items from D."},
    {"copy", Delegate<kCopy>, METH_NOARGS, "D.copy() -> a shallow copy of D"},
    {"__copy__", Delegate<kCopy>, METH_NOARGS, "D.copy() -> a shallow copy of D"},
    {"__deepcopy__", DeepCopy, METH_O, nullptr},
    {"__reduce__", Delegate<kReduce>, METH_NOARGS, nullptr},
    {"keys", Delegate<kKeys>, METH_NOARGS, "D.keys() -> list of D's keys"},
    {"items", Delegate<kItems>, METH_NOARGS, "D.items() -> list of D's (key, value) pairs, as 2-tuples"},
    {"values", Delegate<kValues>, METH_NOARGS, "D.values() -> list of D's values"},
    {"iterkeys", Delegate<kIterKeys>, METH_NOARGS, "D.iterkeys() -> an iterator over the keys of D"},
    {"itervalues", Delegate<kIterValues>, METH_NOARGS, "D.itervalues() -> an iterator over the values of D"},
    {"iteritems", Delegate<kIterItems>, METH_NOARGS, "D.iteritems() -> an iterator over the (key, value) items of D"},
    {"update", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Update)), METH_VARARGS | METH_KEYWORDS,
     "D.update([E, ]**F) -> None.  Update D from dict/iterable E and F.\nIf E is present and has a .keys() method, "
     "then does:  for k in E: D[k] = E[k]\nIf E is present and lacks a .keys() method, then does:  for k, v in E: "
     "D[k] = v\nIn either case, this is followed by: for k in F:  D[k] = F[k]"},
    {"deserialize_all", DeserializeAll, METH_NOARGS, ""},
    {"set_cache_size", SetCacheSize, METH_VARARGS, "D.set_cache_size(int) -> True if set succeed else False."},
    {"get_cache_size", GetCacheSize, METH_NOARGS, "D.get_cache_size() -> int."},
    {"set_adaptive_cache_strategy", SetAdaptiveCacheStrategy, METH_VARARGS,
     "D.set_adaptive_cache_strategy(strategy, [(misses, cache_size), ...]) -> True if operation succeeded else "
     "False."},
    {"get_cache_strategy", GetCacheStrategy, METH_NOARGS, "D.get_cache_strategy() -> int."},
    {"set_string_pool", SetStringPool, METH_O,
     "D.set_string_pool(str_pool_buf) -> True if operation succeeded else False."},
    {nullptr, nullptr, 0, nullptr},
};

PyMappingMethods g_mapping = {Length, Subscript, AssignSubscript};
PySequenceMethods g_sequence = {};
PyTypeObject g_type;

}  // namespace

PyTypeObject* BinDictType() {
    if (g_type.tp_name == nullptr) {
        python::InitTypeObject(g_type, "bindict.bindict", sizeof(BinDictObject));
        g_type.tp_flags |= Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC;
        g_type.tp_doc = "BinDict objects";
        g_type.tp_new = New;
        g_type.tp_init = Init;
        g_type.tp_alloc = PyType_GenericAlloc;
        g_type.tp_free = PyObject_GC_Del;
        g_type.tp_dealloc = Deallocate;
        g_type.tp_traverse = Traverse;
        g_type.tp_clear = Clear;
        g_type.tp_repr = Repr;
        g_type.tp_hash = PyObject_HashNotImplemented;
        g_sequence.sq_contains = Contains;
        g_type.tp_as_sequence = &g_sequence;
        g_type.tp_as_mapping = &g_mapping;
        g_type.tp_iter = Iterate;
        g_type.tp_getattro = PyObject_GenericGetAttr;
        g_type.tp_methods = g_methods;
    }
    return &g_type;
}

}  // namespace zubo::data::bindict
