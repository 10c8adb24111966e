/*
 * Lets the JSON encoder walk Python 2 values through callbacks. Begin classifies a value and
 * attaches a record with its text, number or walk state; the getters and the iteration callbacks
 * read that record, and End gives it back for reuse. Plain scalars share one record of the encode
 * state, while anything else takes its own, so nested containers each keep their place. Failures
 * travel as the pending Python error: once one is set, Begin reports further values as invalid and
 * IterNext ends the walk, and the caller has to check for it.
 */
#include "engine/data/zjson_encode_context.h"

#include <Python.h>
#include <datetime.h>

#include <cstdint>
#include <new>
#include <string>

#include "engine/data/script_error_pending.h"
#include "engine/data/script_prefetch.h"
#include "engine/data/script_ref.h"
#include "engine/data/script_unicode_utf8.h"

namespace zubo::data {
namespace {

using telepat::ScriptRef;

// The Decimal type of the module decimal, when it could be imported; the interpreter lock guards it.
PyObject* g_decimalType = nullptr;

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysBeforeEpoch = 719163;  // the ordinal of 1970-01-01, less one

}  // namespace

// What the codec needs of one script value while it is written. Every item, member value and
// name is held here with a reference of its own, so that a script callback changing the container
// cannot free what is being written.
struct ScriptValueRecord {
    // How IterNext moves on. kSequence indexes the value itself; kDict and kSortedDict read dict,
    // the latter by the key list in owned; kItems and kIterator draw from the iterator in owned;
    // kAttributes goes through the dir list in owned.
    enum class Walk { kNone, kSequence, kDict, kSortedDict, kItems, kIterator, kAttributes };

    Walk walk = Walk::kNone;
    ScriptRef owned;  // sorted keys, toDict result, iterator, dir list or raw text
    ScriptRef dict;
    // A plain position in lists and tuples, but for kDict the opaque cursor of PyDict_Next, which
    // is not a count of members.
    Py_ssize_t index = 0;
    // The current element or member value of a walk; for raw JSON, the object that __json__
    // returned.
    ScriptRef item;
    ScriptRef name;
    // Points into utf8 or into a str kept alive by the value, owned or item; it is valid only as
    // long as that holder is left alone.
    const char* text = nullptr;
    size_t textLength = 0;
    const char* nameText = nullptr;
    size_t nameLength = 0;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double number = 0;
    // UTF-8 copies of a unicode value and of a unicode member name; their storage is kept.
    std::string utf8;
    std::string nameUtf8;

    // Empty again, its buffers kept.
    void Clear() {
        walk = Walk::kNone;
        owned.Reset();
        dict.Reset();
        index = 0;
        item.Reset();
        name.Reset();
        // The numbers and the UTF-8 buffers may stay stale: they are read only after a new
        // classification has filled them.
        text = nullptr;
        textLength = 0;
        nameText = nullptr;
        nameLength = 0;
    }
};

namespace {

using ValueContext = ScriptValueRecord;
using Walk = ScriptValueRecord::Walk;

ValueContext* ContextOf(JsonTypeContext* tc) { return static_cast<ValueContext*>(tc->prv); }

// Asking for the length lets a str with zero bytes pass; without it PyString_AsStringAndSize
// refuses one. The text is not copied, so bytes must outlive its use.
bool SetText(ValueContext& ctx, PyObject* bytes) {
    char* data = nullptr;
    Py_ssize_t length = 0;
    if (PyString_AsStringAndSize(bytes, &data, &length) < 0) {
        return false;
    }
    ctx.text = data;
    ctx.textLength = static_cast<size_t>(length);
    return true;
}

// A str as it stands, a unicode as UTF-8; the bytes live in ctx.utf8 or in value itself.
bool SetStringOrUnicode(ValueContext& ctx, PyObject* value) {
    if (PyUnicode_Check(value)) {
        if (!UnicodeToUtf8(value, ctx.utf8)) {
            return false;
        }
        ctx.text = ctx.utf8.data();
        ctx.textLength = ctx.utf8.size();
        return true;
    }
    return SetText(ctx, value);
}

// Days from 1970-01-01 in the Gregorian calendar. Years are counted from March, which puts the
// leap day last. For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306 and
// day of era 135080; 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Serves datetimes as well, since datetime is a subtype of date and the macros read the same
// fields.
int64_t DaysOf(PyObject* date) {
    return DaysFromCivil(PyDateTime_GET_YEAR(date), PyDateTime_GET_MONTH(date), PyDateTime_GET_DAY(date));
}

// Seconds since the epoch, moved to UTC first when the datetime knows its offset.
bool SetDateTime(ValueContext& ctx, PyObject* value) {
    ScriptRef offset(PyObject_CallMethod(value, const_cast<char*>("utcoffset"), nullptr));
    if (!offset) {
        return false;
    }
    // A datetime without an offset is taken as UTC already.
    ScriptRef utc = ScriptRef::Borrowed(value);
    if (offset.Get() != Py_None) {
        // Noon at an offset of +02:00 becomes 10:00. The result is checked because an overridden
        // utcoffset could return something whose subtraction gives no datetime, and the macros
        // below read fields without a type test.
        utc.Reset(PyNumber_Subtract(value, offset.Get()));
        if (!utc || !PyDateTime_Check(utc.Get())) {
            if (utc) {
                PyErr_SetString(PyExc_TypeError, "utcoffset must give a timedelta");
            }
            return false;
        }
    }
    PyObject* dt = utc.Get();
    // 1970-01-02 01:00:05 gives 86400 + 3600 + 5 = 90005, and 1969-12-31 23:59:59 gives -1.
    // Microseconds are dropped.
    ctx.integer = DaysOf(dt) * kSecondsPerDay + PyDateTime_DATE_GET_HOUR(dt) * 3600 +
                  PyDateTime_DATE_GET_MINUTE(dt) * 60 + PyDateTime_DATE_GET_SECOND(dt);
    return true;
}

// Signed 64 bits, or unsigned for the positive longs beyond them that decoding gives.
int SetLong(ValueContext& ctx, PyObject* value) {
    ctx.integer = PyLong_AsLongLong(value);
    // -1 is both a valid result and the failure mark, so only a pending error tells them apart.
    if (ctx.integer != -1 || !PyErr_Occurred()) {
        return kJsonLong;
    }
    if (!PyErr_ExceptionMatches(PyExc_OverflowError) || _PyLong_Sign(value) < 0) {
        return kJsonInvalid;
    }
    // The overflow must be cleared before the second try, whose own check would otherwise find it.
    // 2^63 then passes as unsigned, while 2^64 overflows again and is invalid.
    PyErr_Clear();
    ctx.unsignedInteger = PyLong_AsUnsignedLongLong(value);
    if (ctx.unsignedInteger == static_cast<uint64_t>(-1) && PyErr_Occurred()) {
        return kJsonInvalid;
    }
    return kJsonUnsignedLong;
}

// Without sorting, PyDict_Next reads the table directly, past any override in a dict subtype. With
// sorting, the subtype's own keys and item lookup are used.
int StartDict(ValueContext& ctx, PyObject* dict, bool sortKeys) {
    ctx.dict = ScriptRef::Borrowed(dict);
    if (PyDict_CheckExact(dict)) {
        PrefetchDictValues(dict);
    }
    if (!sortKeys) {
        ctx.walk = Walk::kDict;
        return kJsonObject;
    }
    ctx.owned.Reset(PyMapping_Keys(dict));
    if (!ctx.owned) {
        return kJsonInvalid;
    }
    if (!PyList_Check(ctx.owned.Get())) {
        PyErr_SetString(PyExc_ValueError, "keys must return list");
        return kJsonInvalid;
    }
    // Sorts the key objects before they become text: the integer keys 10 and 2 are written as "2",
    // then "10". The list is a separate one, so the dict keeps its order.
    if (PyList_Sort(ctx.owned.Get()) < 0) {
        return kJsonInvalid;
    }
    ctx.walk = Walk::kSortedDict;
    return kJsonObject;
}

// The str stays in owned because ctx.text points into it. A __str__ that returns another type
// makes the value null, not an error.
int StartObjectId(ValueContext& ctx, PyObject* value) {
    ctx.owned.Reset(PyObject_CallMethod(value, const_cast<char*>("__str__"), nullptr));
    if (!ctx.owned) {
        return kJsonInvalid;
    }
    if (!PyString_Check(ctx.owned.Get())) {
        return kJsonNull;
    }
    return SetText(ctx, ctx.owned.Get()) ? kJsonObjectId : kJsonInvalid;
}

int StartTaggedDict(ValueContext& ctx, PyObject* value) {
    ctx.owned.Reset(PyObject_CallMethod(value, const_cast<char*>("iteritems"), nullptr));
    if (!ctx.owned) {
        return kJsonInvalid;
    }
    // Taken into a local first, because owned still holds the object being iterated.
    ScriptRef iterator(PyObject_GetIter(ctx.owned.Get()));
    if (!iterator) {
        return kJsonInvalid;
    }
    ctx.owned = std::move(iterator);
    ctx.walk = Walk::kItems;
    return kJsonObjectFromItems;
}

int StartToDict(ValueContext& ctx, PyObject* value, bool sortKeys) {
    ScriptRef dict(PyObject_CallMethod(value, const_cast<char*>("toDict"), nullptr));
    if (!dict) {
        return kJsonInvalid;
    }
    // A toDict that returns no dict writes null and raises nothing. A dict lives on in ctx.dict
    // after the local reference ends.
    if (!PyDict_Check(dict.Get())) {
        return kJsonNull;
    }
    const int kind = StartDict(ctx, dict.Get(), sortKeys);
    return kind;
}

// The result goes out as kJsonRaw, not as a string. It is held in item, and the walk stays kNone.
int StartRawJson(ValueContext& ctx, PyObject* value) {
    ScriptRef text(PyObject_CallMethod(value, const_cast<char*>("__json__"), nullptr));
    if (!text) {
        return kJsonInvalid;
    }
    if (!PyString_Check(text.Get()) && !PyUnicode_Check(text.Get())) {
        PyErr_SetString(PyExc_TypeError, "expected string");
        return kJsonInvalid;
    }
    ctx.item = std::move(text);
    return SetStringOrUnicode(ctx, ctx.item.Get()) ? kJsonRaw : kJsonInvalid;
}

int StartIterableOrAttributes(ValueContext& ctx, PyObject* value) {
    ctx.owned.Reset(PyObject_GetIter(value));
    if (ctx.owned) {
        ctx.walk = Walk::kIterator;
        return kJsonArray;
    }
    // Any failure to get an iterator, whatever the error, turns the value into an object of its
    // attributes.
    PyErr_Clear();
    ctx.owned.Reset(PyObject_Dir(value));
    if (!ctx.owned || !PyList_Check(ctx.owned.Get())) {
        if (ctx.owned) {
            PyErr_SetString(PyExc_TypeError, "dir must return a list");
        }
        return kJsonInvalid;
    }
    ctx.walk = Walk::kAttributes;
    return kJsonObject;
}

// Under Decimal's plain metaclass isinstance is the type test, which the containers and None never
// pass; asking the interpreter would call type.__instancecheck__ for every one of them.
bool IsDecimal(PyObject* value, PyObject* decimalType) {
    if (decimalType == nullptr) {
        return false;
    }
    if (Py_TYPE(decimalType) == &PyType_Type &&
        (value == Py_None || PyDict_CheckExact(value) || PyList_CheckExact(value) || PyTuple_CheckExact(value))) {
        return false;
    }
    // A failing isinstance gives -1 and counts as no Decimal here; its error stays pending, and
    // Classify looks for it after the scalar tests.
    return PyObject_IsInstance(value, decimalType) == 1;
}

int StartScalar(ValueContext& ctx, PyObject* value, PyObject* decimalType) {
    // Must come before the integer tests, as bool is a subtype of int and True would be written as
    // 1.
    if (PyBool_Check(value)) {
        return value == Py_True ? kJsonTrue : kJsonFalse;
    }
    if (PyLong_Check(value)) {
        return SetLong(ctx, value);
    }
    if (PyInt_Check(value)) {
        // C long is 64 bits here: the value is written whole.
        ctx.integer = PyInt_AS_LONG(value);
        return kJsonLong;
    }
    // A plain str has no attributes of its own; only a subtype can carry __json__.
    if (PyString_CheckExact(value) || (PyString_Check(value) && !PyObject_HasAttrString(value, "__json__"))) {
        return SetText(ctx, value) ? kJsonString : kJsonInvalid;
    }
    if (PyUnicode_Check(value)) {
        return SetStringOrUnicode(ctx, value) ? kJsonString : kJsonInvalid;
    }
    if (PyFloat_Check(value) || IsDecimal(value, decimalType)) {
        // A Decimal is converted through its __float__ and so rounded to a double.
        ctx.number = PyFloat_AsDouble(value);
        return ctx.number == -1.0 && PyErr_Occurred() ? kJsonInvalid : kJsonDouble;
    }
    // Must come before the date test: a datetime is also a date and would lose its time of day.
    if (PyDateTime_Check(value)) {
        return SetDateTime(ctx, value) ? kJsonLong : kJsonInvalid;
    }
    // A date is written as the seconds at its midnight: 1970-01-02 gives 86400.
    if (PyDate_Check(value)) {
        ctx.integer = DaysOf(value) * kSecondsPerDay;
        return kJsonLong;
    }
    if (value == Py_None) {
        return kJsonNull;
    }
    return -1;
}

// The plain scalar types most values are, as the tests below would classify them; -1 for others.
int ClassifyExactScalar(ValueContext& ctx, PyObject* value) {
    // Exact types only, so no script code runs and no reference is stored. That is what lets the
    // results live in the one shared record. Longs, Decimals, dates and subtypes go on to
    // Classify.
    PyTypeObject* type = Py_TYPE(value);
    if (type == &PyInt_Type) {
        ctx.integer = PyInt_AS_LONG(value);
        return kJsonLong;
    }
    if (type == &PyString_Type) {
        return SetText(ctx, value) ? kJsonString : kJsonInvalid;
    }
    if (type == &PyUnicode_Type) {
        return SetStringOrUnicode(ctx, value) ? kJsonString : kJsonInvalid;
    }
    if (type == &PyFloat_Type) {
        ctx.number = PyFloat_AS_DOUBLE(value);
        return kJsonDouble;
    }
    if (type == &PyBool_Type) {
        return value == Py_True ? kJsonTrue : kJsonFalse;
    }
    return value == Py_None ? kJsonNull : -1;
}

// The order of tests decides the form. Exact containers come first, then scalars, then subtypes of
// containers, then objects known by an attribute, where the first match wins: one with both toDict
// and __json__ is written by toDict.
int Classify(ValueContext& ctx, PyObject* value, PyObject* decimalType, bool sortKeys) {
    PyTypeObject* type = Py_TYPE(value);
    if (type == &PyDict_Type) {
        return StartDict(ctx, value, sortKeys);
    }
    if (type == &PyList_Type || type == &PyTuple_Type) {
        ctx.walk = Walk::kSequence;
        PrefetchItems(PySequence_Fast_ITEMS(value), PySequence_Fast_GET_SIZE(value));
        return kJsonArray;
    }
    // Iterators skip the scalar tests and meet the container and attribute tests at once.
    if (!PyIter_Check(value)) {
        if (const int kind = StartScalar(ctx, value, decimalType); kind >= 0) {
            return kind;
        }
    }
    if (PyErr_Occurred()) {
        return kJsonInvalid;
    }
    if (PyDict_Check(value)) {
        return StartDict(ctx, value, sortKeys);
    }
    if (PyList_Check(value) || PyTuple_Check(value)) {
        ctx.walk = Walk::kSequence;
        return kJsonArray;
    }
    // Python's mangled form of the attribute __id in a class ObjectId, so the class is recognized
    // without importing it.
    if (PyObject_HasAttrString(value, "_ObjectId__id")) {
        return StartObjectId(ctx, value);
    }
    if (PyObject_HasAttrString(value, "__tagged_dict__")) {
        return StartTaggedDict(ctx, value);
    }
    if (PyObject_HasAttrString(value, "toDict")) {
        return StartToDict(ctx, value, sortKeys);
    }
    if (PyObject_HasAttrString(value, "__json__")) {
        return StartRawJson(ctx, value);
    }
    return StartIterableOrAttributes(ctx, value);
}

// A member name: a unicode key as UTF-8, a str as it is, anything else as its str. The name's
// text lives in ctx.nameUtf8 or in the str ctx.name holds.
bool SetName(ValueContext& ctx, PyObject* key) {
    if (PyUnicode_Check(key)) {
        if (!UnicodeToUtf8(key, ctx.nameUtf8)) {
            return false;
        }
        ctx.nameText = ctx.nameUtf8.data();
        ctx.nameLength = ctx.nameUtf8.size();
        return true;
    }
    if (PyString_Check(key)) {
        ctx.name = ScriptRef::Borrowed(key);
    } else {
        // The key 1 becomes "1" and None becomes "None".
        ctx.name.Reset(PyObject_Str(key));
    }
    if (!ctx.name) {
        return false;
    }
    ctx.nameText = PyString_AS_STRING(ctx.name.Get());
    ctx.nameLength = static_cast<size_t>(PyString_GET_SIZE(ctx.name.Get()));
    return true;
}

bool NextInSequence(ValueContext& ctx, PyObject* value) {
    // The size is read again at every step: a callback may have shortened the list.
    const Py_ssize_t size = PyList_Check(value) ? PyList_GET_SIZE(value) : PyTuple_GET_SIZE(value);
    if (ctx.index >= size) {
        return false;
    }
    PyObject* item = PyList_Check(value) ? PyList_GET_ITEM(value, ctx.index) : PyTuple_GET_ITEM(value, ctx.index);
    // The reference keeps the item alive even if a callback takes it out of the list while it is
    // being written.
    ctx.item = ScriptRef::Borrowed(item);
    ++ctx.index;
    return true;
}

bool NextInDict(ValueContext& ctx) {
    PyObject* key = nullptr;
    PyObject* item = nullptr;
    if (!PyDict_Next(ctx.dict.Get(), &ctx.index, &key, &item)) {
        return false;
    }
    // The item gets its reference before SetName, which may run the key's own __str__.
    ctx.item = ScriptRef::Borrowed(item);
    return SetName(ctx, key);
}

bool NextInSortedDict(ValueContext& ctx) {
    if (ctx.index >= PyList_GET_SIZE(ctx.owned.Get())) {
        return false;
    }
    // Held during the lookup, which may run script code.
    ScriptRef key = ScriptRef::Borrowed(PyList_GET_ITEM(ctx.owned.Get(), ctx.index));
    ++ctx.index;
    ctx.item.Reset(PyObject_GetItem(ctx.dict.Get(), key.Get()));
    // A failed lookup or name ends the walk just as the last key does; the pending error is what
    // sets them apart.
    return ctx.item && SetName(ctx, key.Get());
}

bool NextItem(ValueContext& ctx) {
    ScriptRef pair(PyIter_Next(ctx.owned.Get()));
    if (!pair) {
        return false;
    }
    // Anything but a tuple or list gets length -1, which fails the test below and shows as -1 in
    // the message.
    const bool sequence = PyTuple_Check(pair.Get()) || PyList_Check(pair.Get());
    const Py_ssize_t length = sequence ? PySequence_Fast_GET_SIZE(pair.Get()) : -1;
    if (length != 2) {
        PyErr_Format(PyExc_ValueError, "dictionary update sequence element has length %zd; 2 is required", length);
        return false;
    }
    // The pair goes away on return, so the value needs its own reference; SetName copies or holds
    // the key.
    ctx.item = ScriptRef::Borrowed(PySequence_Fast_GET_ITEM(pair.Get(), 1));
    return SetName(ctx, PySequence_Fast_GET_ITEM(pair.Get(), 0));
}

bool NextInIterator(ValueContext& ctx) {
    ctx.item.Reset(PyIter_Next(ctx.owned.Get()));
    return static_cast<bool>(ctx.item);
}

// Public attributes in dir's order: private names, unreadable and callable attributes are skipped.
bool NextAttribute(ValueContext& ctx, PyObject* value) {
    while (ctx.index < PyList_GET_SIZE(ctx.owned.Get())) {
        ScriptRef name = ScriptRef::Borrowed(PyList_GET_ITEM(ctx.owned.Get(), ctx.index));
        // Moved on before the tests, so that each continue goes to the next name.
        ++ctx.index;
        if (!PyString_Check(name.Get()) || PyString_AS_STRING(name.Get())[0] == '_') {
            continue;
        }
        ScriptRef attribute(PyObject_GetAttr(value, name.Get()));
        if (!attribute) {
            // A property that raises drops just its own member; left pending, the error would end
            // the whole encoding.
            PyErr_Clear();
            continue;
        }
        if (PyCallable_Check(attribute.Get())) {
            continue;
        }
        ctx.item = std::move(attribute);
        ctx.name = std::move(name);
        ctx.nameText = PyString_AS_STRING(ctx.name.Get());
        ctx.nameLength = static_cast<size_t>(PyString_GET_SIZE(ctx.name.Get()));
        return true;
    }
    return false;
}

ScriptEncodeState& StateOf(JsonTypeContext* tc) { return *static_cast<ScriptEncodeState*>(tc->encoderPrv); }

void Begin(JsonValue value, JsonTypeContext* tc) {
    // Set first, so that after each of the invalid returns below End finds nothing to give back.
    tc->prv = nullptr;
    // After a script error every further value is skipped; the caller reports the error.
    if (ScriptErrorPending()) {
        tc->kind = kJsonInvalid;
        return;
    }
    ScriptEncodeState& state = StateOf(tc);
    ValueContext& scalar = state.Scalar();
    // The shared record can be overwritten by the next scalar because scalars have no children:
    // one is ended before another begins.
    if (const int kind = ClassifyExactScalar(scalar, static_cast<PyObject*>(value)); kind >= 0) {
        tc->kind = kind;
        tc->prv = &scalar;
        return;
    }
    ValueContext* ctx = state.Take();
    if (ctx == nullptr) {
        tc->kind = kJsonInvalid;
        return;
    }
    tc->kind = Classify(*ctx, static_cast<PyObject*>(value), g_decimalType, state.SortsKeys());
    if (tc->kind == kJsonInvalid) {
        // Returned here, with prv left null, so that End does not give the same record back twice.
        state.Give(ctx);
        return;
    }
    tc->prv = ctx;
}

void End(JsonValue, JsonTypeContext* tc) {
    // A plain scalar holds no reference: its record needs no emptying.
    if (tc->prv != nullptr && tc->prv != &StateOf(tc).Scalar()) {
        StateOf(tc).Give(ContextOf(tc));
    }
    tc->prv = nullptr;
}

const char* GetString(JsonValue, JsonTypeContext* tc, size_t* outLength) {
    *outLength = ContextOf(tc)->textLength;
    return ContextOf(tc)->text;
}

int64_t GetLong(JsonValue, JsonTypeContext* tc) { return ContextOf(tc)->integer; }
uint64_t GetUnsignedLong(JsonValue, JsonTypeContext* tc) { return ContextOf(tc)->unsignedInteger; }
int32_t GetInt(JsonValue, JsonTypeContext* tc) { return static_cast<int32_t>(ContextOf(tc)->integer); }
double GetDouble(JsonValue, JsonTypeContext* tc) { return ContextOf(tc)->number; }

int IterNext(JsonValue value, JsonTypeContext* tc) {
    ValueContext& ctx = *ContextOf(tc);
    // Frees the previous element, so the codec must be done with its value and name before it asks
    // for the next.
    ctx.item.Reset();
    ctx.name.Reset();
    ctx.nameText = nullptr;
    ctx.nameLength = 0;
    if (ScriptErrorPending()) {
        return 0;
    }
    auto* object = static_cast<PyObject*>(value);
    switch (ctx.walk) {
        case Walk::kSequence:
            return NextInSequence(ctx, object);
        case Walk::kDict:
            return NextInDict(ctx);
        case Walk::kSortedDict:
            return NextInSortedDict(ctx);
        case Walk::kItems:
            return NextItem(ctx);
        case Walk::kIterator:
            return NextInIterator(ctx);
        case Walk::kAttributes:
            return NextAttribute(ctx, object);
        case Walk::kNone:
            return 0;
    }
    return 0;
}

// Drops the last element; the record itself stays in use until End.
void IterEnd(JsonValue, JsonTypeContext* tc) {
    ContextOf(tc)->item.Reset();
    ContextOf(tc)->name.Reset();
}

// The reference stays with the record, which is why releaseObject has nothing to do.
JsonValue IterGetValue(JsonValue, JsonTypeContext* tc) { return ContextOf(tc)->item.Get(); }

const char* IterGetName(JsonValue, JsonTypeContext* tc, size_t* outLength) {
    *outLength = ContextOf(tc)->nameLength;
    return ContextOf(tc)->nameText;
}

void ReleaseNothing(JsonValue) {}

}  // namespace

// The new type is referenced before the old one is dropped, as both may be the same object; null
// is allowed and leaves the search to SetScriptEncoderCallbacks. It must succeed before any
// encoding, since the date checks read through PyDateTimeAPI.
bool PrepareScriptEncoder(PyObject* decimalType) {
    Py_XINCREF(decimalType);
    Py_XDECREF(g_decimalType);
    g_decimalType = decimalType;
    PyDateTime_IMPORT;
    return PyDateTimeAPI != nullptr;
}

ScriptEncodeState::ScriptEncodeState(const JsonEncoder& encoder)
    : sortKeys(encoder.sortKeys != 0), scalar(std::make_unique<ScriptValueRecord>()) {}

ScriptEncodeState::~ScriptEncodeState() = default;

// The caller owns the record until it hands it to Give. Null comes with the script error set.
ScriptValueRecord* ScriptEncodeState::Take() {
    if (spare.empty()) {
        try {
            return new ScriptValueRecord;
        } catch (const std::bad_alloc&) {
            PyErr_NoMemory();
            return nullptr;
        }
    }
    ScriptValueRecord* record = spare.back().release();
    spare.pop_back();
    return record;
}

void ScriptEncodeState::Give(ScriptValueRecord* record) {
    // Drops the references now, not at the next use, while the string buffers keep their capacity.
    record->Clear();
    try {
        spare.emplace_back(record);
    } catch (const std::bad_alloc&) {
        // When growing the vector throws, no unique_ptr has taken the record yet, so it is still
        // ours to delete.
        delete record;
    }
}

// Stores a bare pointer to state, which must outlive the encoding. The memory functions are
// Python's and need the interpreter lock.
void SetScriptEncoderCallbacks(JsonEncoder& encoder, ScriptEncodeState& state) {
    // The host creates its modules before the standard library is on the path; a script that has
    // since imported decimal makes its Decimal known.
    if (g_decimalType == nullptr) {
        // A lookup in sys.modules, which imports nothing. It is repeated at each setup until
        // Decimal is found, and the reference is then kept.
        PyObject* decimal = PyDict_GetItemString(PyImport_GetModuleDict(), "decimal");
        g_decimalType = decimal != nullptr ? PyObject_GetAttrString(decimal, "Decimal") : nullptr;
        if (g_decimalType == nullptr) {
            PyErr_Clear();
        }
    }
    encoder.beginTypeContext = Begin;
    encoder.endTypeContext = End;
    encoder.getStringValue = GetString;
    encoder.getLongValue = GetLong;
    encoder.getUnsignedLongValue = GetUnsignedLong;
    encoder.getIntValue = GetInt;
    encoder.getDoubleValue = GetDouble;
    encoder.iterNext = IterNext;
    encoder.iterEnd = IterEnd;
    encoder.iterGetValue = IterGetValue;
    encoder.iterGetName = IterGetName;
    encoder.releaseObject = ReleaseNothing;
    encoder.allocate = PyObject_Malloc;
    encoder.reallocate = PyObject_Realloc;
    encoder.release = PyObject_Free;
    encoder.prv = &state;
}

}  // namespace zubo::data
