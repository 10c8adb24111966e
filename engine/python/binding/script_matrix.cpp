/*
 * Gives scripts the engine's 4x4 matrix as a changeable object with attributes, in-place methods,
 * static makers and operators. Each object owns a heap block, attached right after allocation on
 * both paths, NewInstance for scripts and math3d_matrix_New for the engine, and deleted in
 * Deallocate. That is why ValueOf can dereference the block without a test. Matrix results of the
 * makers and of multiplication go through NewScriptMatrix, which copies the value into a fresh
 * object. Argument checks come before any write, so a call that raises leaves the matrix as it
 * was.
 */
#include "engine/python/binding/script_matrix.h"

#include <functional>
#include <new>
#include <string>

#include "engine/python/binding/script_math_type.h"
#include "engine/python/binding/script_vector.h"

namespace zubo::python {
namespace {
// The math types give their slots the same names: each type keeps its own here.
namespace matrix_type {

using Kind = ScriptMatrixKind;
using VectorKind = ScriptVectorKind;

constexpr const char* kProductsAllowed = "matrix * matrix, vecotr * matrix or matirx * int/float is allowed!";

struct ScriptMatrix {
    PyObject_HEAD Matrix* block;
};

// The cast is unchecked. The interpreter vouches for self in a slot or method, but any other
// object must pass math3d_matrix_Check first.
Matrix& ValueOf(PyObject* self) { return *reinterpret_cast<ScriptMatrix*>(self)->block; }

// Every matrix object owns a block from its allocation on, so no slot meets a missing one, even
// for a subclass whose __init__ skips ours.
bool AttachBlock(PyObject* self) {
    auto* matrix = reinterpret_cast<ScriptMatrix*>(self);
    // The nothrow form turns exhausted memory into a MemoryError, where a C++ exception would have
    // to cross the interpreter's C frames. The block starts as all zeros; the identity of a
    // script's matrix() comes later, from Initialise.
    matrix->block = new (std::nothrow) Matrix(Matrix::Zero());
    if (matrix->block == nullptr) {
        PyErr_NoMemory();
        return false;
    }
    return true;
}

PyObject* NewInstance(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr && !AttachBlock(self)) {
        // This runs Deallocate with a null block, which delete accepts.
        Py_DECREF(self);
        return nullptr;
    }
    return self;
}

void Deallocate(PyObject* self) {
    // The block goes first, as its only pointer lies in the memory that tp_free gives back.
    delete reinterpret_cast<ScriptMatrix*>(self)->block;
    Py_TYPE(self)->tp_free(self);
}

int Initialise(PyObject* self, PyObject* args, PyObject*) {
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "|O", &other)) {
        return -1;
    }
    if (other == nullptr) {
        // Calling __init__ again without an argument resets an existing matrix to the identity.
        ValueOf(self).SetIdentity();
        return 0;
    }
    if (!math3d_matrix_Check(other)) {
        PyErr_SetString(PyExc_TypeError, "arg must be a math3d.matrix!");
        return -1;
    }
    // Copies the value and not the block pointer, so the two matrices stay independent and each
    // block has one owner.
    ValueOf(self) = ValueOf(other);
    return 0;
}

PyObject* Text(PyObject* self) {
    const Matrix& m = ValueOf(self);
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Rows are parted by a space: the identity begins "(1.000000, 0.000000, 0.000000,
        // 0.000000) (0.000000, 1.000000, ".
        text += (i > 0 ? " (" : "(") + JoinFloats(m.m[i], 4) + ")";
    }
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// ---- attributes ----

// An attribute written with a value of the argument kind through the matrix's setter.
template <typename ArgumentKind, void (Matrix::*Store)(const typename ArgumentKind::Value&)>
int SetFrom(PyObject* self, PyObject* value, void*) {
    // The setter is a template argument, so each writable attribute gets its own function with the
    // signature the table needs. A value of the wrong type raises before the matrix is touched.
    const typename ArgumentKind::Value* argument = KindArgument<ArgumentKind>(value);
    if (argument == nullptr) {
        return -1;
    }
    (ValueOf(self).*Store)(*argument);
    return 0;
}

PyObject* GetTranslation(PyObject* self, void*) { return NewScriptVector(ValueOf(self).GetTranslation()); }
// The result is a separate matrix. Changing it does not turn self until it is assigned back to
// rotation.
PyObject* GetRotation(PyObject* self, void*) { return NewScriptMatrix(ValueOf(self).GetRotation()); }
PyObject* GetRight(PyObject* self, void*) { return NewScriptVector(ValueOf(self).GetRight()); }
PyObject* GetUp(PyObject* self, void*) { return NewScriptVector(ValueOf(self).GetUp()); }
PyObject* GetForward(PyObject* self, void*) { return NewScriptVector(ValueOf(self).GetForward()); }
PyObject* GetScale(PyObject* self, void*) { return NewScriptVector(ValueOf(self).GetScale()); }

PyObject* GetYaw(PyObject* self, void*) { return FloatResult(ValueOf(self).Yaw()); }
PyObject* GetPitch(PyObject* self, void*) { return FloatResult(ValueOf(self).Pitch()); }
PyObject* GetRoll(PyObject* self, void*) { return FloatResult(ValueOf(self).Roll()); }

// Entries with a null setter are read-only and raise AttributeError on assignment: right, up,
// forward, yaw, pitch and roll.
PyGetSetDef g_attributes[] = {
    {const_cast<char*>("translation"), GetTranslation, SetFrom<VectorKind, &Matrix::SetTranslation>,
     const_cast<char*>("Row 3 (the translation) as a vector."), nullptr},
    {const_cast<char*>("rotation"), GetRotation, SetFrom<Kind, &Matrix::SetRotationKeepScale>,
     const_cast<char*>("The pure rotation of the matrix; writing keeps the scale and the translation."), nullptr},
    {const_cast<char*>("right"), GetRight, nullptr, const_cast<char*>("Row 0 as stored."), nullptr},
    {const_cast<char*>("up"), GetUp, nullptr, const_cast<char*>("Row 1 as stored."), nullptr},
    {const_cast<char*>("forward"), GetForward, nullptr, const_cast<char*>("Row 2 as stored."), nullptr},
    {const_cast<char*>("scale"), GetScale, SetFrom<VectorKind, &Matrix::SetScale>,
     const_cast<char*>("The scale factors (lengths of rows 0 to 2); writing rescales the normalised rows."), nullptr},
    {const_cast<char*>("yaw"), GetYaw, nullptr, const_cast<char*>("The heading of the forward row."), nullptr},
    {const_cast<char*>("pitch"), GetPitch, nullptr,
     const_cast<char*>("The pitch of the forward row, positive below the horizon."), nullptr},
    {const_cast<char*>("roll"), GetRoll, nullptr, const_cast<char*>("The roll of the right row."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---- methods ----

bool CheckIndices(int i, int j) {
    // The indices go straight into a 4x4 array, so they are not counted from the end as in a
    // Python list: -1 raises ValueError, just as 4 does.
    if (i < 0 || i > 3 || j < 0 || j > 3) {
        PyErr_SetString(PyExc_ValueError, "index must be in [0,3]!");
        return false;
    }
    return true;
}

PyObject* Get(PyObject* self, PyObject* args) {
    int i = 0, j = 0;
    // The indices are checked only once parsing has succeeded. Whichever test fails has already
    // set the error.
    if (!PyArg_ParseTuple(args, "ii", &i, &j) || !CheckIndices(i, j)) {
        return nullptr;
    }
    return FloatResult(ValueOf(self).m[i][j]);
}

PyObject* Set(PyObject* self, PyObject* args) {
    int i = 0, j = 0;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "iif", &i, &j, &value) || !CheckIndices(i, j)) {
        return nullptr;
    }
    ValueOf(self).m[i][j] = value;
    Py_RETURN_NONE;
}

PyObject* SetAll(PyObject* self, PyObject* args) {
    // Parsed aside first, so that a failure leaves the matrix whole.
    float values[16];
    // The parentheses in the format ask for one argument that is a sequence of 16 numbers; the
    // second try asks for 16 separate arguments.
    if (!ParseFloats(args, "(ffffffffffffffff)", values)) {
        // The first error must be cleared before the second try, or a successful call would return
        // None with an exception still pending.
        PyErr_Clear();
        if (!ParseFloats(args, "ffffffffffffffff", values)) {
            PyErr_Clear();
            // Replaces the parser's message, which would speak of the second form alone.
            return RaiseTypeError("a tuple or 16 floats is required!");
        }
    }
    for (int k = 0; k < 16; ++k) {
        // The values run row by row: k = 6 is row 1, column 2, as 6 = 1 * 4 + 2.
        ValueOf(self).Data()[k] = values[k];
    }
    Py_RETURN_NONE;
}

// A method that changes the matrix by itself (its result, if any, is not the script's).
template <auto Change>
PyObject* ChangeItself(PyObject* self, PyObject*) {
    (ValueOf(self).*Change)();
    Py_RETURN_NONE;
}

// A method that changes the matrix by its one argument, of the argument kind.
template <typename ArgumentKind, void (Matrix::*Change)(const typename ArgumentKind::Value&)>
PyObject* ChangeBy(PyObject* self, PyObject* args) {
    // The pointer refers into the argument object, which args keeps alive for the length of the
    // call.
    const typename ArgumentKind::Value* argument = OneKindArgument<ArgumentKind>(args);
    if (argument == nullptr) {
        return nullptr;
    }
    (ValueOf(self).*Change)(*argument);
    Py_RETURN_NONE;
}

PyObject* MultiplyVector3x3(PyObject* self, PyObject* args) {
    const Vector3* v = OneKindArgument<VectorKind>(args);
    return v != nullptr ? NewScriptVector(v->TransformNormal(ValueOf(self))) : nullptr;
}

PyObject* MakeTranslation(PyObject*, PyObject* args) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (!PyArg_ParseTuple(args, "fff", &x, &y, &z)) {
        return nullptr;
    }
    return NewScriptMatrix(Matrix::MakeTranslation(x, y, z));
}

// Shared by the three axis makers, which differ only in the function they pass. The angle is in
// radians.
PyObject* MakeAxisRotation(PyObject* args, Matrix (*make)(float)) {
    float radians = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &radians)) {
        return nullptr;
    }
    return NewScriptMatrix(make(radians));
}

PyObject* MakeRotationX(PyObject*, PyObject* args) { return MakeAxisRotation(args, Matrix::MakeRotationX); }
PyObject* MakeRotationY(PyObject*, PyObject* args) { return MakeAxisRotation(args, Matrix::MakeRotationY); }
PyObject* MakeRotationZ(PyObject*, PyObject* args) { return MakeAxisRotation(args, Matrix::MakeRotationZ); }

PyObject* MakeRotation(PyObject*, PyObject* args) {
    PyObject* axisObject = nullptr;
    float radians = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &axisObject, &radians)) {
        return nullptr;
    }
    // The "O" format lets any object through, so the type is tested here.
    const Vector3* axis = KindArgument<VectorKind>(axisObject);
    if (axis == nullptr) {
        return nullptr;
    }
    // A zero vector gives no direction to turn about. The error is a TypeError, as for a wrong
    // argument type, so scripts cannot tell the two apart by class.
    if (axis->IsZero()) {
        return RaiseTypeError("axis must be a non-zero vector!");
    }
    return NewScriptMatrix(Matrix::MakeRotationAxis(*axis, radians));
}

// A new matrix made from two vector arguments; a zero first vector, or a zero second one unless it
// may be, raises TypeError with the message.
PyObject* MakeFromTwoVectors(PyObject* args, const char* zeroMessage, bool secondMayBeZero,
                             Matrix (*make)(const Vector3&, const Vector3&)) {
    PyObject* a = nullptr;
    PyObject* b = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &a, &b)) {
        return nullptr;
    }
    const Vector3* first = KindArgument<VectorKind>(a);
    // The second argument is looked at only if the first passed, so just one error is raised. A
    // null second then stands for a failure of either.
    const Vector3* second = first != nullptr ? KindArgument<VectorKind>(b) : nullptr;
    if (second == nullptr) {
        return nullptr;
    }
    // With secondMayBeZero, a normal of (0, 1, 0) and an origin of (0, 0, 0) pass, while a zero
    // normal still raises.
    if (first->IsZero() || (!secondMayBeZero && second->IsZero())) {
        return RaiseTypeError(zeroMessage);
    }
    return NewScriptMatrix(make(*first, *second));
}

PyObject* MakeRotationBetween(PyObject*, PyObject* args) {
    return MakeFromTwoVectors(args, "vec1 and vec2 must be a non-zero vector!", false, Matrix::MakeRotationBetween);
}

PyObject* MakeOrient(PyObject*, PyObject* args) {
    return MakeFromTwoVectors(args, "forward or up must be a non-zero vector!", false, Matrix::FromDirectionAndUp);
}

PyObject* MakeReflection(PyObject*, PyObject* args) {
    // The second vector is a point on the plane and not a direction, so (0, 0, 0) is a valid value
    // for it.
    return MakeFromTwoVectors(args, "normal must be a non-zero vector!", true, Matrix::MakeReflection);
}

// Static methods get no self, which is why the makers leave their first parameter unnamed. Scripts
// can call them on the type, as in math3d.matrix.make_rotation_x(r). Called through a subclass,
// they still return a plain math3d.matrix.
constexpr int kStatic = METH_VARARGS | METH_STATIC;

PyMethodDef g_methods[] = {
    {"get", Get, METH_VARARGS, "get(i, j): the element in row i, column j."},
    {"set", Set, METH_VARARGS, "set(i, j, value): stores the element in row i, column j."},
    {"set_all", SetAll, METH_VARARGS, "set_all(values) or set_all(m00, m01, ... m33): stores 16 numbers row by row."},
    {"set_identity", ChangeItself<&Matrix::SetIdentity>, METH_NOARGS, "set_identity(): becomes the identity."},
    {"do_scale", ChangeBy<VectorKind, &Matrix::DoScale>, METH_VARARGS,
     "do_scale(v): multiplies rows 0, 1 and 2 by v.x, v.y and v.z."},
    {"do_rotation", ChangeBy<Kind, &Matrix::DoRotation>, METH_VARARGS,
     "do_rotation(m): self = self * m's rotation part; the translation turns too."},
    {"do_translate", ChangeBy<VectorKind, &Matrix::DoTranslate>, METH_VARARGS,
     "do_translate(v): adds v to the translation."},
    // A singular matrix has no inverse: it stays as it is rather than filling with non-finite values.
    {"inverse", ChangeItself<&Matrix::Inverse>, METH_NOARGS,
     "inverse(): becomes its inverse; a singular matrix stays as it is."},
    {"transpose", ChangeItself<&Matrix::Transpose>, METH_NOARGS, "transpose(): becomes its transpose."},
    {"normalize", ChangeItself<&Matrix::Orthonormalize>, METH_NOARGS,
     "normalize(): makes the axes orthonormal, keeping the forward direction."},
    {"mulvec3x3", MultiplyVector3x3, METH_VARARGS,
     "mulvec3x3(v): a new vector, v turned by the matrix without the translation."},
    {"make_translation", MakeTranslation, kStatic, "make_translation(x, y, z): a new translation matrix."},
    {"make_rotation_x", MakeRotationX, kStatic, "make_rotation_x(rad): a new rotation about x."},
    {"make_rotation_y", MakeRotationY, kStatic, "make_rotation_y(rad): a new rotation about y."},
    {"make_rotation_z", MakeRotationZ, kStatic, "make_rotation_z(rad): a new rotation about z."},
    {"make_rotation", MakeRotation, kStatic,
     "make_rotation(axis, rad): a new rotation about the axis, used as given (only a unit axis gives "
     "a pure rotation)."},
    {"make_rotation_between", MakeRotationBetween, kStatic,
     "make_rotation_between(vec1, vec2): a new rotation turning the direction of vec1 into that of "
     "vec2."},
    {"make_orient", MakeOrient, kStatic,
     "make_orient(forward, up): a new orientation with the forward direction and the up hint."},
    {"make_reflection", MakeReflection, kStatic,
     "make_reflection(normal, origin): a new mirror in the plane through origin (a unit normal)."},
    {nullptr, nullptr, 0, nullptr},
};

// ---- arithmetic ----

// A vector reaches here for vector * matrix after the vector's own slot declined.
PyObject* Multiply(PyObject* a, PyObject* b) {
    // The interpreter may call this slot for either operand, so a need not be a matrix.
    if (math3d_matrix_Check(a)) {
        if (math3d_matrix_Check(b)) {
            return NewScriptMatrix(ValueOf(a) * ValueOf(b));
        }
        // Only float and int scale a matrix. A long goes on to the TypeError, although
        // ScalarFactor takes one, and so does a number on the left, as in 2 * m. After this test
        // ScalarFactor cannot return 0, so only a negative result is checked.
        if (PyFloat_Check(b) || PyInt_Check(b)) {
            float factor = 0.0f;
            if (ScalarFactor(b, factor) < 0) {
                return nullptr;
            }
            return NewScriptMatrix(ValueOf(a) * factor);
        }
    } else if (math3d_vector_Check(a) && math3d_matrix_Check(b)) {
        // Vectors are rows, so the vector stands on the left; matrix * vector ends in the
        // TypeError.
        return NewScriptVector(ScriptVectorValue(a) * ValueOf(b));
    }
    // Raising here, in place of returning NotImplemented, ends the operation: the right operand's
    // slot gets no turn after it.
    return RaiseTypeError(kProductsAllowed);
}

PyObject* Positive(PyObject* self) {
    // +m is m itself and not a copy, so a later in-place change shows through both names.
    Py_INCREF(self);
    return self;
}

// Both start zeroed, and the null tp_name makes MathType fill them once. The type keeps a pointer
// to this table, so the two must live equally long.
PyNumberMethods g_arithmetic;
PyTypeObject g_type;

// Slots not named here stay null. With no divide, m / 2 raises the interpreter's TypeError, and a
// script writes m * 0.5. The comparison only tells equal from unequal: for two matrices that
// differ, both a > b and b > a are true.
constexpr MathTypeSlots kSlots = {
    .name = "math3d.matrix",
    .basicSize = sizeof(ScriptMatrix),
    .subclassable = true,
    .doc =
        "matrix() or matrix(m): a 4x4 transform for row vectors (rows right, up, forward and translation); "
        "the identity by default.",
    .create = NewInstance,
    .initialise = Initialise,
    .deallocate = Deallocate,
    .text = Text,
    .compare = NearlyEqualCompare<Kind>,
    .add = SameKindOperation<Kind, std::plus<>>,
    .subtract = SameKindOperation<Kind, std::minus<>>,
    .multiply = Multiply,
    .negative = NegativeOf<Kind>,
    .positive = Positive,
    .methods = g_methods,
    .attributes = g_attributes,
};

}  // namespace matrix_type
}  // namespace

PyTypeObject* ScriptMatrixType() {
    return MathType(matrix_type::g_type, matrix_type::g_arithmetic, matrix_type::kSlots);
}

// Asking for the type fills it if needed, so the check also works before any matrix has been made.
bool math3d_matrix_Check(PyObject* object) { return IsMathInstance(object, ScriptMatrixType()); }

PyObject* math3d_matrix_New() {
    PyTypeObject* type = ScriptMatrixType();
    // MathType only fills the slots, and an engine call may come before anything has readied the
    // type.
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    // Neither tp_new nor __init__ runs, so the matrix starts as all zeros and not as the identity.
    PyObject* self = reinterpret_cast<PyObject*>(PyObject_New(matrix_type::ScriptMatrix, type));
    if (self == nullptr) {
        return nullptr;
    }
    // PyObject_New leaves the block field unset. AttachBlock writes it even on failure, as null,
    // so the Py_DECREF below can run Deallocate.
    if (!matrix_type::AttachBlock(self)) {
        Py_DECREF(self);
        return nullptr;
    }
    return self;
}

// The reference points into the object's block and is good only while the object lives. The caller
// must have checked the type.
Matrix& ScriptMatrixValue(PyObject* object) { return matrix_type::ValueOf(object); }

PyObject* NewScriptMatrix(const Matrix& value) {
    PyObject* self = math3d_matrix_New();
    if (self != nullptr) {
        // Overwrites the zeros with a copy, so the caller's matrix may change or go away
        // afterwards.
        matrix_type::ValueOf(self) = value;
    }
    return self;
}

}  // namespace zubo::python
