#pragma once

// The wrapper functions of the toolkit's operations, made from the operation itself: the self
// check, one "O" per parameter (those with a declared default after "|"), each argument through
// its rule, the call, the result through its rule. An overload candidate declines silently where
// its arguments do not fit; a plain wrapper raises the parser's TypeError or the conversion error.
// Defaults are values, or callables that make one. Operations: a member function (an instance
// method), a free function whose first parameter is `Class&` (an instance method written by hand)
// or any other free function (a static toolkit function, called through the class).
#include <Python.h>

#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/pymirel/pymirel_convert.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/doc_string.h"
#include "engine/python/bind/ui_objects.h"

namespace zubo::pymirel {

using python::bind::Name;
using python::bind::Real;

template <typename F>
struct Form;

template <typename R, typename... P>
struct FreeForm {
    using Result = R;
    using Params = std::tuple<P...>;
};

template <typename R, typename C, typename... P>
struct Form<R (C::*)(P...)> {
    using Class = C;
    using Result = R;
    using Params = std::tuple<P...>;
    static constexpr bool kInstance = true;
};

template <typename R, typename C, typename... P>
struct Form<R (C::*)(P...) const> : Form<R (C::*)(P...)> {};

template <typename R, typename... P>
struct Form<R (*)(P...)> {
    using Result = R;
    using Params = std::tuple<P...>;
    static constexpr bool kInstance = false;
};

template <typename R, typename C, typename... P>
requires(std::is_class_v<C> && !std::is_const_v<C>) struct Form<R (*)(C&, P...)> {
    using Class = C;
    using Result = R;
    using Params = std::tuple<P...>;
    static constexpr bool kInstance = true;
    static constexpr bool kByHand = true;
};

template <typename F>
concept HandWritten = requires {
    F::kByHand;
};

template <typename Params>
struct StoredOf;

template <typename... P>
struct StoredOf<std::tuple<P...>> {
    using type = std::tuple<typename ArgumentRule<P>::Stored...>;
};

// "OO|O" for three parameters, the last with a default.
template <size_t Count, size_t Optional>
constexpr auto ObjectFormat() {
    std::array<char, Count + (Optional > 0 ? 1 : 0) + 1> format{};
    size_t at = 0;
    for (size_t i = 0; i < Count; ++i) {
        if (i == Count - Optional) {
            format[at++] = '|';
        }
        format[at++] = 'O';
    }
    format[at] = '\0';
    return format;
}

template <typename T, auto Default>
T DefaultValue() {
    if constexpr (std::is_invocable_v<decltype(Default)>) {
        return static_cast<T>(Default());
    } else {
        return static_cast<T>(Default);
    }
}

namespace detail {

// The bulk of a wrapper is made once per parameter list, not once per row: reading,
// converting and keeping the arguments is shared by every operation of those parameters,
// whatever its class; a row adds its self check and the call itself. The modules' two thousand
// rows compiled a whole body each in a third more time.
template <typename Params>
struct Reader {
    using Stored = typename StoredOf<Params>::type;
    static constexpr size_t kCount = std::tuple_size_v<Params>;
    // Fills the trailing parameters from the given arguments on.
    using FillDefaults = void (*)(Stored& stored, size_t given);
    using Call = PyObject* (*)(void* target, Stored& stored);

    // Reads the arguments, fills the defaults of those not given and makes the call. On a
    // mismatch answers null with the error set, or for an overload candidate (`handled` not
    // null) with `*handled` false and no error.
    static PyObject* Run(PyObject* args, const char* format, bool* handled, FillDefaults fill, void* target,
                         Call call) {
        std::array<PyObject*, kCount + 1> objects{};
        const bool parsed = [&]<size_t... I>(std::index_sequence<I...>) {
            return PyArg_ParseTuple(args, format, &objects[I]...) != 0;
        }
        (std::make_index_sequence<kCount>{});
        if (!parsed) {
            if (handled != nullptr) {
                *handled = false;
            }
            return nullptr;
        }
        Stored stored{};
        size_t given = 0;
        int failed = 0;
        [&]<size_t... I>(std::index_sequence<I...>) {
            [[maybe_unused]] auto one = [&]<size_t Index>(std::integral_constant<size_t, Index>) {
                using Rule = ArgumentRule<std::tuple_element_t<Index, Params>>;
                if (failed != 0 || objects[Index] == nullptr) {
                    return;
                }
                given = Index + 1;
                if (!Rule::From(objects[Index], std::get<Index>(stored))) {
                    failed = static_cast<int>(Index) + 1;
                }
            };
            (one(std::integral_constant<size_t, I>{}), ...);
        }
        (std::make_index_sequence<kCount>{});
        if (failed != 0) {
            if (handled != nullptr) {
                PyErr_Clear();
                *handled = false;
                return nullptr;
            }
            const char* text = nullptr;
            [&]<size_t... I>(std::index_sequence<I...>) {
                ((text = (failed == static_cast<int>(I) + 1 ? ArgumentRule<std::tuple_element_t<I, Params>>::Text()
                                                            : text)),
                 ...);
            }
            (std::make_index_sequence<kCount>{});
            return python::bind::pymirel_conversion_error(failed, text);
        }
        if (fill != nullptr && given < kCount) {
            fill(stored, given);
        }
        return call(target, stored);
    }
};

// The row's own part: the operation called on the values read, its result converted.
template <auto Fn>
PyObject* CallWith(void* target, typename StoredOf<typename Form<decltype(Fn)>::Params>::type& stored) {
    using F = Form<decltype(Fn)>;
    auto call = [&]() -> decltype(auto) {
        return std::apply(
            [&](auto&... value) -> decltype(auto) {
                if constexpr (HandWritten<F>) {
                    return Fn(*static_cast<typename F::Class*>(target), value...);
                } else if constexpr (F::kInstance) {
                    return (static_cast<typename F::Class*>(target)->*Fn)(value...);
                } else {
                    return Fn(value...);
                }
            },
            stored);
    };
    if constexpr (std::is_void_v<typename F::Result>) {
        call();
        Py_RETURN_NONE;
    } else {
        return ToScript(call());
    }
}

// The defaults of the parameters from `given` on; the arguments before were given.
template <typename Params, typename Stored, auto... Defaults>
void FillDefaults(Stored& stored, size_t given) {
    constexpr size_t kCount = std::tuple_size_v<Params>;
    constexpr size_t kFirst = kCount - sizeof...(Defaults);
    [&]<size_t... I>(std::index_sequence<I...>) {
        [[maybe_unused]] auto one = [&]<size_t Index>(std::integral_constant<size_t, Index>) {
            if (kFirst + Index >= given) {
                using Rule = ArgumentRule<std::tuple_element_t<kFirst + Index, Params>>;
                constexpr auto defaults = std::make_tuple(Defaults...);
                constexpr auto chosen = std::get<Index>(defaults);
                std::get<kFirst + Index>(stored) = DefaultValue<typename Rule::Stored, chosen>();
            }
        };
        (one(std::integral_constant<size_t, I>{}), ...);
    }
    (std::make_index_sequence<sizeof...(Defaults)>{});
}

template <size_t Count, size_t Optional>
inline constexpr auto kObjectFormat = ObjectFormat<Count, Optional>();

}  // namespace detail

// One wrapper body; `handled` is null for a wrapper without overloads.
template <Name WrapperName, auto Fn, auto... Defaults>
PyObject* pymirel_invoke(PyObject* self, PyObject* args, bool* handled) {
    using F = Form<decltype(Fn)>;
    using R = detail::Reader<typename F::Params>;
    constexpr size_t kOptional = sizeof...(Defaults);
    static_assert(kOptional <= R::kCount, "more defaults than parameters");
    if (handled != nullptr) {
        *handled = true;
    }
    void* target = nullptr;
    if constexpr (F::kInstance) {
        target = NativeOf<typename F::Class>(self);
        if (target == nullptr) {
            return python::bind::pymirel_self_null(WrapperName.value);
        }
    }
    typename R::FillDefaults fill = nullptr;
    if constexpr (kOptional > 0) {
        fill = &detail::FillDefaults<typename F::Params, typename R::Stored, Defaults...>;
    }
    return R::Run(args, detail::kObjectFormat<R::kCount, kOptional>.data(), handled, fill, target,
                  &detail::CallWith<Fn>);
}

template <Name WrapperName, auto Fn, auto... Defaults>
PyObject* pymirel_method(PyObject* self, PyObject* args) {
    return pymirel_invoke<WrapperName, Fn, Defaults...>(self, args, nullptr);
}

template <Name WrapperName, auto Fn, auto... Defaults>
PyObject* pymirel_overload(PyObject* self, PyObject* args, bool* handled) {
    return pymirel_invoke<WrapperName, Fn, Defaults...>(self, args, handled);
}

template <Name WrapperName, python::bind::pymirel_candidate... Candidates>
PyObject* pymirel_dispatcher(PyObject* self, PyObject* args) {
    static constexpr std::array<python::bind::pymirel_candidate, sizeof...(Candidates)> kCandidates{Candidates...};
    return python::bind::pymirel_dispatch(self, args, kCandidates, WrapperName.value);
}

// One row of a type's method table: its name, its wrapper, whether it is static, and the toolkit
// declarations it binds with their comments (its doc text).
struct Row {
    const char* name;
    PyCFunction wrapper;
    bool isStatic;
    std::span<const python::bind::DeclaredOverload> declarations;
};

// The table of the rows, their doc texts formatted; it lives as long as the process.
PyMethodDef* BuildMethodTable(std::span<const Row> rows);

}  // namespace zubo::pymirel
