/*
 * Gives Python the scene UI object as world.simuiobject: the constructor makes a native object
 * from a texture or texture group and binds it to the wrapper, methods add and edit the items
 * inside it, and properties act on the object as a whole. Methods and properties reach the native
 * object through SimUiOwner::Find, which raises when there is none. The add methods return an int
 * id, and the other item methods take that id as their first argument. AddSimUiObjectType must
 * succeed before SimUiObjectScriptType returns a type, and it also registers how native objects of
 * this kind are wrapped.
 */
#include "engine/world/python/py_sim_ui_object.h"

#include <Python.h>

#include <tuple>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/binding/script_texture_group.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/script_values.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/objects/sim_ui_factory.h"
#include "engine/world/objects/sim_ui_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/space/drawn_object_services.h"

namespace zubo::world {
namespace sim_ui_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

PyTypeObject g_simUiType;
// Set from the result of AddSimUiObjectType. The type object has an address from the start, so
// this flag, not the address, tells whether it can be used.
bool g_simUiMade = false;

constexpr const char* kDestroyed = "Invalid simuiobject which has been destroyed!";
// game3d.ENCODING_UTF8.
constexpr int kUtf8 = 2;
// Text added without an order is drawn after every image added without one.
constexpr int kTextOrder = 0x7FFFFFFF;

// The policy handed to TargetFunction and TargetProperty: it names the native class and says how
// to get from the Python wrapper to it.
struct SimUiOwner {
    using Native = ISimUiObject;
    static constexpr bool kFindFirst = true;
    static ISimUiObject* Find(PyObject* self) {
        // Looked up afresh on each call because the wrapper can outlive the native object. A
        // wrapper whose __init__ has not bound anything gives null too and gets the same error.
        ISimUiObject* object = SimUiObjectOfScript(self);
        if (object == nullptr)
            PyErr_SetString(PyExc_RuntimeError, kDestroyed);
        return object;
    }
};

// Without a renderer the result is null, and no Python error is set; AddTextUi passes the pointer
// on as it is.
render::IFont* FontNamed(const char* name) {
    render::IRenderer* renderer = EngineRenderer();
    return renderer != nullptr ? renderer->FindFont(name) : nullptr;
}

// A rectangle of the texture (six or seven arguments) or a named piece of the texture group (three to
// five).
PyObject* AddImageUi(PyObject* self, PyObject* args) {
    // This method is entered in the table as a plain Python function, since one format string
    // cannot describe both argument forms. It therefore has to do the owner lookup itself.
    ISimUiObject* object = SimUiOwner::Find(self);
    if (object == nullptr)
        return nullptr;
    // The argument count alone picks the form. With METH_VARARGS args is a tuple, which the
    // unchecked size macro relies on.
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    int order = 0;
    float x = 0.0f, y = 0.0f;
    if (count >= 6) {
        int left = 0, top = 0, width = 0, height = 0;
        // For example (0, 0, 64, 32, 10.0, 5.0) gives corner (0, 0), size (64, 32), position (10,
        // 5) and order 0. Eight or more arguments also come this way, and the parser refuses them
        // with its own TypeError.
        if (!PyArg_ParseTuple(args, "iiiiff|i", &left, &top, &width, &height, &x, &y, &order))
            return nullptr;
        return PyInt_FromLong(object->AddImageUi(Vector2(static_cast<float>(left), static_cast<float>(top)),
                                                 Vector2(static_cast<float>(width), static_cast<float>(height)),
                                                 Vector2(x, y), order));
    }
    if (count >= 3) {
        // Points into the Python string held by args, so it is valid only for the length of this
        // call.
        const char* clip = nullptr;
        // The format takes three or four arguments; a call with five gets here as well and is
        // turned down by the parser.
        if (!PyArg_ParseTuple(args, "sff|i", &clip, &x, &y, &order))
            return nullptr;
        return PyInt_FromLong(object->AddImageUiByClip(clip, Vector2(x, y), order));
    }
    PyErr_SetString(PyExc_TypeError, "incorrect argument count!");
    return nullptr;
}

int AddTextUi(ISimUiObject& object, const char* text, const char* fontName, float x, float y, float maxWidth,
              int encoding, int order) {
    // The script gives max_width before encoding and order, while the native call wants the width
    // last. Keep the two int arguments in this order, as the compiler would not notice a swap.
    return object.AddTextUi(text, FontNamed(fontName), Vector2(x, y), static_cast<uint32_t>(encoding), order, maxWidth);
}

bool SetText(ISimUiObject& object, int id, const char* text, int encoding) {
    return object.SetText(id, text, static_cast<uint32_t>(encoding));
}

bool RemoveUi(ISimUiObject& object, int id) { return object.RemoveUi(id); }
bool SetUiPos(ISimUiObject& object, int id, float x, float y) { return object.SetUiPos(id, Vector2(x, y)); }

// 0xAARRGGBB, or (a, r, g, b), each item's low byte.
bool ItemColor(PyObject* value, uint32_t& out) {
    // Both integer types are accepted because a colour with a high alpha, such as 0xFF000000, does
    // not fit a signed 32-bit long and is then a Python long.
    if (PyInt_Check(value) || PyLong_Check(value))
        return ScriptUnsignedWord(value, out);
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a dword or tuple is required!");
        return false;
    }
    if (PyTuple_GET_SIZE(value) != 4) {
        PyErr_SetString(PyExc_ValueError, "tuple size must be 4!");
        return false;
    }
    uint32_t packed = 0;
    for (Py_ssize_t i = 0; i < 4; ++i) {
        // The mask conversion does not report overflow, and its result cannot signal failure, so
        // the pending error is tested after each item.
        const unsigned long channel = PyInt_AsUnsignedLongMask(PyTuple_GET_ITEM(value, i));
        if (PyErr_Occurred())
            return false;
        // Each step moves the earlier channels up one byte: (255, 128, 0, 16) goes 0xFF, 0xFF80,
        // 0xFF8000, 0xFF800010. Only the low byte counts, so 256 becomes 0 and -1 becomes 255.
        packed = packed << 8 | static_cast<uint32_t>(channel & 0xFF);
    }
    // Written only once all four channels have converted, so a failure leaves out untouched.
    out = packed;
    return true;
}

PyObject* SetUiColor(ISimUiObject& object, int id, PyObject* value) {
    uint32_t color = 0;
    if (!ItemColor(value, color))
        return nullptr;
    // Two kinds of failure are kept apart: a malformed colour raises, while a refusal by the
    // object comes back to the script as False.
    return PyBool_FromLong(object.SetUiColor(id, color));
}

bool SetUiAlpha(ISimUiObject& object, int id, int alpha) {
    uint32_t color = 0;
    // The current colour is read first because alpha shares one word with red, green and blue. If
    // it cannot be read, nothing is written and the script gets False.
    if (!object.GetUiColor(id, &color))
        return false;
    // Keeps the low 24 bits and replaces the top byte: alpha 128 on 0xFF336699 gives 0x80336699.
    // The cast to unsigned comes before the shift so that a large alpha does not shift into a sign
    // bit.
    return object.SetUiColor(id, (color & 0xFFFFFF) | (static_cast<uint32_t>(alpha) & 0xFF) << 24);
}

bool SetUiSaturate(ISimUiObject& object, int id, int saturate) { return object.SetUiSaturate(id, saturate); }
bool SetHorPercent(ISimUiObject& object, int id, float start, float end) {
    return object.SetImageUiHorPercent(id, start, end);
}
bool SetVerPercent(ISimUiObject& object, int id, float start, float end) {
    return object.SetImageUiVerPercent(id, start, end);
}

// (0.0, 0.0) for an id without an item.
template <bool (ISimUiObject::*Get)(int32_t, Vector2*)>
std::tuple<float, float> ItemPair(ISimUiObject& object, int id) {
    Vector2 value;
    // The getter is a template argument, so this one body serves size, position and alignment. An
    // unknown id raises nothing, and a script cannot tell it from an item whose pair really is
    // (0.0, 0.0).
    if (!(object.*Get)(id, &value))
        return {0.0f, 0.0f};
    return {value.x, value.y};
}

bool SetUiScale(ISimUiObject& object, int id, float x, float y) { return object.SetUiScale(id, Vector2(x, y)); }
bool SetUiAlign(ISimUiObject& object, int id, float x, float y) { return object.SetUiAlign(id, Vector2(x, y)); }
// The flag is an unsigned char because that is what the format code b in the table stores; a bool
// parameter would not match. Any non-zero value counts as on.
bool SetUiFillZ(ISimUiObject& object, int id, unsigned char on) { return object.SetUiFillZ(id, on != 0); }
bool SetUiTextureFlip(ISimUiObject& object, int id, unsigned char horizontal, unsigned char vertical) {
    return object.SetUiTextureFlip(id, horizontal != 0, vertical != 0);
}
bool SetCullingDist(ISimUiObject& object, float distance) { return object.SetCullingDist(distance); }
bool SetAutoScaleRate(ISimUiObject& object, float rate, float minScale, float maxScale) {
    return object.SetAutoScaleRate(rate, minScale, maxScale);
}

// Each format string must agree with the C++ parameters that follow the object. Values for the
// optional part after the bar are the trailing template arguments, in order: add_text_ui has fii
// and gives 0.0, kUtf8 and kTextOrder. The end marker must stay last.
PyMethodDef g_simUiMethods[] = {
    {"add_image_ui", AddImageUi, METH_VARARGS,
     "add_image_ui(left, top, w, h, posx, posy, render_order=0) or add_image_ui(texture_clip_name, posx, posy, "
     "render_order=0): adds an image and returns its id."},
    TargetFunction<"add_text_ui", "ssff|fii", SimUiOwner, &AddTextUi, Real(0.0f), kUtf8, kTextOrder>(
        "add_text_ui(text, fontname, posx, posy, max_width=0, encoding=2, render_order=0x7FFFFFFF): adds a line of "
        "text and returns its id."),
    TargetFunction<"set_text", "is|i", SimUiOwner, &SetText, kUtf8>("set_text(id, text, encoding=2): the new text."),
    TargetFunction<"remove_ui", "i", SimUiOwner, &RemoveUi>("remove_ui(id): removes the item."),
    TargetFunction<"set_ui_pos", "iff", SimUiOwner, &SetUiPos>("set_ui_pos(id, posx, posy): the item's position."),
    TargetFunction<"set_ui_color", "iO", SimUiOwner, &SetUiColor>(
        "set_ui_color(id, color): 0xAARRGGBB or (a, r, g, b)."),
    TargetFunction<"set_ui_alpha", "ii", SimUiOwner, &SetUiAlpha>("set_ui_alpha(id, alpha): the item's opacity."),
    TargetFunction<"set_ui_saturate", "ii", SimUiOwner, &SetUiSaturate>("set_ui_saturate(id, saturate): 0 to 255."),
    TargetFunction<"set_imageui_horpercent", "iff", SimUiOwner, &SetHorPercent>(
        "set_imageui_horpercent(id, start, end): the part of the image shown across; 0 and 1.0 show all."),
    TargetFunction<"set_imageui_verpercent", "iff", SimUiOwner, &SetVerPercent>(
        "set_imageui_verpercent(id, start, end): the part of the image shown down; 0 and 1.0 show all."),
    TargetFunction<"get_ui_size", "i", SimUiOwner, &ItemPair<&ISimUiObject::GetUiSize>>(
        "get_ui_size(id): the item's unscaled size; (0.0, 0.0) for an unknown id."),
    TargetFunction<"get_ui_pos", "i", SimUiOwner, &ItemPair<&ISimUiObject::GetUiPos>>(
        "get_ui_pos(id): the item's position; (0.0, 0.0) for an unknown id."),
    TargetFunction<"get_ui_align", "i", SimUiOwner, &ItemPair<&ISimUiObject::GetUiAlign>>(
        "get_ui_align(id): the item's alignment; (0.0, 0.0) for an unknown id."),
    TargetFunction<"set_ui_scale", "iff", SimUiOwner, &SetUiScale>("set_ui_scale(id, x, y): the item's own scale."),
    TargetFunction<"set_ui_align", "iff", SimUiOwner, &SetUiAlign>(
        "set_ui_align(id, x_align, y_align): which point of the item sits at its position (0 left/top, 1 "
        "right/bottom)."),
    TargetFunction<"set_ui_fill_z", "ib", SimUiOwner, &SetUiFillZ>(
        "set_ui_fill_z(id, fill_z): true gives the item its world depth, so scene objects can hide it."),
    TargetFunction<"set_ui_texture_flip", "ibb", SimUiOwner, &SetUiTextureFlip>(
        "set_ui_texture_flip(id, flip_h, flip_v): flips an image's texture coordinates."),
    TargetFunction<"set_culling_dist", "f", SimUiOwner, &SetCullingDist>(
        "set_culling_dist(dist): not drawn beyond it; 0 for no limit."),
    TargetFunction<"set_auto_scale_rate", "fff", SimUiOwner, &SetAutoScaleRate>(
        "set_auto_scale_rate(scale_rate, min_scale, max_scale): the scale becomes scale_rate over the distance to "
        "the camera, within the limits; a negative rate turns it off."),
    kEndOfTable,
};

std::tuple<float, float> GetScale(ISimUiObject& object) {
    const Vector2 scale = object.GetScale();
    return {scale.x, scale.y};
}

bool SetScale(ISimUiObject& object, PyObject* value) {
    float x = 0.0f, y = 0.0f;
    // Parsed into locals first, so a value that is not a pair of floats leaves the scale
    // unchanged.
    if (!ScriptFloatPair(value, x, y))
        return false;
    object.SetScale(Vector2(x, y));
    return true;
}

float GetRotateZ(ISimUiObject& object) { return object.GetRotateZ(); }

bool SetRotateZ(ISimUiObject& object, PyObject* value) {
    // Strict on purpose of type: an int such as 90 is refused and 90.0 is needed. Having passed
    // this check, the conversion below cannot fail and needs no error test.
    if (!PyFloat_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a float is required!");
        return false;
    }
    object.SetRotateZ(static_cast<float>(PyFloat_AsDouble(value)));
    return true;
}

PyObject* GetScreenPos(ISimUiObject& object) {
    Vector2 position;
    // The space type is tested first, so the position is asked for only in screen space. A refusal
    // by the object ends in the same exception.
    if (object.GetSpaceType() != ISimUiObject::kSpaceScreen || !object.GetScreenPos(&position)) {
        PyErr_SetString(PyExc_Exception, "the coordinate system type is not SIMUI_SPACE_SCREEN!");
        return nullptr;
    }
    return Py_BuildValue("(ff)", position.x, position.y);
}

bool SetScreenPos(ISimUiObject& object, PyObject* value) {
    float x = 0.0f, y = 0.0f;
    if (!ScriptFloatPair(value, x, y))
        return false;
    // Unlike the getter, this does not test the space type.
    object.SetScreenPos(Vector2(x, y));
    return true;
}

// An int as the property asks, with its error set otherwise.
bool ScriptInt(PyObject* value, long& out) {
    // Takes a Python int, and also True and False, since bool derives from int; a Python long is
    // refused even when its value is small. The unchecked macro below depends on this test.
    if (!PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an int is required!");
        return false;
    }
    out = PyInt_AS_LONG(value);
    return true;
}

int GetSpaceType(ISimUiObject& object) { return object.GetSpaceType(); }

bool SetSpaceType(ISimUiObject& object, PyObject* value) {
    long type = 0;
    if (!ScriptInt(value, type))
        return false;
    // Compared while still a long, before the cast to 32 bits, so that an oversized number cannot
    // wrap round to one of the two valid types.
    if (type != ISimUiObject::kSpaceWorld && type != ISimUiObject::kSpaceScreen) {
        PyErr_SetString(PyExc_ValueError, "incorrect coordinate system type!");
        return false;
    }
    object.SetSpaceType(static_cast<int32_t>(type));
    return true;
}

int GetDepth(ISimUiObject& object) { return object.GetDepth(); }

bool SetDepth(ISimUiObject& object, PyObject* value) {
    long depth = 0;
    if (!ScriptInt(value, depth))
        return false;
    object.SetDepth(static_cast<int32_t>(depth));
    return true;
}

// Getters returning plain values have no way to raise; GetScreenPos returns a PyObject pointer so
// that null can carry its exception. Setters return false with the error set.
PyGetSetDef g_simUiProperties[] = {
    TargetProperty<"scale", SimUiOwner, &GetScale, &SetScale>("scale ((x, y)): the object's scale."),
    TargetProperty<"rotate_z", SimUiOwner, &GetRotateZ, &SetRotateZ>("rotate_z (float): the rotation about z."),
    TargetProperty<"screen_pos", SimUiOwner, &GetScreenPos, &SetScreenPos>(
        "screen_pos ((x, y)): the screen position; read only in SIMUI_SPACE_SCREEN."),
    TargetProperty<"space_type", SimUiOwner, &GetSpaceType, &SetSpaceType>(
        "space_type (int): SIMUI_SPACE_WORLD or SIMUI_SPACE_SCREEN."),
    TargetProperty<"depth", SimUiOwner, &GetDepth, &SetDepth>("depth (int): larger is drawn on top."),
    kEndOfProperties,
};

int InitSimUiObject(PyObject* self, PyObject* args, PyObject*) {
    PyObject* source = nullptr;
    PyObject* sceneObject = Py_None;
    int depth = 0;
    // The scene and depth are optional. Both objects are borrowed from args, so no reference is
    // released on any of the return paths.
    if (!PyArg_ParseTuple(args, "O|Oi", &source, &sceneObject, &depth))
        return -1;
    // Python allows __init__ to be called again on an existing object. Refusing here, before
    // anything is created, keeps the first native object bound.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the simuiobject is bound already!");
        return -1;
    }
    // Remembered because it also picks the accessor further down: each one is called only on a
    // source that passed the matching check.
    const bool isTexture = python::render_texture_Check(source);
    if (!isTexture && !python::render_texture_group_Check(source)) {
        PyErr_SetString(PyExc_TypeError, "Invalid argument 0,not a texture or texture group!");
        return -1;
    }
    Scene* scene = nullptr;
    // None means no scene. The assignment inside the condition runs only for another value, and a
    // null result ends the constructor with -1.
    if (sceneObject != Py_None && (scene = ConstructorScene(sceneObject)) == nullptr)
        return -1;
    SimUiObjectFactory& factory = SimUiObjectFactory::Instance();
    SimUiObject* made = nullptr;
    if (isTexture) {
        render::ITexture* texture = python::GetScriptTexture(source);
        // With a scene, the scene itself creates the object; without one, the factory makes it
        // free-standing. The texture group branch follows the same rule.
        made = scene != nullptr ? scene->CreateSimUiFromTexture(texture, depth)
                                : factory.CreateFromTexture(texture, depth);
    } else {
        render::ITextureGroup* group = python::GetScriptTextureGroup(source);
        made = scene != nullptr ? scene->CreateSimUiFromTextureGroup(group, depth)
                                : factory.CreateFromTextureGroup(group, depth);
    }
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the scene could not take the simuiobject!");
        return -1;
    }
    // The last step, reached only with a native object in hand, so each earlier failure leaves the
    // wrapper unbound. From here on SimUiOwner::Find can succeed.
    BindSpaceObject(self, *made);
    return 0;
}

PyObject* RepresentSimUiObject(PyObject* self) {
    // Python calls this directly, not through the owner policy, so the null test and the error are
    // repeated here. As a result, printing a destroyed object raises.
    ISimUiObject* object = SimUiObjectOfScript(self);
    if (object == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kDestroyed);
        return nullptr;
    }
    // PyString_FromString copies the characters, so the name only has to live until the end of
    // this statement.
    return PyString_FromString(object->GetName().c_str());
}

}  // namespace
}  // namespace sim_ui_script

using sim_ui_script::g_simUiMade;
using sim_ui_script::g_simUiType;

// Null until the type has been added successfully, so callers must be ready for that.
PyTypeObject* SimUiObjectScriptType() { return g_simUiMade ? &g_simUiType : nullptr; }

bool AddSimUiObjectType(PyObject* module) {
    using namespace sim_ui_script;
    // The base type is fetched while this description is being built, so the visible object type
    // should be in place by then. Instances use the PySpaceObject layout and add no fields of
    // their own.
    g_simUiMade = AddSpaceObjectKindType(
        module, g_simUiType,
        {{.name = "simuiobject",
          .qualifiedName = "world.simuiobject",
          .doc = "scene UI class: __init__(texture_texture_group, scene = None, depth = 0): a render.texture or "
                 "render.texture_group, the scene (None for none, usually world.get_active_scene()), the depth "
                 "(larger is drawn on top)",
          .basicSize = sizeof(PySpaceObject),
          .base = VisibleObjectScriptType(),
          .subclassable = false,
          .methods = g_simUiMethods,
          .properties = g_simUiProperties,
          .repr = RepresentSimUiObject,
          .init = InitSimUiObject},
         {}});
    // Registered only on success, because the callback wraps objects with g_simUiType and would
    // otherwise use a type that is not ready. It needs no capture, as the type has static storage.
    if (g_simUiMade)
        RegisterSpaceObjectKind(kSimUiObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_simUiType); });
    return g_simUiMade;
}

// A dynamic_cast of null yields null, so a wrapper with no native object and one bound to another
// kind of space object both give null. Callers here turn that into a Python error themselves.
ISimUiObject* SimUiObjectOfScript(PyObject* wrapper) { return dynamic_cast<ISimUiObject*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
