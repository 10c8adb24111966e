// The director's rows (scenes, frame, matrices, projection, services), the scheduler's time scale
// and the timer's.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/timer.h"
#include "engine/mirel2d/mirel/nodes/console.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

// The director is no counted object: its one wrapper is kept here for the life of the process.
PyObject* ResultOf<mirel2d::Director*>::To(mirel2d::Director* director) {
    // Holds one strong reference that is never released, so the wrapper outlives each script
    // variable that names it, and repeated calls give the same Python object, which keeps identity
    // tests between two results true.
    static PyObject* wrapper = nullptr;
    // A null director becomes None before the wrapper is looked at, so this path neither creates
    // the wrapper nor clears the pointer in an existing one.
    if (director == nullptr) {
        Py_RETURN_NONE;
    }
    // Runs on the first non-null director, and again after a failed attempt, because a failure
    // leaves the static null.
    if (wrapper == nullptr) {
        PyTypeObject* type = TypeOf<mirel2d::Director>();
        // tp_new is called directly with no arguments, so no Python-level constructor call takes
        // place and tp_init is not run. The type must therefore be ready before a director is
        // first returned to a script.
        wrapper = type->tp_new(type, nullptr, nullptr);
        // The error set by tp_new is passed on: returning null without touching the static lets
        // the next call try again.
        if (wrapper == nullptr) {
            return nullptr;
        }
    }
    // Written on every call and not just at creation, so if a different director is passed later,
    // the same wrapper follows it, including through references that scripts took earlier. The
    // cast relies on instances of this type being laid out as pymirel_object.
    reinterpret_cast<pymirel_object*>(wrapper)->cobj = director;
    // The caller receives its own reference on top of the static one. After the first call the
    // count is 2, one from tp_new and one from here; when the script drops its result it falls
    // back to 1 and the wrapper stays alive.
    Py_INCREF(wrapper);
    return wrapper;
}

// The stack type is the director's own enumeration; scripts know it by its old name.
template <>
struct ArgumentOf<mirel2d::Director::MATRIX_STACK_TYPE> : EnumArgument<mirel2d::Director::MATRIX_STACK_TYPE> {
    // Static, so it is picked at compile time through the specialization. The specialization has
    // to stand above the tables below, since the matrix rows (getMatrix, loadMatrix, pushMatrix
    // and the like) take this enumeration, and it must be declared before their wrappers first
    // need it.
    static const char* Text() { return "mirel2d::MATRIX_STACK_TYPE"; }
};

namespace {

using python::bind::DeclaredOverload;

// Stands in for the member function so that the wrapper sees ActionManager as its parameter type,
// where the declared text of the method names ActionManagerProtocol. The pointer converts to the
// setter's parameter on the call. A free function whose first parameter is the director can be
// bound like a member.
void SetDirectorActionManager(mirel2d::Director& director, mirel2d::ActionManager* manager) {
    director.setActionManager(manager);
}

// The engine's setter is static, while its row is called on an instance. The unnamed director
// parameter takes up that instance and is ignored, so the offset set through one director holds
// for the whole class.
void SetFocusCancelOffset(mirel2d::Director&, float offset) {
    mirel2d::Director::setScrollViewChildFocusCancelOffset(offset);
}

// The draw calls the statistics last showed, as a long.
PyObject* RenderBatch(PyObject* self, PyObject* args) {
    // Self is resolved before the arguments are parsed, so a wrapper without a native object is
    // reported as such even when the arguments are wrong too.
    mirel2d::Director* director = NativeOf<mirel2d::Director>(self);
    if (director == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_Director_getRenderBatch");
    }
    // The empty format accepts no arguments: passing one makes Python set a TypeError, and null
    // hands it to the caller.
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    // Built by hand to fix the result's Python type. The unsigned conversion also keeps large
    // counts positive: 4294967295 arrives as that number and not as -1.
    return PyLong_FromUnsignedLong(director->getRenderBatch());
}

// From here on, each array holds the declarations of one method as pairs of C++ text and a note.
// The text is plain data: the compiler does not compare it with the engine's method, so a changed
// signature has to be copied here by hand. The part of the name after kDirector_ must equal the
// method's name exactly, because the row macro pastes it together.
constexpr DeclaredOverload kDirector_getInstance[] = {
    {"static Director* getInstance();", "The one director, made on first use."}};
constexpr DeclaredOverload kDirector_runWithScene[] = {{"void runWithScene(Scene* scene);", ""}};
constexpr DeclaredOverload kDirector_replaceScene[] = {{"void replaceScene(Scene* scene);", ""}};
constexpr DeclaredOverload kDirector_pushScene[] = {{"void pushScene(Scene* scene);", ""}};
constexpr DeclaredOverload kDirector_popScene[] = {{"void popScene();", ""}};
constexpr DeclaredOverload kDirector_getRunningScene[] = {
    {"Scene* getRunningScene() const { return runningScene; }", ""}};
constexpr DeclaredOverload kDirector_getWinSize[] = {{"const Size& getWinSize() const { return winSize; }", ""}};
constexpr DeclaredOverload kDirector_getScheduler[] = {{"Scheduler* getScheduler() const { return scheduler; }", ""}};
constexpr DeclaredOverload kDirector_getEventDispatcher[] = {
    {"EventDispatcher* getEventDispatcher() const { return eventDispatcher; }", ""}};
constexpr DeclaredOverload kDirector_getTextureCache[] = {
    {"TextureCache* getTextureCache() const { return textureCache; }", ""}};
constexpr DeclaredOverload kDirector_setDisplayStats[] = {
    {"void setDisplayStats(bool value) { displayStats = value; }", ""}};
constexpr DeclaredOverload kDirector_isDisplayStats[] = {{"bool isDisplayStats() const { return displayStats; }", ""}};
constexpr DeclaredOverload kDirector_getRenderBatch[] = {
    {"uint32_t getRenderBatch() const { return renderBatchCount; }", "The draw calls the statistics last showed."}};
constexpr DeclaredOverload kDirector_convertToGL[] = {
    {"Vec2 convertToGL(const Vec2& windowPoint) const;", "A window point (y down) in the toolkit's coordinates."}};
constexpr DeclaredOverload kDirector_convertToUI[] = {{"Vec2 convertToUI(const Vec2& glPoint) const;", ""}};
constexpr DeclaredOverload kDirector_doRender[] = {{"void doRender();", ""}};
constexpr DeclaredOverload kDirector_drawScene[] = {{"void drawScene();", ""}};
// Named after the C++ method, although scripts reach it as endToLua; its row is therefore written
// out instead of made by the macro.
constexpr DeclaredOverload kDirector_end[] = {{"void end();", ""}};
constexpr DeclaredOverload kDirector_getActionManager[] = {
    {"ActionManagerProtocol* getActionManager() const { return actionManager; }", ""}};
constexpr DeclaredOverload kDirector_getAnimationInterval[] = {
    {"double getAnimationInterval() const { return animationInterval; }", ""}};
constexpr DeclaredOverload kDirector_getConsole[] = {{"Console* getConsole() const { return console; }", ""}};
constexpr DeclaredOverload kDirector_getContentScaleFactor[] = {
    {"float getContentScaleFactor() const { return contentScaleFactor; }", ""}};
constexpr DeclaredOverload kDirector_getDeltaTime[] = {{"float getDeltaTime() const { return deltaTime; }", ""}};
constexpr DeclaredOverload kDirector_getFrameRate[] = {{"float getFrameRate() const { return frameRate; }", ""}};
constexpr DeclaredOverload kDirector_getMatrix[] = {{"const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;", ""}};
constexpr DeclaredOverload kDirector_getNotificationNode[] = {
    {"Node* getNotificationNode() const { return notificationNode; }", ""}};
constexpr DeclaredOverload kDirector_getOpenGLView[] = {{"GLView* getOpenGLView() const { return view; }", ""}};
constexpr DeclaredOverload kDirector_getSecondsPerFrame[] = {
    {"float getSecondsPerFrame() const { return secondsPerFrame; }", ""}};
constexpr DeclaredOverload kDirector_getTotalFrames[] = {
    {"uint32_t getTotalFrames() const { return totalFrames; }", ""}};
constexpr DeclaredOverload kDirector_getVisibleOrigin[] = {{"Vec2 getVisibleOrigin() const;", ""}};
constexpr DeclaredOverload kDirector_getVisibleSize[] = {{"Size getVisibleSize() const;", ""}};
// By this text the pixel size is derived and not stored: a window of 960 by 640 with a scale
// factor of 2 gives 1920 by 1280.
constexpr DeclaredOverload kDirector_getWinSizeInPixels[] = {
    {"Size getWinSizeInPixels() const { return winSize * contentScaleFactor; }", ""}};
// Follows from the window height alone: a height of 640 gives about 553.3, and a new window size
// changes it without any setter.
constexpr DeclaredOverload kDirector_getZEye[] = {{"float getZEye() const { return winSize.height / 1.1566f; }", ""}};
constexpr DeclaredOverload kDirector_init[] = {{"bool init() { return true; }", ""}};
constexpr DeclaredOverload kDirector_isNextDeltaTimeZero[] = {
    {"bool isNextDeltaTimeZero() const { return nextDeltaTimeZero; }", ""}};
constexpr DeclaredOverload kDirector_isPaused[] = {{"bool isPaused() const { return paused; }", ""}};
constexpr DeclaredOverload kDirector_isSendCleanupToScene[] = {
    {"bool isSendCleanupToScene() const { return sendCleanupToScene; }", ""}};
constexpr DeclaredOverload kDirector_loadIdentityMatrix[] = {{"void loadIdentityMatrix(MATRIX_STACK_TYPE type);", ""}};
constexpr DeclaredOverload kDirector_loadMatrix[] = {
    {"void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);", ""}};
// The declared body is empty, so a script that calls this does not advance a frame.
constexpr DeclaredOverload kDirector_mainLoop[] = {{"void mainLoop() {}", "The engine drives the frame."}};
constexpr DeclaredOverload kDirector_multiplyMatrix[] = {
    {"void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);", ""}};
constexpr DeclaredOverload kDirector_pause[] = {{"void pause();", ""}};
constexpr DeclaredOverload kDirector_popMatrix[] = {{"void popMatrix(MATRIX_STACK_TYPE type);", ""}};
// Level 1 stands for the root scene here, so this shares the whole path of popToSceneStackLevel.
constexpr DeclaredOverload kDirector_popToRootScene[] = {{"void popToRootScene() { popToSceneStackLevel(1); }", ""}};
constexpr DeclaredOverload kDirector_popToSceneStackLevel[] = {{"void popToSceneStackLevel(int32_t level);", ""}};
constexpr DeclaredOverload kDirector_purgeCachedData[] = {{"void purgeCachedData();", ""}};
constexpr DeclaredOverload kDirector_pushMatrix[] = {{"void pushMatrix(MATRIX_STACK_TYPE type);", ""}};
constexpr DeclaredOverload kDirector_resetMatrixStack[] = {{"void resetMatrixStack();", ""}};
// Only raises a flag: the call returns before any restart has taken place.
constexpr DeclaredOverload kDirector_restart[] = {{"void restart() { restartRequested = true; }", ""}};
constexpr DeclaredOverload kDirector_resume[] = {{"void resume();", ""}};
constexpr DeclaredOverload kDirector_setActionManager[] = {
    {"void setActionManager(ActionManagerProtocol* manager);", ""}};
constexpr DeclaredOverload kDirector_setAlphaBlending[] = {{"void setAlphaBlending(bool on);", ""}};
constexpr DeclaredOverload kDirector_setAnimationInterval[] = {{"void setAnimationInterval(double interval);", ""}};
constexpr DeclaredOverload kDirector_setClearColor[] = {{"void setClearColor(const Color4F& color);", ""}};
constexpr DeclaredOverload kDirector_setContentScaleFactor[] = {
    {"void setContentScaleFactor(float factor);", "A new factor rebuilds the statistics labels."}};
constexpr DeclaredOverload kDirector_setDefaultValues[] = {{"void setDefaultValues();", ""}};
constexpr DeclaredOverload kDirector_setDepthTest[] = {{"void setDepthTest(bool) {}", ""}};
constexpr DeclaredOverload kDirector_setEventDispatcher[] = {{"void setEventDispatcher(EventDispatcher* value);", ""}};
constexpr DeclaredOverload kDirector_setGLDefaultValues[] = {{"void setGLDefaultValues();", ""}};
constexpr DeclaredOverload kDirector_setNextDeltaTimeZero[] = {
    {"void setNextDeltaTimeZero(bool value) { nextDeltaTimeZero = value; }", ""}};
constexpr DeclaredOverload kDirector_setNotificationNode[] = {{"void setNotificationNode(Node* node);", ""}};
constexpr DeclaredOverload kDirector_setOpenGLView[] = {{"void setOpenGLView(GLView* view);", ""}};
constexpr DeclaredOverload kDirector_setProjection[] = {{"void setProjection(Projection projection);", ""}};
constexpr DeclaredOverload kDirector_setScheduler[] = {{"void setScheduler(Scheduler* value);", ""}};
// The text says static because the C++ method is, yet the row registers it as an instance method
// through SetFocusCancelOffset.
constexpr DeclaredOverload kDirector_setScrollViewChildFocusCancelOffset[] = {
    {"static void setScrollViewChildFocusCancelOffset(float offset) { scrollViewChildFocusCancelOffset = offset; }",
     ""}};
constexpr DeclaredOverload kDirector_setViewport[] = {{"void setViewport();", ""}};
constexpr DeclaredOverload kDirector_startAnimation[] = {{"void startAnimation();", ""}};
constexpr DeclaredOverload kDirector_stopAnimation[] = {{"void stopAnimation() { invalid = true; }", ""}};
constexpr DeclaredOverload kDirector_updateLogic[] = {{"void updateLogic();", ""}};
constexpr DeclaredOverload kDirector_useOptRenderer[] = {{"void useOptRenderer(bool use);", ""}};
// The scheduler's scale is stored exactly as given, with no clamping in the declared setter, so
// zero and negative values are read back unchanged.
constexpr DeclaredOverload kScheduler_getTimeScale[] = {{"float getTimeScale() const { return timeScale; }", ""}};
constexpr DeclaredOverload kScheduler_setTimeScale[] = {{"void setTimeScale(float scale) { timeScale = scale; }", ""}};

// Builds a row from the method name alone. ZUBO_DIRECTOR_ROW(pause) gives the script name "pause",
// a wrapper named "pymirel_mirel2d_Director_pause" (the two adjacent literals are joined before
// they become the template argument), the member pointer &mirel2d::Director::pause, false for not
// static, and kDirector_pause. It fits only when the script name equals the C++ name and the
// method has a single overload, since the member pointer could not be resolved otherwise.
#define ZUBO_DIRECTOR_ROW(NAME)                                                                                        \
    Row {                                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_Director_" #NAME, &mirel2d::Director::NAME>, false, kDirector_##NAME \
    }

// A new method needs both its declaration array above and a row here; a row without its array does
// not compile. Rows are written out where the macro does not fit: getInstance is static and has no
// self, getRenderBatch has its own function, endToLua differs from its C++ name, and the last two
// go through the adapters above.
const Row kDirectorRows[] = {
    Row{"getInstance", &pymirel_method<"pymirel_mirel2d_Director_getInstance_static", &mirel2d::Director::getInstance>,
        true, kDirector_getInstance},
    ZUBO_DIRECTOR_ROW(runWithScene),
    ZUBO_DIRECTOR_ROW(replaceScene),
    ZUBO_DIRECTOR_ROW(pushScene),
    ZUBO_DIRECTOR_ROW(popScene),
    ZUBO_DIRECTOR_ROW(getRunningScene),
    ZUBO_DIRECTOR_ROW(getWinSize),
    ZUBO_DIRECTOR_ROW(getScheduler),
    ZUBO_DIRECTOR_ROW(getEventDispatcher),
    ZUBO_DIRECTOR_ROW(getTextureCache),
    ZUBO_DIRECTOR_ROW(setDisplayStats),
    ZUBO_DIRECTOR_ROW(isDisplayStats),
    Row{"getRenderBatch", &RenderBatch, false, kDirector_getRenderBatch},
    ZUBO_DIRECTOR_ROW(convertToGL),
    ZUBO_DIRECTOR_ROW(convertToUI),
    ZUBO_DIRECTOR_ROW(doRender),
    ZUBO_DIRECTOR_ROW(drawScene),
    Row{"endToLua", &pymirel_method<"pymirel_mirel2d_Director_end", &mirel2d::Director::end>, false, kDirector_end},
    ZUBO_DIRECTOR_ROW(getActionManager),
    ZUBO_DIRECTOR_ROW(getAnimationInterval),
    ZUBO_DIRECTOR_ROW(getConsole),
    ZUBO_DIRECTOR_ROW(getContentScaleFactor),
    ZUBO_DIRECTOR_ROW(getDeltaTime),
    ZUBO_DIRECTOR_ROW(getFrameRate),
    ZUBO_DIRECTOR_ROW(getMatrix),
    ZUBO_DIRECTOR_ROW(getNotificationNode),
    ZUBO_DIRECTOR_ROW(getOpenGLView),
    ZUBO_DIRECTOR_ROW(getSecondsPerFrame),
    ZUBO_DIRECTOR_ROW(getTotalFrames),
    ZUBO_DIRECTOR_ROW(getVisibleOrigin),
    ZUBO_DIRECTOR_ROW(getVisibleSize),
    ZUBO_DIRECTOR_ROW(getWinSizeInPixels),
    ZUBO_DIRECTOR_ROW(getZEye),
    ZUBO_DIRECTOR_ROW(init),
    ZUBO_DIRECTOR_ROW(isNextDeltaTimeZero),
    ZUBO_DIRECTOR_ROW(isPaused),
    ZUBO_DIRECTOR_ROW(isSendCleanupToScene),
    ZUBO_DIRECTOR_ROW(loadIdentityMatrix),
    ZUBO_DIRECTOR_ROW(loadMatrix),
    ZUBO_DIRECTOR_ROW(mainLoop),
    ZUBO_DIRECTOR_ROW(multiplyMatrix),
    ZUBO_DIRECTOR_ROW(pause),
    ZUBO_DIRECTOR_ROW(popMatrix),
    ZUBO_DIRECTOR_ROW(popToRootScene),
    ZUBO_DIRECTOR_ROW(popToSceneStackLevel),
    ZUBO_DIRECTOR_ROW(purgeCachedData),
    ZUBO_DIRECTOR_ROW(pushMatrix),
    ZUBO_DIRECTOR_ROW(resetMatrixStack),
    ZUBO_DIRECTOR_ROW(restart),
    ZUBO_DIRECTOR_ROW(resume),
    Row{"setActionManager", &pymirel_method<"pymirel_mirel2d_Director_setActionManager", &SetDirectorActionManager>,
        false, kDirector_setActionManager},
    ZUBO_DIRECTOR_ROW(setAlphaBlending),
    ZUBO_DIRECTOR_ROW(setAnimationInterval),
    ZUBO_DIRECTOR_ROW(setClearColor),
    ZUBO_DIRECTOR_ROW(setContentScaleFactor),
    ZUBO_DIRECTOR_ROW(setDefaultValues),
    ZUBO_DIRECTOR_ROW(setDepthTest),
    ZUBO_DIRECTOR_ROW(setEventDispatcher),
    ZUBO_DIRECTOR_ROW(setGLDefaultValues),
    ZUBO_DIRECTOR_ROW(setNextDeltaTimeZero),
    ZUBO_DIRECTOR_ROW(setNotificationNode),
    ZUBO_DIRECTOR_ROW(setOpenGLView),
    ZUBO_DIRECTOR_ROW(setProjection),
    ZUBO_DIRECTOR_ROW(setScheduler),
    Row{"setScrollViewChildFocusCancelOffset",
        &pymirel_method<"pymirel_mirel2d_Director_setScrollViewChildFocusCancelOffset", &SetFocusCancelOffset>, false,
        kDirector_setScrollViewChildFocusCancelOffset},
    ZUBO_DIRECTOR_ROW(setViewport),
    ZUBO_DIRECTOR_ROW(startAnimation),
    ZUBO_DIRECTOR_ROW(stopAnimation),
    ZUBO_DIRECTOR_ROW(updateLogic),
    ZUBO_DIRECTOR_ROW(useOptRenderer),
};

#undef ZUBO_DIRECTOR_ROW

// Written without a macro, so the script name, the wrapper name, the member pointer and the
// declaration array must be kept in step by hand in both rows.
const Row kSchedulerRows[] = {
    Row{"getTimeScale", &pymirel_method<"pymirel_mirel2d_Scheduler_getTimeScale", &mirel2d::Scheduler::getTimeScale>,
        false, kScheduler_getTimeScale},
    Row{"setTimeScale", &pymirel_method<"pymirel_mirel2d_Scheduler_setTimeScale", &mirel2d::Scheduler::setTimeScale>,
        false, kScheduler_setTimeScale},
};

// Pure virtual in the declaration: calling through the member pointer still dispatches virtually,
// so the row reaches the override of the concrete timer that the script holds.
constexpr DeclaredOverload kTimer_cancel[] = {{"virtual void cancel() = 0;", ""}};
constexpr DeclaredOverload kTimer_getInterval[] = {{"float getInterval() const { return interval; }", ""}};
constexpr DeclaredOverload kTimer_setInterval[] = {{"void setInterval(float seconds) { interval = seconds; }", ""}};
// Takes three arguments in this order: the interval, the repeat count, which is unsigned, and the
// delay. Interval and delay are both in seconds.
constexpr DeclaredOverload kTimer_setupTimerWithInterval[] = {
    {"void setupTimerWithInterval(float seconds, uint32_t repeatCount, float delaySeconds);", ""}};
constexpr DeclaredOverload kTimer_trigger[] = {{"virtual void trigger() = 0;", ""}};
constexpr DeclaredOverload kTimer_update[] = {{"void update(float dt);", ""}};

// The same scheme as the director's macro, with the Timer prefix in the wrapper name, the member
// pointer and the array name. It always passes false, so it cannot describe a static method.
#define ZUBO_TIMER_ROW(NAME) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_Timer_" #NAME, &mirel2d::Timer::NAME>, false, kTimer_##NAME }

const Row kTimerRows[] = {
    ZUBO_TIMER_ROW(cancel),      ZUBO_TIMER_ROW(getInterval),
    ZUBO_TIMER_ROW(setInterval), ZUBO_TIMER_ROW(setupTimerWithInterval),
    ZUBO_TIMER_ROW(trigger),     ZUBO_TIMER_ROW(update),
};

#undef ZUBO_TIMER_ROW

// Joins each script type name to its rows. Table and rows have static storage, so views of them
// stay valid for as long as the process runs.
const CcTypeMethods kDirector[] = {
    {"Director", kDirectorRows, nullptr},
    {"Scheduler", kSchedulerRows, nullptr},
    {"Timer", kTimerRows, nullptr},
};

}  // namespace

// The way out of the unnamed namespace for all three tables. The span refers to kDirector without
// copying it, and its length comes from the array, so a type added there is included without a
// change here.
std::span<const CcTypeMethods> DirectorMethods() { return kDirector; }

}  // namespace zubo::pymirel
