/*
 * Gives scripts the render.texture type, whose objects each own one reference on an engine
 * texture. Construction parses the arguments into one request, makes the texture from a file or a
 * data provider, stores it in the object and then posts the optional load callback. Replacing and
 * dropping a texture both run through SetScriptTexture, which ends a pixel lock before the old
 * texture goes. The type object is static state filled on first use, and the check and creation
 * functions reach it through ScriptTextureType.
 */
#include "engine/python/binding/script_texture.h"

#include <Python.h>

#include <memory>

#include "engine/game/async_event.h"
#include "engine/python/binding/dyntex_module.h"
#include "engine/python/binding/script_texture_object.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/game_link.h"
#include "engine/python/imme_event.h"
#include "engine/python/py_callback.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/type_object_init.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::python {
namespace {

constexpr char kNoTexture[] = "Access violation to texture!";

struct TextureConstant {
    const char* name;
    long value;
};

// The texture types, then the image library's format numbers, then the filters, in the order
// the module has always added them.
constexpr TextureConstant kTextureConstants[] = {
    {"TEXTURE_TYPE_UNKNOWN", 0},  {"TEXTURE_TYPE_NORMAL", 1},
    {"TEXTURE_TYPE_CUBE", 2},     {"TEXTURE_TYPE_SPRITE", 3},
    {"TEXTURE_TYPE_VOLUME", 5},   {"TEXTURE_TYPE_LUT", 6},
    {"PIXEL_FMT_UNKNOWN", 0},     {"PIXEL_FMT_A8R8G8B8", 2},
    {"PIXEL_FMT_R11G11B10F", 17}, {"PIXEL_FMT_A16B16G16R16F", 18},
    {"PIXEL_FMT_X8R8G8B8", 7},    {"PIXEL_FMT_R8G8B8", 1},
    {"PIXEL_FMT_R5G6B5", 3},      {"PIXEL_FMT_A1R5G5B5", 4},
    {"PIXEL_FMT_X1R5G5B5", 8},    {"PIXEL_FMT_A4R4G4B4", 9},
    {"PIXEL_FMT_X4R4G4B4", 10},   {"PIXEL_FMT_A8L8", 11},
    {"PIXEL_FMT_L8", 6},          {"PIXEL_FMT_A8", 5},
    {"PIXEL_FMT_DXT1", 28},       {"PIXEL_FMT_DXT2", 0},
    {"PIXEL_FMT_DXT3", 29},       {"PIXEL_FMT_DXT4", 0},
    {"PIXEL_FMT_DXT5", 30},       {"PIXEL_FMT_D24S8", 22},
    {"PIXEL_FMT_D24X8", 23},      {"PIXEL_FMT_D16", 25},
    {"TEX_FILTER_DEFAULT", 0},    {"TEX_FILTER_NONE", 0},
    {"TEX_FILTER_POINT", 0},      {"TEX_FILTER_LINEAR", 0},
    {"TEX_FILTER_TRIANGLE", 0},   {"TEX_FILTER_BOX", 0},
    {"TEX_FILTER_DITHER", 0},
};

render::IRenderer* TextureRenderer() {
    return static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
}

// The arguments of a texture construction, as the scripts pass them.
struct TextureRequest {
    // The parser leaves omitted arguments untouched, so these initial values are the defaults
    // scripts get. Field types must match the format string in InitTexture: each b there writes
    // one unsigned char and raises OverflowError outside 0 to 255, so async_priority=256 fails.
    const char* fileName = nullptr;
    unsigned char renderTarget = 0;
    unsigned char useMipmap = 0;
    int type = 0;
    unsigned char asyncPriority = 0;
    PyObject* asyncCallback = Py_None;
    PyObject* asyncData = Py_None;
    int filterType = 0;
    int format = 0;
    unsigned char fullLoadMipmap = 0;
    PyObject* dataProvider = Py_None;
};

render::ITexture* LoadFromFile(render::IRenderer& renderer, const TextureRequest& request, common::AsyncData** task) {
    const int32_t mipCount = request.useMipmap != 0 ? -1 : 1;
    // Any nonzero filter or format takes the extended call. PIXEL_FMT_DXT5 passes 30 and goes
    // there; PIXEL_FMT_DXT2 is 0, so with a filter of 0 it loads like a request that names no
    // format.
    if (request.filterType == 0 && request.format == 0) {
        return renderer.LoadTexture(request.fileName, mipCount, request.type, request.asyncPriority, task, 0);
    }
    const image::PixelFormat format = image::FindPixelFormatEntry(static_cast<unsigned>(request.format));
    return renderer.LoadTextureEx(request.fileName, format.value, 0, 0, 0, mipCount, request.type, request.filterType,
                                  0, request.asyncPriority, task, request.fullLoadMipmap != 0);
}

// The load task the renderer handed out, with the reference that comes with it.
using TaskHold = std::shared_ptr<common::AsyncData>;

TaskHold HoldTask(common::AsyncData* task) {
    // A shared_ptr built from a null pointer and a deleter still runs that deleter, so the null
    // test is needed when the renderer hands out no task.
    return TaskHold(task, [](common::AsyncData* held) {
        if (held != nullptr) {
            held->Release();
        }
    });
}

// Runs the script callback once the load task is done; the task is kept until the event goes,
// and never cancelled: other users of the texture may wait for the same load.
struct LoadDoneCallback {
    static constexpr bool kIsScript = true;
    void operator()() const { callback(); }

    PyCallback callback;
    TaskHold task;
};

// The callback runs with (texture,) or (texture, async_data) once the load is done: when the
// running task finishes, or at the next event pass.
void ArrangeLoadCallback(PyObject* self, const TextureRequest& request, const TaskHold& task) {
    IGameLink* game = GetGameLink();
    // With async_priority 0 a given callback is dropped, not run early.
    if (request.asyncPriority == 0 || request.asyncCallback == Py_None || game == nullptr) {
        return;
    }
    // The tuple takes its own references on the texture object and the data. async_data=None
    // counts as no data, so the callback then gets one argument.
    PyObject* arguments =
        request.asyncData == Py_None ? PyTuple_Pack(1, self) : PyTuple_Pack(2, self, request.asyncData);
    PyCallback callback(request.asyncCallback, arguments, nullptr);
    Py_XDECREF(arguments);
    // A dynamic texture, or a file load that gave no task, has nothing to wait for; its callback
    // is still posted, not called inside the constructor.
    if (task != nullptr) {
        game->PostEvent(new common::AsyncEvent<LoadDoneCallback>(task.get(), LoadDoneCallback{callback, task}, false));
    } else {
        game->PostEvent(new utils::ImmeEvent<PyCallback>(callback));
    }
}

// Scripts can call __init__ again on a live object: a failure leaves the earlier texture in place,
// a success replaces it.
int InitTexture(PyObject* self, PyObject* args, PyObject* keywords) {
    static const char* kKeywords[] = {"file_name",      "render_target",       "use_mipmap",    "type",
                                      "async_priority", "async_callback",      "async_data",    "filter_type",
                                      "format",         "is_full_load_mipmap", "data_provider", nullptr};
    TextureRequest request;
    // The keyword list, format string and output pointers must keep the same order and count,
    // eleven each. Only file_name is mandatory, even when a data provider makes the texture.
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "s|bbibOOiibO", const_cast<char**>(kKeywords), &request.fileName,
                                     &request.renderTarget, &request.useMipmap, &request.type, &request.asyncPriority,
                                     &request.asyncCallback, &request.asyncData, &request.filterType, &request.format,
                                     &request.fullLoadMipmap, &request.dataProvider)) {
        return -1;
    }
    const bool dynamic = request.dataProvider != Py_None;
    if (dynamic && !IsDataProvider(request.dataProvider)) {
        PyErr_SetString(PyExc_ValueError, "data_provider must be dyntex.data_provider");
        return -1;
    }
    render::IRenderer* renderer = TextureRenderer();
    render::ITexture* made = nullptr;
    TaskHold task;
    if (renderer != nullptr && dynamic) {
        // The texture shares the provider: it outlives the script object if it must.
        const std::shared_ptr<dyntex::IDataProvider> provider = GetDataProvider(request.dataProvider);
        made = provider != nullptr ? renderer->CreateDynamicTexture(provider) : nullptr;
    } else if (renderer != nullptr) {
        common::AsyncData* running = nullptr;
        made = LoadFromFile(*renderer, request, &running);
        task = HoldTask(running);
    }
    // One check covers a missing renderer, an object that yields no provider, and a load or
    // creation that returned null.
    if (made == nullptr) {
        PyErr_SetString(PyExc_ValueError, "create texture error!");
        return -1;
    }
    // The object takes over the reference that came with the new texture, and does so before the
    // callback that receives this object is arranged.
    SetScriptTexture(self, made);
    ArrangeLoadCallback(self, request, task);
    return 0;
}

// Clearing through SetScriptTexture ends an open lock and releases the texture while the object's
// memory is still valid. tp_free is taken from the actual type, because scripts may derive their
// own.
void DeallocateTexture(PyObject* self) {
    SetScriptTexture(self, nullptr);
    Py_TYPE(self)->tp_free(self);
}

PyObject* TextureName(PyObject* self) {
    // This serves both repr and str, so an empty object gives an empty string and a logged warning
    // instead of an exception.
    render::ITexture* texture = AsScriptTexture(self)->texture;
    if (texture == nullptr) {
        common::LogWarning("%s", kNoTexture);
        return PyString_FromString("");
    }
    return PyString_FromString(texture->GetName());
}

PyTypeObject g_textureType;

}  // namespace

// The pointer is borrowed. On null the AttributeError is already set, so callers just return their
// failure value.
render::ITexture* RequireTexture(PyObject* self) {
    render::ITexture* texture = AsScriptTexture(self)->texture;
    if (texture == nullptr) {
        PyErr_SetString(PyExc_AttributeError, kNoTexture);
    }
    return texture;
}

PyTypeObject* ScriptTextureType() {
    if (g_textureType.tp_name == nullptr) {
        InitTypeObject(g_textureType, "render.texture", sizeof(ScriptTextureObject));
        g_textureType.tp_flags |= Py_TPFLAGS_BASETYPE;
        // The generic allocator zeroes the object, so a new one starts with a null texture and no
        // lock, as SetScriptTexture and deallocation need.
        g_textureType.tp_new = PyType_GenericNew;
        g_textureType.tp_init = InitTexture;
        g_textureType.tp_dealloc = DeallocateTexture;
        g_textureType.tp_repr = TextureName;
        g_textureType.tp_str = TextureName;
        g_textureType.tp_methods = g_scriptTextureMethods;
        g_textureType.tp_getset = g_scriptTextureAttributes;
        PyType_Ready(&g_textureType);
        RegisterEngineScriptType(EngineScriptType::kTexture, ScriptTextureType, render_texture_New);
    }
    return &g_textureType;
}

bool AddTextureType(PyObject* module) {
    PyTypeObject* type = ScriptTextureType();
    // PyType_Ready returns at once for a type already readied; if the attempt in ScriptTextureType
    // failed, this one reports it.
    if (module == nullptr || PyType_Ready(type) < 0) {
        return false;
    }
    // PyModule_AddObject steals a reference on success, so the static type needs an extra one to
    // give away.
    Py_INCREF(type);
    if (PyModule_AddObject(module, "texture", reinterpret_cast<PyObject*>(type)) < 0) {
        return false;
    }
    for (const TextureConstant& constant : kTextureConstants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
    // Data providers reach textures through the dyntex module, whoever asks for it first.
    InitDyntexModule();
    return true;
}

bool render_texture_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptTextureType()) != 0;
}

PyObject* render_texture_New() { return PyType_GenericNew(ScriptTextureType(), nullptr, nullptr); }

PyObject* NewScriptTexture(render::ITexture* texture) {
    if (texture == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_texture_New();
    if (object != nullptr) {
        // Deallocation releases the texture, so the object needs a reference apart from the
        // caller's.
        texture->AddRef();
        AsScriptTexture(object)->texture = texture;
    }
    return object;
}

render::ITexture* GetScriptTexture(PyObject* object) {
    return render_texture_Check(object) ? AsScriptTexture(object)->texture : nullptr;
}

void SetScriptTexture(PyObject* object, render::ITexture* texture) {
    // A lock belongs to the texture it was taken on.
    EndScriptTextureLock(object);
    // The lock had to end first because unlocking goes through the texture field that changes
    // here. Setting the texture already held works too: the caller's reference stays and the old
    // one goes.
    auto* held = AsScriptTexture(object);
    render::ITexture* old = held->texture;
    held->texture = texture;
    if (old != nullptr) {
        old->Release();
    }
}

bool ReadScriptTextureOrPath(PyObject* value, render::ITexture** texture, const char** path) {
    *texture = nullptr;
    *path = nullptr;
    if (render_texture_Check(value)) {
        *texture = GetScriptTexture(value);
        return true;
    }
    // Only byte strings count as paths; a unicode object falls through to the TypeError. The path
    // points into the string object and is valid only while that object lives.
    if (value != nullptr && PyString_Check(value)) {
        *path = PyString_AS_STRING(value);
        return true;
    }
    PyErr_SetString(PyExc_TypeError, "a string or render.texture is required!");
    return false;
}

}  // namespace zubo::python
