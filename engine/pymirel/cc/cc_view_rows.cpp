// The view's rows: frame, design resolution and policy, viewport and scissor, the context
// attributes that have no script form.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

// Scripts know the policy by its bare name.
template <>
struct ArgumentOf<mirel2d::ResolutionPolicy> : EnumArgument<mirel2d::ResolutionPolicy> {
    // Supplies the name without its namespace; the conversion itself is inherited from
    // `EnumArgument`. The specialisation must stay above the row table, since the
    // `setDesignResolutionSize` wrapper made there has to find it already declared.
    static const char* Text() { return "ResolutionPolicy"; }
};

namespace {

using mirel2d::GLView;
using python::bind::DeclaredOverload;

// The toolkit's factory leaves the rectangle to whoever installs the view; a script's view is
// initialised with it: its frame is the rectangle's size.
mirel2d::GLViewImpl* CreateWithRect(const std::string& name, const mirel2d::Rect& rect, float frameZoomFactor) {
    // The three arguments go on unchanged, so the name, rectangle and zoom factor mean what they
    // mean to the toolkit's own factory.
    mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect(name, rect, frameZoomFactor);
    // A failed creation has no view to size, and the null goes back to the caller as it is.
    if (view != nullptr) {
        // Only the size is used here, not the origin: a rectangle at (10, 20) of 800 by 600 gives
        // a frame of 800 by 600. `setFrameSize` also resets the design resolution to the frame, so
        // a script that wants another design resolution must set it after creating the view.
        view->setFrameSize(rect.size.width, rect.size.height);
    }
    return view;
}

// Each of these arrays pairs the text of a C++ declaration with an optional note. They are plain
// strings that the compiler never compares with `GLView`, so a changed signature must be changed
// here by hand. The default of 1.0f in this text has to agree with the `Real(1.0f)` in the
// method's row.
constexpr DeclaredOverload kView_createWithRect[] = {
    {"static GLViewImpl* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.0f);",
     ""}};
// The part of the name after `kView_` must spell the method exactly, because the row macros paste
// it together from the method name.
constexpr DeclaredOverload kView_end[] = {{"virtual void end() = 0;", ""}};
constexpr DeclaredOverload kView_getContentScaleFactor[] = {
    {"virtual float getContentScaleFactor() const { return 1.0f; }", ""}};
constexpr DeclaredOverload kView_getDesignResolutionSize[] = {
    {"virtual const Size& getDesignResolutionSize() const { return designResolutionSize; }", ""}};
constexpr DeclaredOverload kView_getFrameSize[] = {
    {"virtual const Size& getFrameSize() const { return screenSize; }", ""}};
// For a virtual method the text shows the base class body. The row holds a pointer to a virtual
// member, which dispatches on the object's real type, so a platform view may answer something
// other than 1.0f.
constexpr DeclaredOverload kView_getFrameZoomFactor[] = {
    {"virtual float getFrameZoomFactor() const { return 1.0f; }", ""}};
constexpr DeclaredOverload kView_getGLContextAttrs[] = {
    {"static GLContextAttrs getGLContextAttrs() { return contextAttrs; }", ""}};
constexpr DeclaredOverload kView_getResolutionPolicy[] = {
    {"ResolutionPolicy getResolutionPolicy() const { return resolutionPolicy; }", ""}};
constexpr DeclaredOverload kView_getRetinaFactor[] = {{"virtual int32_t getRetinaFactor() const { return 1; }", ""}};
constexpr DeclaredOverload kView_getScaleX[] = {{"float getScaleX() const { return scaleX; }", ""}};
constexpr DeclaredOverload kView_getScaleY[] = {{"float getScaleY() const { return scaleY; }", ""}};
constexpr DeclaredOverload kView_getScissorRect[] = {{"virtual Rect getScissorRect() const;", ""}};
constexpr DeclaredOverload kView_getViewName[] = {{"const std::string& getViewName() const { return viewName; }", ""}};
constexpr DeclaredOverload kView_getViewPortRect[] = {
    {"const Rect& getViewPortRect() const { return viewportRect; }", ""}};
constexpr DeclaredOverload kView_getVisibleOrigin[] = {{"virtual Vec2 getVisibleOrigin() const;", ""}};
constexpr DeclaredOverload kView_getVisibleRect[] = {{"virtual Rect getVisibleRect() const;", ""}};
constexpr DeclaredOverload kView_getVisibleSize[] = {{"virtual Size getVisibleSize() const;", ""}};
constexpr DeclaredOverload kView_isOpenGLReady[] = {{"virtual bool isOpenGLReady() = 0;", ""}};
constexpr DeclaredOverload kView_isRetinaDisplay[] = {{"virtual bool isRetinaDisplay() const { return false; }", ""}};
constexpr DeclaredOverload kView_isScissorEnabled[] = {{"virtual bool isScissorEnabled() { return false; }", ""}};
constexpr DeclaredOverload kView_pollEvents[] = {{"virtual void pollEvents() {}", ""}};
constexpr DeclaredOverload kView_setContentScaleFactor[] = {
    {"virtual bool setContentScaleFactor(float) { return false; }", ""}};
constexpr DeclaredOverload kView_setDesignResolutionSize[] = {
    {"virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);", ""}};
// This is the one array here with a note, because the side effect cannot be seen from the
// signature.
constexpr DeclaredOverload kView_setFrameSize[] = {
    {"virtual void setFrameSize(float width, float height);", "Also resets the design resolution to the frame."}};
constexpr DeclaredOverload kView_setFrameZoomFactor[] = {{"virtual void setFrameZoomFactor(float) {}", ""}};
constexpr DeclaredOverload kView_setGLContextAttrs[] = {
    {"static void setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }", ""}};
constexpr DeclaredOverload kView_setIMEKeyboardState[] = {{"virtual void setIMEKeyboardState(bool open) = 0;", ""}};
constexpr DeclaredOverload kView_setScissorInPoints[] = {
    {"virtual void setScissorInPoints(float x, float y, float width, float height);", ""}};
constexpr DeclaredOverload kView_setViewName[] = {
    {"virtual void setViewName(const std::string& name) { viewName = name; }", ""}};
constexpr DeclaredOverload kView_setViewPortInPoints[] = {
    {"virtual void setViewPortInPoints(float x, float y, float width, float height);", ""}};
constexpr DeclaredOverload kView_swapBuffers[] = {{"virtual void swapBuffers() = 0;", ""}};
constexpr DeclaredOverload kView_windowShouldClose[] = {{"virtual bool windowShouldClose() { return false; }", ""}};

// Builds a row from one name: `end` gives the script name "end", the wrapper name
// "pymirel_mirel2d_GLView_end", the member `&GLView::end` and the text `kView_end`. The false
// marks an instance method. It fits only a method that is not overloaded, since `&GLView::NAME`
// must stand for a single function to be a template argument.
#define ZUBO_VIEW_ROW(NAME) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_GLView_" #NAME, &GLView::NAME>, false, kView_##NAME }
// The same for a static method: the wrapper name gains "_static" and the flag is true, so
// `getGLContextAttrs` is wrapped as "pymirel_mirel2d_GLView_getGLContextAttrs_static".
#define ZUBO_VIEW_STATIC_ROW(NAME) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_GLView_" #NAME "_static", &GLView::NAME>, true, kView_##NAME }

// `createWithRect` is written out because it goes to the local `CreateWithRect` and not to the
// toolkit's factory, and because it carries a default: leaving out the zoom factor means 1.0. A
// new method needs both its `kView_` array and its line here.
const Row kViewRows[] = {
    Row{"createWithRect", &pymirel_method<"pymirel_mirel2d_GLView_createWithRect_static", &CreateWithRect, Real(1.0f)>,
        true, kView_createWithRect},
    ZUBO_VIEW_ROW(end),
    ZUBO_VIEW_ROW(getContentScaleFactor),
    ZUBO_VIEW_ROW(getDesignResolutionSize),
    ZUBO_VIEW_ROW(getFrameSize),
    ZUBO_VIEW_ROW(getFrameZoomFactor),
    ZUBO_VIEW_STATIC_ROW(getGLContextAttrs),
    ZUBO_VIEW_ROW(getResolutionPolicy),
    ZUBO_VIEW_ROW(getRetinaFactor),
    ZUBO_VIEW_ROW(getScaleX),
    ZUBO_VIEW_ROW(getScaleY),
    ZUBO_VIEW_ROW(getScissorRect),
    ZUBO_VIEW_ROW(getViewName),
    ZUBO_VIEW_ROW(getViewPortRect),
    ZUBO_VIEW_ROW(getVisibleOrigin),
    ZUBO_VIEW_ROW(getVisibleRect),
    ZUBO_VIEW_ROW(getVisibleSize),
    ZUBO_VIEW_ROW(isOpenGLReady),
    ZUBO_VIEW_ROW(isRetinaDisplay),
    ZUBO_VIEW_ROW(isScissorEnabled),
    ZUBO_VIEW_ROW(pollEvents),
    ZUBO_VIEW_ROW(setContentScaleFactor),
    ZUBO_VIEW_ROW(setDesignResolutionSize),
    ZUBO_VIEW_ROW(setFrameSize),
    ZUBO_VIEW_ROW(setFrameZoomFactor),
    ZUBO_VIEW_STATIC_ROW(setGLContextAttrs),
    ZUBO_VIEW_ROW(setIMEKeyboardState),
    ZUBO_VIEW_ROW(setScissorInPoints),
    ZUBO_VIEW_ROW(setViewName),
    ZUBO_VIEW_ROW(setViewPortInPoints),
    ZUBO_VIEW_ROW(swapBuffers),
    ZUBO_VIEW_ROW(windowShouldClose),
};

#undef ZUBO_VIEW_ROW
#undef ZUBO_VIEW_STATIC_ROW

// Ties the rows to the type by name. The string is not checked against the class, so it must stay
// in step with the type's script name.
const CcTypeMethods kView[] = {
    {"GLView", kViewRows, nullptr},
};

}  // namespace

// The span refers to a static table and copies nothing, so it stays valid for the life of the
// process. This function is the way out of the unnamed namespace for the rows.
std::span<const CcTypeMethods> ViewMethods() { return kView; }

}  // namespace zubo::pymirel
