#pragma once

// Enumerations as script types derived from int: their values are attributes of the type
// (`service_type.gate_client`), not of the module, and an argument declared with the C++
// enumeration accepts only values of that type.
#include <Python.h>

#include <cstddef>

namespace zubo::python::bind {

struct EnumValue {
    const char* name;
    long value;
};

struct EnumSpec {
    // The attribute of the module and the type's full name ("zorodero.service_type").
    const char* name;
    const char* qualifiedName;
    // How signatures in argument errors name it ("async::service_type").
    const char* cppName;
    const EnumValue* values;
    size_t count;
};

// The script type of one C++ enumeration; static, made again by every interpreter that adds it.
template <typename E>
struct BoundEnum {
    static inline PyTypeObject type{};
    static inline const char* cppName = "enum";
};

// Readies the type with the values in their order and adds it to the module; false with the
// script exception set on failure.
bool AddEnumToModule(PyObject* module, PyTypeObject& type, const EnumSpec& spec);

// A new value of the enumeration's type (a value outside its list is still of the type).
PyObject* MakeEnumValue(PyTypeObject& type, long value);

template <typename E>
bool AddEnum(PyObject* module, const EnumSpec& spec) {
    BoundEnum<E>::cppName = spec.cppName;
    return AddEnumToModule(module, BoundEnum<E>::type, spec);
}

}  // namespace zubo::python::bind
