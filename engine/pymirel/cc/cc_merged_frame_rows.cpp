// The scripts' view of the merged sprite frames: the installed packing manager, a plain wrapper
// without dictionary found again through the manager's script-object field.
#include <Python.h>

#include <string>

#include "engine/mirel2d/mirel/merged_sprites/packing_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::PackingSpriteFrameMgr;
using python::bind::DeclaredOverload;

PackingSpriteFrameMgr* InstalledManager() {
    return dynamic_cast<PackingSpriteFrameMgr*>(mirel2d::MergedSpriteFrameMgr::getInstance());
}

// The wrapper lives as long as a script holds it; its end clears the field, so the next call makes
// a new one. The manager is the engine's: never released here.
PyObject* MergedManagerInstance(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    mirel2d::Ref* manager = InstalledManager();
    if (manager == nullptr) {
        Py_RETURN_NONE;
    }
    PyTypeObject* type = nullptr;
    if (manager->getScriptWrapper() == nullptr) {
        type = CcType("MergedSpriteFrameMgr");
        if (type == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, "the UI module cc is not made");
            return nullptr;
        }
    }
    return python::bind::pymirel_wrap_object(manager, type);
}

// None while merging is off.
mirel2d::SpriteFrame* MergedFrame(PackingSpriteFrameMgr& manager, const std::string& name) {
    return mirel2d::MergedSpriteFrameMgr::isEnabled() ? manager.getSpriteFrameByName(name) : nullptr;
}

constexpr DeclaredOverload kMerged_getInstance[] = {{"static MergedSpriteFrameMgr* getInstance();", ""}};
constexpr DeclaredOverload kMerged_getSpriteFrame[] = {
    {"SpriteFrame* getSpriteFrameByName(const std::string& path);", "Null when merging is off."}};

const Row kMergedRows[] = {
    Row{"getInstance", &MergedManagerInstance, true, kMerged_getInstance},
    Row{"getSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_PyMirel_mirel2d_MergedSpriteFrame_getSpriteFrameByName", &MergedFrame>, false,
        kMerged_getSpriteFrame},
};

const CcTypeMethods kMergedFrames[] = {
    {"MergedSpriteFrameMgr", kMergedRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> MergedFrameMethods() { return kMergedFrames; }

}  // namespace zubo::pymirel
