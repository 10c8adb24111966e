#include "engine/data/bindict_key_hash.h"

#include <Python.h>

#include <cmath>
#include <vector>

namespace zubo::data::bindict {
namespace {

constexpr uint64_t kNumberFactor = 0xCBF29CE484222325ull;
constexpr uint32_t kNoneHash = 0x9E3779B9u;
constexpr uint32_t kStringSeed = 0x78DDE6E6u;
constexpr uint32_t kStringFinal = 0xF1BBCDCCu;
constexpr uint32_t kStringMultiplier = 1000003u;
constexpr int64_t kInfinityImage = 314159;
constexpr int64_t kNegativeInfinityImage = -271828;
constexpr unsigned kLongDigitBits = 15;

struct SequenceHash {
    uint32_t start;
    uint32_t multiplier;
};
constexpr SequenceHash kTupleHash = {0x3C6EF373u, 1000003u};
constexpr SequenceHash kListHash = {0xE3779B99u, 1000033u};

uint32_t SignedByte(uint8_t byte) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte))); }

// The image of a long beyond 64 bits: a string-like hash of its two's-complement bytes.
bool WideLongImage(PyObject* value, int64_t& image) {
    const size_t bits = _PyLong_NumBits(value);
    if (bits == static_cast<size_t>(-1) && PyErr_Occurred() != nullptr) {
        return false;
    }
    const size_t digits = (bits + kLongDigitBits - 1) / kLongDigitBits;
    const size_t width = (2 * digits + 7) / 8 * 8;
    std::vector<uint8_t> bytes(width);
    if (_PyLong_AsByteArray(reinterpret_cast<PyLongObject*>(value), bytes.data(), width, 1, 1) < 0) {
        return false;
    }
    uint64_t x = static_cast<uint64_t>(
        static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 7 ^ kStringSeed)));
    for (uint8_t byte : bytes) {
        x = x * kStringMultiplier ^ byte;
    }
    x ^= width;
    x ^= kStringFinal;
    image = static_cast<int64_t>(x);
    return true;
}

bool LongImage(PyObject* value, int64_t& image) {
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (small == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (overflow == 0) {
        image = small;
        return true;
    }
    return WideLongImage(value, image);
}

bool FloatImage(double v, int64_t& image) {
    if (std::isnan(v)) {
        image = 0;
        return true;
    }
    if (std::isinf(v)) {
        image = v > 0 ? kInfinityImage : kNegativeInfinityImage;
        return true;
    }
    double whole = 0;
    if (std::modf(v, &whole) == 0.0) {
        PyObject* asLong = PyLong_FromDouble(v);
        const bool done = asLong != nullptr && LongImage(asLong, image);
        Py_XDECREF(asLong);
        return done;
    }
    int exponent = 0;
    double fraction = std::frexp(v, &exponent) * 2147483648.0;
    const int64_t high = static_cast<int64_t>(fraction);
    const int64_t low = static_cast<int64_t>((fraction - static_cast<double>(high)) * 2147483648.0);
    const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(exponent) << 15);
    image = static_cast<int64_t>(static_cast<uint64_t>(high) + static_cast<uint64_t>(low) +
                                 static_cast<uint64_t>(static_cast<int64_t>(shifted)));
    return true;
}

KeyHashResult SequenceKeyHash(PyObject* sequence, SequenceHash kind, uint32_t& hash) {
    if (Py_EnterRecursiveCall(" while hashing a bindict key") != 0) {
        return KeyHashResult::kError;
    }
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(sequence);
    uint32_t x = kind.start;
    uint32_t m = kind.multiplier;
    KeyHashResult result = KeyHashResult::kHashed;
    for (Py_ssize_t k = 0; k < n && result == KeyHashResult::kHashed; ++k) {
        // A list may shrink while its items are hashed.
        if (k >= PySequence_Fast_GET_SIZE(sequence)) {
            break;
        }
        PyObject* item = PySequence_Fast_GET_ITEM(sequence, k);
        Py_INCREF(item);
        uint32_t itemHash = 0;
        result = KeyHash(item, itemHash);
        Py_DECREF(item);
        x = (x ^ itemHash) * m;
        m += 82520u + 2u * static_cast<uint32_t>(n - 1 - k);
    }
    Py_LeaveRecursiveCall();
    hash = x + 97531u;
    return result;
}

}  // namespace

uint32_t StringKeyHash(const uint8_t* bytes, size_t size) {
    if (size == 0) {
        return 0;
    }
    uint32_t x = SignedByte(bytes[0]) << 7 ^ kStringSeed;
    for (size_t i = 0; i < size; ++i) {
        x = x * kStringMultiplier ^ SignedByte(bytes[i]);
    }
    x ^= static_cast<uint32_t>(size);
    return x ^ kStringFinal;
}

uint32_t NumberKeyHash(int64_t v) { return static_cast<uint32_t>((static_cast<uint64_t>(v) * kNumberFactor) >> 32); }

KeyHashResult KeyHash(PyObject* key, uint32_t& hash) {
    int64_t image = 0;
    if (key == Py_None) {
        hash = kNoneHash;
    } else if (PyString_Check(key)) {
        hash = StringKeyHash(reinterpret_cast<const uint8_t*>(PyString_AS_STRING(key)),
                             static_cast<size_t>(PyString_GET_SIZE(key)));
    } else if (PyUnicode_Check(key)) {
        PyObject* utf8 = PyUnicode_AsUTF8String(key);
        if (utf8 == nullptr) {
            return KeyHashResult::kError;
        }
        hash = StringKeyHash(reinterpret_cast<const uint8_t*>(PyString_AS_STRING(utf8)),
                             static_cast<size_t>(PyString_GET_SIZE(utf8)));
        Py_DECREF(utf8);
    } else if (PyBool_Check(key)) {
        hash = key == Py_True ? 1 : 0;
    } else if (PyInt_Check(key)) {
        hash = NumberKeyHash(PyInt_AS_LONG(key));
    } else if (PyLong_Check(key) || PyFloat_Check(key)) {
        const bool imaged = PyLong_Check(key) ? LongImage(key, image) : FloatImage(PyFloat_AS_DOUBLE(key), image);
        if (!imaged) {
            return KeyHashResult::kError;
        }
        hash = NumberKeyHash(image);
    } else if (PyTuple_Check(key) || PyList_Check(key)) {
        return SequenceKeyHash(key, PyTuple_Check(key) ? kTupleHash : kListHash, hash);
    } else {
        return KeyHashResult::kUnhashable;
    }
    return KeyHashResult::kHashed;
}

}  // namespace zubo::data::bindict
