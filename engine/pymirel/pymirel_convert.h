#pragma once

// Script objects to toolkit parameters and toolkit results to script objects, one rule per type.
// A parameter's `From` answers false on refusal and leaves any interpreter error for the wrapper
// to replace by the conversion error, which names the parameter's `Text`. Results are new
// references, null with the interpreter's error set.
#include <Python.h>

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/quaternion.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"
#include "engine/mirel2d/mirel/ui/layout_parameter.h"
#include "engine/pymirel/pymirel_types.h"
#include "engine/python/bind/ui_objects.h"

namespace mirel2d {
class Director;
}

namespace mirelstudio::timeline {
struct AnimationInfo;
}

namespace zubo::pymirel {

using python::bind::pymirel_object;
using python::bind::pymirel_ptr_object;
using python::bind::pymirel_value_object;

// The toolkit structs held inline by the value types.
template <typename T>
inline constexpr bool kIsValueType =
    std::is_same_v<std::remove_cv_t<T>, mirel2d::Vec2> || std::is_same_v<std::remove_cv_t<T>, mirel2d::Vec3> ||
    std::is_same_v<std::remove_cv_t<T>, mirel2d::Vec4> || std::is_same_v<std::remove_cv_t<T>, mirel2d::Quaternion> ||
    std::is_same_v<std::remove_cv_t<T>, mirel2d::Mat4> || std::is_same_v<std::remove_cv_t<T>, mirel2d::Size> ||
    std::is_same_v<std::remove_cv_t<T>, mirel2d::Rect> || std::is_same_v<std::remove_cv_t<T>, mirel2d::Color3B> ||
    std::is_same_v<std::remove_cv_t<T>, mirel2d::Color4B> || std::is_same_v<std::remove_cv_t<T>, mirel2d::Color4F> ||
    std::is_same_v<std::remove_cv_t<T>, mirel2d::ui::Margin> ||
    std::is_same_v<std::remove_cv_t<T>, mirelstudio::timeline::AnimationInfo>;

template <typename T>
inline constexpr bool kIsCounted = std::is_base_of_v<mirel2d::Ref, T>;

// The toolkit object a live wrapper holds (null for a dead one), or a value object's own value.
template <typename T>
T& ValueOf(PyObject* object);

template <typename T>
T* NativeOf(PyObject* wrapper) {
    if constexpr (kIsValueType<T>) {
        return &ValueOf<T>(wrapper);
    } else if constexpr (kIsCounted<T>) {
        return static_cast<T*>(static_cast<mirel2d::Ref*>(reinterpret_cast<pymirel_object*>(wrapper)->cobj));
    } else {
        return static_cast<T*>(reinterpret_cast<pymirel_ptr_object*>(wrapper)->cobj);
    }
}

template <typename T>
T& ValueOf(PyObject* object) {
    return reinterpret_cast<pymirel_value_object<T>*>(object)->value;
}

template <typename T>
bool IsInstance(PyObject* object) {
    PyTypeObject* type = TypeOf<T>();
    return type != nullptr && PyObject_TypeCheck(object, type);
}

// Results ------------------------------------------------------------------------------------

template <typename T>
PyObject* pymirel_to_python(T* object) {
    using Plain = std::remove_cv_t<T>;
    if (object == nullptr) {
        Py_RETURN_NONE;
    }
    if constexpr (kIsValueType<Plain>) {
        PyTypeObject* type = TypeOf<Plain>();
        auto* wrapper = PyObject_New(pymirel_value_object<Plain>, type);
        if (wrapper != nullptr) {
            // A value owning storage (a name) is built in place; its type's deallocator destroys it.
            if constexpr (std::is_trivially_copyable_v<Plain>) {
                wrapper->value = *object;
            } else {
                new (&wrapper->value) Plain(*object);
            }
        }
        return reinterpret_cast<PyObject*>(wrapper);
    } else if constexpr (kIsCounted<Plain>) {
        auto* ref = static_cast<mirel2d::Ref*>(const_cast<Plain*>(object));
        if (ref->getScriptWrapper() == nullptr) {
            // The exact class's type, else the declared one, else the root's for a class no module binds.
            PyTypeObject* type = pymirel_find_type(ref);
            type = type != nullptr ? type : TypeOf<Plain>();
            type = type != nullptr ? type : TypeOf<mirel2d::Ref>();
            if (type == nullptr) {
                PyErr_SetString(PyExc_RuntimeError, "the UI module cc is not made");
                return nullptr;
            }
            return python::bind::pymirel_wrap_object(ref, type);
        }
        return python::bind::pymirel_wrap_object(ref, nullptr);
    } else {
        return python::bind::pymirel_wrap_pointer(const_cast<Plain*>(object), TypeOf<Plain>());
    }
}

template <typename T>
requires kIsValueType<T> PyObject* pymirel_to_python(const T& value) { return pymirel_to_python(&value); }

// A new list of the elements' wrappers; null (and nothing kept) when one cannot be made.
template <typename Container>
PyObject* pymirel_vector_to_python(const Container& elements) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(elements.size()));
    if (list == nullptr) {
        return nullptr;
    }
    Py_ssize_t at = 0;
    for (auto* element : elements) {
        PyObject* item = pymirel_to_python(element);
        if (item == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, at++, item);
    }
    return list;
}

template <typename T, typename = void>
struct ResultOf;

template <>
struct ResultOf<bool> {
    static PyObject* To(bool value) { return PyBool_FromLong(value ? 1 : 0); }
};

template <typename T>
struct ResultOf<T, std::enable_if_t<(std::is_integral_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>>> {
    static PyObject* To(T value) {
        if constexpr (std::is_enum_v<T>) {
            return PyInt_FromLong(static_cast<long>(value));
        } else if constexpr (sizeof(T) <= 4) {
            // The scripts' ints are 32 bits wide: an unsigned int from 2^31 comes out negative.
            return PyInt_FromLong(static_cast<int32_t>(value));
        } else {
            return PyInt_FromSsize_t(static_cast<Py_ssize_t>(value));
        }
    }
};

template <typename T>
struct ResultOf<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static PyObject* To(T value) { return PyFloat_FromDouble(static_cast<double>(value)); }
};

template <>
struct ResultOf<std::string> {
    static PyObject* To(const std::string& value) { return PyString_FromString(value.c_str()); }
};

template <>
struct ResultOf<const char*> {
    static PyObject* To(const char* value) {
        if (value == nullptr) {
            Py_RETURN_NONE;
        }
        return PyString_FromString(value);
    }
};

template <>
struct ResultOf<char*> : ResultOf<const char*> {};

template <typename T>
struct ResultOf<T*, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>> {
    static PyObject* To(T* object) { return pymirel_to_python(object); }
};

// An untyped pointer has no script form: None stands in its place.
template <>
struct ResultOf<void*> {
    static PyObject* To(void*) { Py_RETURN_NONE; }
};

// A blend function crosses as (source, destination).
template <>
struct ResultOf<mirel2d::BlendFunc> {
    static PyObject* To(const mirel2d::BlendFunc& blend) { return Py_BuildValue("(II)", blend.src, blend.dst); }
};

// The director's one wrapper, kept for the life of the process.
template <>
struct ResultOf<mirel2d::Director*> {
    static PyObject* To(mirel2d::Director* director);
};

template <typename T>
struct ResultOf<T, std::enable_if_t<kIsValueType<T>>> {
    static PyObject* To(const T& value) { return pymirel_to_python(&value); }
};

template <typename T>
struct ResultOf<mirel2d::Vector<T>> {
    static PyObject* To(const mirel2d::Vector<T>& elements) { return pymirel_vector_to_python(elements); }
};

// Points cross as a new list of new `cc.Vec2`s, in order.
template <>
struct ResultOf<std::vector<mirel2d::Vec2>> {
    static PyObject* To(const std::vector<mirel2d::Vec2>& points) {
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(points.size()));
        for (size_t i = 0; list != nullptr && i < points.size(); ++i) {
            PyObject* item = pymirel_to_python(&points[i]);
            if (item == nullptr) {
                Py_CLEAR(list);
                break;
            }
            PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
        }
        return list;
    }
};

template <typename T>
struct ResultOf<std::vector<T*>> {
    static PyObject* To(const std::vector<T*>& elements) { return pymirel_vector_to_python(elements); }
};

// A result the scripts have no form for is computed and dropped.
template <typename T>
inline constexpr bool kHasResult = requires {
    ResultOf<T>::To;
};

template <typename T>
PyObject* ToScript(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (kHasResult<Plain>) {
        return ResultOf<Plain>::To(value);
    } else {
        Py_RETURN_NONE;
    }
}

// Parameters ---------------------------------------------------------------------------------

// `Stored` is what the wrapper keeps for the call; `Pass` hands it to the operation.
template <typename T, typename = void>
struct ArgumentOf;

// Numbers: the interpreter's conversion cut to the parameter's width, refused only where the
// cut value is the interpreter's failure value with its error pending.
template <typename T>
bool ReadFailed(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return value == static_cast<T>(-1.0) && PyErr_Occurred() != nullptr;
    } else if constexpr (std::is_unsigned_v<T>) {
        return value == static_cast<T>(~T{0}) && PyErr_Occurred() != nullptr;
    } else {
        return value == static_cast<T>(-1) && PyErr_Occurred() != nullptr;
    }
}

template <>
struct ArgumentOf<bool> {
    using Stored = bool;
    static const char* Text() { return "bool"; }
    static bool From(PyObject* object, bool& out) {
        const int truth = PyObject_IsTrue(object);
        if (truth < 0 || !PyBool_Check(object)) {
            return false;
        }
        out = truth != 0;
        return true;
    }
};

// int and long: the scripts' 32 bits; a value beyond them is refused.
template <typename T>
bool ReadSigned32(PyObject* object, T& out, bool asSize) {
    const long value = asSize ? static_cast<long>(PyInt_AsSsize_t(object)) : PyInt_AsLong(object);
    if (value == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<T>(value);
    return true;
}

template <>
struct ArgumentOf<int32_t> {
    using Stored = int32_t;
    static const char* Text() { return "int"; }
    static bool From(PyObject* object, int32_t& out) { return ReadSigned32(object, out, false); }
};

template <>
struct ArgumentOf<long> {
    using Stored = long;
    static const char* Text() { return "long"; }
    static bool From(PyObject* object, long& out) { return ReadSigned32(object, out, true); }
};

// Enumerations cross as the scripts' ints; a few are known to scripts by a name of their own.
template <typename T>
struct EnumArgument {
    using Stored = T;
    static bool From(PyObject* object, T& out) {
        int32_t value = 0;
        if (!ReadSigned32(object, value, false)) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    }
};

template <typename T>
struct ArgumentOf<T, std::enable_if_t<std::is_enum_v<T>>> : EnumArgument<T> {
    static const char* Text() { return RunTimeName(typeid(T)).c_str(); }
};

template <>
struct ArgumentOf<int16_t> {
    using Stored = int16_t;
    static const char* Text() { return "short"; }
    static bool From(PyObject* object, int16_t& out) {
        out = static_cast<int16_t>(PyInt_AsLong(object));
        return !ReadFailed(out);
    }
};

template <typename T>
struct UnsignedArgument {
    using Stored = T;
    static bool From(PyObject* object, T& out) {
        out = static_cast<T>(PyInt_AsUnsignedLongMask(object));
        return !ReadFailed(out);
    }
};

template <>
struct ArgumentOf<uint32_t> : UnsignedArgument<uint32_t> {
    static const char* Text() { return "unsigned int"; }
};

template <>
struct ArgumentOf<uint16_t> : UnsignedArgument<uint16_t> {
    static const char* Text() { return "unsigned short"; }
};

template <>
struct ArgumentOf<uint8_t> : UnsignedArgument<uint8_t> {
    static const char* Text() { return "unsigned char"; }
};

template <>
struct ArgumentOf<float> {
    using Stored = float;
    static const char* Text() { return "float"; }
    static bool From(PyObject* object, float& out) {
        out = static_cast<float>(PyFloat_AsDouble(object));
        return !ReadFailed(out);
    }
};

template <>
struct ArgumentOf<double> {
    using Stored = double;
    static const char* Text() { return "double"; }
    static bool From(PyObject* object, double& out) {
        out = PyFloat_AsDouble(object);
        return !ReadFailed(out);
    }
};

template <>
struct ArgumentOf<std::string> {
    using Stored = std::string;
    static const char* Text() { return "std::string"; }
    static bool From(PyObject* object, std::string& out) {
        const char* text = PyString_AsString(object);
        if (text == nullptr) {
            return false;
        }
        out = text;
        return true;
    }
};

// Points into the script string's own buffer for the call.
template <>
struct ArgumentOf<const char*> {
    using Stored = const char*;
    static const char* Text() { return "char*"; }
    static bool From(PyObject* object, const char*& out) {
        out = PyString_AsString(object);
        return out != nullptr;
    }
};

template <typename T>
struct ArgumentOf<T, std::enable_if_t<kIsValueType<T>>> {
    using Stored = T;
    static const char* Text() { return RunTimeName(typeid(T)).c_str(); }
    static bool From(PyObject* object, T& out) {
        if (!IsInstance<T>(object)) {
            return false;
        }
        out = ValueOf<T>(object);
        return true;
    }
};

// A value by pointer is the script object's own value: the operation writes into it.
template <typename T>
struct ArgumentOf<T*, std::enable_if_t<kIsValueType<T>>> {
    using Stored = T*;
    static const char* Text() {
        static const std::string text = RunTimeName(typeid(T)) + "*";
        return text.c_str();
    }
    static bool From(PyObject* object, T*& out) {
        if (!IsInstance<T>(object)) {
            return false;
        }
        out = &ValueOf<T>(object);
        return true;
    }
};

// A toolkit object: a live wrapper of its type or a subtype (None refused).
template <typename T>
struct ArgumentOf<T*, std::enable_if_t<!kIsValueType<T> && std::is_class_v<T>>> {
    using Stored = T*;
    static const char* Text() {
        static const std::string text = RunTimeName(typeid(T)) + "*";
        return text.c_str();
    }
    static bool From(PyObject* object, T*& out) {
        if (!IsInstance<T>(object)) {
            return false;
        }
        out = NativeOf<T>(object);
        return out != nullptr;
    }
};

template <>
struct ArgumentOf<mirel2d::BlendFunc> {
    using Stored = mirel2d::BlendFunc;
    static const char* Text() { return "mirel2d::BlendFunc"; }
    static bool From(PyObject* object, mirel2d::BlendFunc& out);
};

template <typename T>
struct ArgumentOf<mirel2d::Vector<T*>> {
    using Stored = mirel2d::Vector<T*>;
    static const char* Text() {
        static const std::string text = "mirel2d::Vector<" + RunTimeName(typeid(T)) + " *>";
        return text.c_str();
    }
    static bool From(PyObject* object, mirel2d::Vector<T*>& out) {
        if (!PyList_Check(object)) {
            return false;
        }
        const Py_ssize_t count = PyList_GET_SIZE(object);
        out.reserve(static_cast<size_t>(count));
        for (Py_ssize_t i = 0; i < count; ++i) {
            T* element = nullptr;
            if (!ArgumentOf<T*>::From(PyList_GET_ITEM(object, i), element)) {
                return false;
            }
            out.pushBack(element);
        }
        return true;
    }
};

template <>
struct ArgumentOf<std::vector<mirel2d::Vec2>> {
    using Stored = std::vector<mirel2d::Vec2>;
    static const char* Text() { return "std::vector<mirel2d::Vec2>"; }
    static bool From(PyObject* object, std::vector<mirel2d::Vec2>& out);
};

// Types the scripts cannot make: the conversion always fails, naming the type.
template <typename T>
struct Unconverted {
    using Stored = T;
    static bool From(PyObject*, T&) { return false; }
};

template <>
struct ArgumentOf<mirel2d::ValueMap> : Unconverted<mirel2d::ValueMap> {
    static const char* Text() {
        return "std::unordered_map<std::basic_string<char>, mirel2d::Value, std::hash<string>, "
               "std::equal_to<std::basic_string<char> >, std::allocator<std::pair<const std::basic_string<char>, "
               "mirel2d::Value> > >";
    }
};

template <>
struct ArgumentOf<std::vector<std::string>> : Unconverted<std::vector<std::string>> {
    static const char* Text() {
        return "std::vector<std::basic_string<char>, std::allocator<std::basic_string<char> > >";
    }
};

// A list of numbers (an easing curve's parameters).
template <>
struct ArgumentOf<std::vector<float>> {
    using Stored = std::vector<float>;
    static const char* Text() { return "std::vector<float, std::allocator<float> >"; }
    static bool From(PyObject* object, std::vector<float>& out);
};

template <>
struct ArgumentOf<mirel2d::Value> : Unconverted<mirel2d::Value> {
    static const char* Text() { return "mirel2d::Value"; }
};

template <>
struct ArgumentOf<unsigned long long> : Unconverted<unsigned long long> {
    static const char* Text() { return "unsigned long long"; }
};

template <>
struct ArgumentOf<mirel2d::FontDefinition> : Unconverted<mirel2d::FontDefinition> {
    static const char* Text() { return "mirel2d::FontDefinition"; }
};

template <>
struct ArgumentOf<mirel2d::TTFConfig> : Unconverted<mirel2d::TTFConfig> {
    static const char* Text() { return "mirel2d::_ttfConfig"; }
};

template <>
struct ArgumentOf<mirel2d::GLContextAttrs> : Unconverted<mirel2d::GLContextAttrs> {
    static const char* Text() { return "GLContextAttrs"; }
};

template <>
struct ArgumentOf<mirel2d::IMEKeyboardNotificationInfo> : Unconverted<mirel2d::IMEKeyboardNotificationInfo> {
    static const char* Text() { return "mirel2d::IMEKeyboardNotificationInfo"; }
};

// An optional output the scripts cannot give: without it the operation gets null.
template <>
struct ArgumentOf<float*> : Unconverted<float*> {
    static const char* Text() { return "float*"; }
};

// The parameter as declared (by value, constant reference or pointer) to its rule.
template <typename P>
using ArgumentRule = ArgumentOf<
    std::conditional_t<std::is_pointer_v<P>,
                       std::conditional_t<std::is_same_v<std::remove_cv_t<std::remove_pointer_t<P>>, char>, const char*,
                                          std::add_pointer_t<std::remove_cv_t<std::remove_pointer_t<P>>>>,
                       std::remove_cvref_t<P>>>;

}  // namespace zubo::pymirel
