/*
 * Gives scripts the type render.text, a handle on a text record that the renderer creates and
 * takes back. The initialiser obtains the record, the methods and properties forward to it, and
 * deallocation returns it. LiveTexts lists the objects that hold a record, and this list must
 * change together with the text pointer: DropFontFromScriptTexts walks it and uses each record
 * without a null test.
 */
#include "engine/python/binding/script_text.h"

#include <Python.h>

#include <unordered_set>

#include "engine/python/script_interfaces.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_font.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python {
namespace {

constexpr int32_t kDefaultTextEncoding = 2;
constexpr unsigned int kWhiteText = 0xFFFFFFFFu;

// The Python header comes first so that AsText can cast. The text pointer starts as null because
// PyType_GenericNew zeroes the memory.
struct TextObject {
    PyObject_HEAD render::ITextObject* text;
};

// Every render.text holding a record, so that a released font can be taken from the records.
std::unordered_set<TextObject*>& LiveTexts() {
    static std::unordered_set<TextObject*> texts;
    return texts;
}

TextObject* AsText(PyObject* self) { return reinterpret_cast<TextObject*>(self); }

render::IRenderer* TextRenderer() {
    return static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
}

// The object forgets its record and leaves the set before the renderer is called, so nothing can
// reach the record through it during the release. Erasing an absent object does nothing, so this
// also serves an object that never got a record.
void ReleaseTextRecord(TextObject* object) {
    render::ITextObject* record = object->text;
    object->text = nullptr;
    LiveTexts().erase(object);
    if (record != nullptr) {
        if (render::IRenderer* renderer = TextRenderer()) {
            renderer->ReleaseText(record);
        }
    }
}

// The object's record; null with RuntimeError for an object whose creation failed.
render::ITextObject* RequireTextRecord(PyObject* self) {
    render::ITextObject* text = AsText(self)->text;
    if (text == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "render.text holds no text!");
    }
    return text;
}

int InitText(PyObject* self, PyObject* args, PyObject*) {
    const char* text = "";
    unsigned int color = kWhiteText;
    float x = 0.0f;
    float y = 0.0f;
    unsigned char visible = 1;
    int encoding = kDefaultTextEncoding;
    // Arguments left out keep the values above: text("hp", 0xFF00FF00) stands at (0, 0), visible,
    // with encoding 2.
    if (!PyArg_ParseTuple(args, "|sIffbi", &text, &color, &x, &y, &visible, &encoding)) {
        return -1;
    }
    render::IRenderer* renderer = TextRenderer();
    render::ITextObject* made =
        renderer != nullptr ? renderer->CreateText(text, color, x, y, visible != 0, encoding) : nullptr;
    // A failed creation returns before the old record is touched, so a second __init__ that fails
    // leaves the text as it was.
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "render.text cannot be created!");
        return -1;
    }
    // This order matters: the release nulls the pointer and removes the object from the set, so
    // the new record is stored and listed only afterwards. Storing first would release the new
    // record and lose the old one.
    ReleaseTextRecord(AsText(self));
    AsText(self)->text = made;
    LiveTexts().insert(AsText(self));
    return 0;
}

void DeallocateText(PyObject* self) {
    // Must precede tp_free; otherwise LiveTexts would keep a pointer to freed memory.
    ReleaseTextRecord(AsText(self));
    Py_TYPE(self)->tp_free(self);
}

PyObject* TextName(PyObject*) { return PyString_FromString("text"); }

PyObject* SetTextOfRecord(PyObject* self, PyObject* args) {
    const char* text = nullptr;
    int encoding = kDefaultTextEncoding;
    if (!PyArg_ParseTuple(args, "s|i", &text, &encoding)) {
        return nullptr;
    }
    // The arguments are checked before the record, so a wrong call reports its arguments even on
    // an object without a record.
    render::ITextObject* record = RequireTextRecord(self);
    if (record == nullptr) {
        return nullptr;
    }
    record->SetText(text, encoding);
    Py_RETURN_NONE;
}

PyObject* SetTextCoord(PyObject* self, PyObject* args) {
    PyObject* coord = nullptr;
    // The method takes one tuple, as in set_coord((10, 20)); set_coord(10, 20) fails in this parse
    // with a TypeError.
    if (!PyArg_ParseTuple(args, "O", &coord)) {
        return nullptr;
    }
    if (!PyTuple_Check(coord)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return nullptr;
    }
    if (PyTuple_GET_SIZE(coord) != 2) {
        PyErr_SetString(PyExc_ValueError, "tuple size must be 2!");
        return nullptr;
    }
    const double x = PyFloat_AsDouble(PyTuple_GET_ITEM(coord, 0));
    // PyFloat_AsDouble signals failure with -1.0, which is also a valid coordinate, so only the
    // error indicator can tell them apart. Both numbers are converted before the text moves.
    if (PyErr_Occurred()) {
        return nullptr;
    }
    const double y = PyFloat_AsDouble(PyTuple_GET_ITEM(coord, 1));
    if (PyErr_Occurred()) {
        return nullptr;
    }
    render::ITextObject* record = RequireTextRecord(self);
    if (record == nullptr) {
        return nullptr;
    }
    record->SetPosition(static_cast<float>(x), static_cast<float>(y));
    Py_RETURN_NONE;
}

PyObject* SetTextColor(PyObject* self, PyObject* args) {
    unsigned int color = 0;
    // "I" keeps the low 32 bits without an overflow check: 0x1FFFFFFFF arrives as 0xFFFFFFFF.
    if (!PyArg_ParseTuple(args, "I", &color)) {
        return nullptr;
    }
    render::ITextObject* record = RequireTextRecord(self);
    if (record == nullptr) {
        return nullptr;
    }
    record->SetColor(color);
    Py_RETURN_NONE;
}

PyObject* SetTextFont(PyObject* self, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        return nullptr;
    }
    render::ITextObject* record = RequireTextRecord(self);
    if (record == nullptr) {
        return nullptr;
    }
    render::IRenderer* renderer = TextRenderer();
    // Whatever FindFont returns is set, null included, and no Python error is raised for it. A
    // text left without a font then reports the size (0.0, 0.0).
    record->SetFont(renderer != nullptr ? renderer->FindFont(name) : nullptr);
    Py_RETURN_NONE;
}

PyObject* GetTextVisible(PyObject* self, void*) {
    render::ITextObject* record = RequireTextRecord(self);
    return record != nullptr ? PyBool_FromLong(record->IsVisible()) : nullptr;
}

int SetTextVisible(PyObject* self, PyObject* value, void*) {
    render::ITextObject* record = RequireTextRecord(self);
    if (record == nullptr) {
        return -1;
    }
    // Python passes null when a script deletes the attribute. Plain numbers are refused as well:
    // visible = 1 raises TypeError, although the constructor takes 1 for the same setting.
    if (value == nullptr || !PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return -1;
    }
    // bool has just two instances and cannot be subclassed, so comparing addresses is enough.
    record->SetVisible(value == Py_True);
    return 0;
}

// Width and line height at scale 1; a text without font has no extent.
PyObject* GetTextSize(PyObject* self, void*) {
    render::ITextObject* record = RequireTextRecord(self);
    if (record == nullptr) {
        return nullptr;
    }
    double width = 0.0;
    double height = 0.0;
    if (render::IFont* font = record->GetFont()) {
        // Measured anew on each read, so the size follows changes of text, font and encoding.
        width = font->MeasureText(record->GetText(), 1.0f, record->GetEncoding(), 0.0f, nullptr);
        height = font->GetLineSpacing(1.0f);
    }
    return Py_BuildValue("(dd)", width, height);
}

PyObject* GetTextEncoding(PyObject* self, void*) {
    render::ITextObject* record = RequireTextRecord(self);
    return record != nullptr ? PyInt_FromLong(record->GetEncoding()) : nullptr;
}

PyMethodDef g_textMethods[] = {
    {"set_text", SetTextOfRecord, METH_VARARGS, nullptr},
    {"set_coord", SetTextCoord, METH_VARARGS, nullptr},
    {"set_color", SetTextColor, METH_VARARGS, nullptr},
    {"set_font", SetTextFont, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// A null setter makes size and encoding read-only: assigning to them raises AttributeError.
PyGetSetDef g_textProperties[] = {
    {const_cast<char*>("visible"), GetTextVisible, SetTextVisible, nullptr, nullptr},
    {const_cast<char*>("size"), GetTextSize, nullptr, nullptr, nullptr},
    {const_cast<char*>("encoding"), GetTextEncoding, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_textType;

}  // namespace

PyTypeObject* ScriptTextType() {
    // The zeroed static type has a null tp_name until the first call, so the slots are filled once
    // and later calls just return the address.
    if (g_textType.tp_name == nullptr) {
        InitTypeObject(g_textType, "render.text", sizeof(TextObject));
        g_textType.tp_doc = "Zubo 3D text";
        g_textType.tp_new = PyType_GenericNew;
        g_textType.tp_init = InitText;
        g_textType.tp_dealloc = DeallocateText;
        g_textType.tp_repr = TextName;
        g_textType.tp_methods = g_textMethods;
        g_textType.tp_getset = g_textProperties;
    }
    return &g_textType;
}

// The null test comes first, so without a module the type is not set up either.
bool AddTextType(PyObject* module) { return module != nullptr && AddTypeToModule(module, "text", ScriptTextType()); }

// Fonts are compared by address. Texts that used the font stay alive without one until a script
// calls set_font again.
void DropFontFromScriptTexts(render::IFont* font) {
    for (TextObject* object : LiveTexts()) {
        // text is non-null for each listed object, because InitText lists it only after storing a
        // record and ReleaseTextRecord removes it along with the pointer.
        if (object->text->GetFont() == font) {
            object->text->SetFont(nullptr);
        }
    }
}

}  // namespace zubo::python
