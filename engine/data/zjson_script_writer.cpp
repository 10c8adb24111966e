#include "engine/data/zjson_script_writer.h"

#include <Python.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/data/json_writer.h"
#include "engine/data/script_error_pending.h"
#include "engine/data/script_prefetch.h"
#include "engine/data/script_ref.h"
#include "engine/data/script_unicode_utf8.h"
#include "engine/data/zjson_written_names.h"

namespace zubo::data {
namespace {

using json_writer::kEscapedByteSize;
using json_writer::kScalarRoom;
using telepat::ScriptRef;

struct Writer {
    JsonEncoder* enc;
    bool sortKeys;
    // A unicode value's or member name's bytes: each is written before the next one is made.
    std::string utf8;
    WrittenNames names;
    // A script error is pending. Only the calls into scripts below can raise one, and each notes
    // it here, which spares every value the interpreter's test.
    bool failed = false;
};

// The plain types, told apart once a value; kOther goes to the callbacks.
enum class Kind : uint8_t { kOther, kString, kInt, kFloat, kUnicode, kDict, kSequence, kTrue, kFalse, kNull };

Kind KindOf(PyObject* value) {
    const PyTypeObject* type = Py_TYPE(value);
    if (type == &PyString_Type) {
        return Kind::kString;
    }
    if (type == &PyInt_Type) {
        return Kind::kInt;
    }
    if (type == &PyFloat_Type) {
        return Kind::kFloat;
    }
    if (type == &PyUnicode_Type) {
        return Kind::kUnicode;
    }
    if (type == &PyDict_Type) {
        return Kind::kDict;
    }
    if (type == &PyList_Type || type == &PyTuple_Type) {
        return Kind::kSequence;
    }
    if (value == Py_True || value == Py_False) {
        return value == Py_True ? Kind::kTrue : Kind::kFalse;
    }
    return value == Py_None ? Kind::kNull : Kind::kOther;
}

void Write(Writer& w, PyObject* value);
bool WriteMember(Writer& w, PyObject* key, PyObject* value, int& count);

// A member name as the callbacks make it: a unicode key as UTF-8, a str as it is, anything else as
// its str, which held keeps alive. False with the script's error.
bool NameOf(Writer& w, PyObject* key, ScriptRef& held, const char*& text, size_t& length) {
    if (PyUnicode_Check(key)) {
        if (!UnicodeToUtf8(key, w.utf8)) {
            w.failed = true;
            return false;
        }
        text = w.utf8.data();
        length = w.utf8.size();
        return true;
    }
    held = PyString_Check(key) ? ScriptRef::Borrowed(key) : ScriptRef(PyObject_Str(key));
    if (!held) {
        w.failed = true;
        return false;
    }
    text = PyString_AS_STRING(held.Get());
    length = static_cast<size_t>(PyString_GET_SIZE(held.Get()));
    return true;
}

// The separator, line break and indent before an item when indenting.
bool BeginIndentedItem(JsonEncoder* enc, int& count) {
    if (count++ > 0 && (!json_writer::PutSeparator(enc, ',') || !json_writer::PutLineBreak(enc))) {
        return false;
    }
    enc->level++;
    return json_writer::PutIndent(enc, enc->level);
}

// The separator before an item; false once the text could not grow. Without indents only the
// comma: the common case, inlined.
[[gnu::always_inline]] inline bool BeginItem(JsonEncoder* enc, int& count) {
    if (enc->indent > 0) {
        return BeginIndentedItem(enc, count);
    }
    if (count++ > 0 && !json_writer::PutSeparator(enc, ',')) {
        return false;
    }
    enc->level++;
    return true;
}

void CloseIndented(JsonEncoder* enc, char close) {
    if (json_writer::PutLineBreak(enc) && json_writer::PutIndent(enc, enc->level)) {
        json_writer::PutSeparator(enc, close);
    }
}

[[gnu::always_inline]] inline void Close(JsonEncoder* enc, char close) {
    if (enc->errorMessage != nullptr) {
        return;
    }
    if (enc->indent > 0) {
        CloseIndented(enc, close);
    } else {
        json_writer::PutSeparator(enc, close);
    }
}

// The size is read again at every step: writing an item may call a script that shortens the list.
void WriteSequence(Writer& w, PyObject* sequence) {
    JsonEncoder* enc = w.enc;
    if (!json_writer::PutSeparator(enc, '[') || !json_writer::PutLineBreak(enc)) {
        return;
    }
    const bool list = PyList_CheckExact(sequence);
    PrefetchItems(PySequence_Fast_ITEMS(sequence), PySequence_Fast_GET_SIZE(sequence));
    int count = 0;
    for (Py_ssize_t index = 0; enc->errorMessage == nullptr && !w.failed; ++index) {
        if (index >= (list ? PyList_GET_SIZE(sequence) : PyTuple_GET_SIZE(sequence))) {
            break;
        }
        const ScriptRef item =
            ScriptRef::Borrowed(list ? PyList_GET_ITEM(sequence, index) : PyTuple_GET_ITEM(sequence, index));
        if (!BeginItem(enc, count)) {
            return;
        }
        Write(w, item.Get());
    }
    Close(enc, ']');
}

// PyDict_Next without the call: the table is read again at every step, as a script writing a
// member may have grown it.
bool NextMember(PyObject* dict, Py_ssize_t& position, PyObject*& key, PyObject*& value) {
    const auto* table = reinterpret_cast<const PyDictObject*>(dict);
    const PyDictEntry* entries = table->ma_table;
    Py_ssize_t at = position;
    while (at <= table->ma_mask && entries[at].me_value == nullptr) {
        ++at;
    }
    position = at + 1;
    if (at > table->ma_mask) {
        return false;
    }
    key = entries[at].me_key;
    value = entries[at].me_value;
    return true;
}

void WriteMembers(Writer& w, PyObject* dict) {
    JsonEncoder* enc = w.enc;
    PrefetchDictValues(dict);
    if (!json_writer::PutSeparator(enc, '{') || !json_writer::PutLineBreak(enc)) {
        return;
    }
    int count = 0;
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* item = nullptr;
    while (enc->errorMessage == nullptr && !w.failed && NextMember(dict, position, key, item)) {
        const ScriptRef held = ScriptRef::Borrowed(item);
        if (!WriteMember(w, key, held.Get(), count)) {
            return;
        }
    }
    Close(enc, '}');
}

// The keys are listed and sorted before the object opens, as the callbacks do.
void WriteSortedMembers(Writer& w, PyObject* dict) {
    JsonEncoder* enc = w.enc;
    PrefetchDictValues(dict);
    const ScriptRef keys(PyMapping_Keys(dict));
    if (!keys) {
        w.failed = true;
        return;
    }
    if (!PyList_Check(keys.Get())) {
        PyErr_SetString(PyExc_ValueError, "keys must return list");
        w.failed = true;
        return;
    }
    if (PyList_Sort(keys.Get()) < 0) {
        w.failed = true;
        return;
    }
    if (!json_writer::PutSeparator(enc, '{') || !json_writer::PutLineBreak(enc)) {
        return;
    }
    int count = 0;
    for (Py_ssize_t index = 0; enc->errorMessage == nullptr && !w.failed; ++index) {
        if (index >= PyList_GET_SIZE(keys.Get())) {
            break;
        }
        const ScriptRef key = ScriptRef::Borrowed(PyList_GET_ITEM(keys.Get(), index));
        const ScriptRef item(PyObject_GetItem(dict, key.Get()));
        if (!item) {
            w.failed = true;
            return;
        }
        if (!WriteMember(w, key.Get(), item.Get(), count)) {
            return;
        }
    }
    Close(enc, '}');
}

// The bytes below 128 that every option set writes as they stand, one table load a unit.
struct AlwaysPlainTable {
    bool plain[128];
};

constexpr AlwaysPlainTable MakeAlwaysPlainTable() {
    AlwaysPlainTable table{};
    for (int unit = 32; unit < 128; ++unit) {
        table.plain[unit] = unit != '"' && unit != '\\' && unit != '/' && unit != '<' && unit != '>' && unit != '&';
    }
    return table;
}

constexpr AlwaysPlainTable kAlwaysPlain = MakeAlwaysPlainTable();

bool IsAlwaysPlain(Py_UNICODE unit) { return unit < 128 && kAlwaysPlain.plain[unit]; }

// With ASCII output a unicode is escaped straight from its code units, to what the escapes of its
// UTF-8 bytes would give. False, with nothing written, for units past the last code point, whose
// bytes the UTF-8 path escapes one by one.
bool PutAsciiUnicode(JsonEncoder* enc, PyObject* value) {
    constexpr size_t kLongestEscape = 12;  // a surrogate pair
    const Py_UNICODE* units = PyUnicode_AS_UNICODE(value);
    const auto count = static_cast<size_t>(PyUnicode_GET_SIZE(value));
    if (!json_writer::Reserve(enc, count * kLongestEscape + 2)) {
        return true;
    }
    char* const start = enc->offset;
    // A local cursor: stores through the encoder's own pointer would reload it after every byte.
    char* out = start;
    *out++ = '"';
    for (size_t i = 0; i < count; ++i) {
        const auto unit = static_cast<uint32_t>(units[i]);
        if (IsAlwaysPlain(units[i])) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        enc->offset = out;
        if (unit < 0x80) {
            json_writer::PutAsciiByte(enc, static_cast<unsigned char>(unit));
        } else if (unit < 0x10000) {
            json_writer::PutUnicodeEscape(enc, unit);
        } else if (unit <= 0x10FFFF) {
            json_writer::PutUnicodeEscape(enc, 0xD800 + ((unit - 0x10000) >> 10));
            json_writer::PutUnicodeEscape(enc, 0xDC00 + ((unit - 0x10000) & 0x3FF));
        } else {
            enc->offset = start;
            return false;
        }
        out = enc->offset;
    }
    *out++ = '"';
    enc->offset = out;
    return true;
}

// Scalars have their room reserved, as the codec reserves it for every scalar.
bool WriteScalar(Writer& w, PyObject* value, Kind kind) {
    JsonEncoder* enc = w.enc;
    if (kind == Kind::kString) {
        json_writer::PutQuoted(enc, value, PyString_AS_STRING(value), static_cast<size_t>(PyString_GET_SIZE(value)));
        return true;
    }
    if (kind == Kind::kUnicode) {
        if (enc->forceAscii && PutAsciiUnicode(enc, value)) {
            return true;
        }
        if (!UnicodeToUtf8(value, w.utf8)) {
            w.failed = true;
            return false;
        }
        json_writer::PutQuoted(enc, value, w.utf8.data(), w.utf8.size());
        return true;
    }
    if (!json_writer::Reserve(enc, kScalarRoom)) {
        return true;
    }
    switch (kind) {
        case Kind::kInt:
            json_writer::PutSigned(enc, PyInt_AS_LONG(value));
            break;
        case Kind::kFloat:
            json_writer::PutDouble(enc, value, PyFloat_AS_DOUBLE(value));
            break;
        case Kind::kTrue:
            json_writer::PutText(enc, "true", 4);
            break;
        case Kind::kFalse:
            json_writer::PutText(enc, "false", 5);
            break;
        default:
            json_writer::PutText(enc, "null", 4);
            break;
    }
    return true;
}

// The checks every value passes before its name and text, with room for both; false when the
// value is not written.
bool Open(JsonEncoder* enc, PyObject* value, size_t room) {
    if (enc->level > enc->recursionMaxDepth) {
        json_writer::SetError(enc, value, "Maximum recursion level reached");
        return false;
    }
    return json_writer::Reserve(enc, room) && enc->errorMessage == nullptr;
}

void WriteBody(Writer& w, PyObject* value, Kind kind) {
    // After a script error every further value is skipped; the caller reports the error.
    if (w.failed) {
        return;
    }
    if (kind == Kind::kDict) {
        w.sortKeys ? WriteSortedMembers(w, value) : WriteMembers(w, value);
    } else if (kind == Kind::kSequence) {
        WriteSequence(w, value);
    } else if (!WriteScalar(w, value, kind)) {
        return;
    }
    w.enc->level--;
}

void Write(Writer& w, PyObject* value) {
    const Kind kind = KindOf(value);
    if (kind == Kind::kOther) {
        json_writer::EncodeValue(value, w.enc, nullptr, 0);
        w.failed = ScriptErrorPending();
    } else if (Open(w.enc, value, kScalarRoom)) {
        WriteBody(w, value, kind);
    }
}

// False when the walk stops before the member is written.
bool WriteMember(Writer& w, PyObject* key, PyObject* value, int& count) {
    JsonEncoder* enc = w.enc;
    const Kind kind = KindOf(value);
    const bool plain = kind != Kind::kOther;
    if (const std::string_view* written = plain ? w.names.Find(key) : nullptr; written != nullptr) {
        if (!BeginItem(enc, count)) {
            return false;
        }
        if (Open(enc, value, written->size() + WrittenNames::kPadding + kScalarRoom)) {
            // In whole blocks: the text and the room both reach past the name.
            for (size_t at = 0; at < written->size(); at += WrittenNames::kPadding) {
                std::memcpy(enc->offset + at, written->data() + at, WrittenNames::kPadding);
            }
            enc->offset += written->size();
            WriteBody(w, value, kind);
        }
        return true;
    }
    ScriptRef held;
    const char* name = nullptr;
    size_t length = 0;
    if (!NameOf(w, key, held, name, length) || !BeginItem(enc, count)) {
        return false;
    }
    if (!plain) {
        json_writer::EncodeValue(value, enc, name, length);
        w.failed = ScriptErrorPending();
        return true;
    }
    if (!Open(enc, value, length * kEscapedByteSize + kScalarRoom)) {
        return true;
    }
    const auto nameAt = static_cast<size_t>(enc->offset - enc->start);
    if (json_writer::PutName(enc, value, name, length)) {
        w.names.Keep(key, enc->start + nameAt, static_cast<size_t>(enc->offset - enc->start) - nameAt);
        WriteBody(w, value, kind);
    }
    return true;
}

}  // namespace

char* EncodeScriptValue(PyObject* value, JsonEncoder& encoder, char* buffer, size_t bufferSize) {
    if (!json_writer::BeginEncoding(value, &encoder, buffer, bufferSize)) {
        return nullptr;
    }
    Writer writer{&encoder, encoder.sortKeys != 0, {}, {}, ScriptErrorPending()};
    Write(writer, value);
    return json_writer::EndEncoding(&encoder);
}

}  // namespace zubo::data
