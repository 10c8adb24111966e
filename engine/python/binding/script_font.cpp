/*
 * Defines the script type render.font, a thin wrapper around a font pointer that the renderer
 * hands out and takes back. NewScriptFont makes a wrapper and enters it in the set of live ones;
 * ReleaseScriptFont returns the font to the renderer and empties every wrapper that shares it. The
 * properties fetch their font through RequireFont, so an emptied wrapper raises RuntimeError
 * instead of reaching a released font. The set has no lock of its own, so the code must run with
 * the interpreter lock held.
 */
#include "engine/python/binding/script_font.h"

#include <Python.h>

#include <unordered_set>

#include "engine/python/binding/script_text.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_font.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python {
namespace {

// The pointer is null after a release, and also in a fresh object until NewScriptFont fills it,
// because Python's generic allocation clears the memory.
struct FontObject {
    PyObject_HEAD render::IFont* font;
};

// Every live render.font: create_font hands out the font of a name in use again, so one font may
// have several, and a release must empty them all.
std::unordered_set<FontObject*>& LiveFonts() {
    static std::unordered_set<FontObject*> fonts;
    return fonts;
}

FontObject* AsFont(PyObject* self) { return reinterpret_cast<FontObject*>(self); }

render::IFont* RequireFont(PyObject* self) {
    render::IFont* font = AsFont(self)->font;
    if (font == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "This font object has been released!");
    }
    return font;
}

// When a script calls the type, Python first allocates an object and then runs this, which raises,
// so the object is thrown away. NewScriptFont does not pass through here.
int RefuseFontConstruction(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError,
                    "Font should be instantiated by render.create_font or render.create_font_by_filename!");
    return -1;
}

void DeallocateFont(PyObject* self) {
    // The wrapper must leave the set before its memory goes, or a later release would write into
    // it. Erasing one that was never entered, such as a refused construction, does nothing. The
    // font itself is not released here.
    LiveFonts().erase(AsFont(self));
    Py_TYPE(self)->tp_free(self);
}

PyObject* FontName(PyObject*) { return PyString_FromString("font"); }

// The value checks of the property setters; each raises its TypeError on a mismatch.
bool IsBoolValue(PyObject* value) {
    // The value is null when a script deletes the attribute. Only True and False pass; the ints 0
    // and 1 are refused.
    if (value != nullptr && PyBool_Check(value)) {
        return true;
    }
    PyErr_SetString(PyExc_TypeError, "a bool is required!");
    return false;
}

// The caller supplies the message because the properties word it differently. A bool passes as an
// int, being a subclass of it; a long does not.
bool IsIntValue(PyObject* value, const char* message) {
    if (value != nullptr && PyInt_Check(value)) {
        return true;
    }
    PyErr_SetString(PyExc_TypeError, message);
    return false;
}

// An int or a long, its low 32 bits taken as an ARGB colour.
bool ReadFontColor(PyObject* value, uint32_t& color) {
    if (value == nullptr || !(PyInt_Check(value) || PyLong_Check(value))) {
        PyErr_SetString(PyExc_TypeError, "a long or int is required!");
        return false;
    }
    // The mask conversions drop the higher bits instead of raising on overflow, so both -1 and
    // 0x1FFFFFFFF become 0xFFFFFFFF.
    const unsigned long bits = PyInt_Check(value) ? PyInt_AsUnsignedLongMask(value) : PyLong_AsUnsignedLongMask(value);
    color = static_cast<uint32_t>(bits);
    return true;
}

PyObject* GetFontSize(PyObject* self, void*) {
    render::IFont* font = RequireFont(self);
    return font != nullptr ? PyFloat_FromDouble(font->GetSize()) : nullptr;
}

int SetFontSize(PyObject* self, PyObject* value, void*) {
    render::IFont* font = RequireFont(self);
    if (font == nullptr) {
        return -1;
    }
    // A long is refused here, although PyFloat_AsDouble could convert it.
    if (value == nullptr || !(PyFloat_Check(value) || PyInt_Check(value))) {
        PyErr_SetString(PyExc_TypeError, "a float or int is required!");
        return -1;
    }
    font->SetSize(static_cast<float>(PyFloat_AsDouble(value)));
    return 0;
}

// The bool properties differ only in the font operations they reach.
template <bool (render::IFont::*Get)(), void (render::IFont::*Set)(bool)>
struct FontBoolProperty {
    static PyObject* Read(PyObject* self, void*) {
        render::IFont* font = RequireFont(self);
        return font != nullptr ? PyBool_FromLong((font->*Get)()) : nullptr;
    }
    static int Write(PyObject* self, PyObject* value, void*) {
        render::IFont* font = RequireFont(self);
        // The font is checked first, so a released font raises RuntimeError even if the value has
        // the wrong type too.
        if (font == nullptr || !IsBoolValue(value)) {
            return -1;
        }
        (font->*Set)(value == Py_True);
        return 0;
    }
};

// Kept apart from FontIntProperty so that feather_mode, which has no getter, can use it alone.
template <void (render::IFont::*Set)(int32_t), const char* kMessage>
int WriteFontInt(PyObject* self, PyObject* value, void*) {
    render::IFont* font = RequireFont(self);
    if (font == nullptr || !IsIntValue(value, kMessage)) {
        return -1;
    }
    (font->*Set)(static_cast<int32_t>(PyInt_AS_LONG(value)));
    return 0;
}

template <int32_t (render::IFont::*Get)(), void (render::IFont::*Set)(int32_t), const char* kMessage>
struct FontIntProperty {
    static PyObject* Read(PyObject* self, void*) {
        render::IFont* font = RequireFont(self);
        return font != nullptr ? PyInt_FromLong((font->*Get)()) : nullptr;
    }
    // A constant function pointer, so the property table can name Write here just as it does for
    // the other property kinds.
    static constexpr setter Write = WriteFontInt<Set, kMessage>;
};

template <uint32_t (render::IFont::*Get)(), void (render::IFont::*Set)(uint32_t)>
struct FontColorProperty {
    static PyObject* Read(PyObject* self, void*) {
        render::IFont* font = RequireFont(self);
        // Going through an unsigned long keeps colours positive: 0xFF000000 reads as 4278190080,
        // not as a negative int.
        return font != nullptr ? PyLong_FromUnsignedLong((font->*Get)()) : nullptr;
    }
    static int Write(PyObject* self, PyObject* value, void*) {
        render::IFont* font = RequireFont(self);
        uint32_t color = 0;
        if (font == nullptr || !ReadFontColor(value, color)) {
            return -1;
        }
        (font->*Set)(color);
        return 0;
    }
};

// These are named arrays because a string literal cannot be a template argument.
constexpr char kFontAnInt[] = "an int is required!";
constexpr char kFontAInt[] = "a int is required!";

using AntiAlias = FontBoolProperty<&render::IFont::GetSmoothing, &render::IFont::SetSmoothing>;
using Weight = FontIntProperty<&render::IFont::GetWeight, &render::IFont::SetWeight, kFontAnInt>;
using Italic = FontBoolProperty<&render::IFont::GetItalic, &render::IFont::SetItalic>;
using Shadow = FontBoolProperty<&render::IFont::GetShadow, &render::IFont::SetShadow>;
using ShadowColor = FontColorProperty<&render::IFont::GetShadowColor, &render::IFont::SetShadowColor>;
using Feather = FontIntProperty<&render::IFont::GetBlurRadius, &render::IFont::SetBlurRadius, kFontAInt>;
using Stroke = FontBoolProperty<&render::IFont::GetOutline, &render::IFont::SetOutline>;
using StrokeColor = FontColorProperty<&render::IFont::GetOutlineColor, &render::IFont::SetOutlineColor>;

// A null getter makes feather_mode write-only, so reading it raises AttributeError. The casts are
// there because the name field is a plain char pointer in Python 2.
PyGetSetDef g_fontProperties[] = {
    {const_cast<char*>("size"), GetFontSize, SetFontSize, nullptr, nullptr},
    {const_cast<char*>("anti_alias"), AntiAlias::Read, AntiAlias::Write, nullptr, nullptr},
    {const_cast<char*>("weight"), Weight::Read, Weight::Write, nullptr, nullptr},
    {const_cast<char*>("italic"), Italic::Read, Italic::Write, nullptr, nullptr},
    {const_cast<char*>("shadow"), Shadow::Read, Shadow::Write, nullptr, nullptr},
    {const_cast<char*>("shadow_color"), ShadowColor::Read, ShadowColor::Write, nullptr, nullptr},
    {const_cast<char*>("feather"), Feather::Read, Feather::Write, nullptr, nullptr},
    {const_cast<char*>("feather_mode"), nullptr, WriteFontInt<&render::IFont::SetBlurTarget, kFontAInt>, nullptr,
     nullptr},
    {const_cast<char*>("stroke"), Stroke::Read, Stroke::Write, nullptr, nullptr},
    {const_cast<char*>("stroke_color"), StrokeColor::Read, StrokeColor::Write, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_fontType;

}  // namespace

PyTypeObject* ScriptFontType() {
    // The type starts zeroed, so a null name means it has not been set up yet. The first caller
    // fills it in, and later callers get the same object.
    if (g_fontType.tp_name == nullptr) {
        InitTypeObject(g_fontType, "render.font", sizeof(FontObject));
        g_fontType.tp_new = PyType_GenericNew;
        g_fontType.tp_init = RefuseFontConstruction;
        g_fontType.tp_dealloc = DeallocateFont;
        g_fontType.tp_repr = FontName;
        g_fontType.tp_getset = g_fontProperties;
    }
    return &g_fontType;
}

bool AddFontType(PyObject* module) {
    if (module == nullptr || !AddTypeToModule(module, "font", ScriptFontType())) {
        return false;
    }
    PyModule_AddIntConstant(module, "FFM_ALL", render::IFont::kBlurAll);
    PyModule_AddIntConstant(module, "FFM_INNER", render::IFont::kBlurGlyph);
    PyModule_AddIntConstant(module, "FFM_OUTER", render::IFont::kBlurOutline);
    return true;
}

// Subclasses count as fonts too. A mismatch or null gives false without raising, so the caller
// decides on the error.
bool render_font_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptFontType()) != 0;
}

PyObject* NewScriptFont(render::IFont* font) {
    if (font == nullptr) {
        Py_RETURN_NONE;
    }
    // Calling PyType_GenericNew directly allocates the object without running tp_init, which would
    // refuse it.
    PyObject* object = PyType_GenericNew(ScriptFontType(), nullptr, nullptr);
    if (object != nullptr) {
        AsFont(object)->font = font;
        LiveFonts().insert(AsFont(object));
    }
    return object;
}

bool ReleaseScriptFont(render::IRenderer& renderer, PyObject* object) {
    if (!render_font_Check(object)) {
        return false;
    }
    render::IFont* font = AsFont(object)->font;
    // An emptied wrapper counts as released already, so a repeated release succeeds without a
    // second call to the renderer. False is left for objects that are not fonts.
    if (font == nullptr) {
        return true;
    }
    renderer.ReleaseFont(font);
    // From here on the pointer is only compared, never followed. If two wrappers share the font,
    // releasing either one empties both.
    for (FontObject* wrapper : LiveFonts()) {
        if (wrapper->font == font) {
            wrapper->font = nullptr;
        }
    }
    DropFontFromScriptTexts(font);
    return true;
}

}  // namespace zubo::python
