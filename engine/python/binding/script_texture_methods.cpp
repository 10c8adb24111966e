// The methods of render.texture: pixel access, sprite end events, and the static creators.
#include <Python.h>

#include "engine/python/binding/script_texture.h"
#include "engine/python/binding/script_texture_lock.h"
#include "engine/python/binding/script_texture_object.h"
#include "engine/python/binding/sprite_end_event.h"
#include "engine/python/game_link.h"
#include "engine/python/py_callback.h"
#include "engine/python/script_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::python {
namespace {

// Number 0 in the pixel format table. create_empty and create_color both turn number 2 into it
// before the lookup, so a script asking for either number gets the same format.
constexpr unsigned kFormatUnknown = 0;
constexpr unsigned kFormatA8R8G8B8 = 2;
// Textures the scripts create are tracked under this name.
constexpr char kTrackingName[] = "py";

// Looked up anew on each call rather than kept, and it may be null. The creators then answer None
// without raising, so a script has to test what it gets back.
render::IRenderer* CreatorRenderer() {
    return static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
}

// Maps a script's small format number to the engine's 64-bit format value through the pixel format
// table. create_color skips this step for formats other than 0 and 2, because it receives the
// engine's value directly.
uint64_t TextureFormatOfNumber(unsigned number) { return image::FindPixelFormatEntry(number).value; }

// A new render.texture taking over the created texture's reference; None for no texture.
PyObject* TextureTakeCreated(render::ITexture* created) {
    if (created == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_texture_New();
    if (object == nullptr) {
        // The caller has already handed its reference over, so it is dropped here; otherwise the
        // texture would leak when no object can be made. The null return passes on the
        // interpreter's error.
        created->Release();
        return nullptr;
    }
    SetScriptTexture(object, created);
    return object;
}

PyObject* TextureGetPixelColor(PyObject* self, PyObject* args) {
    int x = 0;
    int y = 0;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) {
        return nullptr;
    }
    render::ITexture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    // The mask drops the top byte, so scripts see 24 bits: 0xFF102030 comes back as 0x102030. The
    // result is therefore never negative.
    return PyInt_FromLong(texture->GetPixelColor(x, y) & 0x00FFFFFFu);
}

PyObject* TextureRegisterOnEndEvent(PyObject* self, PyObject* args) {
    PyObject* callback = nullptr;
    // On by default: leaving out the second argument posts the event with true, and passing 0
    // posts it with false.
    unsigned char multiple = 1;
    if (!PyArg_ParseTuple(args, "O|b", &callback, &multiple)) {
        return nullptr;
    }
    render::ITexture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    // Tested before the callback, so even None, which would only unregister, raises TypeError on a
    // texture that is not a sprite.
    if (texture->GetTextureType() != render::kTextureTypeSprite) {
        PyErr_SetString(PyExc_TypeError, "Only a sprite can register on-end event!");
        return nullptr;
    }
    if (callback != Py_None && PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "Invalid callback");
        return nullptr;
    }
    IGameLink* game = GetGameLink();
    // With no game link there is nowhere to post the event: the call returns None and registers
    // nothing.
    if (game == nullptr) {
        Py_RETURN_NONE;
    }
    // A new registration replaces the old one; None only unregisters.
    game->RemoveEventsFor(texture);
    if (callback == Py_None) {
        Py_RETURN_NONE;
    }
    // The callback will be called with this texture object as its single argument. The tuple takes
    // its own reference to self, so the object lives at least as long as the tuple.
    PyObject* arguments = PyTuple_Pack(1, self);
    if (arguments == nullptr) {
        return nullptr;
    }
    PyCallback call(callback, arguments, nullptr);
    // Gives up this function's own reference to the tuple; from here on the arguments live through
    // what the call holds.
    Py_DECREF(arguments);
    game->PostEvent(new render::SpriteEndEvent<PyCallback>(texture, call, multiple != 0));
    Py_RETURN_NONE;
}

PyObject* TextureGenerateMipmap(PyObject* self, PyObject*) {
    render::ITexture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    texture->GenerateMipmap();
    Py_RETURN_NONE;
}

PyObject* TextureFillColor(PyObject* self, PyObject* args) {
    unsigned int color = 0;
    // "I" converts without an overflow check, so a colour with the top bit set such as 0xFF00FF00
    // is accepted, and -1 arrives as 0xFFFFFFFF.
    if (!PyArg_ParseTuple(args, "I", &color)) {
        return nullptr;
    }
    render::ITexture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    texture->FillColor(color);
    Py_RETURN_NONE;
}

PyObject* TextureSetId(PyObject* self, PyObject* args) {
    const char* id = nullptr;
    if (!PyArg_ParseTuple(args, "s", &id)) {
        return nullptr;
    }
    render::ITexture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    texture->SetId(id);
    Py_RETURN_NONE;
}

// The arguments are still parsed, so a wrong call raises, but a correct one only logs a warning
// and returns None. No file is written.
PyObject* TextureSave(PyObject*, PyObject* args) {
    const char* path = nullptr;
    int format = 0;
    if (!PyArg_ParseTuple(args, "si", &path, &format)) {
        return nullptr;
    }
    common::LogWarning("Unsupported API on VezadoRarado");
    Py_RETURN_NONE;
}

PyObject* TextureCreateEmpty(PyObject*, PyObject* args) {
    int width = 0;
    int height = 0;
    int format = 0;
    unsigned char renderTarget = 0;
    int mipLevels = 1;
    // "b" takes 0 to 255 and raises OverflowError outside that range; True and False arrive as 1
    // and 0.
    if (!PyArg_ParseTuple(args, "iii|bi", &width, &height, &format, &renderTarget, &mipLevels)) {
        return nullptr;
    }
    // The renderer's default 32-bit format is the A8R8G8B8 the scripts ask for.
    if (format == static_cast<int>(kFormatA8R8G8B8)) {
        format = kFormatUnknown;
    }
    render::IRenderer* renderer = CreatorRenderer();
    if (renderer == nullptr) {
        Py_RETURN_NONE;
    }
    return TextureTakeCreated(renderer->CreateEmptyTexture(kTrackingName, width, height,
                                                           TextureFormatOfNumber(static_cast<unsigned>(format)),
                                                           renderTarget != 0, mipLevels, 0, 0));
}

PyObject* TextureCreateColor(PyObject*, PyObject* args) {
    int width = 0;
    int height = 0;
    // Read as 64 bits because an opaque colour exceeds a signed 32-bit int: 0xFF00FF00 is
    // 4278255360. The cast below keeps the low 32 bits.
    long long color = 0;
    long long format = 0;
    // Without the flag the renderer gets false.
    unsigned char flag = 0;
    if (!PyArg_ParseTuple(args, "iiLL|b", &width, &height, &color, &format, &flag)) {
        return nullptr;
    }
    // Here the number is the engine's format value itself.
    uint64_t descriptor = static_cast<uint64_t>(format);
    // Number 2 is handled as in create_empty: it becomes 0, and the next test replaces 0 with the
    // table's value for number 0. A script passing 0 itself takes the same path, and another value
    // goes to the renderer unchanged.
    if (descriptor == kFormatA8R8G8B8) {
        descriptor = 0;
    }
    if (descriptor == 0) {
        descriptor = TextureFormatOfNumber(kFormatUnknown);
    }
    render::IRenderer* renderer = CreatorRenderer();
    if (renderer == nullptr) {
        Py_RETURN_NONE;
    }
    return TextureTakeCreated(
        renderer->CreateColorTexture(width, height, static_cast<uint32_t>(color), descriptor, flag != 0));
}

// Takes no format from the script: the table's value for number 2 is used directly, whereas
// create_empty looks up number 0 for that same request.
PyObject* TextureCreateNormalmap(PyObject*, PyObject* args) {
    int seed = 0;
    float frequency = 0.0f;
    int width = 0;
    int height = 0;
    unsigned char renderTarget = 0;
    int mipLevels = 1;
    if (!PyArg_ParseTuple(args, "ifii|bi", &seed, &frequency, &width, &height, &renderTarget, &mipLevels)) {
        return nullptr;
    }
    render::IRenderer* renderer = CreatorRenderer();
    if (renderer == nullptr) {
        Py_RETURN_NONE;
    }
    return TextureTakeCreated(
        renderer->CreateNoiseTexture(seed, frequency, TextureFormatOfNumber(kFormatA8R8G8B8), width, height));
}

}  // namespace

// The METH_STATIC entries are called on the type without an instance and ignore self; the others
// need a texture object. The interpreter reads entries until the null name, so new methods go
// before the last one.
PyMethodDef g_scriptTextureMethods[] = {
    {"get_data", LockScriptTextureData, METH_VARARGS, nullptr},
    {"flush_data", FlushScriptTextureData, METH_VARARGS, nullptr},
    {"get_pixel_color", TextureGetPixelColor, METH_VARARGS, nullptr},
    {"register_on_end_event", TextureRegisterOnEndEvent, METH_VARARGS, nullptr},
    {"generate_mipmap", TextureGenerateMipmap, METH_NOARGS, nullptr},
    {"fill_color", TextureFillColor, METH_VARARGS, nullptr},
    {"set_id", TextureSetId, METH_VARARGS, nullptr},
    {"save", TextureSave, METH_VARARGS, nullptr},
    {"create_empty", TextureCreateEmpty, METH_VARARGS | METH_STATIC, nullptr},
    {"create_color", TextureCreateColor, METH_VARARGS | METH_STATIC, nullptr},
    {"create_normalmap", TextureCreateNormalmap, METH_VARARGS | METH_STATIC, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace zubo::python
