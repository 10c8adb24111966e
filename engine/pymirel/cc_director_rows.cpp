// The director's rows that run scenes, and the scheduler's time scale.
#include <Python.h>

#include <cstdint>

#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/pymirel/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

// The director is no counted object: its one wrapper is kept here for the life of the process.
PyObject* ResultOf<mirel2d::Director*>::To(mirel2d::Director* director) {
    // Shared by all calls and null until the first wrapper has been made. Nothing here locks it.
    static PyObject* wrapper = nullptr;
    // A null director becomes None and leaves a wrapper made earlier untouched.
    if (director == nullptr) {
        Py_RETURN_NONE;
    }
    if (wrapper == nullptr) {
        PyTypeObject* type = TypeOf<mirel2d::Director>();
        // Calls the type's allocator directly, so no `__init__` runs and no script arguments are
        // involved.
        wrapper = type->tp_new(type, nullptr, nullptr);
        // The error set by the allocator goes on to the caller. The static is still null, so the
        // next call tries again.
        if (wrapper == nullptr) {
            return nullptr;
        }
    }
    // Written on every call, not just the first: as there is one wrapper, references that scripts
    // already hold follow the pointer too.
    reinterpret_cast<pymirel_object*>(wrapper)->cobj = director;
    // The static keeps the reference from creation and the caller gets one of its own. On the
    // first call the count goes from 1 to 2, and when the script lets go it falls back to 1, so
    // the wrapper is not destroyed.
    Py_INCREF(wrapper);
    return wrapper;
}

namespace {

using python::bind::DeclaredOverload;

// The draw calls the statistics last showed, as a long.
PyObject* RenderBatch(PyObject* self, PyObject* args) {
    // Written by hand to fix the result type as a long. Self is checked before the arguments, so a
    // wrapper without a native director reports that first, even when the arguments are wrong as
    // well.
    mirel2d::Director* director = NativeOf<mirel2d::Director>(self);
    if (director == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_Director_getRenderBatch");
    }
    // The empty format accepts no arguments; passing one sets a TypeError and the call returns
    // null.
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    // The count is a `uint32_t`, which an unsigned long holds in full, so large values do not turn
    // negative.
    return PyLong_FromUnsignedLong(director->getRenderBatch());
}

// Declaration texts with optional notes, kept in step with the toolkit by hand. The names must be
// `kDirector_` plus the method, as the row macro pastes them.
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
// Still used although the method is wrapped by hand: the text describes the native declaration,
// and the row below names this array directly.
constexpr DeclaredOverload kDirector_getRenderBatch[] = {
    {"uint32_t getRenderBatch() const { return renderBatchCount; }", "The draw calls the statistics last showed."}};
constexpr DeclaredOverload kScheduler_getTimeScale[] = {{"float getTimeScale() const { return timeScale; }", ""}};
constexpr DeclaredOverload kScheduler_setTimeScale[] = {{"void setTimeScale(float scale) { timeScale = scale; }", ""}};

// Makes an instance row from one name, so `popScene` gives "popScene",
// "pymirel_mirel2d_Director_popScene", `&mirel2d::Director::popScene` and `kDirector_popScene`.
// Static methods do not fit, as the flag is fixed to false.
#define ZUBO_DIRECTOR_ROW(NAME)                                                                                        \
    Row {                                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_Director_" #NAME, &mirel2d::Director::NAME>, false, kDirector_##NAME \
    }

// Two rows are written out. `getInstance` is static and needs the "_static" name and the true
// flag; its result goes through the `ResultOf` conversion above, as a `Director*` does.
// `getRenderBatch` points at the handwritten `RenderBatch`, which carries its wrapper name inside
// itself.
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
};

#undef ZUBO_DIRECTOR_ROW

// Spelled out in full because the macro above builds names and members for the director alone.
const Row kSchedulerRows[] = {
    Row{"getTimeScale", &pymirel_method<"pymirel_mirel2d_Scheduler_getTimeScale", &mirel2d::Scheduler::getTimeScale>,
        false, kScheduler_getTimeScale},
    Row{"setTimeScale", &pymirel_method<"pymirel_mirel2d_Scheduler_setTimeScale", &mirel2d::Scheduler::setTimeScale>,
        false, kScheduler_setTimeScale},
};

// One entry for each script type, so this one table serves two types. The names are matched as
// text and must be kept equal to the types' names.
const CcTypeMethods kDirector[] = {
    {"Director", kDirectorRows, nullptr},
    {"Scheduler", kSchedulerRows, nullptr},
};

}  // namespace

// A view of static storage: nothing is copied and the caller has nothing to free.
std::span<const CcTypeMethods> DirectorMethods() { return kDirector; }

}  // namespace zubo::pymirel
