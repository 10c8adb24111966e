/*
 * Gives scripts seven hash modules built from one set of functions and a table of specifications.
 * InitHashModule turns a module name into an index, and that index selects the Python type, the
 * sizes and the New function for the module. New makes a Digest and wraps it in a HashObject,
 * whose methods feed it, read it or clone it. Digest failures arrive as C++ exceptions or null and
 * are turned into script exceptions before control returns to Python.
 */
#include "engine/python/pycrypto/hash_modules.h"

#include <Python.h>

#include <cstring>
#include <memory>
#include <new>

#include "engine/python/pycrypto/evp_digest.h"
#include "engine/python/pycrypto/md2_digest.h"
#include "engine/python/type_object_init.h"

namespace zubo::pycrypto {
namespace {

// The order must match kSpecs, since one index is used for both as well as for g_types and the
// function tables.
const char* const kHashModuleNames[7] = {"Crypto.Hash._MD2",    "Crypto.Hash._MD4",    "Crypto.Hash._RIPEMD160",
                                         "Crypto.Hash._SHA224", "Crypto.Hash._SHA256", "Crypto.Hash._SHA384",
                                         "Crypto.Hash._SHA512"};

// Sizes the stack buffers in DigestBytes and HexDigest, so it must be at least the largest
// digestSize in kSpecs, 64 for SHA512.
constexpr size_t kLargestDigest = 64;

struct HashSpec {
    const char* typeName;
    const char* opensslName;  // null for our own MD2
    int digestSize;
    int blockSize;
};

constexpr HashSpec kSpecs[7] = {
    {"Crypto.Hash._MD2.MD2", nullptr, 16, 16},
    {"Crypto.Hash._MD4.MD4", "MD4", 16, 64},
    {"Crypto.Hash._RIPEMD160.RIPEMD160", "RIPEMD160", 20, 64},
    {"Crypto.Hash._SHA224.SHA224", "SHA224", 28, 64},
    {"Crypto.Hash._SHA256.SHA256", "SHA256", 32, 64},
    {"Crypto.Hash._SHA384.SHA384", "SHA384", 48, 128},
    {"Crypto.Hash._SHA512.SHA512", "SHA512", 64, 128},
};

// Owns the digest through a raw pointer, which Dealloc deletes. The spec points into kSpecs and is
// never freed; its position there also tells which type the object has.
struct HashObject {
    PyObject_HEAD Digest* digest;
    const HashSpec* spec;
};

PyTypeObject g_types[7];

HashObject* NewHashObject(size_t index, std::unique_ptr<Digest> digest) {
    HashObject* object = PyObject_New(HashObject, &g_types[index]);
    if (object == nullptr) {
        return nullptr;
    }
    // Ownership passes only once the Python object exists; on the earlier return the unique_ptr
    // still frees the digest.
    object->digest = digest.release();
    object->spec = &kSpecs[index];
    return object;
}

// Null comes back with a script exception already set, but running out of memory may be thrown
// instead, so New handles both.
std::unique_ptr<Digest> MakeDigest(const HashSpec& spec) {
    if (spec.opensslName == nullptr) {
        return std::make_unique<Md2Digest>();
    }
    std::unique_ptr<Digest> digest = EvpDigest::Create(spec.opensslName);
    if (digest == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "the hash %s is not available", spec.opensslName);
    }
    return digest;
}

bool Feed(Digest& digest, PyObject* data) {
    const void* bytes = nullptr;
    Py_ssize_t size = 0;
    // Takes any object that offers a readable buffer, not just strings, and sets the script
    // exception itself for others. The bytes are borrowed and used up before returning.
    if (PyObject_AsReadBuffer(data, &bytes, &size) < 0) {
        return false;
    }
    digest.Update(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size));
    return true;
}

HashObject* AsHash(PyObject* object) { return reinterpret_cast<HashObject*>(object); }

void Dealloc(PyObject* object) {
    delete AsHash(object)->digest;
    PyObject_Del(object);
}

PyObject* Update(PyObject* object, PyObject* data) {
    if (!Feed(*AsHash(object)->digest, data)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* DigestBytes(PyObject* object, PyObject*) {
    HashObject* self = AsHash(object);
    uint8_t out[kLargestDigest];
    try {
        // Finish leaves the running state alone, so a script can ask for the digest, add more data
        // and ask again. The exception must be caught here because it cannot pass through Python's
        // C code.
        self->digest->Finish(out);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    return PyString_FromStringAndSize(reinterpret_cast<const char*>(out), self->spec->digestSize);
}

PyObject* HexDigest(PyObject* object, PyObject*) {
    PyObject* bytes = DigestBytes(object, nullptr);
    if (bytes == nullptr) {
        return nullptr;
    }
    static const char kHex[] = "0123456789abcdef";
    const Py_ssize_t size = PyString_GET_SIZE(bytes);
    char text[kLargestDigest * 2];
    for (Py_ssize_t i = 0; i < size; ++i) {
        // The cast to an unsigned byte keeps values from 0x80 up positive, so that byte >> 4 is a
        // valid index. For example, 0xA7 gives 'a' from the high half and '7' from the low half.
        const uint8_t byte = static_cast<uint8_t>(PyString_AS_STRING(bytes)[i]);
        text[2 * i] = kHex[byte >> 4];
        text[2 * i + 1] = kHex[byte & 15];
    }
    Py_DECREF(bytes);
    return PyString_FromStringAndSize(text, size * 2);
}

PyObject* Copy(PyObject* object, PyObject*) {
    HashObject* self = AsHash(object);
    try {
        return reinterpret_cast<PyObject*>(
            NewHashObject(static_cast<size_t>(self->spec - kSpecs), self->digest->Clone()));
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
}

PyObject* GetDigestSize(PyObject* object, void*) { return PyInt_FromLong(AsHash(object)->spec->digestSize); }
PyObject* GetBlockSize(PyObject* object, void*) { return PyInt_FromLong(AsHash(object)->spec->blockSize); }

PyMethodDef g_methods[] = {
    {"update", Update, METH_O, "Add more data to the hash."},
    {"digest", DigestBytes, METH_NOARGS, "The digest of the data so far."},
    {"hexdigest", HexDigest, METH_NOARGS, "The digest in lower-case hexadecimal."},
    {"copy", Copy, METH_NOARGS, "An independent copy of the hash."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_attributes[] = {
    {const_cast<char*>("digest_size"), GetDigestSize, nullptr, nullptr, nullptr},
    {const_cast<char*>("block_size"), GetBlockSize, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Python calls a module's function without saying which hash is meant, so the index is built into
// a separate copy of the function for each module.
template <size_t Index>
PyObject* New(PyObject*, PyObject* args) {
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "|O:new", &data)) {
        return nullptr;
    }
    std::unique_ptr<Digest> digest;
    try {
        digest = MakeDigest(kSpecs[Index]);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    // None counts as no data. Both MakeDigest and Feed have set the script exception when they
    // fail, so returning null is enough, and the unique_ptr frees a digest that could not be fed.
    if (digest == nullptr || (data != nullptr && data != Py_None && !Feed(*digest, data))) {
        return nullptr;
    }
    return reinterpret_cast<PyObject*>(NewHashObject(Index, std::move(digest)));
}

// Each module gets a table of its own with static lifetime, which Python needs because it keeps
// pointers into the table after the module is created.
template <size_t Index>
PyMethodDef g_functions[] = {
    {"new", New<Index>, METH_VARARGS, "A new hash object, fed data when given."},
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef* FunctionsOf(size_t index) {
    // Naming all seven indexes here creates the templates and lets an index known only at run time
    // choose among them.
    static PyMethodDef* const tables[7] = {g_functions<0>, g_functions<1>, g_functions<2>, g_functions<3>,
                                           g_functions<4>, g_functions<5>, g_functions<6>};
    return tables[index];
}

}  // namespace

bool InitHashModule(const char* fullName) {
    size_t index = 0;
    // Stops at 7 when no name matches, which is one past the last entry, so the check below must
    // come before the index is used.
    while (index < 7 && std::strcmp(kHashModuleNames[index], fullName) != 0) {
        ++index;
    }
    if (index == 7) {
        PyErr_Format(PyExc_ImportError, "no hash module %s", fullName);
        return false;
    }
    PyTypeObject& type = g_types[index];
    // The type is filled in on the first call only; a repeated call finds the name set and reuses
    // the type that existing objects point to.
    if (type.tp_name == nullptr) {
        python::InitTypeObject(type, kSpecs[index].typeName, sizeof(HashObject));
        type.tp_dealloc = Dealloc;
        type.tp_methods = g_methods;
        type.tp_getset = g_attributes;
    }
    if (PyType_Ready(&type) < 0) {
        return false;
    }
    PyObject* module = Py_InitModule4(fullName, FunctionsOf(index), nullptr, nullptr, PYTHON_API_VERSION);
    // Adds the sizes to the module as well as to its objects; for SHA384 these are 48 and 128. The
    // chain stops at the first failure, with the script exception left set by Python.
    return module != nullptr && PyModule_AddIntConstant(module, "digest_size", kSpecs[index].digestSize) == 0 &&
           PyModule_AddIntConstant(module, "block_size", kSpecs[index].blockSize) == 0;
}

}  // namespace zubo::pycrypto
