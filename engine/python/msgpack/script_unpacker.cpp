/*
 * Builds script objects from MessagePack bytes by instantiating msgpack-c's unpacking template
 * with Node as its value type. The template parses the bytes and calls the callbacks here: scalars
 * become objects through Store, and containers grow item by item until FinishArray or FinishMap
 * applies the options and hooks. ScriptUnpacker keeps the template's state between calls to
 * Execute, so a value may span several of them. References held by half-built containers belong to
 * that state until Reset releases them.
 */
#include "engine/python/msgpack/script_unpacker.h"

#include <msgpack/sysdep.h>
#include <msgpack/unpack.h>
#include <msgpack/unpack_define.h>

#include <cstdint>

namespace zubo::msgpack {

// One value under construction; remaining counts the elements a container still waits for,
// because the template tells no callback that a container is complete.
struct Node {
    // An owned reference, or null when there is nothing to release.
    PyObject* object;
    uint32_t remaining;
};

// Handed by the template to each callback. It points into the ScriptUnpacker, so it is valid as
// long as that object lives.
struct UnpackUser {
    const UnpackOptions* options;
};

namespace {

// Takes over the new reference. A null from a failed constructor becomes -1, which makes the
// template stop with the script exception still set.
int Store(PyObject* object, Node* node) {
    node->object = object;
    node->remaining = 0;
    return object != nullptr ? 0 : -1;
}

// The finished container replaces the one built; on a failure the slot is emptied.
int FinishArray(UnpackUser* user, Node* node) {
    PyObject* list = node->object;
    // Emptied before anything can fail, so that Reset does not release the container a second
    // time.
    node->object = nullptr;
    PyObject* result = list;
    if (!user->options->useList) {
        // Arrays are built as lists because a tuple cannot grow; with useList off the finished
        // list is copied into a tuple. The list hook then receives that tuple, not the list.
        result = PyList_AsTuple(list);
        Py_DECREF(list);
        if (result == nullptr) {
            return -1;
        }
    }
    if (user->options->listHook != nullptr) {
        PyObject* hooked = PyObject_CallFunctionObjArgs(user->options->listHook, result, nullptr);
        Py_DECREF(result);
        result = hooked;
    }
    node->object = result;
    return result != nullptr ? 0 : -1;
}

int FinishMap(UnpackUser* user, Node* node) {
    // With the pairs hook the container is a list of pairs, otherwise a dict, so the hook chosen
    // here must match what the map callback created.
    PyObject* hook =
        user->options->objectPairsHook != nullptr ? user->options->objectPairsHook : user->options->objectHook;
    if (hook == nullptr) {
        return 0;
    }
    PyObject* built = node->object;
    node->object = PyObject_CallFunctionObjArgs(hook, built, nullptr);
    Py_DECREF(built);
    return node->object != nullptr ? 0 : -1;
}

// Returns a new reference, which the caller releases. Calling the class with a code and data makes
// the value.
PyObject* DefaultExtHook() {
    PyObject* package = PyImport_ImportModule("msgpack");
    if (package == nullptr) {
        return nullptr;
    }
    PyObject* extType = PyObject_GetAttrString(package, "ExtType");
    Py_DECREF(package);
    return extType;
}

}  // namespace
}  // namespace zubo::msgpack

// The unpacking template of msgpack-c, instantiated over script objects.
#define MSGPACK_UNPACK_CALLBACK(name) zubo_msgpack_callback##name
// These macros name the functions and types the template generates, so they must be defined before
// it is included below.
#define msgpack_unpack_func(ret, name) static ret zubo_msgpack_unpack##name
#define msgpack_unpack_callback(name) MSGPACK_UNPACK_CALLBACK(name)
#define msgpack_unpack_struct(name) struct zubo_msgpack_unpack##name
#define msgpack_unpack_object zubo::msgpack::Node
#define msgpack_unpack_user zubo::msgpack::UnpackUser

using zubo::msgpack::Node;
using zubo::msgpack::UnpackUser;

// The starting slot holds no object, so there is nothing to release before the first value.
static Node zubo_msgpack_callback_root(UnpackUser*) { return Node{nullptr, 0}; }
static int zubo_msgpack_callback_uint8(UnpackUser*, uint8_t value, Node* node) {
    return zubo::msgpack::Store(PyInt_FromLong(value), node);
}
static int zubo_msgpack_callback_uint16(UnpackUser*, uint16_t value, Node* node) {
    return zubo::msgpack::Store(PyInt_FromLong(value), node);
}
static int zubo_msgpack_callback_uint32(UnpackUser*, uint32_t value, Node* node) {
    // Gives an int where the value fits a long and a Python long otherwise, as 4294967295 does
    // where long has 32 bits.
    return zubo::msgpack::Store(PyInt_FromSize_t(value), node);
}
static int zubo_msgpack_callback_uint64(UnpackUser*, uint64_t value, Node* node) {
    // Small values come back as int. With a 64-bit long, 2**63 - 1 is still an int and 2**63
    // becomes a Python long.
    return zubo::msgpack::Store(value <= static_cast<uint64_t>(LONG_MAX) ? PyInt_FromLong(static_cast<long>(value))
                                                                         : PyLong_FromUnsignedLongLong(value),
                                node);
}
static int zubo_msgpack_callback_int8(UnpackUser*, int8_t value, Node* node) {
    return zubo::msgpack::Store(PyInt_FromLong(value), node);
}
static int zubo_msgpack_callback_int16(UnpackUser*, int16_t value, Node* node) {
    return zubo::msgpack::Store(PyInt_FromLong(value), node);
}
static int zubo_msgpack_callback_int32(UnpackUser*, int32_t value, Node* node) {
    return zubo::msgpack::Store(PyInt_FromLong(value), node);
}
static int zubo_msgpack_callback_int64(UnpackUser*, int64_t value, Node* node) {
    return zubo::msgpack::Store(PyInt_FromLong(static_cast<long>(value)), node);
}
static int zubo_msgpack_callback_float(UnpackUser*, float value, Node* node) {
    return zubo::msgpack::Store(PyFloat_FromDouble(value), node);
}
static int zubo_msgpack_callback_double(UnpackUser*, double value, Node* node) {
    return zubo::msgpack::Store(PyFloat_FromDouble(value), node);
}
static int zubo_msgpack_callback_nil(UnpackUser*, Node* node) {
    // The singletons need a reference of their own, because each stored object is released later
    // like any other.
    Py_INCREF(Py_None);
    return zubo::msgpack::Store(Py_None, node);
}
static int zubo_msgpack_callback_true(UnpackUser*, Node* node) {
    Py_INCREF(Py_True);
    return zubo::msgpack::Store(Py_True, node);
}
static int zubo_msgpack_callback_false(UnpackUser*, Node* node) {
    Py_INCREF(Py_False);
    return zubo::msgpack::Store(Py_False, node);
}

// Counts come from outside: the list grows with the elements read, it is never sized by the count.
static int zubo_msgpack_callback_array(UnpackUser* user, unsigned int count, Node* node) {
    if (zubo::msgpack::Store(PyList_New(0), node) < 0) {
        return -1;
    }
    node->remaining = count;
    // No item callback follows for an empty array, so it has to be finished here.
    return count == 0 ? zubo::msgpack::FinishArray(user, node) : 0;
}
static int zubo_msgpack_callback_array_item(UnpackUser* user, Node* container, Node item) {
    // The list takes its own reference, so the item's is dropped whether or not the append worked.
    const int appended = PyList_Append(container->object, item.object);
    Py_DECREF(item.object);
    if (appended < 0) {
        return -1;
    }
    // For a count of 3, remaining goes 3, 2, 1, 0 and the third item finishes the array.
    return --container->remaining == 0 ? zubo::msgpack::FinishArray(user, container) : 0;
}

static int zubo_msgpack_callback_map(UnpackUser* user, unsigned int count, Node* node) {
    const bool pairs = user->options->objectPairsHook != nullptr;
    // A list of pairs keeps the order and repeated keys; in a dict the last value for a key wins.
    if (zubo::msgpack::Store(pairs ? PyList_New(0) : PyDict_New(), node) < 0) {
        return -1;
    }
    node->remaining = count;
    return count == 0 ? zubo::msgpack::FinishMap(user, node) : 0;
}
// On a failure the key stays with the unpacker's stack, which releases it.
static int zubo_msgpack_callback_map_item(UnpackUser* user, Node* container, Node key, Node value) {
    int stored = 0;
    if (user->options->objectPairsHook != nullptr) {
        PyObject* pair = PyTuple_Pack(2, key.object, value.object);
        stored = pair != nullptr ? PyList_Append(container->object, pair) : -1;
        Py_XDECREF(pair);
    } else {
        // Fails for a key that cannot be hashed. An array used as a key is therefore an error as a
        // list, but works as a tuple when useList is off and its items can be hashed.
        stored = PyDict_SetItem(container->object, key.object, value.object);
    }
    Py_DECREF(value.object);
    if (stored < 0) {
        return -1;
    }
    Py_DECREF(key.object);
    return --container->remaining == 0 ? zubo::msgpack::FinishMap(user, container) : 0;
}

static int zubo_msgpack_callback_str(UnpackUser* user, const char*, const char* text, unsigned int size, Node* node) {
    const zubo::msgpack::UnpackOptions& options = *user->options;
    // Without an encoding the text stays a byte str. With one, undecodable bytes are treated as
    // unicodeErrors says, and "strict" ends the unpacking with an exception.
    PyObject* value = options.encoding != nullptr
                          ? PyUnicode_Decode(text, size, options.encoding, options.unicodeErrors)
                          : PyString_FromStringAndSize(text, size);
    return zubo::msgpack::Store(value, node);
}
static int zubo_msgpack_callback_bin(UnpackUser*, const char*, const char* bytes, unsigned int size, Node* node) {
    // Binary data is never decoded, even when an encoding is set.
    return zubo::msgpack::Store(PyString_FromStringAndSize(bytes, size), node);
}
// The first byte is the type code, the rest the data. The template adds the code's byte to a 32-bit
// length, so the largest length wraps to 0 and must be refused here.
static int zubo_msgpack_callback_ext(UnpackUser* user, const char*, const char* bytes, unsigned int size, Node* node) {
    if (size == 0) {
        PyErr_SetString(PyExc_ValueError, "Unpack failed: extension length out of range");
        return zubo::msgpack::Store(nullptr, node);
    }
    PyObject* hook = user->options->extHook;
    // The caller's hook is borrowed, while the default one is a new reference; keeping it apart
    // lets the release below touch only the latter.
    PyObject* ownHook = hook == nullptr ? zubo::msgpack::DefaultExtHook() : nullptr;
    if (hook == nullptr && ownHook == nullptr) {
        return zubo::msgpack::Store(nullptr, node);
    }
    PyObject* value =
        PyObject_CallFunction(hook != nullptr ? hook : ownHook, const_cast<char*>("(is#)"),
                              static_cast<int>(static_cast<int8_t>(bytes[0])), bytes + 1, static_cast<int>(size - 1));
    Py_XDECREF(ownHook);
    return zubo::msgpack::Store(value, node);
}

#undef MSGPACK_EMBED_STACK_SIZE
// Sets the size of the template's fixed stack, so it must come before the include; the assertion
// below ties it to the limit in the class.
#define MSGPACK_EMBED_STACK_SIZE 1024
#include <msgpack/unpack_template.h>

namespace zubo::msgpack {

static_assert(MSGPACK_EMBED_STACK_SIZE == ScriptUnpacker::kMaxDepth);

struct ScriptUnpacker::Context {
    zubo_msgpack_unpack_context state;
};

ScriptUnpacker::ScriptUnpacker(const UnpackOptions& options) : options(options), context(new Context()) {
    // The address must be that of the member. The parameter has the same name and may be gone once
    // the constructor returns.
    context->state.user.options = &this->options;
    zubo_msgpack_unpack_init(&context->state);
}

ScriptUnpacker::~ScriptUnpacker() { Reset(); }

// Containers still open own their objects; a map waiting for its value owns its key as well.
void ScriptUnpacker::Reset() {
    zubo_msgpack_unpack_context& state = context->state;
    // After the bytes of {"a": [1, ... have stopped short, top is 2: level 0 holds the dict and
    // the waiting key "a", level 1 the list.
    for (unsigned level = 0; level < state.top; ++level) {
        Py_XDECREF(state.stack[level].obj.object);
        if (state.stack[level].ct == MSGPACK_CT_MAP_VALUE) {
            Py_XDECREF(state.stack[level].map_key.object);
        }
    }
    // Puts top back to 0, so a second Reset finds nothing to release.
    zubo_msgpack_unpack_init(&state);
}

UnpackStep ScriptUnpacker::Execute(const char* data, size_t size, size_t* offset, PyObject** value) {
    // The state and *offset are updated even when the value is incomplete. The next call must go
    // on from that offset, with the unread bytes still in place.
    const int result = zubo_msgpack_unpack_execute(&context->state, data, size, offset);
    if (result > 0) {
        *value = zubo_msgpack_unpack_data(&context->state).object;
        // The reference now belongs to the caller, so the state is started afresh without
        // releasing anything.
        zubo_msgpack_unpack_init(&context->state);
        return UnpackStep::kValue;
    }
    if (result == 0) {
        return UnpackStep::kIncomplete;
    }
    // An exception raised by a callback or hook is kept. Otherwise the bytes themselves were at
    // fault, such as the unused type byte c1, or the nesting was too deep.
    if (PyErr_Occurred() == nullptr) {
        PyErr_SetString(PyExc_ValueError, result == MSGPACK_UNPACK_NOMEM_ERROR
                                              ? "Unpack failed: nesting deeper than 1024 levels"
                                              : "Unpack failed: error = -1");
    }
    // Without this the next call would resume in the middle of the failed value.
    Reset();
    return UnpackStep::kFailed;
}

}  // namespace zubo::msgpack
