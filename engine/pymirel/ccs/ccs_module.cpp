/*
 * Builds the script module ccs from one constant table of types. pymirel_init_ccs walks the table
 * in order, works out a type's names, base and layout, gathers its methods by name from the row
 * families, and passes the lot to AddModuleType; FinishModule then takes the constants and the
 * parent. The type objects sit in a second array that shares the table's index, which is how
 * CcsType turns a name into a type. Bases inside ccs go through that same lookup during the loop.
 */
#include "engine/pymirel/ccs/ccs_module.h"

#include <array>
#include <cstring>
#include <new>
#include <string>

#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/ccs/ccs_constants.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/module_types.h"
#include "engine/pymirel/pymirel_types.h"
#include "engine/python/bind/ui_objects.h"

namespace zubo::pymirel {
namespace {

using python::bind::UiLayout;

// Picks the C++ prefix of a type's run-time name: the kTimeline row Frame becomes
// mirelstudio::timeline::Frame, the kStudio row Bone becomes mirelstudio::Bone.
enum Namespace { kStudio, kTimeline };

// A type of `ccs`: its base, a type of `cc` or of `ccs` itself (null for none), and the namespace
// of the class it wraps.
struct CcsTypeRow {
    const char* name;
    // No row sets both ccBase and ccsBase; pymirel_init_ccs asks ccBase first, so a ccsBase beside
    // it would be ignored.
    const char* ccBase;
    const char* ccsBase;
    UiLayout layout;
    Namespace nameSpace;
};

// In the order they are made; a base comes before the types on it.
constexpr std::array<CcsTypeRow, 58> kCcsTypes = {{
    {"ActionTimelineNode", "Node", nullptr, UiLayout::kObject, kTimeline},
    {"ProcessBase", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ActionFrame", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ActionRotationFrame", nullptr, "ActionFrame", UiLayout::kObject, kStudio},
    {"Frame", "Ref", nullptr, UiLayout::kObject, kTimeline},
    {"ScaleFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"Tween", nullptr, "ProcessBase", UiLayout::kObject, kStudio},
    {"ContourData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ComAudio", "Component", nullptr, UiLayout::kObject, kStudio},
    {"TextureFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"InnerActionFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"ActionTimelineData", "Ref", nullptr, UiLayout::kObject, kTimeline},
    {"DisplayData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ArmatureDisplayData", nullptr, "DisplayData", UiLayout::kObject, kStudio},
    {"MovementData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ArmatureDataManager", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ColorFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"BatchNode", "Node", nullptr, UiLayout::kObject, kStudio},
    {"AnimationInfo", nullptr, nullptr, UiLayout::kValue, kTimeline},
    {"BaseData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"FrameData", nullptr, "BaseData", UiLayout::kObject, kStudio},
    {"Timeline", "Ref", nullptr, UiLayout::kObject, kTimeline},
    {"ComController", "Component", nullptr, UiLayout::kObject, kStudio},
    {"BoneData", nullptr, "BaseData", UiLayout::kObject, kStudio},
    {"ComRender", "Component", nullptr, UiLayout::kObject, kStudio},
    {"ActionTimeline", "Action", nullptr, UiLayout::kObject, kTimeline},
    {"SkewFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"RotationSkewFrame", nullptr, "SkewFrame", UiLayout::kObject, kTimeline},
    {"ParticleDisplayData", nullptr, "DisplayData", UiLayout::kObject, kStudio},
    {"ActionFadeFrame", nullptr, "ActionFrame", UiLayout::kObject, kStudio},
    {"PositionFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"RotationFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"ArmatureData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ActionObject", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"Skin", "Sprite", nullptr, UiLayout::kObject, kStudio},
    {"MovementBoneData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"EventFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"DisplayManager", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"GUIReader", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ArmatureAnimation", nullptr, "ProcessBase", UiLayout::kObject, kStudio},
    {"Armature", "Node", nullptr, UiLayout::kObject, kStudio},
    {"SpriteDisplayData", nullptr, "DisplayData", UiLayout::kObject, kStudio},
    {"ActionManagerEx", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"Bone", "Node", nullptr, UiLayout::kObject, kStudio},
    {"ZOrderFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"ActionTintFrame", nullptr, "ActionFrame", UiLayout::kObject, kStudio},
    {"TextureData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ActionMoveFrame", nullptr, "ActionFrame", UiLayout::kObject, kStudio},
    {"SceneReader", nullptr, nullptr, UiLayout::kPlain, kStudio},
    {"VisibleFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"ActionTimelineCache", nullptr, nullptr, UiLayout::kPlain, kTimeline},
    {"AlphaFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"AnimationData", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"ActionNode", "Ref", nullptr, UiLayout::kObject, kStudio},
    {"AnchorPointFrame", nullptr, "Frame", UiLayout::kObject, kTimeline},
    {"ActionScaleFrame", nullptr, "ActionFrame", UiLayout::kObject, kStudio},
    {"RelativeData", nullptr, nullptr, UiLayout::kPlain, kStudio},
    {"ComAttribute", "Component", nullptr, UiLayout::kObject, kStudio},
}};

// Slot i belongs to row i of kCcsTypes. The array starts zeroed and is never deleted, so a type's
// address holds from the first call to the end of the process.
std::array<PyTypeObject, kCcsTypes.size()>& CcsTypeObjects() {
    static auto* types = new std::array<PyTypeObject, kCcsTypes.size()>();
    return *types;
}

using AnimationInfoObject = python::bind::pymirel_value_object<mirelstudio::timeline::AnimationInfo>;

// A named range is no script's to make: it comes from a timeline.
int RefuseAnimationInfo(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_RuntimeError, "Use AnimationInfo::create() instead");
    // Returning -1 with an exception set is how a Python init function reports failure.
    return -1;
}

// Every wrapper holds a constructed range, also one made by the allocator alone, and gives its
// name back when it goes.
PyObject* NewAnimationInfo(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* made = type->tp_alloc(type, 0);
    if (made != nullptr) {
        // tp_alloc gives zeroed bytes, not a live C++ object. The range is constructed in place so
        // that DeallocAnimationInfo has a valid object to destroy; a failed allocation skips this
        // and returns null with Python's error set.
        new (&reinterpret_cast<AnimationInfoObject*>(made)->value) mirelstudio::timeline::AnimationInfo();
    }
    return made;
}

void DeallocAnimationInfo(PyObject* self) {
    // tp_free releases only the memory, so the range's destructor has to run first.
    reinterpret_cast<AnimationInfoObject*>(self)->value.~AnimationInfo();
    Py_TYPE(self)->tp_free(self);
}

}  // namespace

// Matches the exact name and returns the slot's address whether or not pymirel_init_ccs has filled
// it yet, so the type is fit for use only once its row has been processed.
PyTypeObject* CcsType(const char* name) {
    for (size_t i = 0; i < kCcsTypes.size(); ++i) {
        if (std::strcmp(kCcsTypes[i].name, name) == 0) {
            return &CcsTypeObjects()[i];
        }
    }
    return nullptr;
}

void pymirel_init_ccs(PyObject* parent) {
    PyObject* module = Py_InitModule4("ccs", nullptr, "Mirel2d UI System: ccs", nullptr, PYTHON_API_VERSION);
    // The exception Python set stays pending for the caller, and the parent is left untouched.
    if (module == nullptr) {
        return;
    }
    // Made once: the type objects keep pointing at them.
    static std::array<std::string, kCcsTypes.size()> qualifiedNames;
    static std::array<std::string, kCcsTypes.size()> runTimeNames;
    for (size_t i = 0; i < kCcsTypes.size(); ++i) {
        const CcsTypeRow& row = kCcsTypes[i];
        // A qualified name is never empty once set, so a second run leaves both strings alone and
        // pointers taken from c_str stay valid. Row 0 yields ccs.ActionTimelineNode and
        // mirelstudio::timeline::ActionTimelineNode.
        if (qualifiedNames[i].empty()) {
            qualifiedNames[i] = std::string("ccs.") + row.name;
            runTimeNames[i] =
                std::string(row.nameSpace == kTimeline ? "mirelstudio::timeline::" : "mirelstudio::") + row.name;
        }
        // ScaleFrame has no ccBase, so its base is the Frame slot, filled earlier in this loop;
        // SceneReader has neither and gets null.
        python::bind::UiTypeSpec spec{
            .name = row.name,
            .qualifiedName = qualifiedNames[i].c_str(),
            .layout = row.layout,
            .base = row.ccBase != nullptr    ? CcType(row.ccBase)
                    : row.ccsBase != nullptr ? CcsType(row.ccsBase)
                                             : nullptr,
        };
        // AnimationInfo is the one kValue row, and the size and three functions below are its own.
        // A second value type would need its own set chosen here.
        if (row.layout == UiLayout::kValue) {
            spec.basicSize = sizeof(AnimationInfoObject);
            spec.valueInit = &RefuseAnimationInfo;
            spec.valueNew = &NewAnimationInfo;
            spec.valueDealloc = &DeallocAnimationInfo;
        }
        // The method families are searched by script name, so a CcTypeMethods entry has to spell
        // its type just as kCcsTypes does.
        AddModuleType(
            module, CcsTypeObjects()[i], spec, runTimeNames[i],
            FindTypeMethods({TimelineMethods(), FrameMethods(), ArmatureMethods(), ArmatureDataMethods(),
                             StudioActionMethods(), GUIReaderMethods(), ComponentMethods(), SceneReaderMethods()},
                            row.name));
    }
    FinishModule(module, kCcsConstants, parent, "ccs");
}

}  // namespace zubo::pymirel
