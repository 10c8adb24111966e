// world.model: the round shadow and shadow switches, alpha, stencil, fog, mirror reflection, camera
// occlusion, probe lighting, light channels, instancing, post-processing, the extra techniques and the GPU
// skin cache.
#include <Python.h>

#include "engine/math3d/vector2.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_decal.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/script_vector.h"
#include "engine/render/i_material_group.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace model_rendering {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// The node flag of models a mirror reflects.
constexpr int32_t kMirrorReflectFlag = 0x2000000;
// The material controller whose alpha the scripts read and write.
constexpr uint32_t kAlphaController = 1;

// Raises and returns false in one expression, so a bool setter can write `return RaiseFalse(...)`
// and never report failure without an error set.
bool RaiseFalse(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return false;
}

// Strict switches take only True or False.
bool StrictBool(PyObject* value, bool& out) {
    // The integers 1 and 0 are refused too, although Python treats them as equal to True and
    // False. `out` is not written on failure.
    if (!PyBool_Check(value))
        return RaiseFalse(PyExc_TypeError, "a bool is required!");
    // After the check the value is one of Python's two bool objects, so comparing pointers is
    // enough.
    out = value == Py_True;
    return true;
}

// Serves the shadow_round property and also supplies the return value of add_shadow_round.
PyObject* GetShadowRound(Model& model) {
    // Outside a scene this raises, so None has one meaning for the script: the model is in a scene
    // but has no round shadow.
    if (model.GetSpaceNode() == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "model is not in scene, can't have shadow round!");
        return nullptr;
    }
    IDecalObject* decal = model.GetShadowRound();
    if (decal == nullptr)
        Py_RETURN_NONE;
    return WrapDecal(*decal);
}

// The width and length of a size tuple; false with the error raised.
bool ShadowSize(PyObject* size, Vector2& out) {
    // The type test comes first because PyTuple_GET_SIZE does no checking of its own. A list of
    // two numbers is refused.
    if (!PyTuple_Check(size) || PyTuple_GET_SIZE(size) != 2)
        return RaiseFalse(PyExc_TypeError, "a tuple with size 2 is required!");
    for (int i = 0; i < 2; ++i) {
        const double value = PyFloat_AsDouble(PyTuple_GET_ITEM(size, i));
        // -1.0 is both the error result of PyFloat_AsDouble and a value a script may pass, so the
        // pending error decides. If the second item fails, out.x is already written, and the
        // caller gives up without using it.
        if (value == -1.0 && PyErr_Occurred())
            return false;
        (i == 0 ? out.x : out.y) = static_cast<float>(value);
    }
    return true;
}

// The shadow takes its size; its shape, bone and light direction are the model's own.
PyObject* AddShadowRound(Model& model, unsigned char, PyObject* size, PyObject* bone, PyObject* lightDir) {
    Vector2 across;
    // An omitted size arrives as null from the row's default and an explicit None as Py_None; both
    // mean that no size was given.
    const bool sized = size != nullptr && size != Py_None;
    if (sized && !ShadowSize(size, across))
        return nullptr;
    if (bone != nullptr && bone != Py_None)
        ResolveBoneIndex(model, bone);
    // The direction is not passed on, but its type is still checked, so a wrong argument raises
    // before the shadow is added.
    if (lightDir != nullptr && lightDir != Py_None && !IsScriptVector(lightDir)) {
        PyErr_SetString(PyExc_TypeError, "a vector is required!");
        return nullptr;
    }
    // Null tells the model that the script gave no size. `across` lives on this stack frame, so
    // its address is good for this call.
    model.AddShadowRound(sized ? &across : nullptr);
    // Goes through the property's getter, so the script gets the wrapped decal, None, or the error
    // for a model outside a scene.
    return GetShadowRound(model);
}

void RemoveShadowRound(Model& model) { model.RemoveShadowRound(); }

// The cast keeps the low eight bits: 255 stays 255, while 256 becomes 0.
void SetShadowAlpha(Model& model, int light, int alpha) { model.SetShadowAlpha(light, static_cast<uint8_t>(alpha)); }

long GetShadowType(Model& model) { return static_cast<long>(model.GetShadowType()); }

bool SetShadowType(Model& model, PyObject* value) {
    const long type = PyInt_AsLong(value);
    // -1 alone is no proof of failure, since a script may pass it; only a pending error makes the
    // setter fail.
    if (type == -1 && PyErr_Occurred())
        return false;
    model.SetShadowType(static_cast<uint32_t>(type));
    return true;
}

// Null when the renderer has no material group or the group has no such controller. GetAlpha and
// SetAlpha both handle that by using the model's own alpha.
render::IMaterialController* AlphaController(Model& model) {
    render::IMaterialGroup* group = model.GetMeshRenderer().GetMaterialGroup();
    return group != nullptr ? group->GetController(kAlphaController) : nullptr;
}

long GetAlpha(Model& model) {
    render::IMaterialController* controller = AlphaController(model);
    // The controller's value wins over the model's own when both exist.
    const float alpha = controller != nullptr ? controller->GetAlpha() : model.GetAlpha();
    // Converts 0..1 to the script's 0..255 scale. The cast cuts off the fraction: 0.5 gives 127.5
    // and so 127.
    return static_cast<long>(alpha * 255.0f);
}

bool SetAlpha(Model& model, PyObject* value) {
    const long alpha = PyInt_AsLong(value);
    if (alpha == -1 && PyErr_Occurred())
        return false;
    // Dividing by 255.0 and not 255 matters: integer division would turn each value from 0 to 254
    // into 0. Here 51 becomes 0.2 and 255 becomes 1. Values outside 0 to 255 are not clamped.
    const float stored = static_cast<float>(alpha / 255.0);
    // Both places are written. The controller is what GetAlpha reads when there is one, and the
    // model's own value answers when there is none.
    if (render::IMaterialController* controller = AlphaController(model))
        controller->SetAlpha(stored);
    model.SetAlpha(stored);
    return true;
}

// The stencil pair is checked and handed on; the model keeps its stencil in the value and the params.
bool SetStencil(Model&, PyObject* value) {
    if (!PyTuple_Check(value))
        return RaiseFalse(PyExc_TypeError, "a tuple is required!");
    if (PyTuple_GET_SIZE(value) != 2)
        return RaiseFalse(PyExc_TypeError, "tuple size must be 2!");
    // The second item alone has to convert to an integer; the first is not looked at, and neither
    // is stored here.
    const long mask = PyInt_AsLong(PyTuple_GET_ITEM(value, 1));
    return !(mask == -1 && PyErr_Occurred());
}

bool SetStencilValue(Model& model, PyObject* value) {
    const long stencil = PyInt_AsLong(value);
    if (stencil == -1 && PyErr_Occurred())
        return false;
    model.SetStencilValue(static_cast<int32_t>(stencil));
    return true;
}

bool GetFogEnable(Model& model) { return model.IsFogEnabled(); }
bool SetFogEnable(Model& model, PyObject* value) {
    // Tests for the True object itself, so 1 switches the fog off and raises nothing, unlike the
    // StrictBool setters.
    model.SetFogEnable(value == Py_True);
    return true;
}

bool GetMirrorReflect(Model& model) {
    ISpaceNode* node = model.GetSpaceNode();
    // A model without a node has no flags to read and answers False; the setter raises in the same
    // situation.
    return node != nullptr && (node->GetSceneFlag() & kMirrorReflectFlag) != 0;
}

bool SetMirrorReflect(Model& model, PyObject* value) {
    bool on = false;
    // The value is checked before the scene, so a wrong type raises TypeError even when the model
    // is in no scene.
    if (!StrictBool(value, on))
        return false;
    ISpaceNode* node = model.GetSpaceNode();
    if (node == nullptr)
        return RaiseFalse(PyExc_RuntimeError, "model is not in scene!");
    // The node's flag word holds other bits too, so it is read, changed in one bit and written
    // back. From 0x1, switching on gives 0x2000001 and switching off again gives 0x1.
    const int32_t flags = node->GetSceneFlag();
    node->SetSceneFlag(on ? flags | kMirrorReflectFlag : flags & ~kMirrorReflectFlag);
    return true;
}

void SetLightChannel(Model& model, unsigned int mask) { model.SetLightChannel(static_cast<int32_t>(mask)); }
PyObject* GetLightChannel(Model& model) {
    // The mask is kept as a signed 32-bit number, so 0xFFFFFFFF is held as -1. The cast to
    // uint32_t undoes that and returns 4294967295; without it, a 64-bit long would extend the sign
    // and return a far larger number.
    return PyLong_FromUnsignedLong(static_cast<uint32_t>(model.GetLightChannel()));
}

void EnableInstancing(Model& model, unsigned char on) { model.EnableInstancing(on != 0); }
void ShowExtTechnique(Model& model, unsigned int kind, unsigned char show) { model.ShowExtTechnique(kind, show != 0); }
// Takes its arguments and does nothing, so a script that calls it runs on unchanged.
void EnableDebugDraw(Model&, unsigned char, int) {}

// A static model has no skin cache: False.
bool EnableGpuSkinCache(Model& model, unsigned char on) {
    // The cast is the test for a skinned model; it gives null for other kinds of model.
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    if (skinned == nullptr)
        return false;
    skinned->EnableGpuSkinCache(on != 0);
    return true;
}

bool IsGpuSkinning(Model& model) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    return skinned != nullptr && skinned->IsGpuSkinning();
}

void EnableShadowUpdateWithCamera(Model& model, unsigned char on) { model.EnableShadowUpdateWithCamera(on != 0); }
void EnableStaticShadow(Model& model, unsigned char on) { model.EnableStaticShadow(on != 0); }

bool GetCamAutoOcclusion(Model& model) { return model.GetCamAutoOcclusion(); }
bool SetCamAutoOcclusion(Model& model, PyObject* value) {
    bool on = false;
    // A value that is not a bool raises and leaves the current setting alone. Here 1 is an error,
    // while probe_lighting_enable below takes 1 as off.
    if (!StrictBool(value, on))
        return false;
    model.SetCamAutoOcclusion(on);
    return true;
}

bool GetProbeLightingEnable(Model& model) { return model.GetProbeLightingEnable(); }
bool SetProbeLightingEnable(Model& model, PyObject* value) {
    model.SetProbeLightingEnable(value == Py_True);
    return true;
}

bool SetProbeLightingUpdateRate(Model& model, int rate) {
    model.SetProbeLightingUpdateRate(rate);
    return true;
}

// The scene's probes at the centre of the model's world bounds; False, nothing changed, outside a scene.
bool ForceUpdateProbeLight(Model& model) {
    // Each link may be missing, so each step passes null on to the next, and the one test on
    // `services` covers a model without a node, a node without a scene and a scene without the
    // services.
    ISpaceNode* node = model.GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    IModelSceneServices* services = scene != nullptr ? scene->GetModelSceneServices() : nullptr;
    if (services == nullptr)
        return false;
    // One sample point serves the whole model, so a large model is lit by the probes at its
    // middle. The world box is used because the probes are asked for by a position in the scene.
    model.SetProbeLighting(services->GetLightProbes(model.GetWorldBox().GetCenter()));
    return true;
}

void UseNearestLight(Model& model, unsigned char on) { model.UseNearestLight(on != 0); }
bool IsUseNearestLight(Model& model) { return model.IsUseNearestLight(); }
void EnablePostProcess(Model& model, unsigned char enable, unsigned char inherit) {
    model.EnablePostProcess(enable != 0, inherit != 0);
}
bool SetPreDepthState(Model& model, unsigned char on) {
    model.SetPreDepthState(on != 0);
    return true;
}
// Answers from the last frame's drawing, so it says nothing yet about the frame being built now.
bool IsVisibleInThisFrame(Model& model) { return model.WasRenderedLastFrame(); }

// The name stays in the table, so an old script gets this explicit SystemError and not a missing
// attribute.
PyObject* Render(Model&) {
    PyErr_SetString(PyExc_SystemError, "method removed...");
    return nullptr;
}

// Values after the function pointer are the defaults of the optional arguments, in order. For
// "|bOOO" they are 1 and three nulls, which is why AddShadowRound tests size, bone and lightDir
// against null as well as None. Such a default must fit the parameter's type, hence the cast to
// unsigned char for enable_post_process.
PyMethodDef g_methods[] = {
    UnparsedTargetFunction<"render", ModelOwner, &Render>("render(): removed."),
    TargetFunction<"add_shadow_round", "|bOOO", ModelOwner, &AddShadowRound, 1, nullptr, nullptr, nullptr>(
        "add_shadow_round(elliptical=True, size=None, bone=None, light_dir=None) -> the shadow's world.decal."),
    UnparsedTargetFunction<"remove_shadow_round", ModelOwner, &RemoveShadowRound>("remove_shadow_round()"),
    TargetFunction<"set_shadow_alpha", "ii", ModelOwner, &SetShadowAlpha>(
        "set_shadow_alpha(light_idx, alpha): the round shadow's strength."),
    TargetFunction<"set_light_channel", "I", ModelOwner, &SetLightChannel>(
        "set_light_channel(light_channel): the mask of the lights that light the model."),
    UnparsedTargetFunction<"get_light_channel", ModelOwner, &GetLightChannel>("get_light_channel() -> int"),
    TargetFunction<"enable_instancing", "b", ModelOwner, &EnableInstancing>("enable_instancing(enable)"),
    TargetFunction<"show_ext_technique", "Ib", ModelOwner, &ShowExtTechnique>(
        "show_ext_technique(tech_type, show): an extra technique of the model on or off."),
    TargetFunction<"enable_debugdraw", "bi", ModelOwner, &EnableDebugDraw>("enable_debugdraw(enable, type): None."),
    TargetFunction<"enable_gpu_skin_cache", "b", ModelOwner, &EnableGpuSkinCache>(
        "enable_gpu_skin_cache(enable): True for a skinned model, False for a static one."),
    TargetFunction<"enable_shadow_update_with_camera", "b", ModelOwner, &EnableShadowUpdateWithCamera>(
        "enable_shadow_update_with_camera(enable): the model's shadow follows the camera."),
    TargetFunction<"enable_static_shadow", "b", ModelOwner, &EnableStaticShadow>(
        "enable_static_shadow(enable): the model draws into the scene's static shadow map only."),
    TargetFunction<"set_probe_lighting_update_rate", "i", ModelOwner, &SetProbeLightingUpdateRate>(
        "set_probe_lighting_update_rate(update_rate) -> True: frames between probe samples; 1 or less every frame."),
    UnparsedTargetFunction<"force_update_probe_light", ModelOwner, &ForceUpdateProbeLight>(
        "force_update_probe_light() -> bool: samples the scene's probes now; False outside a scene."),
    TargetFunction<"use_nearest_light", "b", ModelOwner, &UseNearestLight>(
        "use_nearest_light(enable): point lights sorted by distance for the model."),
    UnparsedTargetFunction<"is_use_nearest_light", ModelOwner, &IsUseNearestLight>("is_use_nearest_light() -> bool"),
    TargetFunction<"enable_post_process", "b|b", ModelOwner, &EnablePostProcess, static_cast<unsigned char>(0)>(
        "enable_post_process(enable, inherit=False): whether the model takes part in post-processing."),
    TargetFunction<"set_pre_depth_state", "b", ModelOwner, &SetPreDepthState>("set_pre_depth_state(state) -> True"),
    UnparsedTargetFunction<"is_visible_in_this_frame", ModelOwner, &IsVisibleInThisFrame>(
        "is_visible_in_this_frame() -> bool: whether the model was drawn in the last frame, in any pass."),
    kEndOfTable,
};

// A null getter makes a row write-only, as for stencil and stencil_value; a row that names no
// setter, such as shadow_round, has nothing to handle an assignment.
PyGetSetDef g_properties[] = {
    TargetProperty<"shadow_round", ModelOwner, &GetShadowRound>(
        "shadow_round (world.decal): the round shadow under the model, None for none."),
    TargetProperty<"shadow_type", ModelOwner, &GetShadowType, &SetShadowType>(
        "shadow_type (int): 0 round shadow, 1 planar shadow."),
    TargetProperty<"alpha", ModelOwner, &GetAlpha, &SetAlpha>("alpha (int): 0 to 255."),
    TargetProperty<"stencil", ModelOwner, nullptr, &SetStencil>("stencil ((enable, mask)): write only."),
    TargetProperty<"stencil_value", ModelOwner, nullptr, &SetStencilValue>(
        "stencil_value (int): the stencil bits the model writes; write only."),
    TargetProperty<"fog_enable", ModelOwner, &GetFogEnable, &SetFogEnable>(
        "fog_enable (bool): the scene's fog on the model; only True switches it on."),
    TargetProperty<"mirror_reflect", ModelOwner, &GetMirrorReflect, &SetMirrorReflect>(
        "mirror_reflect (bool): mirrors show the model; needs the scene."),
    TargetProperty<"is_gpu_skinning", ModelOwner, &IsGpuSkinning>("is_gpu_skinning (bool)"),
    TargetProperty<"cam_auto_occlusion", ModelOwner, &GetCamAutoOcclusion, &SetCamAutoOcclusion>(
        "cam_auto_occlusion (bool): the model hides while the camera stands in it."),
    TargetProperty<"probe_lighting_enable", ModelOwner, &GetProbeLightingEnable, &SetProbeLightingEnable>(
        "probe_lighting_enable (bool): the scene's light probes light the model; only True switches it on."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_rendering

// The table is static and carries no count, so readers depend on its last row, kEndOfTable.
const PyMethodDef* ModelRenderingMethods() { return model_rendering::g_methods; }
// The property table works the same way, with kEndOfProperties as its end.
const PyGetSetDef* ModelRenderingProperties() { return model_rendering::g_properties; }

}  // namespace zubo::world
