/*
 * Gives scripts the module zjson, which turns values into JSON text and back, directly or through
 * a file object's write and read methods. Encode and DecodeText do the work, and Dump and Load
 * wrap them with the file calls. An encoding starts in a stack buffer and moves into a growing
 * Python string when the text outgrows it, so the result leaves by one of two paths. Failures
 * return null with a script exception pending. InitZjsonModule prepares the encoder before it
 * publishes the functions.
 */
#include "engine/data/zjson_module.h"

#include <Python.h>

#include <cstddef>

#include "engine/data/json_codec.h"
#include "engine/data/script_ref.h"
#include "engine/data/zjson_decode_callbacks.h"
#include "engine/data/zjson_encode_context.h"
#include "engine/data/zjson_script_writer.h"
#include "engine/python/script_module_table.h"

namespace zubo::data {
namespace {

using telepat::ScriptRef;

// Each running encode takes this much stack, including one started by a script that an outer
// encode calls.
constexpr size_t kStackBufferSize = 65536;
constexpr int kDefaultDoublePrecision = 10;

constexpr const char* kEncodeDoc =
    "Converts arbitrary object recursively into JSON. Use ensure_ascii=false to output UTF-8. Pass in "
    "double_precision to alter the maximum digit precision of doubles. Set encode_html_chars=True to encode < > & "
    "as unicode escape sequences. Set escape_forward_slashes=False to prevent escaping / characters.";
constexpr const char* kDecodeDoc =
    "Converts JSON as string to dict object structure. Use precise_float=True to use high precision float decoder.";
constexpr const char* kDumpDoc =
    "Converts arbitrary object recursively into JSON file. Use ensure_ascii=false to output UTF-8. Pass in "
    "double_precision to alter the maximum digit precision of doubles. Set encode_html_chars=True to encode < > & "
    "as unicode escape sequences. Set escape_forward_slashes=False to prevent escaping / characters.";
constexpr const char* kLoadDoc =
    "Converts JSON as file to dict object structure. Use precise_float=True to use high precision float decoder.";

// A text past the stack buffer grows inside the result string itself, which spares copying the
// whole text once more at the end. The blocks handed to the encoder are the strings' bytes.
constexpr size_t kTextHead = offsetof(PyStringObject, ob_sval);

// Steps back from a string's first byte to its object. Valid only for blocks made by AllocateText
// or ReallocateText, not for the stack buffer or a pointer into the middle of a text.
PyObject* TextString(void* block) { return reinterpret_cast<PyObject*>(static_cast<char*>(block) - kTextHead); }

// Python adds a byte for the terminator beyond the size asked for. The new string has a single
// reference, which belongs to the encoding until Encode returns it or ReleaseText drops it.
void* AllocateText(size_t size) {
    PyObject* text = PyString_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(size));
    return text != nullptr ? PyString_AS_STRING(text) : nullptr;
}

// As _PyString_Resize does it, but a failure keeps the old string, as realloc keeps its block.
bool ResizeText(PyObject*& text, size_t size) {
    // The string may have one owner only: its address can change, and _Py_NewReference sets its
    // count back to one. Builds that trace references list objects by address, so the string
    // leaves that list before the move.
    _Py_DEC_REFTOTAL;
    _Py_ForgetReference(text);
    // Header, text and terminator: a size of 100 asks for kTextHead + 101 bytes.
    void* moved = PyObject_Realloc(text, kTextHead + size + 1);
    if (moved == nullptr) {
        // The old block is untouched by a failed realloc, so it is listed again and stays usable.
        _Py_NewReference(text);
        return false;
    }
    text = static_cast<PyObject*>(moved);
    _Py_NewReference(text);
    Py_SIZE(text) = static_cast<Py_ssize_t>(size);
    PyString_AS_STRING(text)[size] = '\0';
    return true;
}

// The text may move, so earlier pointers into it are void after success. On null the old block
// still belongs to the caller.
void* ReallocateText(void* block, size_t size) {
    PyObject* text = TextString(block);
    return ResizeText(text, size) ? PyString_AS_STRING(text) : nullptr;
}

void ReleaseText(void* block) { Py_DECREF(TextString(block)); }

// An absent option keeps its default; a given one counts by its truth value.
bool Truth(PyObject* option, bool fallback, int& out) {
    // Leaving out ensure_ascii gives 1, but passing None gives 0, because None is a given value
    // that is false.
    if (option == nullptr) {
        out = fallback ? 1 : 0;
        return true;
    }
    const int truth = PyObject_IsTrue(option);
    out = truth;
    // PyObject_IsTrue returns -1 when the object's own test raises; that exception stays pending
    // for the caller.
    return truth >= 0;
}

PyObject* Encode(PyObject*, PyObject* args, PyObject* kwargs) {
    // The order must match the letters of the format string and the addresses passed with it.
    static char* keywords[] = {const_cast<char*>("obj"),
                               const_cast<char*>("ensure_ascii"),
                               const_cast<char*>("double_precision"),
                               const_cast<char*>("encode_html_chars"),
                               const_cast<char*>("escape_forward_slashes"),
                               const_cast<char*>("sort_keys"),
                               const_cast<char*>("indent"),
                               nullptr};
    PyObject* value = nullptr;
    PyObject* ensureAscii = nullptr;
    PyObject* htmlChars = nullptr;
    PyObject* forwardSlashes = nullptr;
    PyObject* sortKeys = nullptr;
    JsonEncoder encoder{};
    // Set before parsing, because the parser leaves the variable of an absent option untouched.
    encoder.doublePrecision = kDefaultDoublePrecision;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|OiOOOi", keywords, &value, &ensureAscii, &encoder.doublePrecision,
                                     &htmlChars, &forwardSlashes, &sortKeys, &encoder.indent)) {
        return nullptr;
    }
    if (!Truth(ensureAscii, true, encoder.forceAscii) || !Truth(htmlChars, false, encoder.encodeHtmlChars) ||
        !Truth(forwardSlashes, true, encoder.escapeForwardSlashes) || !Truth(sortKeys, false, encoder.sortKeys)) {
        return nullptr;
    }
    // Comes after the options are settled, since the state is built from the encoder, and must
    // live until the encoding ends.
    ScriptEncodeState state(encoder);
    SetScriptEncoderCallbacks(encoder, state);
    encoder.allocate = AllocateText;
    encoder.reallocate = ReallocateText;
    encoder.release = ReleaseText;
    char buffer[kStackBufferSize];
    char* text = EncodeScriptValue(value, encoder, buffer, sizeof(buffer));
    // A script error comes first: the output of a skipped value is void.
    if (PyErr_Occurred()) {
        // Only a heap text needs freeing; the stack buffer goes with the call.
        if (text != nullptr && encoder.heap) {
            encoder.release(text);
        }
        return nullptr;
    }
    if (text == nullptr) {
        // Every codec failure without a script error ends here, such as nesting that goes past the
        // depth limit.
        PyErr_SetString(PyExc_OverflowError, encoder.errorMessage);
        return nullptr;
    }
    // The byte before offset is not part of the text: for true, offset stands 5 past start and the
    // length is 4.
    const auto length = static_cast<size_t>(encoder.offset - encoder.start - 1);
    if (!encoder.heap) {
        return PyString_FromStringAndSize(text, static_cast<Py_ssize_t>(length));
    }
    // The text already lies inside a string object, so its one reference passes to the caller
    // without a copy.
    PyObject* result = TextString(text);
    // Shrinking keeps the string where it is; should it fail, the string is longer than its text
    // only in its block, never in its size.
    if (!ResizeText(result, length)) {
        Py_SIZE(result) = static_cast<Py_ssize_t>(length);
    }
    return result;
}

PyObject* DecodeText(PyObject* text, PyObject* preciseFloat) {
    ScriptRef utf8;
    if (PyUnicode_Check(text)) {
        // From here text is borrowed from utf8, which must therefore live until decoding ends.
        utf8.Reset(PyUnicode_AsUTF8String(text));
        if (!utf8) {
            return nullptr;
        }
        text = utf8.Get();
    } else if (!PyString_Check(text)) {
        PyErr_SetString(PyExc_TypeError, "Expected String or Unicode");
        return nullptr;
    }
    JsonDecoder decoder{};
    if (!Truth(preciseFloat, false, decoder.preciseFloat)) {
        return nullptr;
    }
    ScriptDecoding decoding;
    SetScriptDecoderCallbacks(decoder, decoding);
    PyObject* result =
        static_cast<PyObject*>(JSON_DecodeObject(&decoder, PyString_AS_STRING(text), PyString_GET_SIZE(text)));
    // Failure is told by the message and not by a null result.
    if (decoder.errorMessage != nullptr) {
        // A callback that could not build its value (memory) leaves its own error.
        if (!PyErr_Occurred()) {
            PyErr_SetString(PyExc_ValueError, decoder.errorMessage);
        }
        return nullptr;
    }
    decoding.containers.TrackAll();
    return result;
}

PyObject* Decode(PyObject*, PyObject* args, PyObject* kwargs) {
    static char* keywords[] = {const_cast<char*>("obj"), const_cast<char*>("precise_float"), nullptr};
    PyObject* text = nullptr;
    PyObject* preciseFloat = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|O", keywords, &text, &preciseFloat)) {
        return nullptr;
    }
    return DecodeText(text, preciseFloat);
}

// The file's method, when it has a callable one of that name; TypeError "expected file" otherwise.
ScriptRef FileMethod(PyObject* file, const char* name) {
    ScriptRef method(PyObject_GetAttrString(file, name));
    if (!method || !PyCallable_Check(method.Get())) {
        // Whatever the lookup raised is replaced by the one TypeError; for an attribute that is
        // not callable there is nothing to clear.
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "expected file");
        return ScriptRef();
    }
    return method;
}

PyObject* Dump(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* value = nullptr;
    PyObject* file = nullptr;
    // Exactly two positional arguments are accepted, so encoding options must come by keyword.
    if (!PyArg_ParseTuple(args, "OO", &value, &file)) {
        return nullptr;
    }
    ScriptRef write = FileMethod(file, "write");
    if (!write) {
        return nullptr;
    }
    ScriptRef encodeArgs(PyTuple_Pack(1, value));
    if (!encodeArgs) {
        return nullptr;
    }
    // Encode checks the forwarded keywords. The whole text exists before write is called, so a
    // failed encoding writes nothing.
    ScriptRef text(Encode(self, encodeArgs.Get(), kwargs));
    if (!text) {
        return nullptr;
    }
    ScriptRef written(PyObject_CallFunctionObjArgs(write.Get(), text.Get(), nullptr));
    if (!written) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* Load(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* file = nullptr;
    if (!PyArg_ParseTuple(args, "O", &file)) {
        return nullptr;
    }
    ScriptRef read = FileMethod(file, "read");
    if (!read) {
        return nullptr;
    }
    // A borrowed reference that kwargs keeps alive; null when absent, which Truth turns into the
    // default.
    PyObject* preciseFloat = kwargs != nullptr ? PyDict_GetItemString(kwargs, "precise_float") : nullptr;
    ScriptRef text(PyObject_CallObject(read.Get(), nullptr));
    if (!text) {
        return nullptr;
    }
    // What read returned is type-checked there, so anything but a str or unicode raises TypeError.
    return DecodeText(text.Get(), preciseFloat);
}

// The interpreter keeps pointers into this table, so it must outlive the module. METH_KEYWORDS
// makes it pass the third argument, which is null when no keyword is given.
PyMethodDef g_zjsonFunctions[] = {
    {"encode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Encode)), METH_VARARGS | METH_KEYWORDS,
     kEncodeDoc},
    {"decode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Decode)), METH_VARARGS | METH_KEYWORDS,
     kDecodeDoc},
    {"dumps", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Encode)), METH_VARARGS | METH_KEYWORDS,
     kEncodeDoc},
    {"loads", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Decode)), METH_VARARGS | METH_KEYWORDS,
     kDecodeDoc},
    {"dump", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Dump)), METH_VARARGS | METH_KEYWORDS, kDumpDoc},
    {"load", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Load)), METH_VARARGS | METH_KEYWORDS, kLoadDoc},
    {nullptr, nullptr, 0, nullptr},
};

// Nothing reads the constant; it exists so that the registration runs during static
// initialisation.
[[maybe_unused]] const bool g_zjsonInTable = python::RegisterScriptModule("zjson", InitZjsonModule);

}  // namespace

void InitZjsonModule() {
    ScriptRef decimal(PyImport_ImportModule("decimal"));
    ScriptRef decimalType(decimal ? PyObject_GetAttrString(decimal.Get(), "Decimal") : nullptr);
    // The module works without decimal: the import or lookup error is dropped and a null type is
    // passed on.
    if (!decimalType) {
        PyErr_Clear();
    }
    if (!PrepareScriptEncoder(decimalType.Get())) {
        return;
    }
    PyObject* module = Py_InitModule("zjson", g_zjsonFunctions);
    if (module != nullptr) {
        PyModule_AddStringConstant(module, "__version__", "1.35");
    }
}

}  // namespace zubo::data
