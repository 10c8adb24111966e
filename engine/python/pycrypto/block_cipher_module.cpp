/*
 * Builds the Python modules for the block ciphers of kBlockCipherFacts from one shared set of
 * functions. InitBlockCipherModule picks the facts by module name and binds them to the module's
 * new() in a capsule, which is how NewCipher knows its cipher. NewCipher checks the arguments, has
 * MakeBlockMode build the mode and wraps it in a script object; encrypt and decrypt then both run
 * through RunCipher on that mode. In CTR mode the key stream's counter blocks come from a script
 * callable, so a run can fail with a script exception.
 */
#include "engine/python/pycrypto/block_cipher_module.h"

#include <Python.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/python/pycrypto/block_cipher_facts.h"
#include "engine/python/pycrypto/block_modes.h"
#include "engine/python/pycrypto/counter.h"
#include "engine/python/pycrypto/counter_module.h"
#include "engine/utils/crypto/evp_cipher.h"
#include "engine/python/type_object_init.h"

namespace zubo::pycrypto {

using crypto::CipherKey;
namespace {

// In bits. It is the default as well as the upper limit, so ciphers that don't take the argument
// pass the range check too.
constexpr int kLargestEffectiveKeylen = 1024;

// The header has to stay first, because AsCipher casts between the two pointers. The object owns
// mode and, in CTR mode, one reference to counter; facts points into the static table.
struct CipherObject {
    PyObject_HEAD BlockMode* mode;
    const BlockCipherFacts* facts;
    PyObject* counter;  // CTR's, kept alive as long as the cipher
    int modeNumber;
};

// Runs parallel to kBlockCipherFacts: the same index gives a cipher's facts and its type. A null
// tp_name marks a type not yet filled in.
PyTypeObject g_cipherTypes[6];

CipherObject* AsCipher(PyObject* object) { return reinterpret_cast<CipherObject*>(object); }

bool KnownMode(int number) {
    for (ModeNumber known :
         {ModeNumber::kEcb, ModeNumber::kCbc, ModeNumber::kCfb, ModeNumber::kOfb, ModeNumber::kCtr}) {
        if (number == static_cast<int>(known)) {
            return true;
        }
    }
    return false;
}

// Our own counters are read directly; any other callable is called once per block.
bool NextCounterBlocks(PyObject* source, uint8_t* out, size_t blockSize, size_t count) {
    if (Counter* counter = AsCounter(source)) {
        if (!counter->Take(out, count)) {
            RaiseCounterWrapped();
            return false;
        }
        return true;
    }
    // With 16-byte blocks and a count of 3, the callable runs three times and its results land at
    // offsets 0, 16 and 32.
    for (size_t i = 0; i < count; ++i, out += blockSize) {
        PyObject* block = PyObject_CallObject(source, nullptr);
        if (block == nullptr) {
            return false;
        }
        // The type is checked first because PyString_GET_SIZE does no check itself. A shorter
        // string would make the copy read past its end.
        const bool fits = PyString_Check(block) && static_cast<size_t>(PyString_GET_SIZE(block)) == blockSize;
        if (fits) {
            std::memcpy(out, PyString_AS_STRING(block), blockSize);
        } else {
            PyErr_Format(PyExc_TypeError, "the CTR counter must return a str of %d bytes", static_cast<int>(blockSize));
        }
        // The reference is dropped on both paths, and only after the bytes have been copied out.
        Py_DECREF(block);
        if (!fits) {
            return false;
        }
    }
    return true;
}

// The counter is checked before the mode is made; false with the script exception set.
bool CheckCounter(PyObject* counter, const BlockCipherFacts& facts, int mode) {
    // Outside CTR mode a counter is refused rather than ignored, but an explicit None counts as
    // not given.
    if (mode != static_cast<int>(ModeNumber::kCtr)) {
        if (counter != nullptr && counter != Py_None) {
            PyErr_SetString(PyExc_ValueError, "'counter' parameter only useful with CTR mode");
            return false;
        }
        return true;
    }
    if (counter == nullptr || counter == Py_None) {
        PyErr_SetString(PyExc_TypeError, "'counter' keyword parameter is required with CTR mode");
        return false;
    }
    if (!PyCallable_Check(counter)) {
        PyErr_SetString(PyExc_TypeError, "'counter' parameter must be a callable object");
        return false;
    }
    // The direct path in NextCounterBlocks never compares sizes, so a counter of our own must
    // match the block here. Other callables are checked block by block as they run.
    const Counter* own = AsCounter(counter);
    if (own != nullptr && own->Size() != static_cast<size_t>(facts.blockSize)) {
        PyErr_Format(PyExc_ValueError, "the CTR counter gives %d bytes, not a block of %d",
                     static_cast<int>(own->Size()), facts.blockSize);
        return false;
    }
    return true;
}

// CFB's segment in bytes, or 0 with the script exception set.
size_t SegmentBytes(int bits, const BlockCipherFacts& facts) {
    // A 16-byte block allows 8 to 128 bits, giving segments of 1 to 16 bytes; 12 is refused as no
    // multiple of 8. A negative multiple such as -8 falls to the lower limit.
    if (bits % 8 != 0 || bits < 8 || bits > facts.blockSize * 8) {
        PyErr_Format(PyExc_ValueError, "segment_size must be a multiple of 8 (bits) from 8 to %d", facts.blockSize * 8);
        return 0;
    }
    return static_cast<size_t>(bits / 8);
}

PyObject* NewCipher(PyObject* self, PyObject* args, PyObject* keywords) {
    // The capsule was made without a name in InitBlockCipherModule, so it has to be opened with a
    // null name as well.
    const BlockCipherFacts& facts = *static_cast<const BlockCipherFacts*>(PyCapsule_GetPointer(self, nullptr));
    static const char* withKeylen[] = {"key", "mode", "IV", "counter", "segment_size", "effective_keylen", nullptr};
    static const char* withoutKeylen[] = {"key", "mode", "IV", "counter", "segment_size", nullptr};
    const char* key = nullptr;
    Py_ssize_t keySize = 0;
    int mode = static_cast<int>(ModeNumber::kEcb);
    const char* iv = nullptr;
    Py_ssize_t ivSize = 0;
    PyObject* counter = nullptr;
    int segmentBits = 8;
    int effectiveKeylen = kLargestEffectiveKeylen;
    // Only the key is required. The z# lets IV be None, which leaves iv null and ivSize 0. The
    // shorter format never reaches the last pointer, so effectiveKeylen keeps its default.
    if (!PyArg_ParseTupleAndKeywords(args, keywords, facts.takesEffectiveKeylen ? "s#|iz#Oii:new" : "s#|iz#Oi:new",
                                     const_cast<char**>(facts.takesEffectiveKeylen ? withKeylen : withoutKeylen), &key,
                                     &keySize, &mode, &iv, &ivSize, &counter, &segmentBits, &effectiveKeylen)) {
        return nullptr;
    }
    if (!KnownMode(mode)) {
        PyErr_Format(PyExc_ValueError, "Unknown cipher feedback mode %d", mode);
        return nullptr;
    }
    const char* opensslName = OpensslName(facts, static_cast<size_t>(keySize));
    if (opensslName == nullptr) {
        PyErr_SetString(PyExc_ValueError, KeyLengthRule(facts).c_str());
        return nullptr;
    }
    // No schedule is limited to nothing: 0 bits would index past the end of RC2's key table.
    if (effectiveKeylen < 1 || effectiveKeylen > kLargestEffectiveKeylen) {
        PyErr_SetString(PyExc_ValueError, "effective_keylen must be 1 to 1024 bits");
        return nullptr;
    }
    // ECB and CTR work without an IV, but one that is given must still be a whole block: an 8-byte
    // IV for AES is refused in every mode.
    const bool needsIv = mode != static_cast<int>(ModeNumber::kEcb) && mode != static_cast<int>(ModeNumber::kCtr);
    if ((ivSize != 0 || needsIv) && ivSize != facts.blockSize) {
        PyErr_Format(PyExc_ValueError, "IV must be %d bytes long", facts.blockSize);
        return nullptr;
    }
    // Modes other than CFB get 1, so that 0 can only mean a refused segment size; their
    // segment_size argument is not looked at.
    const size_t segment = mode == static_cast<int>(ModeNumber::kCfb) ? SegmentBytes(segmentBits, facts) : 1;
    if (segment == 0 || !CheckCounter(counter, facts, mode)) {
        return nullptr;
    }
    // Stays all zeros when no IV was given. The array must hold the largest blockSize in the
    // table.
    uint8_t startIv[kLargestBlock] = {};
    if (ivSize != 0) {
        std::memcpy(startIv, iv, static_cast<size_t>(ivSize));
    }
    const size_t blockSize = static_cast<size_t>(facts.blockSize);
    ModeSettings settings{static_cast<ModeNumber>(mode), blockSize, startIv, segment, nullptr, nullptr};
    if (settings.number == ModeNumber::kCtr) {
        // The callback captures a bare pointer and takes no reference. The cipher object's own
        // reference, taken further down, is what keeps the counter alive for later runs.
        settings.counter = [counter, blockSize](uint8_t* blocks, size_t count) {
            return NextCounterBlocks(counter, blocks, blockSize, count);
        };
        // Only our own counters offer TakeRun; for any other callable counterRun stays null.
        if (Counter* own = AsCounter(counter)) {
            settings.counterRun = [own](uint8_t* first, size_t count) { return own->TakeRun(first, count); };
        }
    }
    const CipherKey cipherKey{reinterpret_cast<const uint8_t*>(key), static_cast<size_t>(keySize),
                              facts.takesEffectiveKeylen ? effectiveKeylen : 0};
    std::unique_ptr<BlockMode> blockMode;
    // A C++ exception must not travel up through the interpreter's C frames, so running out of
    // memory becomes a MemoryError here.
    try {
        blockMode = MakeBlockMode(opensslName, cipherKey, settings);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    if (blockMode == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "the cipher %s is not available", opensslName);
        return nullptr;
    }
    // The distance of facts from the start of the table is the type's index: ARC2 is entry 1 and
    // gets g_cipherTypes[1].
    CipherObject* object = PyObject_New(CipherObject, &g_cipherTypes[&facts - kBlockCipherFacts]);
    if (object == nullptr) {
        return nullptr;
    }
    // Released only now, so that a failed allocation above still frees the mode through blockMode.
    // PyObject_New leaves the fields unset, so each one is assigned before the object is handed
    // out.
    object->mode = blockMode.release();
    object->facts = &facts;
    object->counter = settings.number == ModeNumber::kCtr ? counter : nullptr;
    Py_XINCREF(object->counter);
    object->modeNumber = mode;
    return reinterpret_cast<PyObject*>(object);
}

// The mode goes first, since its callbacks may hold the bare counter pointer. PyObject_Del matches
// the PyObject_New in NewCipher.
void FreeCipher(PyObject* object) {
    CipherObject* self = AsCipher(object);
    delete self->mode;
    Py_XDECREF(self->counter);
    PyObject_Del(object);
}

PyObject* RunCipher(PyObject* object, PyObject* args, bool encrypt) {
    CipherObject* self = AsCipher(object);
    const char* data = nullptr;
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, encrypt ? "s#:encrypt" : "s#:decrypt", &data, &size)) {
        return nullptr;
    }
    // The mode decides the unit the input length must divide into. Nothing is padded: a remainder
    // raises ValueError before the mode is run. Empty input passes this check.
    const size_t unit = self->mode->InputUnit();
    if (static_cast<size_t>(size) % unit != 0) {
        const bool segments = self->modeNumber == static_cast<int>(ModeNumber::kCfb);
        PyErr_Format(PyExc_ValueError,
                     segments ? "Input strings must be a multiple of the segment size %d in length"
                              : "Input strings must be a multiple of %d in length",
                     static_cast<int>(unit));
        return nullptr;
    }
    // Created without contents and filled in place, which is allowed while nothing else refers to
    // the string. The output is as long as the input.
    PyObject* result = PyString_FromStringAndSize(nullptr, size);
    if (result == nullptr) {
        return nullptr;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(data);
    auto* out = reinterpret_cast<uint8_t*>(PyString_AS_STRING(result));
    const bool done = encrypt ? self->mode->Encrypt(in, out, static_cast<size_t>(size))
                              : self->mode->Decrypt(in, out, static_cast<size_t>(size));
    // The half-written string is dropped. When a counter failed, its exception is already set and
    // the null result passes it on.
    if (!done) {
        Py_DECREF(result);
        return nullptr;
    }
    return result;
}

PyObject* EncryptCipher(PyObject* object, PyObject* args) { return RunCipher(object, args, true); }
PyObject* DecryptCipher(PyObject* object, PyObject* args) { return RunCipher(object, args, false); }

PyObject* GetIv(PyObject* object, void*) {
    const CipherObject* self = AsCipher(object);
    return PyString_FromStringAndSize(reinterpret_cast<const char*>(self->mode->Iv()), self->facts->blockSize);
}
PyObject* GetMode(PyObject* object, void*) { return PyInt_FromLong(AsCipher(object)->modeNumber); }
PyObject* GetCipherBlockSize(PyObject* object, void*) { return PyInt_FromLong(AsCipher(object)->facts->blockSize); }
// This is the table's key_size, not the length of the key in use: an AES object gives 0, a DES
// object 8.
PyObject* GetCipherKeySize(PyObject* object, void*) { return PyInt_FromLong(AsCipher(object)->facts->keySize); }

PyMethodDef g_cipherMethods[] = {
    {"encrypt", EncryptCipher, METH_VARARGS, "encrypt(data) -> the data encrypted."},
    {"decrypt", DecryptCipher, METH_VARARGS, "decrypt(data) -> the data decrypted."},
    {nullptr, nullptr, 0, nullptr},
};

// The null setters make these attributes read-only to scripts.
PyGetSetDef g_cipherAttributes[] = {
    {const_cast<char*>("IV"), GetIv, nullptr, nullptr, nullptr},
    {const_cast<char*>("mode"), GetMode, nullptr, nullptr, nullptr},
    {const_cast<char*>("block_size"), GetCipherBlockSize, nullptr, nullptr, nullptr},
    {const_cast<char*>("key_size"), GetCipherKeySize, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// One table serves all the modules. NewCipher takes a third argument for keywords, so it needs the
// cast, and METH_KEYWORDS makes the interpreter call it with all three.
PyMethodDef g_cipherFunctions[] = {
    {"new", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(NewCipher)), METH_VARARGS | METH_KEYWORDS,
     "new(key, mode=MODE_ECB, IV=None, counter=None, segment_size=8) -> a cipher object."},
    {nullptr, nullptr, 0, nullptr},
};

bool AddModeConstants(PyObject* module, const BlockCipherFacts& facts) {
    const struct {
        const char* name;
        ModeNumber number;
    } modes[] = {{"MODE_ECB", ModeNumber::kEcb},
                 {"MODE_CBC", ModeNumber::kCbc},
                 {"MODE_CFB", ModeNumber::kCfb},
                 {"MODE_OFB", ModeNumber::kOfb},
                 {"MODE_CTR", ModeNumber::kCtr}};
    for (const auto& mode : modes) {
        if (PyModule_AddIntConstant(module, mode.name, static_cast<int>(mode.number)) < 0) {
            return false;
        }
    }
    return PyModule_AddIntConstant(module, "block_size", facts.blockSize) == 0 &&
           PyModule_AddIntConstant(module, "key_size", facts.keySize) == 0;
}

}  // namespace

bool InitBlockCipherModule(const char* fullName) {
    size_t index = 0;
    // Ending at 6 means that no entry has this name, which the caller sees as an ImportError.
    while (index < 6 && std::strcmp(kBlockCipherFacts[index].moduleName, fullName) != 0) {
        ++index;
    }
    if (index == 6) {
        PyErr_Format(PyExc_ImportError, "no block cipher module %s", fullName);
        return false;
    }
    const BlockCipherFacts& facts = kBlockCipherFacts[index];
    PyTypeObject& type = g_cipherTypes[index];
    // Filled on the first call only; a repeated init must not reset a type that is ready and may
    // have live objects.
    if (type.tp_name == nullptr) {
        python::InitTypeObject(type, facts.typeName, sizeof(CipherObject));
        type.tp_dealloc = FreeCipher;
        type.tp_methods = g_cipherMethods;
        type.tp_getset = g_cipherAttributes;
    }
    if (PyType_Ready(&type) < 0) {
        return false;
    }
    // No destructor is given because the facts are static.
    PyObject* self = PyCapsule_New(const_cast<BlockCipherFacts*>(&facts), nullptr, nullptr);
    if (self == nullptr) {
        return false;
    }
    PyObject* module = Py_InitModule4(facts.moduleName, g_cipherFunctions, nullptr, self, PYTHON_API_VERSION);
    // The module's functions hold their own references to the capsule, so ours can go. The module
    // itself is a borrowed reference and is not released, even when adding the constants fails.
    Py_DECREF(self);
    return module != nullptr && AddModeConstants(module, facts);
}

}  // namespace zubo::pycrypto
