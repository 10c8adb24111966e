// The attributes of render.texture: sizes and format, and the sprite animation state (other kinds
// of texture answer with their fixed defaults).
#include <Python.h>

#include "engine/python/binding/script_float_or_int.h"
#include "engine/python/binding/material_script_args.h"
#include "engine/python/binding/script_texture_object.h"
#include "engine/render/i_texture.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::python {
namespace {

using Texture = render::ITexture;

// True or False only: ints are refused.
bool ReadTextureBool(PyObject* value, bool* out) {
    // Python calls a setter with a null value when a script deletes the attribute, so "del
    // texture.loop" ends in this TypeError too. The number 1 is refused because it is an int, not
    // a bool.
    if (value == nullptr || !PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return false;
    }
    *out = value == Py_True;
    return true;
}

// The engine's format is translated through the image library's mappings, the same library whose
// table the constructor uses to turn a script's format number into an engine format.
PyObject* GetTextureFormat(PyObject* self, void*) {
    Texture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    return PyInt_FromLong(image::FindPixelFormatValue(texture->GetFormat()));
}

// Serves both "dimension" and "size". A texture 256 wide and 128 high gives the tuple (256, 128).
PyObject* GetTextureSize(PyObject* self, void*) {
    Texture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    texture->GetSize(&width, &height);
    return Py_BuildValue("(ii)", width, height);
}

PyObject* GetTextureSurfaceSize(PyObject* self, void*) {
    Texture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return nullptr;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    texture->GetSurfaceSize(&width, &height);
    return Py_BuildValue("(ii)", width, height);
}

// A read-only flag of the texture, as the int 0 or 1.
template <bool (Texture::*kRead)()>
PyObject* GetTextureFlag(PyObject* self, void*) {
    Texture* texture = RequireTexture(self);
    return texture != nullptr ? PyInt_FromLong((texture->*kRead)() ? 1 : 0) : nullptr;
}

// The engine method is a template argument, so each instance is a plain function that fits the
// setter slot and needs no closure data.
template <void (Texture::*kWrite)(bool)>
int SetTextureFlag(PyObject* self, PyObject* value, void*) {
    Texture* texture = RequireTexture(self);
    bool flag = false;
    // The texture is tested first, so an empty object raises AttributeError whatever the value is.
    // Both helpers set their own error, and -1 only passes it on.
    if (texture == nullptr || !ReadTextureBool(value, &flag)) {
        return -1;
    }
    (texture->*kWrite)(flag);
    return 0;
}

// Needs its own setter because one script bool maps to two engine methods, which SetTextureFlag
// with its single bool method cannot express.
int SetTexturePlaying(PyObject* self, PyObject* value, void*) {
    Texture* texture = RequireTexture(self);
    bool playing = false;
    if (texture == nullptr || !ReadTextureBool(value, &playing)) {
        return -1;
    }
    if (playing) {
        texture->Play();
    } else {
        texture->Stop();
    }
    return 0;
}

template <float (Texture::*kRead)()>
PyObject* GetTextureFloat(PyObject* self, void*) {
    Texture* texture = RequireTexture(self);
    return texture != nullptr ? PyFloat_FromDouble((texture->*kRead)()) : nullptr;
}

template <void (Texture::*kWrite)(float)>
int SetTextureFloat(PyObject* self, PyObject* value, void*) {
    Texture* texture = RequireTexture(self);
    if (texture == nullptr) {
        return -1;
    }
    const float number = ScriptFloatOrInt(value);
    // The conversion returns a bare float, with every number a possible value, so a failure shows
    // only in Python's error state. Testing it before the write keeps a failed conversion from
    // reaching the texture.
    if (PyErr_Occurred()) {
        return -1;
    }
    (texture->*kWrite)(number);
    return 0;
}

template <uint32_t (Texture::*kRead)()>
PyObject* GetTextureInt(PyObject* self, void*) {
    Texture* texture = RequireTexture(self);
    return texture != nullptr ? PyInt_FromLong((texture->*kRead)()) : nullptr;
}

// The value is read as a signed long and then cast, so 3 arrives as 3 while -1 would arrive as
// 4294967295; this setter does not compare it with the frame count.
int SetTextureCurFrame(PyObject* self, PyObject* value, void*) {
    Texture* texture = RequireTexture(self);
    long frame = 0;
    if (texture == nullptr || !ReadScriptInt(value, &frame)) {
        return -1;
    }
    texture->SetCurFrame(static_cast<uint32_t>(frame));
    return 0;
}

// Leaving out the setter makes the attribute read-only: Python itself raises AttributeError on
// assignment. The const_cast is there because the Python 2 struct takes a non-const name.
PyGetSetDef TextureAttribute(const char* name, getter get, setter set = nullptr) {
    return {const_cast<char*>(name), get, set, nullptr, nullptr};
}

}  // namespace

// The type keeps a pointer to this table, so it must live as long as the type, and the all-null
// entry at the end stops Python's walk over it. The entries come from function calls, so they may
// be filled only during static initialisation; the type has to be readied after that.
PyGetSetDef g_scriptTextureAttributes[] = {
    TextureAttribute("format", GetTextureFormat),
    TextureAttribute("dimension", GetTextureSize),
    TextureAttribute("size", GetTextureSize),
    TextureAttribute("surface_size", GetTextureSurfaceSize),
    TextureAttribute("playing", GetTextureFlag<&Texture::IsPlaying>, SetTexturePlaying),
    TextureAttribute("cur_time", GetTextureFloat<&Texture::GetCurTime>, SetTextureFloat<&Texture::SetCurTime>),
    TextureAttribute("speed_rate", GetTextureFloat<&Texture::GetSpeedRate>, SetTextureFloat<&Texture::SetSpeedRate>),
    TextureAttribute("reverse", GetTextureFlag<&Texture::IsReverse>, SetTextureFlag<&Texture::SetReverse>),
    TextureAttribute("retain", GetTextureFlag<&Texture::IsRetain>, SetTextureFlag<&Texture::SetRetain>),
    TextureAttribute("loop", GetTextureFlag<&Texture::IsLoop>, SetTextureFlag<&Texture::SetLoop>),
    TextureAttribute("time_length", GetTextureFloat<&Texture::GetTimeLength>),
    TextureAttribute("is_at_end", GetTextureFlag<&Texture::IsAtEnd>),
    TextureAttribute("frame_count", GetTextureInt<&Texture::GetFrameCount>),
    TextureAttribute("cur_frame", GetTextureInt<&Texture::GetCurFrame>, SetTextureCurFrame),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace zubo::python
