/*
 * Converts between Python 2 objects and native variables for binding code, which must hold the
 * interpreter lock. The named setData overloads check the object's type, write the target only
 * once the value is known to fit, and otherwise leave through Fail with a TypeError. The float
 * overload is built on the double one and the char* overload on the std::string one, so each pair
 * accepts the same objects with the same message. In the other direction toPython gives a
 * reference that the caller owns.
 */
#include "engine/python/script_conversions.h"

#include <Python.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/utils/log_front.h"

namespace zubo::python::Script {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUInt32Max = std::numeric_limits<uint32_t>::max();
// 2^63: the first double that does not truncate into 64 bits.
constexpr double kTruncationLimit = 9223372036854775808.0;

// Gives back -1 so that a converter can raise and return in one statement. A null name prints as
// nothing, which leaves " must be set to an int".
int Fail(const char* name, const char* suffix) {
    PyErr_Format(PyExc_TypeError, "%s%s", name != nullptr ? name : "", suffix);
    return -1;
}

// A whole script number (int or long, bool included) as 64 bits; false when it has more.
bool WholeNumber(PyObject* object, int64_t& value) {
    if (PyInt_Check(object)) {
        value = PyInt_AS_LONG(object);
        return true;
    }
    if (PyLong_Check(object)) {
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(object, &overflow);
        // -1 is both a legal value and the error mark, so only a pending exception tells them
        // apart. It is cleared because the callers raise their own TypeError.
        if (overflow != 0 || (number == -1 && PyErr_Occurred() != nullptr)) {
            PyErr_Clear();
            return false;
        }
        value = number;
        return true;
    }
    return false;
}

// The low 32 bits of the float's truncation toward zero; false where the truncation itself
// would be undefined (NaN, infinities, beyond 64 bits).
bool TruncatedFloat(PyObject* object, uint32_t& bits) {
    const double number = PyFloat_AS_DOUBLE(object);
    // The limits are not symmetric: -2^63 is exactly a double and fits in int64_t, while 2^63 is
    // one too many. Casting a value outside them would be undefined behaviour.
    if (!std::isfinite(number) || number >= kTruncationLimit || number < -kTruncationLimit) {
        return false;
    }
    // The signed cast comes first because casting a negative double straight to an unsigned type
    // is undefined. The rest wraps modulo 2^32: -1.5 becomes -1 and then 4294967295, and
    // 4294967297.0 becomes 1.
    bits = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(number)));
    return true;
}

// Applies at most one of three rules, for use in error messages: "SmartPointer<Foo>", "FooPtr" and
// "Foo**" each give "Foo". The strict length tests leave a bare "Ptr" as it is and keep the substr
// lengths from wrapping below zero.
std::string CleanTypeName(const char* raw) {
    std::string name = raw != nullptr ? raw : "";
    static constexpr const char kSmartPointer[] = "SmartPointer<";
    constexpr size_t kPrefix = sizeof(kSmartPointer) - 1;
    if (name.size() > kPrefix && name.compare(0, kPrefix, kSmartPointer) == 0) {
        return name.substr(kPrefix, name.size() - kPrefix - 1);
    }
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "Ptr") == 0) {
        return name.substr(0, name.size() - 3);
    }
    while (!name.empty() && name.back() == '*') {
        name.pop_back();
    }
    return name;
}

}  // namespace

int setData(PyObject* object, int32_t& out, const char* name) {
    static constexpr const char kSuffix[] = " must be set to an int";
    if (object == nullptr) {
        return Fail(name, kSuffix);
    }
    // Floats bypass the range check below and keep just their low 32 bits, so 4294967295.0 is
    // stored as -1 with no warning.
    if (PyFloat_Check(object)) {
        uint32_t bits = 0;
        if (!TruncatedFloat(object, bits)) {
            return Fail(name, kSuffix);
        }
        out = static_cast<int32_t>(bits);
        return 0;
    }
    int64_t value = 0;
    // The accepted range joins those of int32_t and uint32_t, so that scripts can pass bit
    // patterns such as 0xFFFFFFFF. Values above 2147483647 are logged and then wrap: 3000000000 is
    // stored as -1294967296.
    if (!WholeNumber(object, value) || value < kInt32Min || value > kUInt32Max) {
        return Fail(name, kSuffix);
    }
    if (value > kInt32Max) {
        common::LogWarning("Assigning value %lu (greater than 2147483647) to an INT32 variable (%s) is deprecated\n",
                           static_cast<unsigned long>(value), name != nullptr ? name : "");
    }
    out = static_cast<int32_t>(static_cast<uint32_t>(value));
    return 0;
}

int setData(PyObject* object, uint32_t& out, const char* name) {
    static constexpr const char kSuffix[] = " must be set to an uint";
    if (object == nullptr) {
        return Fail(name, kSuffix);
    }
    if (PyFloat_Check(object)) {
        uint32_t bits = 0;
        if (!TruncatedFloat(object, bits)) {
            return Fail(name, kSuffix);
        }
        out = bits;
        return 0;
    }
    int64_t value = 0;
    if (!WholeNumber(object, value) || value < kInt32Min || value > kUInt32Max) {
        return Fail(name, kSuffix);
    }
    // The negative value is still stored, wrapped modulo 2^32, so -1 becomes 4294967295. The range
    // check above guarantees that it fits the int cast for the log. Negative long objects are
    // stored without the message.
    if (value < 0 && PyInt_Check(object)) {
        common::LogWarning("Assigning %d (negative value) to a UINT32 variable (%s) is deprecated\n",
                           static_cast<int>(value), name != nullptr ? name : "");
    }
    out = static_cast<uint32_t>(value);
    return 0;
}

int setData(PyObject* object, double& out, const char* name) {
    static constexpr const char kSuffix[] = " must be set to a float";
    if (object == nullptr) {
        return Fail(name, kSuffix);
    }
    if (PyFloat_Check(object)) {
        out = PyFloat_AS_DOUBLE(object);
        return 0;
    }
    if (PyInt_Check(object)) {
        out = static_cast<double>(PyInt_AS_LONG(object));
        return 0;
    }
    if (PyLong_Check(object)) {
        const double value = PyLong_AsDouble(object);
        // A long too large for a double, such as 10**400, yields -1.0 with an OverflowError, which
        // is exchanged for the usual TypeError. A genuine -1L has no pending exception and passes.
        if (value == -1.0 && PyErr_Occurred() != nullptr) {
            PyErr_Clear();
            return Fail(name, kSuffix);
        }
        out = value;
        return 0;
    }
    return Fail(name, kSuffix);
}

int setData(PyObject* object, float& out, const char* name) {
    double value = 0.0;
    if (setData(object, value, name) < 0) {
        return -1;
    }
    out = narrowToFloat(value);
    return 0;
}

int setData(PyObject* object, std::string& out, const char* name) {
    // PyObject_Str takes more than strings: 5 gives "5" and None gives "None". The failure branch
    // is for a null object or a conversion that raises, and the original exception is replaced by
    // the TypeError.
    PyObject* text = object != nullptr ? PyObject_Str(object) : nullptr;
    if (text == nullptr || !PyString_Check(text)) {
        Py_XDECREF(text);
        PyErr_Clear();
        return Fail(name, " must be set to a string.");
    }
    // The explicit length keeps embedded zero bytes.
    out.assign(PyString_AS_STRING(text), static_cast<size_t>(PyString_GET_SIZE(text)));
    Py_DECREF(text);
    return 0;
}

int setData(PyObject* object, char*& out, const char* name) {
    std::string text;
    if (setData(object, text, name) < 0) {
        return -1;
    }
    // The copy is complete before the old text is freed, so a failed allocation leaves the
    // variable as it was, with MemoryError raised instead of TypeError. The old pointer must be
    // null or come from malloc, because it goes to free.
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) {
        PyErr_NoMemory();
        return -1;
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    std::free(out);
    out = copy;
    return 0;
}

int setData(PyObject* object, bool& out, const char* name) {
    // True and False pass because bool derives from int in Python. Other ints count as true unless
    // zero, while long and float objects are refused.
    if (object == nullptr || !PyInt_Check(object)) {
        return Fail(name, " must be set to a bool");
    }
    out = PyInt_AS_LONG(object) != 0;
    return 0;
}

// The slot owns one reference to what it holds. The new reference is taken and stored before the
// old one is dropped, so assigning the object already held cannot destroy it, and a destructor run
// by the release finds the slot updated.
int setData(PyObject* object, PyObject*& slot) {
    PyObject* held = slot;
    if (object == nullptr || object == Py_None) {
        slot = nullptr;
    } else {
        Py_INCREF(object);
        slot = object;
    }
    if (held != nullptr) {
        common::LogWarning(
            "Script::setData( pObject , rPyObject ): rPyObject is not NULL and is DECREFed and "
            "replaced by pObject\n");
        Py_DECREF(held);
    }
    return 0;
}

// Casting a double outside float's range is undefined, hence the tests first: 1e39 gives infinity.
// NaN fails both comparisons and is cast as NaN.
float narrowToFloat(double value) {
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

PyObject* toPython(const std::string& value) {
    return PyString_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
}

PyObject* toPython(float value) { return PyFloat_FromDouble(value); }

PyObject* toPython(double value) { return PyFloat_FromDouble(value); }

PyObject* toPython(bool value) { return PyBool_FromLong(value ? 1 : 0); }

// Null becomes None. The added reference belongs to the caller, and the one behind the argument is
// not consumed.
PyObject* toPython(PyObject* value) {
    PyObject* result = value != nullptr ? value : Py_None;
    Py_INCREF(result);
    return result;
}

PyObject* toPython(int32_t value) { return PyInt_FromSsize_t(value); }

PyObject* raiseArgumentError(const char* function, int minCount, int maxCount,
                             std::initializer_list<const char*> typeNames) {
    const char* name = function != nullptr ? function : "";
    std::string list;
    int listed = 0;
    for (const char* typeName : typeNames) {
        // Stopping here also leaves the list empty when maxCount is 0.
        if (listed == maxCount) {
            break;
        }
        if (listed > 0) {
            list += ", ";
        }
        list += CleanTypeName(typeName);
        ++listed;
    }
    // Must be tested before the equality below, which 0 and 0 would satisfy too. For "f" with
    // counts 2 and 2 and the types int and FooPtr, the text is "f() expects 2 arguments of types
    // int, Foo".
    if (maxCount == 0) {
        PyErr_Format(PyExc_TypeError, "%s() brooks no arguments.", name);
    } else if (minCount == maxCount) {
        const char* plural = maxCount != 1 ? "s" : "";
        PyErr_Format(PyExc_TypeError, "%s() expects %d argument%s of type%s %s", name, maxCount, plural, plural,
                     list.c_str());
    } else {
        PyErr_Format(PyExc_TypeError, "%s() expects between %d and %d arguments of types %s", name, minCount, maxCount,
                     list.c_str());
    }
    return nullptr;
}

}  // namespace zubo::python::Script
