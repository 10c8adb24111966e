#pragma once

// The typed policy's calls: a declared C++ function's parameters are read from a call's
// positional arguments (trailing ones may have declared defaults), every argument is checked
// before any is read, and a mismatch in number or type raises the argument error naming the
// C++ signature before the function runs. C++ exceptions become script exceptions here.
#include <Python.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/python/bind/argument_error.h"
#include "engine/python/bind/converters.h"
#include "engine/python/bind/exception_translation.h"

namespace zubo::python::bind {

// A name given as a template argument, so that a trampoline knows which function it serves.
template <size_t N>
struct Name {
    constexpr Name(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// A floating-point default given as a template argument, held as its bits: Clang 14 takes no
// floating-point template arguments. It converts back to the parameter's type exactly.
struct Real {
    constexpr Real(double value) : bits(std::bit_cast<uint64_t>(value)) {}
    constexpr operator double() const { return std::bit_cast<double>(bits); }
    uint64_t bits;
};

template <typename F>
struct Signature;

template <typename R, typename... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Values = std::tuple<ArgumentType<A>...>;
};

template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Values = std::tuple<ArgumentType<A>...>;
};

template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};

namespace detail {

template <typename Values, size_t Optional>
std::string Describe(const char* self) {
    std::string text = self != nullptr ? self : "";
    constexpr size_t kCount = std::tuple_size_v<Values>;
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((text += (text.empty() ? "" : ", "), text += (I >= kCount - Optional ? "[" : ""),
          text += Converter<std::tuple_element_t<I, Values>>::Name(), text += (I >= kCount - Optional ? "]" : "")),
         ...);
    }
    (std::make_index_sequence<kCount>{});
    return text;
}

}  // namespace detail

enum class ReadResult { kRead, kMismatch, kFailed };

// Reads the arguments into values; Defaults fill the trailing parameters the call left out.
template <typename Values, auto... Defaults>
ReadResult ReadArguments(PyObject* args, Values& values) {
    constexpr size_t kCount = std::tuple_size_v<Values>;
    constexpr size_t kRequired = kCount - sizeof...(Defaults);
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (given < static_cast<Py_ssize_t>(kRequired) || given > static_cast<Py_ssize_t>(kCount)) {
        return ReadResult::kMismatch;
    }
    const bool accepted = [&]<size_t... I>(std::index_sequence<I...>) {
        return ((static_cast<Py_ssize_t>(I) >= given ||
                 Converter<std::tuple_element_t<I, Values>>::Accepts(PyTuple_GET_ITEM(args, I))) &&
                ...);
    }
    (std::make_index_sequence<kCount>{});
    if (!accepted) {
        return ReadResult::kMismatch;
    }
    const bool read = [&]<size_t... I>(std::index_sequence<I...>) {
        constexpr auto defaults = std::make_tuple(Defaults...);
        [[maybe_unused]] auto readOne = [&]<size_t Index>(std::integral_constant<size_t, Index>) {
            using T = std::tuple_element_t<Index, Values>;
            if (static_cast<Py_ssize_t>(Index) < given) {
                return Converter<T>::Read(PyTuple_GET_ITEM(args, Index), std::get<Index>(values));
            }
            if constexpr (Index >= kRequired) {
                std::get<Index>(values) = static_cast<T>(std::get<Index - kRequired>(defaults));
            }
            return true;
        };
        return (readOne(std::integral_constant<size_t, I>{}) && ...);
    }
    (std::make_index_sequence<kCount>{});
    return read ? ReadResult::kRead : ReadResult::kFailed;
}

// Runs the call and hands back its result as a new reference, None for void.
template <typename R, typename Call>
PyObject* InvokeConverted(Call&& call) {
    try {
        if constexpr (std::is_void_v<R>) {
            call();
            Py_RETURN_NONE;
        } else {
            return Converter<ArgumentType<R>>::ToPython(call());
        }
    } catch (...) {
        SetScriptErrorFromCurrentException();
        return nullptr;
    }
}

// The owner's name in an argument error: a module function's self is its module context.
inline const char* ContextName(PyObject* context) {
    return PyTuple_Check(context) ? PyString_AS_STRING(PyTuple_GET_ITEM(context, 0)) : "?";
}

template <Name FunctionName, auto Fn, auto... Defaults>
PyObject* FunctionTrampoline(PyObject* context, PyObject* args) {
    using S = Signature<decltype(Fn)>;
    typename S::Values values{};
    switch (ReadArguments<typename S::Values, Defaults...>(args, values)) {
        case ReadResult::kMismatch:
            return RaiseArgumentError(ContextName(context), FunctionName.value, args,
                                      detail::Describe<typename S::Values, sizeof...(Defaults)>(nullptr));
        case ReadResult::kFailed:
            return nullptr;
        case ReadResult::kRead:
            break;
    }
    return InvokeConverted<typename S::Result>([&] { return std::apply(Fn, values); });
}

// One entry of a module's function table: name, the C++ function, the values of its trailing
// defaults.
template <Name FunctionName, auto Fn, auto... Defaults>
constexpr PyMethodDef Function(const char* doc = nullptr) {
    return {FunctionName.value, &FunctionTrampoline<FunctionName, Fn, Defaults...>, METH_VARARGS, doc};
}

constexpr PyMethodDef kEndOfTable = {nullptr, nullptr, 0, nullptr};

}  // namespace zubo::python::bind
