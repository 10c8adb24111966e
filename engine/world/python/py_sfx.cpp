/*
 * Builds the Python type for effects and ties its handles to SfxBase objects. A handle gets its
 * effect from InitSfx, which creates one, from WrapSfx, which takes an existing one, or from
 * RebindSfx, which swaps one for another; the three meet in BindSfx. If the effect goes first,
 * DetachSfx empties the handle and GuardedSfx raises from then on; if the handle goes first,
 * ReleaseSfx decides whether the effect is released with it. AddSfxType has to succeed before
 * handles can be made, which g_sfxMade records.
 */
#include "engine/world/python/py_sfx.h"

#include <Python.h>

#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/live_handle_list.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/scene/scene.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/space/attach_counter.h"

namespace zubo::world {
namespace sfx_script {
namespace {

PyTypeObject g_sfxType;
bool g_sfxMade = false;

LiveHandleList<PySfx> g_live;

constexpr const char* kSfxDestroyed = "Invalid sfx which has been destroyed!";

PySfx* AsSfx(PyObject* self) { return reinterpret_cast<PySfx*>(self); }

// The effect's hook: the handle forgets the effect before it goes.
void DetachSfx(PyObject* self) {
    InvalidateSpaceObject(self);
    AsSfx(self)->effect = nullptr;
}

void BindSfx(PyObject* self, SfxBase& effect) {
    g_live.Link(AsSfx(self));
    BindSpaceObject(self, effect, DetachSfx);
    AsSfx(self)->effect = &effect;
}

// Runs from the type's dealloc, also for a handle whose __init__ failed before BindSfx; its effect
// is then null from tp_alloc's zeroed memory, and Unlink meets a handle that was not linked.
void ReleaseSfx(PyObject* self) {
    g_live.Unlink(AsSfx(self));
    SfxBase* effect = AsSfx(self)->effect;
    // Cleared before anything is released, so code run by the release cannot reach the effect
    // through this handle.
    AsSfx(self)->effect = nullptr;
    // A member belongs to its group, which releases it: its handle only lets go of it.
    if (effect != nullptr && effect->GetGroup() != nullptr) {
        InvalidateSpaceObject(self);
        // The member lives on in its group, so it must drop its pointer to the handle being freed;
        // the next WrapSfx on it then makes a new handle.
        effect->SetScriptObject(nullptr);
        return;
    }
    ReleaseSpaceObject(self);
}

// The description a source names or holds, with one reference for the caller; null with the error
// raised for a source of another kind.
common::AsyncData* SourceData(PyObject* source) {
    if (PyString_Check(source))
        return LoadSfxData(PyString_AsString(source));
    if (python::IsSharedObject(source)) {
        // A shared object with some other resource fails the cast and gives null with no Python
        // error set, unlike the TypeError below.
        auto* data = dynamic_cast<SfxFileData*>(python::GetSharedObjectResource(source));
        if (data != nullptr)
            data->AddRef();
        return data;
    }
    PyErr_SetString(PyExc_TypeError, "a path or a shared_object is required!");
    return nullptr;
}

int InitSfx(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("source"),
                            const_cast<char*>("loop"),
                            const_cast<char*>("def_shutdown"),
                            const_cast<char*>("init_visible"),
                            const_cast<char*>("shutdown_visible"),
                            const_cast<char*>("scene"),
                            nullptr};
    PyObject* source = nullptr;
    int loop = 2;
    unsigned char defShutdown = 0;
    unsigned char initVisible = 1;
    unsigned char shutdownVisible = 0;
    PyObject* sceneObject = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|ibbbO", names, &source, &loop, &defShutdown, &initVisible,
                                     &shutdownVisible, &sceneObject))
        return -1;
    // Python lets a script call __init__ again on a live object; without this test a second effect
    // would take the first one's place in the handle, and the first would not be released.
    if (AsSfx(self)->linked) {
        PyErr_SetString(PyExc_RuntimeError, "the sfx is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    if (sceneObject != Py_None) {
        if (!IsSceneScript(sceneObject)) {
            PyErr_SetString(PyExc_TypeError, "Invalid scene!");
            return -1;
        }
        scene = SceneOfScript(sceneObject);
    }
    // The loop number goes into the flags as it stands and the options are or'ed on top: loop = 2
    // starts the word at 2, loop = 0 leaves it empty.
    uint32_t flags = static_cast<uint32_t>(loop);
    if (defShutdown != 0)
        flags |= SfxBase::kFlagStartShutDown;
    if (shutdownVisible != 0)
        flags |= SfxBase::kFlagKeepVisible;
    common::AsyncData* data = SourceData(source);
    // SourceData can return null in two ways: with an error set, which is passed on here, or
    // without one, which falls through to "sfx create error!" below.
    if (data == nullptr && PyErr_Occurred())
        return -1;
    SfxBase* effect = data != nullptr ? SfxFactory::Instance().CreateSfxFromData(data, false, flags) : nullptr;
    if (data != nullptr)
        data->Release();
    if (effect == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "sfx create error!");
        return -1;
    }
    if (scene != nullptr)
        scene->AddObject(effect);
    effect->SetScriptCreated(true);
    effect->SetVisible(initVisible != 0, false, false);
    // Binding comes last: the failures above leave the handle unlinked, so __init__ may be tried
    // again on it.
    BindSfx(self, *effect);
    return 0;
}

PyObject* RepresentSfx(PyObject* self) {
    // Even repr() raises RuntimeError once the effect is gone, since it goes through GuardedSfx.
    SfxBase* effect = GuardedSfx(self);
    return effect != nullptr ? PyString_FromString(effect->GetName().c_str()) : nullptr;
}

PyMethodDef* MethodTable() {
    // CPython keeps pointers to the method entries for as long as the type lives, so the joined
    // table is a static, built once and not changed afterwards.
    static std::vector<PyMethodDef> table = JoinMethodTables({SfxMethods(), SfxEventMethods()});
    return table.data();
}

}  // namespace
}  // namespace sfx_script

PyTypeObject* SfxScriptType() { return sfx_script::g_sfxMade ? &sfx_script::g_sfxType : nullptr; }

// Needs world.visibleobject made beforehand, because .base is read at the time of the call. On
// failure the effect kind is not registered and WrapSfx cannot make handles.
bool AddSfxType(PyObject* module) {
    sfx_script::g_sfxMade = AddSpaceObjectKindType(
        module, sfx_script::g_sfxType,
        {{.name = "sfx",
          .qualifiedName = "world.sfx",
          .doc = "world.sfx, __init__(source, loop = 2, def_shutdown = False, init_visible = True, shutdown_visible = "
                 "False, scene = None): source an effect file path or a shared effect description; loop 0 never, 1 "
                 "always, 2 as the description says.",
          .basicSize = sizeof(PySfx),
          .base = VisibleObjectScriptType(),
          .weakReferences = true,
          .methods = sfx_script::MethodTable(),
          .properties = const_cast<PyGetSetDef*>(SfxProperties()),
          .repr = sfx_script::RepresentSfx,
          .init = sfx_script::InitSfx,
          .dealloc = python::bind::EngineDealloc<sfx_script::ReleaseSfx>},
         {{"FX_STATE_INACTIVE", 0},      {"FX_STATE_ACTIVE", 1},
          {"FX_STATE_SHUTTINGDOWN", 2},  {"FX_STATE_SHUTDOWN", 3},
          {"FX_TYPE_PARTICLEPOLY", 0},   {"FX_TYPE_PARTICLEMODEL", 1},
          {"FX_TYPE_PARTILCERES", 2},    {"FX_TYPE_PARTILCEPOLYTUBE", 3},
          {"FX_TYPE_MODEL", 4},          {"FX_TYPE_VEGCOLLISION", 5},
          {"FX_TYPE_SPRITE", 6},         {"FX_TYPE_LEADING", 7},
          {"FX_TYPE_LEADINGEX", 8},      {"FX_TYPE_LIGHT", 9},
          {"FX_TYPE_SOUND_COMMON", 10},  {"FX_TYPE_SOUND_FMOD", 11},
          {"FX_TYPE_POLYTUBE", 12},      {"FX_TYPE_POLYTUBEEX", 13},
          {"FX_TYPE_DUMMY", 14},         {"FX_TYPE_GROUP", 15},
          {"FX_TYPE_SPEEDRATE", 16},     {"FX_TYPE_MTLCTRL", 17},
          {"FX_TYPE_SHADERCTRL", 18},    {"FX_TYPE_CAMERASHAKE", 19},
          {"FX_TYPE_POSTPROCESS", 20},   {"FX_TYPE_GPUPARTILCE", 21},
          {"FX_TYPE_PFORCE_MAGNET", 22}, {"FX_TYPE_PFORCE_VORTEX", 23}}});
    if (sfx_script::g_sfxMade)
        RegisterSpaceObjectKind(kEffectObject, [](ISpaceObject& object) {
            auto* effect = dynamic_cast<SfxBase*>(&object);
            return effect != nullptr ? WrapSfx(*effect) : WrapSpaceObject(object, &sfx_script::g_sfxType);
        });
    return sfx_script::g_sfxMade;
}

bool IsSfxScript(PyObject* object) {
    return sfx_script::g_sfxMade && object != nullptr && PyObject_TypeCheck(object, &sfx_script::g_sfxType);
}

PyObject* WrapSfx(SfxBase& effect) {
    // An effect has one handle at a time, so two wraps of the same effect give the same Python
    // object while that handle lives.
    if (AttachCounter* existing = effect.GetScriptObject()) {
        PyObject* handle = existing->AsScriptObject();
        Py_INCREF(handle);
        return handle;
    }
    if (!sfx_script::g_sfxMade) {
        PyErr_SetString(PyExc_RuntimeError, "the object's script type is not made");
        return nullptr;
    }
    PyObject* made = sfx_script::g_sfxType.tp_alloc(&sfx_script::g_sfxType, 0);
    if (made != nullptr)
        sfx_script::BindSfx(made, effect);
    return made;
}

// Sets no error, so it suits a plain test; GuardedSfx adds the RuntimeError, with the same text
// for an object that is no sfx handle.
SfxBase* SfxOfScript(PyObject* handle) { return IsSfxScript(handle) ? sfx_script::AsSfx(handle)->effect : nullptr; }

SfxBase* GuardedSfx(PyObject* handle) {
    SfxBase* effect = SfxOfScript(handle);
    if (effect == nullptr)
        PyErr_SetString(PyExc_RuntimeError, sfx_script::kSfxDestroyed);
    return effect;
}

void RebindSfx(PyObject* handle, SfxBase& effect) {
    // Taken out first because BindSfx links the handle again, which puts it at the newest end. The
    // caller must already have cleared the old effect's script object, as Reload does, or two
    // effects would point at one handle.
    sfx_script::g_live.Unlink(sfx_script::AsSfx(handle));
    sfx_script::BindSfx(handle, effect);
}

PyObject* LiveSfxTuple() { return sfx_script::g_live.Tuple(); }

size_t LiveSfxCount() { return sfx_script::g_live.Count(); }

common::AsyncData* LoadSfxData(const char* path) {
    // A registered loader reads the file while the caller waits; without one the manager creates
    // the description, also at once.
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
        return loader->LoadResSync(path, SfxFileData::kResourceType);
    return SfxDataMgr::Instance().CreateRes(path, SfxDataMgr::kLoadNow);
}

}  // namespace zubo::world
