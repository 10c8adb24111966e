/*
 * Binds CollisionMap to Python. A script call enters through the method table, which finds the map
 * with MapOwner, converts the arguments by a format string and calls either a CollisionMap member
 * or a wrapper defined here. Wrappers serve where the script passes a trailing integer the map
 * does not take, or where a shape has to be built first; such a shape lives only for the one call.
 * Init has to give the instance its map before any method can work.
 */
#include "engine/collision_2d/python/collision_map_type.h"

#include <memory>
#include <vector>

#include "engine/collision_2d/collision_map.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/converters.h"
#include "engine/python/bind/parsed_call.h"

namespace zubo::collision_2d {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::TargetFunctionRaising;

// These kinds have to equal the CIRCLE, RECTANGLE and SECTOR constants that the script module
// publishes, since scripts pass those numbers to the shape queries.
constexpr int kCircle = 1;
constexpr int kRectangle = 2;
constexpr int kSector = 3;

// Raised whenever the instance holds no map, including one that never had any.
constexpr char kDestroyed[] = "Invalid collision_map object which has been destroyed!";
// The one message here raised as a TypeError; the others are RuntimeErrors.
constexpr char kWrongCreation[] = "wrong arguements when creating collision_map object!";
constexpr char kWrongCreateColObj[] = "Wrong argument for CreateColObj";
constexpr char kWrongCreateStaticBlock[] = "Wrong argument for CreateStaticBlock";
constexpr char kWrongRemoveColObj[] = "Wrong argument for RemoveColObj";
constexpr char kWrongMoveColObj[] = "Wrong argument for MoveColObj";
constexpr char kWrongStaticTest[] = "Wrong argument for StaticTest";
constexpr char kWrongDynamicTest[] = "Wrong argument for DynamicTest";
constexpr char kWrongGetObjInCircle[] = "Wrong argument for GetObjInCircle";
constexpr char kWrongGetObjInRect[] = "Wrong argument for GetObjInRect";
constexpr char kWrongGetObjInSector[] = "Wrong argument for GetObjInSector";
constexpr char kWrongGetObjInShape[] = "Wrong argument for GetObjInShape";
constexpr char kWrongGetNearestObjInShape[] = "Wrong argument for GetNearestObjInShape";
constexpr char kWrongSetUseColThd[] = "Wrong argument for SetUseColThd";
constexpr char kWrongChangeColStatus[] = "Wrong argument for ChangeColStatus";
constexpr char kWrongChangeColFilter[] = "Wrong argument for ChangeColFilter";
constexpr char kWrongChangeColGroup[] = "Wrong argument for ChangeColGroup";
constexpr char kUnknownShapeForGetObjInShape[] = "Unknown Shape for GetObjInShape";
constexpr char kUnknownShapeForGetNearestObjInShape[] = "Unknown Shape for GetNearestObjInShape";

// Text is a pointer used as a template argument, so it must name an array with static storage,
// such as the constants above; a string literal would not compile.
template <const char* Text>
using Wrong = RaiseOnMismatch<&PyExc_RuntimeError, Text>;

// The map is looked for before the arguments are read.
struct MapOwner {
    using Native = CollisionMap;
    static constexpr bool kFindFirst = true;
    // A null return leaves a script exception set, as Python expects of a call that fails.
    static CollisionMap* Find(PyObject* self) {
        CollisionMap* map = python::bind::NativeOf<CollisionMap>(self);
        if (map == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, kDestroyed);
        }
        return map;
    }
};

// The last integer is accepted from the script and dropped. With the mask left at its default of
// 0, PassesFilter refuses every object that is not a block, because group & 0 is 0.
std::vector<int> StaticTest(CollisionMap& map, int id, int groupMask, int filter, int) {
    return map.StaticTest(id, groupMask, filter);
}

std::vector<int> DynamicTest(CollisionMap& map, float x, float z, int id, int groupMask, int filter, int) {
    return map.DynamicTest(x, z, id, groupMask, filter);
}

// The final true selects the active list; parked objects can be reached only through the two
// InShape calls, with active set to 0.
std::vector<int> GetObjInCircle(CollisionMap& map, float x, float z, float radius, int groupMask, int filter, int) {
    return map.QueryShape(Circle(x, z, radius), groupMask, filter, true);
}

// The point is the centre, length runs along the direction and width across it. Centre (0, 0),
// width 2, length 4 and direction (0, 1) give corners at x = -1 and 1, z = -2 and 2.
std::vector<int> GetObjInRect(CollisionMap& map, float x, float z, float width, float length, float dirX, float dirZ,
                              int groupMask, int filter, int) {
    return map.QueryShape(Rect(x, z, width, length, dirX, dirZ), groupMask, filter, true);
}

// The angle is the full opening in radians, split evenly about the direction: 1.0 reaches 0.5 to
// each side. It comes before the radius, the same order as a and b in MakeShape.
std::vector<int> GetObjInSector(CollisionMap& map, float x, float z, float dirX, float dirZ, float angle, float radius,
                                int groupMask, int filter, int) {
    return map.QueryShape(Sector(x, z, dirX, dirZ, angle, radius), groupMask, filter, true);
}

// CIRCLE: radius a; RECTANGLE: width a, length b; SECTOR: angle a, radius b. Null for another kind.
std::unique_ptr<Shape> MakeShape(int kind, float x, float z, float dirX, float dirZ, float a, float b) {
    switch (kind) {
        case kCircle:
            // A circle ignores the direction and b, yet the script must still pass them, as the
            // format makes all seven leading arguments required.
            return std::make_unique<Circle>(x, z, a);
        case kRectangle:
            return std::make_unique<Rect>(x, z, a, b, dirX, dirZ);
        case kSector:
            return std::make_unique<Sector>(x, z, dirX, dirZ, a, b);
        default:
            return nullptr;
    }
}

// Returns a Python object rather than a vector, so that an unknown kind can be reported by a null
// with the exception set. Kind 4, for example, parses as an integer and is refused only here.
PyObject* GetObjInShape(CollisionMap& map, int kind, float x, float z, float dirX, float dirZ, float a, float b,
                        int groupMask, int filter, int, unsigned char active) {
    const std::unique_ptr<Shape> shape = MakeShape(kind, x, z, dirX, dirZ, a, b);
    if (shape == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kUnknownShapeForGetObjInShape);
        return nullptr;
    }
    return python::bind::Converter<std::vector<int>>::ToPython(map.QueryShape(*shape, groupMask, filter, active != 0));
}

PyObject* GetNearestObjInShape(CollisionMap& map, int kind, float x, float z, float dirX, float dirZ, float a, float b,
                               int groupMask, int filter, int, unsigned char active) {
    const std::unique_ptr<Shape> shape = MakeShape(kind, x, z, dirX, dirZ, a, b);
    if (shape == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kUnknownShapeForGetNearestObjInShape);
        return nullptr;
    }
    // The script receives the integer 0 when nothing is found, not None.
    return PyInt_FromLong(map.QueryNearest(*shape, groupMask, filter, active != 0));
}

// Each format has to agree with its function's parameters in order and type: i for int, f for
// float, b for unsigned char. Letters after the bar are optional, and the numbers closing the
// entry are their defaults, one per letter. So "iffffff|iiib" with 0, 0, 0, 1 needs seven
// arguments and searches the active objects unless told otherwise. Python walks the table up to
// the end marker, which must stay last.
PyMethodDef g_methods[] = {
    TargetFunctionRaising<"CreateColObj", "fffii", MapOwner, &CollisionMap::CreateColObj, Wrong<kWrongCreateColObj>>(),
    TargetFunctionRaising<"CreateStaticBlock", "fff", MapOwner, &CollisionMap::CreateStaticBlock,
                          Wrong<kWrongCreateStaticBlock>>(),
    TargetFunctionRaising<"RemoveColObj", "i", MapOwner, &CollisionMap::RemoveColObj, Wrong<kWrongRemoveColObj>>(),
    TargetFunctionRaising<"MoveColObj", "iff", MapOwner, &CollisionMap::MoveColObj, Wrong<kWrongMoveColObj>>(),
    TargetFunctionRaising<"StaticTest", "i|iii", MapOwner, &StaticTest, Wrong<kWrongStaticTest>, 0, 0, 0>(),
    TargetFunctionRaising<"DynamicTest", "ffi|iii", MapOwner, &DynamicTest, Wrong<kWrongDynamicTest>, 0, 0, 0>(),
    TargetFunctionRaising<"GetObjInCircle", "fff|iii", MapOwner, &GetObjInCircle, Wrong<kWrongGetObjInCircle>, 0, 0,
                          0>(),
    TargetFunctionRaising<"GetObjInRect", "ffffff|iii", MapOwner, &GetObjInRect, Wrong<kWrongGetObjInRect>, 0, 0, 0>(),
    TargetFunctionRaising<"GetObjInSector", "ffffff|iii", MapOwner, &GetObjInSector, Wrong<kWrongGetObjInSector>, 0, 0,
                          0>(),
    TargetFunctionRaising<"GetObjInShape", "iffffff|iiib", MapOwner, &GetObjInShape, Wrong<kWrongGetObjInShape>, 0, 0,
                          0, 1>(),
    TargetFunctionRaising<"GetNearestObjInShape", "iffffff|iiib", MapOwner, &GetNearestObjInShape,
                          Wrong<kWrongGetNearestObjInShape>, 0, 0, 0, 1>(),
    TargetFunctionRaising<"SetUseColThd", "f", MapOwner, &CollisionMap::SetUseColThd, Wrong<kWrongSetUseColThd>>(),
    TargetFunctionRaising<"ChangeColStatus", "ii", MapOwner, &CollisionMap::ChangeColStatus,
                          Wrong<kWrongChangeColStatus>>(),
    TargetFunctionRaising<"ChangeColFilter", "ii", MapOwner, &CollisionMap::ChangeColFilter,
                          Wrong<kWrongChangeColFilter>>(),
    TargetFunctionRaising<"ChangeColGroup", "ii", MapOwner, &CollisionMap::ChangeColGroup,
                          Wrong<kWrongChangeColGroup>>(),
    kEndOfTable,
};

// No attributes are exposed; the table holds just its end marker.
PyGetSetDef g_properties[] = {kEndOfProperties};

// Keyword arguments are ignored; a second call starts the instance on a new, empty map.
int Init(PyObject* self, PyObject* args, PyObject*) {
    float a = 0.0f;
    float b = 0.0f;
    // Both numbers must be present and numeric, although their values are not read afterwards.
    if (!PyArg_ParseTuple(args, "ff", &a, &b)) {
        // The parser's own error gives way to the fixed message.
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, kWrongCreation);
        return -1;
    }
    // Reached only after the arguments parse, so a failed second call leaves the current map in
    // place. After a successful one, ids start again at 1, and an id kept from the earlier map may
    // name a different object.
    reinterpret_cast<python::bind::Instance*>(self)->native = std::make_shared<CollisionMap>();
    return 0;
}

// Does not look for the map, so it also works on an instance without one.
PyObject* Repr(PyObject*) { return PyString_FromString("collision_map"); }

}  // namespace

// The spec is a local, but the method and property tables it points to have static storage and
// outlive the call.
bool AddCollisionMapType(PyObject* module) {
    const python::bind::ClassSpec spec{
        "collision_map", "collision_2d.collision_map", nullptr, "CollisionMap", g_methods, g_properties, &Init, &Repr};
    return python::bind::AddClass<CollisionMap>(module, spec);
}

}  // namespace zubo::collision_2d
