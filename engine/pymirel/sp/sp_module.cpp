#include "engine/pymirel/sp/sp_module.h"

#include <functional>
#include <string>

#include "engine/mirel2d/spine/animation.h"
#include "engine/mirel2d/spine/animation_state.h"
#include "engine/mirel2d/spine/nodes/skeleton_animation.h"
#include "engine/mirel2d/spine/nodes/skeleton_renderer.h"
#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"
#include "engine/pymirel/pymirel_types.h"
#include "engine/pymirel/sp/sp_track_entry.h"
#include "engine/python/bind/module.h"

namespace zubo::pymirel {

// The listeners' parameters; their conversion texts are the bindings' own.
template <int Kind>
struct EntryListener {
    std::function<void(spine::TrackEntry*)> function;
};
using StartOrEndListener = EntryListener<1>;
using CompleteListener = EntryListener<2>;

template <int Kind>
struct ArgumentOf<EntryListener<Kind>> {
    using Stored = EntryListener<Kind>;
    static const char* Text() { return Kind == 1 ? "std::function<void (int)>" : "std::function<void (int, int)>"; }
    static bool From(PyObject* object, Stored& out) {
        if (PyCallable_Check(object) == 0) {
            return false;
        }
        out.function = Callback<void(spine::TrackEntry*)>::Make(object);
        return true;
    }
};

// No track entry can come from a script.
struct ScriptTrackEntry {};

template <>
struct ArgumentOf<ScriptTrackEntry> : Unconverted<ScriptTrackEntry> {
    static const char* Text() { return "spTrackEntry*"; }
};

namespace {

using python::bind::DeclaredOverload;
using spine::SkeletonAnimation;
using spine::SkeletonRenderer;

PyTypeObject g_skeletonRendererType{};
PyTypeObject g_skeletonAnimationType{};

// The second form takes a runtime atlas, which no script can give: it never fits.
PyObject* SkeletonAtlasNeverFits(PyObject*, PyObject* args, bool* handled) {
    PyObject* ignored[3] = {};
    *handled = false;
    if (PyArg_ParseTuple(args, "OO|O", &ignored[0], &ignored[1], &ignored[2]) == 0) {
        PyErr_Clear();
    }
    return nullptr;
}

// The runtime skeleton stays with the node: the row answers None.
void SkeletonGetSkeleton(SkeletonRenderer& node) { node.getSkeleton(); }
bool SkeletonSetSkin(SkeletonRenderer& node, const std::string& name) { return node.setSkin(name); }
// The entries stay the animation's: scripts get None.
void SkeletonSetAnimation(SkeletonAnimation& node, int32_t track, const std::string& name, bool loop) {
    node.setAnimation(track, name, loop);
}
void SkeletonAddAnimation(SkeletonAnimation& node, int32_t track, const std::string& name, bool loop, float delay) {
    node.addAnimation(track, name, loop, delay);
}
void SkeletonClearTrack(SkeletonAnimation& node, int32_t track) { node.clearTrack(track); }
void SkeletonSetStartListener(SkeletonAnimation& node, StartOrEndListener listener) {
    node.setStartListener(listener.function);
}
void SkeletonSetEndListener(SkeletonAnimation& node, StartOrEndListener listener) {
    node.setEndListener(listener.function);
}
void SkeletonSetCompleteListener(SkeletonAnimation& node, CompleteListener listener) {
    node.setCompleteListener(listener.function);
}
void SkeletonSetTrackListener(SkeletonAnimation&, ScriptTrackEntry, ScriptTrackEntry) {}

constexpr DeclaredOverload kRenderer_createWithFile[] = {
    {"static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, "
     "float scale = 1);",
     ""},
    {"static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale = 1);",
     ""}};
constexpr DeclaredOverload kRenderer_createWithFileData[] = {
    {"static SkeletonRenderer* createWithFileData(const char* skeletonFile, const char* atlasFile, float scale = 1);",
     ""}};
constexpr DeclaredOverload kRenderer_setTimeScale[] = {{"void setTimeScale(float value) { timeScale = value; }", ""}};
constexpr DeclaredOverload kRenderer_getTimeScale[] = {{"float getTimeScale() const { return timeScale; }", ""}};
constexpr DeclaredOverload kRenderer_setDebugSlotsEnabled[] = {
    {"void setDebugSlotsEnabled(bool value) { debugSlots = value; }", ""}};
constexpr DeclaredOverload kRenderer_getDebugSlotsEnabled[] = {
    {"bool getDebugSlotsEnabled() const { return debugSlots; }", ""}};
constexpr DeclaredOverload kRenderer_setDebugBonesEnabled[] = {
    {"void setDebugBonesEnabled(bool value) { debugBones = value; }", ""}};
constexpr DeclaredOverload kRenderer_getDebugBonesEnabled[] = {
    {"bool getDebugBonesEnabled() const { return debugBones; }", ""}};
constexpr DeclaredOverload kRenderer_setBonesToSetupPose[] = {{"void setBonesToSetupPose();", ""}};
constexpr DeclaredOverload kRenderer_setSlotsToSetupPose[] = {{"void setSlotsToSetupPose();", ""}};
constexpr DeclaredOverload kRenderer_setToSetupPose[] = {{"void setToSetupPose();", ""}};
constexpr DeclaredOverload kRenderer_setSkin[] = {{"bool setSkin(const std::string& skinName);", ""}};
constexpr DeclaredOverload kRenderer_setOpacityModifyRGB[] = {
    {"void setOpacityModifyRGB(bool value) override { premultipliedAlpha = value; }", ""}};
constexpr DeclaredOverload kRenderer_isOpacityModifyRGB[] = {
    {"bool isOpacityModifyRGB() const override { return premultipliedAlpha; }", ""}};
constexpr DeclaredOverload kRenderer_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }", ""}};
constexpr DeclaredOverload kRenderer_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const override { return blendFunc; }", ""}};
constexpr DeclaredOverload kRenderer_setBlendModeOptimized[] = {
    {"void setBlendModeOptimized(bool value) { blendModeOptimized = value; }", ""}};
constexpr DeclaredOverload kRenderer_setOptFlags[] = {{"void setOptFlags(int32_t value);", ""}};
constexpr DeclaredOverload kRenderer_getOptFlags[] = {{"int32_t getOptFlags() const;", ""}};
constexpr DeclaredOverload kRenderer_getSkeleton[] = {
    {"Skeleton* getSkeleton() const { return skeleton; }", "The runtime skeleton stays with the node."}};
constexpr DeclaredOverload kRenderer_containsPoint[] = {
    {"int32_t containsPoint(const std::string& name, float x, float y) const;", "No hit test: always 0."}};

#define ZUBO_SP_RENDERER_ROW(NAME)                                                                                 \
    Row {                                                                                                          \
#NAME, &pymirel_method < "pymirel_mirel2d_spine_SkeletonRenderer_" #NAME, &SkeletonRenderer::NAME>, false, \
            kRenderer_##NAME                                                                                       \
    }

const Row kSkeletonRendererRows[] = {
    Row{"createWithFile",
        &pymirel_dispatcher<"pymirel_mirel2d_spine_SkeletonRenderer_createWithFile_static",
                            &pymirel_overload<"pymirel_mirel2d_spine_SkeletonRenderer_createWithFile_static",
                                              &SkeletonRenderer::createWithFile, Real(1.0f)>,
                            &SkeletonAtlasNeverFits>,
        true, kRenderer_createWithFile},
    Row{"createWithFileData",
        &pymirel_method<"pymirel_mirel2d_spine_SkeletonRenderer_createWithFileData_static",
                        &SkeletonRenderer::createWithFileData, Real(1.0f)>,
        true, kRenderer_createWithFileData},
    ZUBO_SP_RENDERER_ROW(setTimeScale),
    ZUBO_SP_RENDERER_ROW(getTimeScale),
    ZUBO_SP_RENDERER_ROW(setDebugSlotsEnabled),
    ZUBO_SP_RENDERER_ROW(getDebugSlotsEnabled),
    ZUBO_SP_RENDERER_ROW(setDebugBonesEnabled),
    ZUBO_SP_RENDERER_ROW(getDebugBonesEnabled),
    ZUBO_SP_RENDERER_ROW(setBonesToSetupPose),
    ZUBO_SP_RENDERER_ROW(setSlotsToSetupPose),
    ZUBO_SP_RENDERER_ROW(setToSetupPose),
    Row{"setSkin", &pymirel_method<"pymirel_mirel2d_spine_SkeletonRenderer_setSkin", &SkeletonSetSkin>, false,
        kRenderer_setSkin},
    ZUBO_SP_RENDERER_ROW(setOpacityModifyRGB),
    ZUBO_SP_RENDERER_ROW(isOpacityModifyRGB),
    ZUBO_SP_RENDERER_ROW(setBlendFunc),
    ZUBO_SP_RENDERER_ROW(getBlendFunc),
    ZUBO_SP_RENDERER_ROW(setBlendModeOptimized),
    ZUBO_SP_RENDERER_ROW(setOptFlags),
    ZUBO_SP_RENDERER_ROW(getOptFlags),
    Row{"getSkeleton", &pymirel_method<"pymirel_mirel2d_spine_SkeletonRenderer_getSkeleton", &SkeletonGetSkeleton>,
        false, kRenderer_getSkeleton},
    ZUBO_SP_RENDERER_ROW(containsPoint),
};

#undef ZUBO_SP_RENDERER_ROW

constexpr DeclaredOverload kAnimation_createWithFile[] = {
    {"static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, "
     "float scale = 1);",
     ""},
    {"static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale = 1);",
     ""}};
constexpr DeclaredOverload kAnimation_createWithBinaryFile[] = {
    {"static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonBinaryFile, const std::string& "
     "atlasFile, float scale = 1);",
     ""}};
constexpr DeclaredOverload kAnimation_setAnimation[] = {
    {"spTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);", ""}};
constexpr DeclaredOverload kAnimation_addAnimation[] = {
    {"spTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);", ""}};
constexpr DeclaredOverload kAnimation_setMix[] = {
    {"void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);", ""}};
constexpr DeclaredOverload kAnimation_clearTrack[] = {{"void clearTrack(int trackIndex = 0);", ""}};
constexpr DeclaredOverload kAnimation_clearTracks[] = {{"void clearTracks();", ""}};
constexpr DeclaredOverload kAnimation_setStartListener[] = {
    {"void setStartListener(const StartListener& listener);", ""}};
constexpr DeclaredOverload kAnimation_setEndListener[] = {{"void setEndListener(const EndListener& listener);", ""}};
constexpr DeclaredOverload kAnimation_setCompleteListener[] = {
    {"void setCompleteListener(const CompleteListener& listener);", ""}};
constexpr DeclaredOverload kAnimation_setTrackStartListener[] = {
    {"void setTrackStartListener(spTrackEntry* entry, const StartListener& listener);", ""}};
constexpr DeclaredOverload kAnimation_setTrackEndListener[] = {
    {"void setTrackEndListener(spTrackEntry* entry, const EndListener& listener);", ""}};
constexpr DeclaredOverload kAnimation_setTrackCompleteListener[] = {
    {"void setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener);", ""}};

#define ZUBO_SP_ANIMATION_ROW(NAME, FN) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_spine_SkeletonAnimation_" #NAME, FN>, false, kAnimation_##NAME }

const Row kSkeletonAnimationRows[] = {
    Row{"createWithFile",
        &pymirel_dispatcher<"pymirel_mirel2d_spine_SkeletonAnimation_createWithFile_static",
                            &pymirel_overload<"pymirel_mirel2d_spine_SkeletonAnimation_createWithFile_static",
                                              &SkeletonAnimation::createWithFile, Real(1.0f)>,
                            &SkeletonAtlasNeverFits>,
        true, kAnimation_createWithFile},
    Row{"createWithBinaryFile",
        &pymirel_method<"pymirel_mirel2d_spine_SkeletonAnimation_createWithBinaryFile_static",
                        &SkeletonAnimation::createWithBinaryFile, Real(1.0f)>,
        true, kAnimation_createWithBinaryFile},
    ZUBO_SP_ANIMATION_ROW(setAnimation, &SkeletonSetAnimation),
    Row{"addAnimation",
        &pymirel_method<"pymirel_mirel2d_spine_SkeletonAnimation_addAnimation", &SkeletonAddAnimation, Real(0.0f)>,
        false, kAnimation_addAnimation},
    ZUBO_SP_ANIMATION_ROW(setMix, &SkeletonAnimation::setMix),
    ZUBO_SP_ANIMATION_ROW(clearTrack, &SkeletonClearTrack),
    ZUBO_SP_ANIMATION_ROW(clearTracks, &SkeletonAnimation::clearTracks),
    ZUBO_SP_ANIMATION_ROW(setStartListener, &SkeletonSetStartListener),
    ZUBO_SP_ANIMATION_ROW(setEndListener, &SkeletonSetEndListener),
    ZUBO_SP_ANIMATION_ROW(setCompleteListener, &SkeletonSetCompleteListener),
    ZUBO_SP_ANIMATION_ROW(setTrackStartListener, &SkeletonSetTrackListener),
    ZUBO_SP_ANIMATION_ROW(setTrackEndListener, &SkeletonSetTrackListener),
    ZUBO_SP_ANIMATION_ROW(setTrackCompleteListener, &SkeletonSetTrackListener),
};

#undef ZUBO_SP_ANIMATION_ROW

constexpr python::bind::IntConstant kSkeletonConstants[] = {
    {"NODE_FLAGS_TRANSFORM_DIRTY", 1}, {"NODE_FLAGS_CONTENT_SIZE_DIRTY", 2}, {"NODE_FLAGS_DIRTY_MASK", 3},
    {"NODE_FLAGS_RENDER_AS_3D", 8},    {"NODE_TOUCHEVENTTYPE_BEGAN", 0},     {"NODE_TOUCHEVENTTYPE_MOVED", 1},
    {"NODE_TOUCHEVENTTYPE_ENDED", 2},  {"NODE_TOUCHEVENTTYPE_CANCELED", 3},
};

void AddSkeletonType(PyObject* module, PyTypeObject& type, const char* name, const char* qualifiedName,
                     PyTypeObject* base, std::span<const Row> rows, const std::string& runTimeName) {
    python::bind::UiTypeSpec spec{
        .name = name,
        .qualifiedName = qualifiedName,
        .layout = python::bind::UiLayout::kObject,
        .base = base,
    };
    if ((type.tp_flags & Py_TPFLAGS_READY) == 0) {
        spec.methods = BuildMethodTable(rows);
    }
    DeclareType(runTimeName, &type);
    python::bind::pymirel_add_type(module, type, spec, runTimeName.c_str());
}

}  // namespace

void pymirel_init_sp(PyObject* parent) {
    PyObject* module = Py_InitModule4("sp", nullptr, "Mirel2d UI System: sp", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    static const std::string rendererName = RunTimeName(typeid(SkeletonRenderer));
    static const std::string animationName = RunTimeName(typeid(SkeletonAnimation));
    AddSkeletonType(module, g_skeletonRendererType, "SkeletonRenderer", "sp.SkeletonRenderer", CcType("Node"),
                    kSkeletonRendererRows, rendererName);
    AddSkeletonType(module, g_skeletonAnimationType, "SkeletonAnimation", "sp.SkeletonAnimation",
                    &g_skeletonRendererType, kSkeletonAnimationRows, animationName);
    python::bind::AddIntConstants(module, kSkeletonConstants);
    PyModule_AddStringConstant(module, "VERSION", "3.6.53");
    if (parent != nullptr) {
        Py_INCREF(module);
        PyModule_AddObject(parent, "sp", module);
    }
}

}  // namespace zubo::pymirel
