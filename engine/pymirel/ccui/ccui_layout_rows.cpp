// The layout's rows (backgrounds, clipping, the layout pass, focus among the children) and the
// three boxes' factories.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/ui/boxes.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Color3B;
using LayoutWidget = mirel2d::ui::Layout;
using mirel2d::ui::HBox;
using mirel2d::ui::RelativeBox;
using mirel2d::ui::VBox;
using mirel2d::ui::Widget;

// The scripts get the size as a 32-bit unsigned int, so the cast keeps the low 32 bits: a size of
// 4294967297 would come out as 1. The row's declaration still says size_t, as the engine's does.
uint32_t LayoutMemory(LayoutWidget& layout) { return static_cast<uint32_t>(layout.GetMemSize()); }

// setBackGroundColor has two forms under one name, so each needs a cast to its exact member
// pointer type before it can be a template argument. This is the form with a start and an end
// colour.
constexpr auto kGradient =
    static_cast<void (LayoutWidget::*)(const Color3B&, const Color3B&)>(&LayoutWidget::setBackGroundColor);
// The form with a single colour. Both constants go into one dispatcher row, so a script sees a
// single setBackGroundColor and the number of colours decides which form runs.
constexpr auto kSolid = static_cast<void (LayoutWidget::*)(const Color3B&)>(&LayoutWidget::setBackGroundColor);
// The texture type that setBackGroundImage and setBackGroundImage2 receive when a script passes
// just the file name. It is held as an int32_t, not as the enum, and a default has to convert to
// the parameter it fills.
constexpr auto kLocal = static_cast<int32_t>(Widget::TextureResType::LOCAL);

// Builds the row of an instance method, with the trailing arguments as default values for the last
// parameters. __VA_OPT__ writes the comma only when such values are given; without it, a row with
// no default, such as doLayout, would leave a dangling comma in the template argument list and
// fail to compile. With kLocal the list ends in "FN, kLocal".
#define L(NAME, FN, DECL, ...)                                                                              \
    Row {                                                                                                   \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_Layout_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                               \
    }
// The static counterpart: the wrapper's name gains "_static" and the flag is true, so create
// becomes "pymirel_mirel2d_ui_Layout_create_static" and is called on the type, not on a layout. It
// takes no default values.
#define LS(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_Layout_" #NAME "_static", FN>, true, kDeclared < DECL> }

// Most rows bind the engine's member directly; GetMemSize goes through LayoutMemory to change the
// width of its result. createInstance is written out by hand because it carries no declaration
// text, which LS would require. For setBackGroundColor, two colours fit kGradient and one colour
// fits kSolid, and the texts in kDeclaredTwo follow the same order. When a method gains a
// parameter with a default, add the value to its row as well: the text in DECL is only a string
// and fills nothing in.
const Row kLayoutRows[] = {
    LS(create, &LayoutWidget::create, "static Layout* create();"),
    Row{"createInstance",
        &pymirel_method<"pymirel_mirel2d_ui_Layout_createInstance_static", &LayoutWidget::createInstance>,
        true,
        {}},
    L(doLayout, &LayoutWidget::doLayout, "virtual void doLayout();"),
    L(forceDoLayout, &LayoutWidget::forceDoLayout, "virtual void forceDoLayout();"),
    L(getBackGroundColor, &LayoutWidget::getBackGroundColor, "const Color3B& getBackGroundColor() const;"),
    L(getBackGroundColorOpacity, &LayoutWidget::getBackGroundColorOpacity,
      "GLubyte getBackGroundColorOpacity() const;"),
    L(getBackGroundColorType, &LayoutWidget::getBackGroundColorType,
      "BackGroundColorType getBackGroundColorType() const;"),
    L(getBackGroundColorVector, &LayoutWidget::getBackGroundColorVector,
      "const Vec2& getBackGroundColorVector() const;"),
    L(getBackGroundEndColor, &LayoutWidget::getBackGroundEndColor, "const Color3B& getBackGroundEndColor() const;"),
    L(getBackGroundImageCapInsets, &LayoutWidget::getBackGroundImageCapInsets,
      "const Rect& getBackGroundImageCapInsets() const;"),
    L(getBackGroundImageColor, &LayoutWidget::getBackGroundImageColor,
      "const Color3B& getBackGroundImageColor() const;"),
    L(getBackGroundImageOpacity, &LayoutWidget::getBackGroundImageOpacity,
      "GLubyte getBackGroundImageOpacity() const;"),
    L(getBackGroundImageTextureSize, &LayoutWidget::getBackGroundImageTextureSize,
      "const Size& getBackGroundImageTextureSize() const;"),
    L(getBackGroundStartColor, &LayoutWidget::getBackGroundStartColor,
      "const Color3B& getBackGroundStartColor() const;"),
    L(getClippingType, &LayoutWidget::getClippingType, "ClippingType getClippingType() const;"),
    L(getLayoutType, &LayoutWidget::getLayoutType, "virtual Type getLayoutType() const;"),
    L(GetMemSize, &LayoutMemory, "virtual size_t GetMemSize() const;"),
    L(isBackGroundImageScale9Enabled, &LayoutWidget::isBackGroundImageScale9Enabled,
      "bool isBackGroundImageScale9Enabled() const;"),
    L(isClippingEnabled, &LayoutWidget::isClippingEnabled, "virtual bool isClippingEnabled() const;"),
    L(isLoopFocus, &LayoutWidget::isLoopFocus, "bool isLoopFocus() const;"),
    L(isPassFocusToChild, &LayoutWidget::isPassFocusToChild, "bool isPassFocusToChild() const;"),
    L(removeBackGroundImage, &LayoutWidget::removeBackGroundImage, "void removeBackGroundImage();"),
    L(requestDoLayout, &LayoutWidget::requestDoLayout, "void requestDoLayout();"),
    Row{"setBackGroundColor",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Layout_setBackGroundColor",
                            &pymirel_overload<"pymirel_mirel2d_ui_Layout_setBackGroundColor", kGradient>,
                            &pymirel_overload<"pymirel_mirel2d_ui_Layout_setBackGroundColor", kSolid>>,
        false,
        kDeclaredTwo<"void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);",
                     "void setBackGroundColor(const Color3B& color);">},
    L(setBackGroundColorOpacity, &LayoutWidget::setBackGroundColorOpacity,
      "void setBackGroundColorOpacity(GLubyte opacity);"),
    L(setBackGroundColorType, &LayoutWidget::setBackGroundColorType,
      "void setBackGroundColorType(BackGroundColorType type);"),
    L(setBackGroundColorVector, &LayoutWidget::setBackGroundColorVector,
      "void setBackGroundColorVector(const Vec2& vector);"),
    L(setBackGroundImage, &LayoutWidget::setBackGroundImage,
      "void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);", kLocal),
    L(setBackGroundImage2, &LayoutWidget::setBackGroundImage2,
      "void setBackGroundImage2(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);", kLocal),
    L(setBackGroundImageCapInsets, &LayoutWidget::setBackGroundImageCapInsets,
      "void setBackGroundImageCapInsets(const Rect& capInsets);"),
    L(setBackGroundImageColor, &LayoutWidget::setBackGroundImageColor,
      "void setBackGroundImageColor(const Color3B& color);"),
    L(setBackGroundImageOpacity, &LayoutWidget::setBackGroundImageOpacity,
      "void setBackGroundImageOpacity(GLubyte opacity);"),
    L(setBackGroundImageScale9Enabled, &LayoutWidget::setBackGroundImageScale9Enabled,
      "void setBackGroundImageScale9Enabled(bool enabled);"),
    L(setClippingEnabled, &LayoutWidget::setClippingEnabled, "virtual void setClippingEnabled(bool enabled);"),
    L(setClippingType, &LayoutWidget::setClippingType, "void setClippingType(ClippingType type);"),
    L(setLayoutType, &LayoutWidget::setLayoutType, "virtual void setLayoutType(Type type);"),
    L(setLoopFocus, &LayoutWidget::setLoopFocus, "void setLoopFocus(bool loop);"),
    L(setPassFocusToChild, &LayoutWidget::setPassFocusToChild, "void setPassFocusToChild(bool pass);"),
    L(visitHelper_after_children, &LayoutWidget::visitHelper_after_children,
      "virtual void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t "
      "parentFlags);"),
    L(visitHelper_before_children, &LayoutWidget::visitHelper_before_children,
      "virtual void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t "
      "parentFlags);"),
};

#undef L
#undef LS

// A size, then nothing.
#define BOX(T)                                                                                                    \
    const Row k##T##Rows[] = {                                                                                    \
        Row{"create",                                                                                             \
            &pymirel_dispatcher<                                                                                  \
                "pymirel_mirel2d_ui_" #T "_create_static",                                                        \
                &pymirel_overload<"pymirel_mirel2d_ui_" #T "_create_static",                                      \
                                  static_cast<T* (*)(const mirel2d::Size&)>(&T::create)>,                         \
                &pymirel_overload<"pymirel_mirel2d_ui_" #T "_create_static", static_cast<T* (*)()>(&T::create)>>, \
            true, kDeclaredTwo<"static " #T "* create(const Size& size);", "static " #T "* create();">},          \
    };

// Expands to kHBoxRows, an array with the single row create, whose wrapper is
// "pymirel_mirel2d_ui_HBox_create_static". HBox.create(size) fits the first overload and
// HBox.create() the second. The macro pastes its argument into the array's name, so it must be a
// plain identifier; that is why the using declarations at the top bring in the three box types.
// The arrays have to be defined before kLayouts, which refers to them by the pasted names.
BOX(HBox)
BOX(VBox)
BOX(RelativeBox)

#undef BOX

const CcTypeMethods kLayouts[] = {
    {"Layout", kLayoutRows, nullptr},
    {"HBox", kHBoxRows, nullptr},
    {"VBox", kVBoxRows, nullptr},
    {"RelativeBox", kRelativeBoxRows, nullptr},
};

}  // namespace

// Four types share this one span. The boxes list just their own create because kCcuiTypes gives
// each of them Layout as its base, so the other layout methods reach them by inheritance. Their
// create must stay in their own tables: without it the lookup would go on to Layout's create, and
// HBox.create() would make a plain layout.
std::span<const CcTypeMethods> LayoutMethods() { return kLayouts; }

}  // namespace zubo::pymirel
