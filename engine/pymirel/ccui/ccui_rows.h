#pragma once

// The method tables of `ccui`'s types, by family.
#include <span>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/doc_string.h"

namespace zubo::pymirel {

// A row's doc text: the one toolkit declaration it binds.
template <python::bind::Name Declaration>
inline constexpr python::bind::DeclaredOverload kDeclared[] = {{Declaration.value, ""}};

// The doc text of a name bound to two toolkit overloads, in the order tried.
template <python::bind::Name First, python::bind::Name Second>
inline constexpr python::bind::DeclaredOverload kDeclaredTwo[] = {{First.value, ""}, {Second.value, ""}};

// The doc text of a name bound to several toolkit overloads, in the order tried.
template <python::bind::Name... Declarations>
inline constexpr python::bind::DeclaredOverload kDeclaredForms[] = {{Declarations.value, ""}...};

// The widgets' defaults for a texture type and an image name left out.
inline constexpr auto kLocalTexture = mirel2d::ui::Widget::TextureResType::LOCAL;
inline constexpr auto kNoName = [] { return std::string(); };

// The readers' factory of a widget class, without a doc text.
template <python::bind::Name Wrapper, auto Factory>
inline constexpr Row kInstanceRow{"createInstance", &pymirel_method<Wrapper, Factory>, true, {}};

std::span<const CcTypeMethods> WidgetMethods();
std::span<const CcTypeMethods> LayoutMethods();
std::span<const CcTypeMethods> LayoutParameterMethods();
std::span<const CcTypeMethods> HelperMethods();
std::span<const CcTypeMethods> NinePatchMethods();
std::span<const CcTypeMethods> ButtonMethods();
std::span<const CcTypeMethods> TextWidgetMethods();
std::span<const CcTypeMethods> BarMethods();
std::span<const CcTypeMethods> RichTextMethods();
std::span<const CcTypeMethods> TextFieldMethods();
std::span<const CcTypeMethods> EditBoxMethods();
std::span<const CcTypeMethods> ScrollViewMethods();
std::span<const CcTypeMethods> ListViewMethods();
std::span<const CcTypeMethods> PageViewMethods();

}  // namespace zubo::pymirel
