#pragma once

// The method tables of `ccui`'s types, by family.
#include <span>

#include "engine/pymirel/cc_rows.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/doc_string.h"

namespace zubo::pymirel {

// A row's doc text: the one toolkit declaration it binds.
template <python::bind::Name Declaration>
inline constexpr python::bind::DeclaredOverload kDeclared[] = {{Declaration.value, ""}};

// The doc text of a name bound to two toolkit overloads, in the order tried.
template <python::bind::Name First, python::bind::Name Second>
inline constexpr python::bind::DeclaredOverload kDeclaredTwo[] = {{First.value, ""}, {Second.value, ""}};

std::span<const CcTypeMethods> WidgetMethods();
std::span<const CcTypeMethods> LayoutMethods();
std::span<const CcTypeMethods> LayoutParameterMethods();
std::span<const CcTypeMethods> HelperMethods();
std::span<const CcTypeMethods> ScrollViewMethods();
std::span<const CcTypeMethods> ListViewMethods();
std::span<const CcTypeMethods> PageViewMethods();

}  // namespace zubo::pymirel
