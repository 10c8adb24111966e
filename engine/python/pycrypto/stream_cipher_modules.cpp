/*
 * Offers two stream ciphers to scripts as Python modules that share one implementation.
 * InitStreamCipherModule picks a row of kStreamFacts by module name, readies the type at the same
 * index and gives the module's function a capsule that points at the row. NewStream reads the
 * capsule to check the key and build the StreamCipher, which the new object owns until FreeStream.
 * The script methods encrypt and decrypt both end in ApplyStream, which moves the cipher on
 * through its keystream.
 */
#include "engine/python/pycrypto/stream_cipher_modules.h"

#include <Python.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/utils/crypto/evp_cipher.h"
#include "engine/python/type_object_init.h"

namespace zubo::pycrypto {

using crypto::CipherKey;
using crypto::EvpCipher;
namespace {

// The place in the keystream belongs to the implementing object, so Apply changes it and the same
// input can give other output on the next call.
class StreamCipher {
public:
    virtual ~StreamCipher() = default;
    virtual void Apply(const uint8_t* in, uint8_t* out, size_t size) = 0;
};

class Arc4Cipher final : public StreamCipher {
public:
    explicit Arc4Cipher(std::unique_ptr<EvpCipher> cipher) : cipher(std::move(cipher)) {}
    void Apply(const uint8_t* in, uint8_t* out, size_t size) override { cipher->Run(in, out, size); }

private:
    std::unique_ptr<EvpCipher> cipher;
};

class XorCipher final : public StreamCipher {
public:
    // The key must not be empty, as Apply reads key[0] without a check; the minimum length of 1
    // tested in NewStream sees to that.
    XorCipher(const uint8_t* key, size_t size) : key(key, key + size) {}
    void Apply(const uint8_t* in, uint8_t* out, size_t size) override {
        for (size_t i = 0; i < size; ++i) {
            out[i] = in[i] ^ key[position];
            // Wraps at the end of the key: with a 3-byte key, 4 bytes of data use key bytes 0, 1,
            // 2, 0 and leave position at 1 for the next call.
            position = position + 1 == key.size() ? 0 : position + 1;
        }
    }

private:
    std::vector<uint8_t> key;
    size_t position = 0;
};

std::unique_ptr<StreamCipher> MakeArc4(const uint8_t* key, size_t size) {
    std::unique_ptr<EvpCipher> cipher = EvpCipher::Create("RC4", CipherKey{key, size, 0}, true);
    // A failed Create is passed on as null, which NewStream turns into a RuntimeError.
    return cipher != nullptr ? std::make_unique<Arc4Cipher>(std::move(cipher)) : nullptr;
}

std::unique_ptr<StreamCipher> MakeXor(const uint8_t* key, size_t size) {
    return std::make_unique<XorCipher>(key, size);
}

struct StreamFacts {
    const char* moduleName;
    const char* typeName;
    const char* keyRule;
    size_t minKeyLength;
    size_t maxKeyLength;
    std::unique_ptr<StreamCipher> (*make)(const uint8_t* key, size_t size);
};

// Row i describes the type at g_streamTypes[i]. A new row also needs a larger g_streamTypes and a
// new limit in the search of InitStreamCipherModule.
constexpr StreamFacts kStreamFacts[2] = {
    {"Crypto.Cipher._ARC4", "Crypto.Cipher._ARC4.ARC4", "ARC4 key must be 1 to 256 bytes long", 1, 256, MakeArc4},
    {"Crypto.Cipher._XOR", "Crypto.Cipher._XOR.XOR", "XOR key must be 1 to 32 bytes long", 1, 32, MakeXor},
};

// PyObject_New runs no C++ constructors, so the cipher is a raw pointer that NewStream sets and
// FreeStream deletes.
struct StreamObject {
    PyObject_HEAD StreamCipher* cipher;
};

PyTypeObject g_streamTypes[2];

PyObject* NewStream(PyObject* self, PyObject* args, PyObject* keywords) {
    // The self argument is the module's capsule. Its pointer lies inside kStreamFacts, and the
    // subtraction further down relies on that to find the index of the type.
    const StreamFacts& facts = *static_cast<const StreamFacts*>(PyCapsule_GetPointer(self, nullptr));
    static const char* names[] = {"key", nullptr};
    const char* key = nullptr;
    Py_ssize_t size = 0;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "s#:new", const_cast<char**>(names), &key, &size)) {
        return nullptr;
    }
    if (static_cast<size_t>(size) < facts.minKeyLength || static_cast<size_t>(size) > facts.maxKeyLength) {
        PyErr_SetString(PyExc_ValueError, facts.keyRule);
        return nullptr;
    }
    std::unique_ptr<StreamCipher> cipher;
    try {
        cipher = facts.make(reinterpret_cast<const uint8_t*>(key), static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        // A C++ exception must not travel through the interpreter's C frames, so it becomes a
        // MemoryError here.
        return PyErr_NoMemory();
    }
    if (cipher == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "the cipher of %s is not available", facts.moduleName);
        return nullptr;
    }
    StreamObject* object = PyObject_New(StreamObject, &g_streamTypes[&facts - kStreamFacts]);
    if (object != nullptr) {
        // Ownership moves only once the object exists; if its allocation failed, the unique_ptr
        // still frees the cipher.
        object->cipher = cipher.release();
    }
    return reinterpret_cast<PyObject*>(object);
}

void FreeStream(PyObject* object) {
    // The cipher goes first, because the pointer to it lies in the memory that the next call
    // frees.
    delete reinterpret_cast<StreamObject*>(object)->cipher;
    PyObject_Del(object);
}

PyObject* ApplyStream(PyObject* object, PyObject* args, const char* format) {
    const char* data = nullptr;
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, format, &data, &size)) {
        return nullptr;
    }
    // A null source gives a string of the wanted size with unset contents, which Apply then fills
    // in place before a script can see it.
    PyObject* result = PyString_FromStringAndSize(nullptr, size);
    if (result != nullptr) {
        reinterpret_cast<StreamObject*>(object)->cipher->Apply(reinterpret_cast<const uint8_t*>(data),
                                                               reinterpret_cast<uint8_t*>(PyString_AS_STRING(result)),
                                                               static_cast<size_t>(size));
    }
    return result;
}

// Both directions are the same XOR with the keystream and share one position. Text encrypted by an
// object is therefore decrypted by a fresh object with the same key, not by going on with the
// first one.
PyObject* EncryptStream(PyObject* object, PyObject* args) { return ApplyStream(object, args, "s#:encrypt"); }
PyObject* DecryptStream(PyObject* object, PyObject* args) { return ApplyStream(object, args, "s#:decrypt"); }

// InitStreamCipherModule sets the same two values as module constants; keep them alike.
PyObject* GetStreamBlockSize(PyObject*, void*) { return PyInt_FromLong(1); }
PyObject* GetStreamKeySize(PyObject*, void*) { return PyInt_FromLong(0); }

PyMethodDef g_streamMethods[] = {
    {"encrypt", EncryptStream, METH_VARARGS, "encrypt(data) -> the data encrypted."},
    {"decrypt", DecryptStream, METH_VARARGS, "decrypt(data) -> the data decrypted."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_streamAttributes[] = {
    {const_cast<char*>("block_size"), GetStreamBlockSize, nullptr, nullptr, nullptr},
    {const_cast<char*>("key_size"), GetStreamKeySize, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef g_streamFunctions[] = {
    {"new", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(NewStream)), METH_VARARGS | METH_KEYWORDS,
     "new(key) -> a cipher object."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

bool InitStreamCipherModule(const char* fullName) {
    size_t index = 0;
    while (index < 2 && std::strcmp(kStreamFacts[index].moduleName, fullName) != 0) {
        ++index;
    }
    if (index == 2) {
        PyErr_Format(PyExc_ImportError, "no stream cipher module %s", fullName);
        return false;
    }
    PyTypeObject& type = g_streamTypes[index];
    // A null tp_name marks a static type that is not filled in yet, so a repeated call does not
    // reset a type already in use.
    if (type.tp_name == nullptr) {
        python::InitTypeObject(type, kStreamFacts[index].typeName, sizeof(StreamObject));
        type.tp_dealloc = FreeStream;
        type.tp_methods = g_streamMethods;
        type.tp_getset = g_streamAttributes;
    }
    if (PyType_Ready(&type) < 0) {
        return false;
    }
    // The capsule's name is null here and in the PyCapsule_GetPointer call of NewStream; the two
    // must match or the lookup fails. There is no destructor, since the row is static.
    PyObject* self = PyCapsule_New(const_cast<StreamFacts*>(&kStreamFacts[index]), nullptr, nullptr);
    if (self == nullptr) {
        return false;
    }
    PyObject* module = Py_InitModule4(fullName, g_streamFunctions, nullptr, self, PYTHON_API_VERSION);
    // The module's functions hold their own references to the capsule. The module itself is a
    // borrowed reference and is not released.
    Py_DECREF(self);
    return module != nullptr && PyModule_AddIntConstant(module, "block_size", 1) == 0 &&
           PyModule_AddIntConstant(module, "key_size", 0) == 0;
}

}  // namespace zubo::pycrypto
