// The rows of what places a widget: the layout parameters with their margins, the margin value
// itself and the layout component.
#include <Python.h>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/layout_component.h"
#include "engine/mirel2d/mirel/ui/layout_parameter.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ui::LayoutComponent;
using mirel2d::ui::LayoutParameter;
using mirel2d::ui::LinearLayoutParameter;
using mirel2d::ui::Margin;
using mirel2d::ui::RelativeLayoutParameter;

// The component's points have no script form: the getters answer None, the setters refuse
// whatever they are given.
template <const mirel2d::Vec2& (LayoutComponent::*Getter)() const>
void DroppedPoint(LayoutComponent& component) {
    // The getter still runs, but its result is thrown away on purpose, which the cast to void
    // makes explicit. Being a template over the member pointer, it yields a separate plain
    // function for each getter, which can then be handed to the ordinary wrapper in a row. The
    // parameter type accepts only const getters that return a Vec2 by const reference.
    static_cast<void>((component.*Getter)());
}

// Written with the raw Python signature, because the ordinary wrapper would convert the argument
// and call the setter. No path here reaches the component's setter, so its state is never changed.
// With one argument of whatever kind, as in setPosition(point), the call ends in the conversion
// error; setPosition() and setPosition(3, 4) already stop at the argument count.
template <python::bind::Name WrapperName>
PyObject* RefusedPoint(PyObject* self, PyObject* args) {
    // The instance is checked before the arguments, so a wrapper without a native object reports
    // that first, even when the arguments are wrong too. The pointer itself is not needed
    // afterwards.
    if (NativeOf<LayoutComponent>(self) == nullptr) {
        // The wrapper name is a template argument, so each of the two setters reports under its
        // own name.
        return python::bind::pymirel_self_null(WrapperName.value);
    }
    // Receives a borrowed reference: the "O" format does not raise the count, so nothing has to be
    // released on the way out.
    PyObject* point = nullptr;
    // Demands exactly one positional argument and accepts an object of whatever type, None
    // included.
    if (PyArg_ParseTuple(args, "O", &point) == 0) {
        // The parser has already set the Python exception; returning null hands it to the caller
        // unchanged.
        return nullptr;
    }
    // The 1 is the position of the refused argument, counted without self. The object is not
    // looked at, so even a well-formed point gets this answer.
    return python::bind::pymirel_conversion_error(1, "mirel2d::Vec2");
}

// Narrows the engine's size to 32 bits for the script; a size up to 4294967295 bytes comes through
// exactly.
uint32_t ComponentMemory(LayoutComponent& component) { return static_cast<uint32_t>(component.GetMemSize()); }

// T is used only as text in the wrapper name, while FN names its class itself, so the two must be
// kept in agreement by hand. P(Margin, equals, ...) gives the wrapper
// "pymirel_mirel2d_ui_Margin_equals".
#define P(T, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_" #T "_" #NAME, FN>, false, kDeclared < DECL> }
// For factories and other static functions: the flag is true and "_static" closes the wrapper
// name, so create of LinearLayoutParameter becomes
// "pymirel_mirel2d_ui_LinearLayoutParameter_create_static".
#define PS(T, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_" #T "_" #NAME "_static", FN>, true, kDeclared < DECL> }

// The margin, cloning and copying rows stand only in this table; the linear and relative ones do
// not repeat them. Each of the three has its own create, bound to its own class, so the factory
// returns that class and not the general one.
const Row kLayoutParameterRows[] = {
    P(LayoutParameter, clone, &LayoutParameter::clone, "LayoutParameter* clone();"),
    P(LayoutParameter, copyProperties, &LayoutParameter::copyProperties,
      "virtual void copyProperties(LayoutParameter* model);"),
    PS(LayoutParameter, create, &LayoutParameter::create, "static LayoutParameter* create();"),
    P(LayoutParameter, createCloneInstance, &LayoutParameter::createCloneInstance,
      "virtual LayoutParameter* createCloneInstance();"),
    P(LayoutParameter, getLayoutType, &LayoutParameter::getLayoutType, "Type getLayoutType() const;"),
    P(LayoutParameter, getMargin, &LayoutParameter::getMargin, "const Margin& getMargin() const;"),
    P(LayoutParameter, setMargin, &LayoutParameter::setMargin, "void setMargin(const Margin& margin);"),
};

const Row kLinearLayoutParameterRows[] = {
    PS(LinearLayoutParameter, create, &LinearLayoutParameter::create, "static LinearLayoutParameter* create();"),
    P(LinearLayoutParameter, getGravity, &LinearLayoutParameter::getGravity, "LinearGravity getGravity() const;"),
    P(LinearLayoutParameter, setGravity, &LinearLayoutParameter::setGravity, "void setGravity(LinearGravity gravity);"),
};

// Both names cross as strings and are bound directly, without an adapter. Nothing in these rows
// checks that a widget of the given name exists.
const Row kRelativeLayoutParameterRows[] = {
    PS(RelativeLayoutParameter, create, &RelativeLayoutParameter::create, "static RelativeLayoutParameter* create();"),
    P(RelativeLayoutParameter, getAlign, &RelativeLayoutParameter::getAlign, "RelativeAlign getAlign() const;"),
    P(RelativeLayoutParameter, getRelativeName, &RelativeLayoutParameter::getRelativeName,
      "const std::string& getRelativeName() const;"),
    P(RelativeLayoutParameter, getRelativeToWidgetName, &RelativeLayoutParameter::getRelativeToWidgetName,
      "const std::string& getRelativeToWidgetName() const;"),
    P(RelativeLayoutParameter, setAlign, &RelativeLayoutParameter::setAlign, "void setAlign(RelativeAlign align);"),
    P(RelativeLayoutParameter, setRelativeName, &RelativeLayoutParameter::setRelativeName,
      "void setRelativeName(const std::string& name);"),
    P(RelativeLayoutParameter, setRelativeToWidgetName, &RelativeLayoutParameter::setRelativeToWidgetName,
      "void setRelativeToWidgetName(const std::string& name);"),
};

// The four floats of setMargin go in the order left, top, right, bottom. The row shares its script
// name with LayoutParameter's setMargin, which takes a whole Margin; the type in the wrapper name
// keeps the two apart.
const Row kMarginRows[] = {
    P(Margin, equals, &Margin::equals, "bool equals(const Margin& target) const;"),
    P(Margin, setMargin, &Margin::setMargin, "void setMargin(float l, float t, float r, float b);"),
};

// Short form for the case where the script name and the member name are the same and the member is
// not overloaded. Rows with an adapter, such as GetMemSize, must use P, since C always binds the
// member itself.
#define C(NAME, DECL) P(LayoutComponent, NAME, &LayoutComponent::NAME, DECL)

// Only the anchor position and the position go through the dropped and refused forms.
// getPercentContentSize and its setter also deal in a Vec2 but use the ordinary wrapper, and so do
// the sizes. The two refused setters are written as plain rows because RefusedPoint is already a
// complete Python function and must not be wrapped again. A script that needs to place the node
// through this component has the single-float rows, such as setLeftMargin or setPositionPercentX.
const Row kLayoutComponentRows[] = {
    PS(LayoutComponent, bindLayoutComponent, &LayoutComponent::bindLayoutComponent,
       "static LayoutComponent* bindLayoutComponent(Node* node);"),
    PS(LayoutComponent, create, &LayoutComponent::create, "static LayoutComponent* create();"),
    P(LayoutComponent, getAnchorPosition, &DroppedPoint<&LayoutComponent::getAnchorPosition>,
      "const Point& getAnchorPosition() const;"),
    C(getBottomMargin, "float getBottomMargin() const;"),
    C(getHorizontalEdge, "HorizontalEdge getHorizontalEdge() const;"),
    C(getLeftMargin, "float getLeftMargin() const;"),
    P(LayoutComponent, GetMemSize, &ComponentMemory, "virtual size_t GetMemSize() const;"),
    C(getPercentContentSize, "Vec2 getPercentContentSize() const;"),
    C(getPercentHeight, "float getPercentHeight() const;"),
    C(getPercentWidth, "float getPercentWidth() const;"),
    P(LayoutComponent, getPosition, &DroppedPoint<&LayoutComponent::getPosition>, "const Point& getPosition() const;"),
    C(getPositionPercentX, "float getPositionPercentX() const;"),
    C(getPositionPercentY, "float getPositionPercentY() const;"),
    C(getRightMargin, "float getRightMargin() const;"),
    C(getSize, "const Size& getSize() const;"),
    C(getSizeHeight, "float getSizeHeight() const;"),
    C(getSizeWidth, "float getSizeWidth() const;"),
    C(getTopMargin, "float getTopMargin() const;"),
    C(getUsingPercentContentSize, "bool getUsingPercentContentSize() const;"),
    C(getVerticalEdge, "VerticalEdge getVerticalEdge() const;"),
    C(isPercentHeightEnabled, "bool isPercentHeightEnabled() const;"),
    C(isPercentWidthEnabled, "bool isPercentWidthEnabled() const;"),
    C(isPositionPercentXEnabled, "bool isPositionPercentXEnabled() const;"),
    C(isPositionPercentYEnabled, "bool isPositionPercentYEnabled() const;"),
    C(isStretchHeightEnabled, "bool isStretchHeightEnabled() const;"),
    C(isStretchWidthEnabled, "bool isStretchWidthEnabled() const;"),
    C(refreshLayout, "void refreshLayout();"),
    C(setActiveEnabled, "void setActiveEnabled(bool enable);"),
    Row{"setAnchorPosition", &RefusedPoint<"pymirel_mirel2d_ui_LayoutComponent_setAnchorPosition">, false,
        kDeclared<"void setAnchorPosition(const Point& point);">},
    C(setBottomMargin, "void setBottomMargin(float margin);"),
    C(setHorizontalEdge, "void setHorizontalEdge(HorizontalEdge hEage);"),
    C(setLeftMargin, "void setLeftMargin(float margin);"),
    C(setPercentContentSize, "void setPercentContentSize(const Vec2& percent);"),
    C(setPercentHeight, "void setPercentHeight(float percentHeight);"),
    C(setPercentHeightEnabled, "void setPercentHeightEnabled(bool isUsed);"),
    C(setPercentOnlyEnabled, "void setPercentOnlyEnabled(bool enable);"),
    C(setPercentWidth, "void setPercentWidth(float percentWidth);"),
    C(setPercentWidthEnabled, "void setPercentWidthEnabled(bool isUsed);"),
    Row{"setPosition", &RefusedPoint<"pymirel_mirel2d_ui_LayoutComponent_setPosition">, false,
        kDeclared<"void setPosition(const Point& position);">},
    C(setPositionPercentX, "void setPositionPercentX(float percentMargin);"),
    C(setPositionPercentXEnabled, "void setPositionPercentXEnabled(bool isUsed);"),
    C(setPositionPercentY, "void setPositionPercentY(float percentMargin);"),
    C(setPositionPercentYEnabled, "void setPositionPercentYEnabled(bool isUsed);"),
    C(setRightMargin, "void setRightMargin(float margin);"),
    C(setSize, "void setSize(const Size& size);"),
    C(setSizeHeight, "void setSizeHeight(float height);"),
    C(setSizeWidth, "void setSizeWidth(float width);"),
    C(setStretchHeightEnabled, "void setStretchHeightEnabled(bool isUsed);"),
    C(setStretchWidthEnabled, "void setStretchWidthEnabled(bool isUsed);"),
    C(setTopMargin, "void setTopMargin(float margin);"),
    C(setUsingPercentContentSize, "void setUsingPercentContentSize(bool isUsed);"),
    C(setVerticalEdge, "void setVerticalEdge(VerticalEdge vEage);"),
};

#undef C
#undef P
#undef PS

// Each name is paired with the array of the same type, and the compiler does not check that
// pairing: swapped arrays would still build and put one type's methods on another.
const CcTypeMethods kParameters[] = {
    {"LayoutParameter", kLayoutParameterRows, nullptr},
    {"LinearLayoutParameter", kLinearLayoutParameterRows, nullptr},
    {"RelativeLayoutParameter", kRelativeLayoutParameterRows, nullptr},
    {"Margin", kMarginRows, nullptr},
    {"LayoutComponent", kLayoutComponentRows, nullptr},
};

}  // namespace

// Hands out a read-only view of the static table above; callers need not copy it.
std::span<const CcTypeMethods> LayoutParameterMethods() { return kParameters; }

}  // namespace zubo::pymirel
