// world.scene: reading the fog back, the default radiance and ambient colour, the background, post-process
// and height-map files, the music areas, the convex range, the vegetation and occlusion settings, the baked
// light, the script objects' and the renderer's transpose switches, and the rows kept for old scripts.
#include <Python.h>

#include <array>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/color_f.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/script_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/script_vector.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/decal_mgr.h"
#include "engine/world/objects/sim_ui_mgr.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_environment.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// The fog as set_fog takes it: the mode twice (the scene keeps no type), the colour, then the twelve values.
PyObject* GetFog(Scene& scene) {
    // The local block receives the scene's whole fog state, and the tuple is then built from its
    // fields, so what the script gets is a snapshot: later fog changes do not reach a tuple it
    // already holds.
    FogInfo fog;
    scene.GetFogBlock(fog);
    // The format and the arguments must stay in step, as the compiler does not match them: two
    // ints, one object and twelve doubles make fifteen items. "N" hands the new long's reference
    // to the tuple, where "O" would add one and leak it. The colour goes through an unsigned long
    // so that a high alpha stays positive: 0xFF000000 reads as 4278190080, not as a negative int.
    return Py_BuildValue("(iiNdddddddddddd)", fog.type, fog.type, PyLong_FromUnsignedLong(fog.color.saved.Pack()),
                         double{fog.starts[0]}, double{fog.end}, double{fog.density}, double{fog.heights[0]},
                         double{fog.custom1}, double{fog.shaderDensity}, double{fog.custom2}, double{fog.custom3},
                         double{fog.custom4}, double{fog.exponent}, double{fog.maxValue}, double{fog.lastValue});
}

// The block keeps the sky fog in the shaders' order (a, c, b, d); the script reads it as it set it.
PyObject* GetSkyFog(Scene& scene) {
    // Swapping the two middle values is its own inverse, so the same reordering serves for writing
    // and for reading.
    FogInfo fog;
    scene.GetFogBlock(fog);
    // Indices 0, 2, 1, 3 undo the stored order. A script that set (1, 2, 3, 4) has 1, 3, 2, 4 in
    // the block, and reading slots 0, 2, 1, 3 gives 1, 2, 3, 4 again. Reading the slots straight
    // through would swap the density and the decay.
    return Py_BuildValue("(dddd)", double{fog.skyFog[0]}, double{fog.skyFog[2]}, double{fog.skyFog[1]},
                         double{fog.skyFog[3]});
}

// The six colours go on as one braced list, in the order of the parameters: the positive side of
// an axis before its negative one. As they all share one type, a swapped pair would still compile
// and merely light the scene from the wrong side.
void SetDefaultRadiance(Scene& scene, unsigned int px, unsigned int nx, unsigned int py, unsigned int ny,
                        unsigned int pz, unsigned int nz) {
    scene.SetDefaultRadiance({px, nx, py, ny, pz, nz});
}

// Still does its work besides warning: it sets the same blend as the ambient_color property, so a
// value set here can be read back there. The warning is logged at each call, which a script
// calling this per frame will notice in its log.
void SetAmbientLight(Scene& scene, unsigned int color) {
    scene.GetAmbientBlend().Set(color);
    common::LogWarning("scene.set_ambient_light() will be abandoned, please call scene.ambient_color instead");
}

// As the other colour properties read: an int however high the alpha.
long GetAmbientColor(Scene& scene) { return static_cast<long>(scene.GetAmbientBlend().saved.Pack()); }

// An ARGB colour of a property: an int or long, its low 32 bits; false with the error raised otherwise.
bool ReadArgb(PyObject* value, uint32_t& out) {
    // A float is refused rather than cut to a whole number. A bool passes, since Python's bool
    // derives from int: True reads as colour 1. The check stands before the write to out, so a
    // value of the wrong type leaves the caller's variable as it was.
    if (!PyInt_Check(value) && !PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an integer is required");
        return false;
    }
    // The two integer types need their own reads. A plain int fits a long, and a negative one
    // wraps to its bit pattern: -16777216 gives 0xFF000000. The mask call takes a long's low bits
    // without an overflow error, however large the number is.
    const unsigned long color =
        PyInt_Check(value) ? static_cast<unsigned long>(PyInt_AsLong(value)) : PyLong_AsUnsignedLongMask(value);
    // Where unsigned long has 64 bits, this cast drops the upper half: 0x1FF112233 becomes
    // 0xFF112233.
    out = static_cast<uint32_t>(color);
    // Success is judged by the error state and not by the number, because 0xFFFFFFFF, opaque
    // white, is a valid colour and has the same low bits as the -1 that Python's conversions
    // return on failure.
    return PyErr_Occurred() == nullptr;
}

// Reads into a local first, so the blend's Set is reached with a converted colour or not at all.
// Returning false means that a Python error is already raised, which is the rule for the property
// setters here.
bool SetAmbientColor(Scene& scene, PyObject* value) {
    uint32_t color = 0;
    if (!ReadArgb(value, color))
        return false;
    scene.GetAmbientBlend().Set(color);
    return true;
}

// Where long has 32 bits, a colour with a high alpha reads as negative: 0xFF000000 gives
// -16777216, against 4278190080 with 64 bits. Both forms can be assigned back, as ReadArgb reduces
// them to the same 32 bits.
long GetBackgroundColor(Scene& scene) { return static_cast<long>(scene.GetEnvironment().backgroundColor); }

// Unlike the ambient colour there is no blend to go through: ReadArgb writes straight into the
// environment's field. This relies on its type check coming before the write, so that assigning a
// string, for example, raises TypeError and leaves the old colour in place.
bool SetBackgroundColor(Scene& scene, PyObject* value) {
    return ReadArgb(value, scene.GetEnvironment().backgroundColor);
}

// A scene switch that takes only a bool, refused with the message otherwise.
template <void (Scene::*set)(bool), const char* message>
bool SetBoolSwitch(Scene& scene, PyObject* value) {
    // Even 0 and 1 are refused, since an int is no bool. After this check the value can be just
    // one of Python's two bool objects, which is why comparing its address with Py_True is enough
    // below and no truth test that might fail is needed.
    if (!PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, message);
        return false;
    }
    (scene.*set)(value == Py_True);
    // True reports success to the binding layer. The switch and the message are template
    // arguments, so each pair makes a plain function of a scene and a value, which a property row
    // can name directly.
    return true;
}

// A named array and not a literal in place, because a template argument of pointer type cannot be
// a string literal; an array at namespace scope can be one.
constexpr char kNotABool[] = "value is not a bool!";

// Has no setter function of its own: the property row pairs it with a SetBoolSwitch instance over
// Scene::SetCollisionAutoBuild. The navigation switch is paired in the same way.
bool GetCollisionAutoBuild(Scene& scene) { return scene.GetCollisionAutoBuild(); }

// The navigation switch: on, every streamed chunk asks for its navigation tiles to be built.
bool GetDetourAutoBuild(Scene& scene) { return scene.GetNavigationSwitch(); }

bool GetLightProbeEnabled(Scene& scene) { return scene.IsLightProbeEnabled(); }

// Only True turns the probes on.
bool SetLightProbeEnabled(Scene& scene, PyObject* value) {
    // The comparison is with the True object itself, so 1 or a non-empty string switches the
    // probes off, and without an error. A script passing an int flag has to convert it with bool()
    // first.
    scene.SetLightProbeEnabled(value == Py_True);
    return true;
}

float GetBrightnessFactor(Scene& scene) { return scene.GetBrightnessFactor(); }

bool SetBrightnessFactor(Scene& scene, PyObject* value) {
    // Takes ints and objects with a __float__ method as well as floats. No range is applied here;
    // the number goes to the scene as given.
    const double factor = PyFloat_AsDouble(value);
    // -1.0 is both a possible value and the conversion's failure result, so the error state has to
    // decide. Testing the number first spares the second call in the usual case.
    if (factor == -1.0 && PyErr_Occurred() != nullptr)
        return false;
    scene.SetBrightnessFactor(static_cast<float>(factor));
    return true;
}

bool GetDecalEnable(Scene& scene) { return scene.GetDecalMgr()->IsVisible(); }

// Shows or hides every decal of the scene.
bool SetDecalEnable(Scene& scene, PyObject* value) {
    // The same bool-only rule as SetBoolSwitch, written out because that template calls a method
    // of Scene, while this switch belongs to the decal manager. The message differs too, so
    // scripts that compare error texts see another one here.
    if (!PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "bool value is needed!");
        return false;
    }
    scene.GetDecalMgr()->SetVisible(value == Py_True);
    return true;
}

int GetRenderQualityValue(Scene& scene) { return scene.GetRenderQuality(); }

bool SetRenderQualityValue(Scene& scene, PyObject* value) {
    // PyInt_AsLong converts other numbers through their int form, so a float is accepted and loses
    // its fraction: 2.7 sets quality 2.
    const long quality = PyInt_AsLong(value);
    // As -1 may also be an ordinary value, a failure is recognised by the pending error together
    // with it.
    if (quality == -1 && PyErr_Occurred() != nullptr)
        return false;
    scene.SetRenderQuality(static_cast<int32_t>(quality));
    return true;
}

// A range as the vegetation rows take it: a number, not a bool; false with their error otherwise.
bool VegetationRange(PyObject* value, float& out) {
    // The bool test has to come first: bool derives from int, so PyInt_Check alone would let True
    // through as a range of 1. Strings and None fail all three number tests and raise the same
    // message.
    if (PyBool_Check(value) || !(PyFloat_Check(value) || PyInt_Check(value) || PyLong_Check(value))) {
        PyErr_SetString(PyExc_TypeError, "value is not a float!");
        return false;
    }
    // A Python long too large for a double raises OverflowError here although it passed the type
    // test, so the error state is checked once more after the conversion. By then out has been
    // written, which is why callers pass a local and drop it on false.
    out = static_cast<float>(PyFloat_AsDouble(value));
    return PyErr_Occurred() == nullptr;
}

double GetVegetationVisibleRange(Scene& scene) { return scene.GetVegetationMgr().GetVisibleRange(); }

PyObject* SetVegetationVisibleRange(Scene& scene, PyObject* value) {
    // The range reaches the vegetation only after VegetationRange accepted it. These two setters
    // are methods and not properties, so they answer None for success and null for an error
    // already raised.
    float range = 0.0f;
    if (!VegetationRange(value, range))
        return nullptr;
    scene.GetVegetationMgr().SetVisibleRange(range);
    Py_RETURN_NONE;
}

double GetVegetationFullDensityRange(Scene& scene) { return scene.GetVegetationMgr().GetFullDensityRange(); }

// Works as the visible range's setter does, on a separate value. Neither of the two compares its
// range with the other one, so a script changing both may do so in either order.
PyObject* SetVegetationFullDensityRange(Scene& scene, PyObject* value) {
    float range = 0.0f;
    if (!VegetationRange(value, range))
        return nullptr;
    scene.GetVegetationMgr().SetFullDensityRange(range);
    Py_RETURN_NONE;
}

// Gives the script None whatever became of the file, in contrast to the environment map,
// irradiance and load_env rows, whose bool result is passed on.
void LoadPostProcess(Scene& scene, const char* path) { scene.LoadPostProcess(path); }

bool SetDefaultEnvMap(Scene& scene, const char* path) { return scene.SetDefaultEnvMap(path); }

bool SetIrradianceMap(Scene& scene, const char* first, const char* second) {
    return scene.SetIrradianceMaps({first, second});
}

bool LoadEnv(Scene& scene, const char* path) { return scene.LoadEnvFile(path); }

void SetBackground(Scene& scene, const char* texture, const char* second, float rate) {
    scene.SetBackground(texture, second, rate);
}

// Takes any truthy value, so 1 works as well as True, unlike the switches built on SetBoolSwitch.
// The music and environment-effect switches below read their argument in the same way.
void SetBackgroundVisible(Scene& scene, PyObject* on) { scene.SetBackgroundVisible(PyObject_IsTrue(on) == 1); }

void PrintStatistics(Scene& scene) { scene.PrintStatistics(); }

// The sky box's material as a render.material; the scene's sky has one model, so the index picks nothing.
PyObject* GetSkyMaterial(Scene& scene, int) { return python::NewScriptMaterial(scene.GetSkyMaterial()); }

// The argument is optional: its table row gives nullptr as the default, and a null pointer here
// means that the script passed nothing, which counts as on. Passing None is different, as it
// arrives as an object and is false.
void SimUiEnablePostProcess(Scene& scene, PyObject* on) {
    // A scene may have no sim-UI manager, and then the call does nothing. In the condition below,
    // the null test must stay before PyObject_IsTrue, which needs a real object.
    if (SimUiObjectMgr* simUi = scene.GetSimUiMgr())
        simUi->SetAffectedByPostProcess(on == nullptr || PyObject_IsTrue(on) == 1);
}

void LoadSceneHeightmap(Scene& scene, const char* path) { scene.LoadSceneHeightmap(path); }

double QuerySceneHeightmap(Scene& scene, float x, float z) { return scene.QuerySceneHeightmap(x, z); }

// Shares its on and off reading with set_background_visible: truthiness decides, and no TypeError
// is raised for an int.
void SetSceneMusicState(Scene& scene, PyObject* on) { scene.SetMusicEnabled(PyObject_IsTrue(on) == 1); }

// None before the listener was found in an area.
PyObject* GetMusicArea(Scene& scene) {
    // An empty name is the scene's sign for no area, and it is translated to None so that a script
    // can tell the case apart with a plain test.
    const std::string& area = scene.GetMusicArea();
    if (area.empty())
        Py_RETURN_NONE;
    // Building from the pointer and the length copies the bytes into a new Python string, so the
    // result stays valid when the listener walks into another area and the scene's name changes.
    return PyString_FromStringAndSize(area.data(), static_cast<Py_ssize_t>(area.size()));
}

void SetSceneMusicParam(Scene& scene, const char* name, float value) { scene.SetMusicParam(name, value); }

void SetChunkRangeInConvex(Scene& scene, float range) { scene.SetChunkRangeInConvex(range); }

// Accepted and ignored: the convex areas draw nothing, and no change callback is tagged.
void SetDrawConvex(Scene&, PyObject*) {}

PyObject* SetConvexChangeCallbackTag(Scene&, PyObject* tag) {
    // The value is dropped, but its type still matters: a script passing anything but a bool gets
    // a TypeError, so this row is stricter than set_draw_convex, which takes any object.
    if (!PyBool_Check(tag)) {
        PyErr_SetString(PyExc_TypeError, "value is not boolen!");
        return nullptr;
    }
    Py_RETURN_NONE;
}

// The visibility data's debug rows of old scripts.
void Inert(Scene&) {}
// Kept apart from Inert because the rows that read a debug flag have to give a bool, where Inert
// gives no value.
bool InertFalse(Scene&) { return false; }

bool GetFramePerf(Scene&) { return false; }
// Must return true: false would tell the binding layer that an error was raised, and none was. The
// assigned value is not looked at, so reading frame_perf afterwards still gives False.
bool IgnoreValue(Scene&, PyObject*) { return true; }

// The property's row names this getter and no setter. Reading it logs the warning each time and
// gives None instead of raising, so an old script fails only where it goes on to use the result.
PyObject* GetBspTree(Scene&) {
    common::LogWarning("bsp_tree has been removed, use collision module instead!");
    Py_RETURN_NONE;
}

// Reading and assigning both log and otherwise do nothing: after update_expansion = True, the
// property still reads False.
bool GetUpdateExpansion(Scene&) {
    common::LogWarning("scene.update_expansion is removed!");
    return false;
}

// Reports success so that an old script's assignment does not raise; the warning is its single
// effect.
bool SetUpdateExpansion(Scene&, PyObject*) {
    common::LogWarning("scene.update_expansion is removed!");
    return true;
}

// The previous default music, or "" for an empty name, which changes nothing.
PyObject* SetDefaultBgm(Scene& scene, const char* name) {
    // With a default of "calm", passing "battle" gives back "calm" and makes "battle" the default;
    // passing "" then gives "" and leaves "battle" in place. A previous name that was itself empty
    // gives "" as well, so that answer alone does not tell whether anything changed.
    if (name[0] == '\0')
        return PyString_FromString("");
    // The old name is copied into a Python string before the new one is set. In the opposite order
    // the scene would already hold the new name, and the script would get back what it had just
    // passed.
    PyObject* previous = PyString_FromString(scene.GetDefaultBgm().c_str());
    // When the string could not be made, the change is skipped as well, so the script that gets
    // the error finds the music as it was. The null result then passes that error on.
    if (previous != nullptr)
        scene.SetDefaultBgm(name);
    return previous;
}

void EnableEnvEffect(Scene& scene, PyObject* on) { scene.EnableEnvEffect(PyObject_IsTrue(on) == 1); }

// A method pair where the other switches are mostly properties, which is why the setter below
// needs a wrapper around SetBoolSwitch.
bool GetCgiVisibilityCulling(Scene& scene) { return scene.IsVisibilityCullingEnabled(); }

PyObject* SetCgiVisibilityCulling(Scene& scene, PyObject* on) {
    // Turns the property convention into the method one: false, with the TypeError raised, becomes
    // null, and true becomes None. SetScriptObjectsVisible wraps its switch likewise.
    if (!SetBoolSwitch<&Scene::SetVisibilityCullingEnabled, kNotABool>(scene, on))
        return nullptr;
    Py_RETURN_NONE;
}

// The hit sounds are accepted and ignored: the vegetation plays none.
void SetVegetationHitSound(Scene& scene, const char* event) { scene.SetVegetationHitSound(event); }

void SetVegetationHitSoundInterval(Scene& scene, float interval) { scene.SetVegetationHitSoundInterval(interval); }

double GetOcclusionTransitHeight(Scene& scene) { return scene.GetOcclusionCullingTransitHeight(); }

void SetOcclusionTransitHeight(Scene& scene, float height) { scene.SetOcclusionCullingTransitHeight(height); }

PyObject* GetBakeLightDirection(Scene& scene) {
    // The environment keeps the direction as a plain array, so its three elements are handed over
    // one by one to make the script's vector. Nothing is normalised on the way.
    const std::array<float, 3>& direction = scene.GetEnvironment().bakeLightDirection;
    return NewScriptVector({direction[0], direction[1], direction[2]});
}

// The renderer's switch: it holds for every scene.
PyObject* SetTransposeEnable(Scene&, PyObject* on) {
    // The truth test runs before the renderer is looked up, so an object whose truth value raises
    // does so whether or not a renderer exists. The negative result means that the error is
    // pending and must be passed on with null.
    const int truth = PyObject_IsTrue(on);
    if (truth < 0)
        return nullptr;
    // Without a renderer the call is accepted and changes nothing. The scene parameter is unused,
    // but the row's owner still guards the handle, so calling this through a destroyed scene
    // raises although the switch is not the scene's.
    if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
        renderer->SetTransposeEnable(truth != 0);
    Py_RETURN_NONE;
}

// Takes a bool and nothing else, so a script passing 1 gets a TypeError, not shown objects.
PyObject* SetScriptObjectsVisible(Scene& scene, PyObject* on) {
    if (!SetBoolSwitch<&Scene::SetScriptObjectsVisible, kNotABool>(scene, on))
        return nullptr;
    Py_RETURN_NONE;
}

// Density is read from and written to the scene itself, whereas the two vegetation ranges go to
// the vegetation manager.
double GetVegetationDensity(Scene& scene) { return scene.GetVegetationDensity(); }

bool SetVegetationDensity(Scene& scene, PyObject* value) {
    // More lenient than VegetationRange: a bool converts too, True giving 1.0. The 0 to 1 span
    // that the property's text names is not enforced at this point; the number is passed on as it
    // is.
    const double density = PyFloat_AsDouble(value);
    if (density == -1.0 && PyErr_Occurred() != nullptr)
        return false;
    scene.SetVegetationDensity(static_cast<float>(density));
    return true;
}

// In a row, the format's letters must match the function's parameters after the scene: "ssf"
// stands for two strings and a float. Letters after "|" are optional and need their default at the
// end of the template list, as 0 for get_sky_mtl and nullptr for simui_enable_post_process. The
// names are what scripts call, so their spelling has to stay, and the closing entry must remain
// last because Python finds a table's end by it.
const PyMethodDef kEnvironmentMethods[] = {
    TargetFunction<"set_vegetation_hit_sound", "s", SceneOwner, &SetVegetationHitSound>(
        "set_vegetation_hit_sound(event): accepted for old scripts; the vegetation plays no hit sound."),
    TargetFunction<"set_vegetation_hit_sound_interval", "f", SceneOwner, &SetVegetationHitSoundInterval>(
        "set_vegetation_hit_sound_interval(seconds): accepted for old scripts; no hit sound is played."),
    TargetFunction<"get_occlusion_culling_transit_height", "", SceneOwner, &GetOcclusionTransitHeight>(
        "get_occlusion_culling_transit_height(): the occlusion culling's transit height."),
    TargetFunction<"set_occlusion_culling_transit_height", "f", SceneOwner, &SetOcclusionTransitHeight>(
        "set_occlusion_culling_transit_height(height): the occlusion culling's transit height."),
    TargetFunction<"get_bakelight_dir", "", SceneOwner, &GetBakeLightDirection>(
        "get_bakelight_dir(): the baked directional light's direction (math3d.vector)."),
    TargetFunction<"set_trans_enable", "O", SceneOwner, &SetTransposeEnable>(
        "set_trans_enable(on): the renderer's transpose switch, for every scene: the trails face the camera "
        "mirrored in x."),
    TargetFunction<"set_script_objects_visible", "O", SceneOwner, &SetScriptObjectsVisible>(
        "set_script_objects_visible(on): shows or hides the models and effects scripts made."),
    TargetFunction<"get_fog", "", SceneOwner, &GetFog>(
        "get_fog(): (mode, mode, colour, start, end, density, height_begin, height_end, shader_density, "
        "height_fog_density, height_fog_acc_density, height_fog_decay, exp, fog_max_value, last)."),
    TargetFunction<"get_skyfog", "", SceneOwner, &GetSkyFog>(
        "get_skyfog(): (skybox_height_begin, skybox_height_fog_density, skybox_height_fog_decay, "
        "skybox_height_fog_acc_density)."),
    TargetFunction<"set_default_radiance", "IIIIII", SceneOwner, &SetDefaultRadiance>(
        "set_default_radiance(px, nx, py, ny, pz, nz): the ARGB colours from +x, -x, +y, -y, +z and -z where no "
        "GI volume applies."),
    TargetFunction<"set_ambient_light", "I", SceneOwner, &SetAmbientLight>(
        "set_ambient_light(color): use scene.ambient_color."),
    TargetFunction<"set_default_env_map", "s", SceneOwner, &SetDefaultEnvMap>(
        "set_default_env_map(path): the \".dds\" environment map and its \"_irrad.sh\" irradiance; False when "
        "either cannot be read."),
    TargetFunction<"set_irradiance_map", "ss", SceneOwner, &SetIrradianceMap>(
        "set_irradiance_map(path0, path1): the two irradiance maps; False at the first that does not load."),
    TargetFunction<"load_env", "s", SceneOwner, &LoadEnv>(
        "load_env(path): the environment settings of the file's DefaultSceneConfig/Env; False without them."),
    TargetFunction<"load_postprocess", "s", SceneOwner, &LoadPostProcess>(
        "load_postprocess(path): the post-process stages and parameters of the settings file."),
    TargetFunction<"set_background", "ssf", SceneOwner, &SetBackground>(
        "set_background(texture, second_texture, blend_rate): the background picture."),
    TargetFunction<"set_background_visible", "O", SceneOwner, &SetBackgroundVisible>(
        "set_background_visible(on): shows or hides the background picture."),
    TargetFunction<"get_sky_mtl", "|i", SceneOwner, &GetSkyMaterial, 0>(
        "get_sky_mtl(index=0): the sky box's material (render.material), or None."),
    TargetFunction<"simui_enable_post_process", "|O", SceneOwner, &SimUiEnablePostProcess, nullptr>(
        "simui_enable_post_process(on=True): whether the scene's sim-UI objects take part in post-processing."),
    TargetFunction<"get_vegetation_visible_range", "", SceneOwner, &GetVegetationVisibleRange>(
        "get_vegetation_visible_range(): how far the vegetation is drawn."),
    TargetFunction<"set_vegetation_visible_range", "O", SceneOwner, &SetVegetationVisibleRange>(
        "set_vegetation_visible_range(range)"),
    TargetFunction<"get_vegetation_full_density_range", "", SceneOwner, &GetVegetationFullDensityRange>(
        "get_vegetation_full_density_range(): how far the vegetation is drawn at full density."),
    TargetFunction<"set_vegetation_full_density_range", "O", SceneOwner, &SetVegetationFullDensityRange>(
        "set_vegetation_full_density_range(range)"),
    TargetFunction<"enable_env_effect", "O", SceneOwner, &EnableEnvEffect>(
        "enable_env_effect(on): whether the environment effects (weather and the like) draw in the scene."),
    TargetFunction<"print_statistics", "", SceneOwner, &PrintStatistics>(
        "print_statistics(): logs the scene's object counts."),
    TargetFunction<"load_scene_heightmap", "s", SceneOwner, &LoadSceneHeightmap>(
        "load_scene_heightmap(path): the scene's height map of half floats."),
    TargetFunction<"query_scene_heightmap", "ff", SceneOwner, &QuerySceneHeightmap>(
        "query_scene_heightmap(x, z): the height map's height there; 0 outside it."),
    TargetFunction<"set_default_bgm", "s", SceneOwner, &SetDefaultBgm>(
        "set_default_bgm(event): the music outside every music area; gives the previous one (\"\" for an empty "
        "name, which changes nothing)."),
    TargetFunction<"set_scene_music_state", "O", SceneOwner, &SetSceneMusicState>(
        "set_scene_music_state(on): the music and ambience that follow the listener."),
    TargetFunction<"get_music_area", "", SceneOwner, &GetMusicArea>(
        "get_music_area(): the music area the listener is in, or None."),
    TargetFunction<"set_scene_music_param", "sf", SceneOwner, &SetSceneMusicParam>(
        "set_scene_music_param(name, value): a parameter of the music's events."),
    TargetFunction<"set_chunk_range_in_convex", "f", SceneOwner, &SetChunkRangeInConvex>(
        "set_chunk_range_in_convex(range): the chunk range loaded inside ordinary convex regions."),
    TargetFunction<"set_draw_convex", "O", SceneOwner, &SetDrawConvex>("Accepted and ignored."),
    TargetFunction<"set_convex_change_callback_tag", "O", SceneOwner, &SetConvexChangeCallbackTag>(
        "Accepted and ignored; the value must be a bool."),
    TargetFunction<"get_enable_cgi_visiblility_culling", "", SceneOwner, &GetCgiVisibilityCulling>(
        "get_enable_cgi_visiblility_culling(): whether the region visibility map culls the frame."),
    TargetFunction<"set_enable_cgi_visiblility_culling", "O", SceneOwner, &SetCgiVisibilityCulling>(
        "set_enable_cgi_visiblility_culling(on): switches the region visibility map's culling."),
    UnparsedTargetFunction<"reload_visibility_data", SceneOwner, &Inert>("Kept for old scripts."),
    UnparsedTargetFunction<"set_debug_visibility", SceneOwner, &Inert>("Kept for old scripts."),
    UnparsedTargetFunction<"set_debug_visibility2", SceneOwner, &Inert>("Kept for old scripts."),
    UnparsedTargetFunction<"get_debug_visibility", SceneOwner, &InertFalse>("Kept for old scripts: False."),
    UnparsedTargetFunction<"get_debug_visibility2", SceneOwner, &InertFalse>("Kept for old scripts: False."),
    kEndOfTable,
};

// A row names the getter, then the setter if the property can be assigned. The getter's return
// type settles what the script sees, such as long, bool or float, and a setter answers false once
// it has raised an error. How strict an assignment is differs by row: the SetBoolSwitch rows and
// enable_decal demand a bool, lightprobe_enable takes anything, and the number rows convert. New
// rows go before the end marker.
PyGetSetDef kEnvironmentProperties[] = {
    TargetProperty<"ambient_color", SceneOwner, &GetAmbientColor, &SetAmbientColor>(
        "ambient_color (ARGB int, read and write): the scene's ambient colour."),
    TargetProperty<"background_color", SceneOwner, &GetBackgroundColor, &SetBackgroundColor>(
        "background_color (ARGB int, read and write): the colour the scene's view clears to."),
    TargetProperty<"collision_auto_build", SceneOwner, &GetCollisionAutoBuild,
                   &SetBoolSwitch<&Scene::SetCollisionAutoBuild, kNotABool>>(
        "collision_auto_build (bool, read and write): whether a scene file's collision section builds the "
        "scene's collision world."),
    TargetProperty<"detour_auto_build", SceneOwner, &GetDetourAutoBuild,
                   &SetBoolSwitch<&Scene::SetNavigationSwitch, kNotABool>>(
        "detour_auto_build (bool, read and write): whether streamed chunks build their navigation data."),
    TargetProperty<"lightprobe_enable", SceneOwner, &GetLightProbeEnabled, &SetLightProbeEnabled>(
        "lightprobe_enable (bool, read and write): whether the scene's models sample light probes; only True "
        "enables."),
    TargetProperty<"brightness_controll_factor", SceneOwner, &GetBrightnessFactor, &SetBrightnessFactor>(
        "brightness_controll_factor (float, read and write): below 1 the scene's materials darken by it."),
    TargetProperty<"enable_decal", SceneOwner, &GetDecalEnable, &SetDecalEnable>(
        "enable_decal (bool, read and write): shows or hides the scene's decals."),
    TargetProperty<"render_quality_value", SceneOwner, &GetRenderQualityValue, &SetRenderQualityValue>(
        "render_quality_value (int, read and write): the scene's render quality."),
    TargetProperty<"vegetation_density", SceneOwner, &GetVegetationDensity, &SetVegetationDensity>(
        "vegetation_density (float 0 to 1, read and write): the scene's vegetation density setting."),
    TargetProperty<"frame_perf", SceneOwner, &GetFramePerf, &IgnoreValue>("False; a value is accepted and ignored."),
    TargetProperty<"bsp_tree", SceneOwner, &GetBspTree>("Removed: None."),
    TargetProperty<"update_expansion", SceneOwner, &GetUpdateExpansion, &SetUpdateExpansion>("Removed: False."),
    kEndOfProperties,
};

}  // namespace

// The table sits in an unnamed namespace, so this accessor is its way out of the file. It has
// static storage: the pointer stays valid for the whole run and the caller must not free it.
const PyMethodDef* SceneEnvironmentMethods() { return kEnvironmentMethods; }

// Read-only for callers, although the array itself is not const; like the method table it lives as
// long as the program.
const PyGetSetDef* SceneEnvironmentProperties() { return kEnvironmentProperties; }

}  // namespace zubo::world
