#pragma once

// The parsed policy's calls on a native target, for modules whose functions all act on one
// native object (a module's current object, an instance's own). A `PyArg_ParseTuple` format gives
// the values: i int, f float, d double, b unsigned char (0 to 255), B unsigned char (no range check),
// H unsigned short (no range check), I unsigned int and k unsigned long (no overflow check), s const
// char*, z const char* (null for None), O a borrowed object; those after
// "|" are optional and start from the entry's defaults. An argument list that does not match
// keeps the parser's own exception unless the entry names its own, or a text it logs before
// answering None. The owner says where the
// target comes from and whether it is looked for before the arguments are read; a function that
// answers a null object fails with the exception it set, or with none.
#include <Python.h>

#include <array>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/python/bind/call.h"
#include "engine/utils/log_front.h"

namespace zubo::python::bind {

namespace detail {

template <char Letter>
struct FormatLetter;
template <>
struct FormatLetter<'i'> {
    using type = int;
};
template <>
struct FormatLetter<'f'> {
    using type = float;
};
template <>
struct FormatLetter<'d'> {
    using type = double;
};
template <>
struct FormatLetter<'b'> {
    using type = unsigned char;
};
template <>
struct FormatLetter<'B'> {
    using type = unsigned char;
};
template <>
struct FormatLetter<'H'> {
    using type = unsigned short;
};
template <>
struct FormatLetter<'I'> {
    using type = unsigned int;
};
template <>
struct FormatLetter<'k'> {
    using type = unsigned long;
};
template <>
struct FormatLetter<'s'> {
    using type = const char*;
};
template <>
struct FormatLetter<'z'> {
    using type = const char*;
};
template <>
struct FormatLetter<'O'> {
    using type = PyObject*;
};

template <Name Format>
constexpr size_t CountLetters() {
    size_t count = 0;
    for (char c : Format.value) {
        count += c != '|' && c != '\0' ? 1 : 0;
    }
    return count;
}

template <Name Format>
constexpr auto Letters() {
    std::array<char, CountLetters<Format>()> letters{};
    size_t count = 0;
    for (char c : Format.value) {
        if (c != '|' && c != '\0') {
            letters[count++] = c;
        }
    }
    return letters;
}

template <Name Format, size_t... I>
auto FormatTuple(std::index_sequence<I...>) -> std::tuple<typename FormatLetter<Letters<Format>()[I]>::type...>;

template <typename Values, auto... Defaults>
void SetDefaults(Values& values) {
    constexpr size_t kFirst = std::tuple_size_v<Values> - sizeof...(Defaults);
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((std::get<kFirst + I>(values) = static_cast<std::tuple_element_t<kFirst + I, Values>>(Defaults)), ...);
    }
    (std::make_index_sequence<sizeof...(Defaults)>{});
}

}  // namespace detail

// The C values a format's letters write, in order.
template <Name Format>
using FormatValues = decltype(detail::FormatTuple<Format>(std::make_index_sequence<detail::CountLetters<Format>()>{}));

// A mismatch leaves the parser's exception (TypeError, or OverflowError for a value out of range).
struct KeepParserError {
    static void Raise() {}
};

// A mismatch raises the entry's own class and text in place of the parser's.
template <PyObject** Type, const char* Text>
struct RaiseOnMismatch {
    static void Raise() {
        PyErr_Clear();
        PyErr_SetString(*Type, Text);
    }
};

// A mismatch is no script error: the parser's exception is dropped, the entry's text logged, and the
// call answers None.
template <Name Text>
struct LogOnMismatch {
    static PyObject* Answer() {
        PyErr_Clear();
        common::LogError("%s", Text.value);
        Py_RETURN_NONE;
    }
};

// The owner of module functions that act on no engine object: Fn's first parameter is this tag.
struct NoTarget {
    using Native = NoTarget;
    static constexpr bool kFindFirst = false;
    static NoTarget* Find(PyObject*) {
        static NoTarget none;
        return &none;
    }
};

// Owner: `using Native = ...;`, `static constexpr bool kFindFirst`, and `static Native* Find(PyObject* self)`,
// which answers null (with an exception set, or without) when there is no target.
template <Name Format, typename Owner, auto Fn, typename Mismatch, auto... Defaults>
PyObject* TargetTrampoline(PyObject* self, PyObject* args) {
    using Values = FormatValues<Format>;
    typename Owner::Native* native = nullptr;
    if constexpr (Owner::kFindFirst) {
        native = Owner::Find(self);
        if (native == nullptr) {
            return nullptr;
        }
    }
    Values values{};
    detail::SetDefaults<Values, Defaults...>(values);
    const bool parsed =
        std::apply([&](auto&... value) { return PyArg_ParseTuple(args, Format.value, &value...) != 0; }, values);
    if (!parsed) {
        if constexpr (requires { Mismatch::Answer(); }) {
            return Mismatch::Answer();
        } else {
            Mismatch::Raise();
            return nullptr;
        }
    }
    if constexpr (!Owner::kFindFirst) {
        native = Owner::Find(self);
        if (native == nullptr) {
            return nullptr;
        }
    }
    auto call = [&] { return std::apply([&](auto&... value) { return std::invoke(Fn, *native, value...); }, values); };
    return InvokeConverted<decltype(call())>(call);
}

// The arguments are not looked at; Fn takes the target, or the target and the argument tuple.
template <typename Owner, auto Fn>
PyObject* UnparsedTrampoline(PyObject* self, PyObject* args) {
    typename Owner::Native* native = Owner::Find(self);
    if (native == nullptr) {
        return nullptr;
    }
    auto call = [&] {
        if constexpr (std::is_invocable_v<decltype(Fn), typename Owner::Native&, PyObject*>) {
            return std::invoke(Fn, *native, args);
        } else {
            return std::invoke(Fn, *native);
        }
    };
    return InvokeConverted<decltype(call())>(call);
}

// One entry: name, format, owner, the function (a member of the native type, or a function whose
// first parameter is it) and the values of the trailing optional arguments.
template <Name FunctionName, Name Format, typename Owner, auto Fn, auto... Defaults>
constexpr PyMethodDef TargetFunction(const char* doc = nullptr) {
    return {FunctionName.value, &TargetTrampoline<Format, Owner, Fn, KeepParserError, Defaults...>, METH_VARARGS, doc};
}

template <Name FunctionName, Name Format, typename Owner, auto Fn, typename Mismatch, auto... Defaults>
constexpr PyMethodDef TargetFunctionRaising(const char* doc = nullptr) {
    return {FunctionName.value, &TargetTrampoline<Format, Owner, Fn, Mismatch, Defaults...>, METH_VARARGS, doc};
}

template <Name FunctionName, typename Owner, auto Fn>
constexpr PyMethodDef UnparsedTargetFunction(const char* doc = nullptr) {
    return {FunctionName.value, &UnparsedTrampoline<Owner, Fn>, METH_VARARGS, doc};
}

// As TargetTrampoline, the arguments also by keyword: Keywords names them in order, ending with null.
template <Name Format, typename Owner, auto Fn, const char* const* Keywords, auto... Defaults>
PyObject* KeywordTargetTrampoline(PyObject* self, PyObject* args, PyObject* keywords) {
    using Values = FormatValues<Format>;
    typename Owner::Native* native = Owner::Find(self);
    if (native == nullptr) {
        return nullptr;
    }
    Values values{};
    detail::SetDefaults<Values, Defaults...>(values);
    const bool parsed = std::apply(
        [&](auto&... value) {
            return PyArg_ParseTupleAndKeywords(args, keywords, Format.value, const_cast<char**>(Keywords), &value...) !=
                   0;
        },
        values);
    if (!parsed) {
        return nullptr;
    }
    auto call = [&] { return std::apply([&](auto&... value) { return std::invoke(Fn, *native, value...); }, values); };
    return InvokeConverted<decltype(call())>(call);
}

// One entry whose arguments may come by keyword; the parser's error stands on a mismatch.
template <Name FunctionName, Name Format, typename Owner, auto Fn, const char* const* Keywords, auto... Defaults>
PyMethodDef KeywordTargetFunction(const char* doc = nullptr) {
    return {FunctionName.value,
            reinterpret_cast<PyCFunction>(
                reinterpret_cast<void (*)()>(&KeywordTargetTrampoline<Format, Owner, Fn, Keywords, Defaults...>)),
            METH_VARARGS | METH_KEYWORDS, doc};
}

}  // namespace zubo::python::bind
