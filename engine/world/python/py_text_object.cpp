/*
 * Puts the engine's text objects in the hands of Python 2 scripts through a type derived from the
 * visible-object type. Construction runs from script to engine: the arguments are parsed, scene
 * and font are looked up, the native object is created and then bound to the wrapper. Later access
 * starts at the wrapper, which TextObjectOfScript turns back into an ITextObject, or into a Python
 * error once the object is gone. Colour and opacity share one packed 32-bit word with alpha in the
 * top byte, so either setter has to carry over the other's bits.
 */
#include "engine/world/python/py_text_object.h"

#include <Python.h>

#include <tuple>

#include "engine/math3d/color_f.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/script_values.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/objects/text_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {
namespace text_object_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetProperty;

PyTypeObject g_textObjectType;
// Holds the result of the latest AddTextObjectType. While it is false, TextObjectScriptType
// answers null, so callers cannot pick up a type object that is not ready.
bool g_textObjectMade = false;

constexpr const char* kDestroyed = "Invalid textobject which has been destroyed!";
// The encoding scripts leave out: game3d.ENCODING_UTF8.
constexpr int kUtf8 = 2;

// The lookup behind the properties and SetBgnTexture. It sets the Python error itself, so a caller
// that gets null only has to return its own failure value.
struct TextOwner {
    using Native = ITextObject;
    static constexpr bool kFindFirst = true;
    static ITextObject* Find(PyObject* self) {
        ITextObject* text = TextObjectOfScript(self);
        if (text == nullptr)
            PyErr_SetString(PyExc_RuntimeError, kDestroyed);
        return text;
    }
};

// Unpacks 0xAARRGGBB without the alpha: 0x80FF4020 reads as (255, 64, 32).
std::tuple<int, int, int> GetColor(ITextObject& text) {
    const uint32_t color = text.GetColor();
    return {static_cast<int>(color >> 16 & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color & 0xFF)};
}

// Red, green and blue from the script, the alpha the text has.
bool SetColor(ITextObject& text, PyObject* value) {
    ColorF color(1.0f, 1.0f, 1.0f, 1.0f);
    if (!ScriptColorValue(value, color))
        return false;
    // Replaces whatever alpha the conversion produced. With the text at 0x80FFFFFF, writing
    // 0xFF102030 still hands 128 / 255, about 0.502, to Pack.
    color.a = static_cast<float>(text.GetColor() >> 24) / 255.0f;
    text.SetColor(color.Pack());
    return true;
}

int GetAlpha(ITextObject& text) { return static_cast<int>(text.GetColor() >> 24); }

// The value's low byte is the alpha; red, green and blue stay.
bool SetAlpha(ITextObject& text, PyObject* value) {
    // Takes what int() takes, so 127.9 becomes 127. The result is a new reference, released below
    // before the error test so that no path leaks it.
    PyObject* number = PyNumber_Int(value);
    if (number == nullptr)
        return false;
    // The mask conversion does not report overflow: 256 ends up as alpha 0 and -1 as alpha 255. As
    // every word is a legal result, only PyErr_Occurred can tell a failure.
    const unsigned long word = PyInt_AsUnsignedLongMask(number);
    Py_DECREF(number);
    if (PyErr_Occurred())
        return false;
    // With the text at 0xFF102030, the value 128 gives 0x80102030. The cast applies before the
    // shift, so a byte above 127 moves into the top bits as unsigned.
    text.SetColor((text.GetColor() & 0xFFFFFF) | static_cast<uint32_t>(word & 0xFF) << 24);
    return true;
}

std::tuple<float, float> GetScale(ITextObject& text) {
    float x = 0.0f, y = 0.0f;
    text.GetScale(&x, &y);
    return {x, y};
}

bool SetScale(ITextObject& text, PyObject* value) {
    float x = 0.0f, y = 0.0f;
    // Both numbers are converted before the text is touched, so a bad value leaves the old scale
    // whole.
    if (!ScriptFloatPair(value, x, y))
        return false;
    text.SetScale(x, y);
    return true;
}

std::tuple<float, float> GetBgnScale(ITextObject& text) {
    float x = 0.0f, y = 0.0f;
    text.GetBackgroundScale(&x, &y);
    return {x, y};
}

bool SetBgnScale(ITextObject& text, PyObject* value) {
    float x = 0.0f, y = 0.0f;
    if (!ScriptFloatPair(value, x, y))
        return false;
    text.SetBackgroundScale(x, y);
    return true;
}

float GetWidth(ITextObject& text) { return text.GetWidth(); }
float GetHeight(ITextObject& text) { return text.GetHeight(); }

// A plain method entry, not one of the property templates, so it parses its arguments and finds
// the text itself. The texture is a borrowed reference and is not released here.
PyObject* SetBgnTexture(PyObject* self, PyObject* args) {
    PyObject* texture = nullptr;
    if (!PyArg_ParseTuple(args, "O", &texture))
        return nullptr;
    ITextObject* text = TextOwner::Find(self);
    if (text == nullptr)
        return nullptr;
    // None has to pass before the type check, because it is the request to remove the picture.
    // Another wrong type raises and leaves the present background alone.
    if (texture != Py_None && !python::render_texture_Check(texture)) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    text->SetBackground(texture == Py_None ? nullptr : python::GetScriptTexture(texture));
    Py_RETURN_NONE;
}

PyMethodDef g_textObjectMethods[] = {
    {"set_bgn_texture", SetBgnTexture, METH_VARARGS,
     "set_bgn_texture(texture): the picture behind the text, a render.texture; None removes it."},
    kEndOfTable,
};

PyGetSetDef g_textObjectProperties[] = {
    TargetProperty<"color", TextOwner, &GetColor, &SetColor>(
        "color ((r, g, b) read; 0xAARRGGBB or (r, g, b) written): the text's colour; its alpha stays."),
    TargetProperty<"alpha", TextOwner, &GetAlpha, &SetAlpha>("alpha (int 0 to 255): the text's opacity."),
    TargetProperty<"scale", TextOwner, &GetScale, &SetScale>("scale ((x, y)): the text's scale."),
    TargetProperty<"width", TextOwner, &GetWidth>("width (float, read only): the text's unscaled width."),
    TargetProperty<"height", TextOwner, &GetHeight>("height (float, read only): the text's unscaled height."),
    TargetProperty<"bgn_scale", TextOwner, &GetBgnScale, &SetBgnScale>(
        "bgn_scale ((x, y)): the background picture's scale."),
    kEndOfProperties,
};

int InitTextObject(PyObject* self, PyObject* args, PyObject*) {
    const char* text = nullptr;
    const char* fontName = nullptr;
    PyObject* sceneObject = nullptr;
    int encoding = kUtf8;
    // Both strings point into Python objects that args keeps alive during this call.
    if (!PyArg_ParseTuple(args, "ss|Oi", &text, &fontName, &sceneObject, &encoding))
        return -1;
    // Refused before anything is created, so a second __init__ neither replaces the bound text
    // object nor leaves a new one without a wrapper.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the textobject is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    if (sceneObject != nullptr && (scene = ConstructorScene(sceneObject)) == nullptr)
        return -1;
    render::IRenderer* renderer = EngineRenderer();
    // Without a renderer the font is null, and that null is passed on to the creating call instead
    // of being refused here.
    render::IFont* font = renderer != nullptr ? renderer->FindFont(fontName) : nullptr;
    const auto flags = static_cast<uint32_t>(encoding);
    TextObject* made = scene != nullptr ? scene->CreateTextObject(text, font, flags)
                                        : TextObjectFactory::Instance().Create(text, font, flags);
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the scene could not take the text object!");
        return -1;
    }
    // Binding comes last, after every step that can fail, so a failed __init__ leaves the wrapper
    // unbound and it may be called again.
    BindSpaceObject(self, *made);
    return 0;
}

// The text object's name is its repr. For a destroyed object this raises, so even printing the
// wrapper gives a RuntimeError.
PyObject* RepresentTextObject(PyObject* self) {
    ITextObject* text = TextObjectOfScript(self);
    if (text == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kDestroyed);
        return nullptr;
    }
    return PyString_FromString(text->GetName().c_str());
}

}  // namespace
}  // namespace text_object_script

using text_object_script::g_textObjectMade;
using text_object_script::g_textObjectType;

PyTypeObject* TextObjectScriptType() { return g_textObjectMade ? &g_textObjectType : nullptr; }

bool AddTextObjectType(PyObject* module) {
    using namespace text_object_script;
    // The visible-object type must be added first, since VisibleObjectScriptType answers null
    // until it is ready. The instance size equals the base's, as a text wrapper adds no fields.
    g_textObjectMade = AddSpaceObjectKindType(
        module, g_textObjectType,
        {{.name = "textobject",
          .qualifiedName = "world.textobject",
          .doc = "scene text class: __init__(text, fontname, scene = None, encoding = game3d.ENCODING_UTF8); the "
                 "font named must not be changed or destroyed afterwards",
          .basicSize = sizeof(PySpaceObject),
          .base = VisibleObjectScriptType(),
          .subclassable = false,
          .methods = g_textObjectMethods,
          .properties = g_textObjectProperties,
          .repr = RepresentTextObject,
          .init = InitTextObject},
         {}});
    // The wrapping function refers to the static type, so it is registered only once that type was
    // made.
    if (g_textObjectMade)
        RegisterSpaceObjectKind(kTextObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_textObjectType); });
    return g_textObjectMade;
}

// A wrapper with no object gives null, and so does one bound to another kind of space object. No
// Python error is set here.
ITextObject* TextObjectOfScript(PyObject* wrapper) { return dynamic_cast<ITextObject*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
