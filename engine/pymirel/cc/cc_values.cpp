#include "engine/pymirel/cc/cc_values.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/pymirel/pymirel_convert.h"

namespace zubo::pymirel {
namespace {

// The struct's fields in storage order, all floats or all bytes.
template <typename T>
struct Layout;

template <>
struct Layout<mirel2d::Vec2> {
    static constexpr const char* kFields[] = {"x", "y"};
    static constexpr const char* kNumbers = "|ff";
    static constexpr const char* kText = "Vec2(%f, %f)";
};
template <>
struct Layout<mirel2d::Vec3> {
    static constexpr const char* kFields[] = {"x", "y", "z"};
    static constexpr const char* kNumbers = "|fff";
    static constexpr const char* kText = "Vec3(%f, %f, %f)";
};
template <>
struct Layout<mirel2d::Vec4> {
    static constexpr const char* kFields[] = {"x", "y", "z", "w"};
    static constexpr const char* kNumbers = "|ffff";
    static constexpr const char* kText = "Vec4(%f, %f, %f, %f)";
};
template <>
struct Layout<mirel2d::Quaternion> {
    static constexpr const char* kFields[] = {"x", "y", "z", "w"};
    static constexpr const char* kNumbers = "|ffff";
    static constexpr const char* kText = "Quaternion(%f, %f, %f, %f)";
};
template <>
struct Layout<mirel2d::Size> {
    static constexpr const char* kFields[] = {"width", "height"};
    static constexpr const char* kNumbers = "|ff";
    static constexpr const char* kText = "Size(%f, %f)";
};
template <>
struct Layout<mirel2d::Rect> {
    static constexpr const char* kFields[] = {"x", "y", "width", "height"};
    static constexpr const char* kNumbers = "|ffff";
    static constexpr const char* kText = "Rect(%f, %f, %f, %f)";
};
template <>
struct Layout<mirel2d::Color3B> {
    static constexpr const char* kFields[] = {"r", "g", "b"};
    static constexpr const char* kNumbers = "bbb";
    static constexpr const char* kText = "Color3B(%u, %u, %u)";
};
template <>
struct Layout<mirel2d::Color4B> {
    static constexpr const char* kFields[] = {"r", "g", "b", "a"};
    static constexpr const char* kNumbers = "bbbb";
    static constexpr const char* kText = "Color4B(%u, %u, %u, %u)";
};
template <>
struct Layout<mirel2d::Color4F> {
    static constexpr const char* kFields[] = {"r", "g", "b", "a"};
    static constexpr const char* kNumbers = "ffff";
    static constexpr const char* kText = "Color4F(%f, %f, %f, %f)";
};
template <>
struct Layout<mirel2d::Mat4> {
    static constexpr const char* kFields[] = {"m11", "m12", "m13", "m14", "m21", "m22", "m23", "m24",
                                              "m31", "m32", "m33", "m34", "m41", "m42", "m43", "m44"};
    static constexpr const char* kNumbers = "ffffffffffffffff";
    static constexpr const char* kText = "Mat4([%f, %f, %f, %f]; [%f, %f, %f, %f]; [%f, %f, %f, %f]; [%f, %f, %f, %f])";
};

template <>
struct Layout<mirel2d::ui::Margin> {
    static constexpr const char* kFields[] = {"left", "top", "right", "bottom"};
    static constexpr const char* kNumbers = "|ffff";
    static constexpr const char* kText = "ccui.Margin(left=%f, top=%f, right=%f, bottom=%f)";
};

template <typename T>
constexpr size_t kFieldCount = std::size(Layout<T>::kFields);

template <typename T>
constexpr bool kBytes = std::is_same_v<T, mirel2d::Color3B> || std::is_same_v<T, mirel2d::Color4B>;

template <typename T>
using Field = std::conditional_t<kBytes<T>, unsigned char, float>;

template <typename T>
Field<T>* FieldsOf(PyObject* self) {
    static_assert(sizeof(T) == kFieldCount<T> * sizeof(Field<T>), "the struct is its fields");
    return reinterpret_cast<Field<T>*>(&ValueOf<T>(self));
}

template <typename T>
PyMemberDef* Members() {
    static std::array<PyMemberDef, kFieldCount<T> + 1> members = [] {
        std::array<PyMemberDef, kFieldCount<T> + 1> made{};
        for (size_t i = 0; i < kFieldCount<T>; ++i) {
            made[i] = {const_cast<char*>(Layout<T>::kFields[i]), kBytes<T> ? T_UBYTE : T_FLOAT,
                       static_cast<Py_ssize_t>(offsetof(pymirel_value_object<T>, value) + i * sizeof(Field<T>)), 0,
                       nullptr};
        }
        return made;
    }();
    return members.data();
}

// Reads the format's values into the fields (the parser writes as many as the format names).
template <typename T>
bool ReadNumbers(PyObject* args, const char* format, Field<T>* out) {
    std::array<Field<T>, 16> v{};
    if (PyArg_ParseTuple(args, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                         &v[11], &v[12], &v[13], &v[14], &v[15]) == 0) {
        return false;
    }
    std::copy_n(v.begin(), kFieldCount<T>, out);
    return true;
}

// The forms in order; the copy form, tried last, gives the error.
template <typename T>
int Construct(PyObject* self, PyObject* args, PyObject*) {
    Field<T>* fields = FieldsOf<T>(self);
    if constexpr (std::is_same_v<T, mirel2d::Mat4>) {
        if (PyTuple_GET_SIZE(args) == 0) {
            std::fill_n(fields, 16, 0.0f);
            fields[0] = fields[5] = fields[10] = fields[15] = 1.0f;
            return 0;
        }
    }
    if (ReadNumbers<T>(args, Layout<T>::kNumbers, fields)) {
        return 0;
    }
    PyErr_Clear();
    PyObject* model = nullptr;
    if (PyArg_ParseTuple(args, "O!", TypeOf<T>(), &model) == 0) {
        return -1;
    }
    ValueOf<T>(self) = ValueOf<T>(model);
    return 0;
}

template <typename T>
PyObject* Text(PyObject* self) {
    const Field<T>* f = FieldsOf<T>(self);
    std::array<double, 16> v{};
    std::array<unsigned, 16> b{};
    for (size_t i = 0; i < kFieldCount<T>; ++i) {
        v[i] = static_cast<double>(f[i]);
        // Only byte fields print as integers; a negative float has no unsigned value.
        if constexpr (kBytes<T>) {
            b[i] = static_cast<unsigned>(f[i]);
        }
    }
    std::array<char, std::is_same_v<T, mirel2d::Mat4> ? 512 : 256> text{};
    // One argument a field, as the text's format names them.
    [&]<size_t... I>(std::index_sequence<I...>) {
        if constexpr (kBytes<T>) {
            std::snprintf(text.data(), text.size(), Layout<T>::kText, b[I]...);
        } else {
            std::snprintf(text.data(), text.size(), Layout<T>::kText, v[I]...);
        }
    }
    (std::make_index_sequence<kFieldCount<T>>());
    return PyString_FromString(text.data());
}

template <typename T>
CcValueType Make(const char* name) {
    return {name, sizeof(pymirel_value_object<T>), &Construct<T>, &Text<T>, Members<T>()};
}

}  // namespace

const CcValueType* FindCcValueType(const char* name) {
    static const std::array<CcValueType, 11> kTypes = {
        Make<mirel2d::Vec2>("Vec2"),         Make<mirel2d::Vec3>("Vec3"),
        Make<mirel2d::Vec4>("Vec4"),         Make<mirel2d::Quaternion>("Quaternion"),
        Make<mirel2d::Mat4>("Mat4"),         Make<mirel2d::Size>("Size"),
        Make<mirel2d::Rect>("Rect"),         Make<mirel2d::Color3B>("Color3B"),
        Make<mirel2d::Color4B>("Color4B"),   Make<mirel2d::Color4F>("Color4F"),
        Make<mirel2d::ui::Margin>("Margin"),
    };
    for (const CcValueType& type : kTypes) {
        if (std::strcmp(type.name, name) == 0) {
            return &type;
        }
    }
    return nullptr;
}

}  // namespace zubo::pymirel
