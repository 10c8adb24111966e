/*
 * Fills a static type object and its number table from a slot description on the first request and
 * hands out the same object afterwards. MathType does not call PyType_Ready itself; the functions
 * that allocate objects do so first.
 */
#include "engine/python/binding/script_math_type.h"

#include "engine/python/type_object_init.h"

namespace zubo::python {

PyTypeObject* MathType(PyTypeObject& type, PyNumberMethods& arithmetic, const MathTypeSlots& slots) {
    if (type.tp_name == nullptr) {
        arithmetic.nb_add = slots.add;
        arithmetic.nb_subtract = slots.subtract;
        arithmetic.nb_multiply = slots.multiply;
        arithmetic.nb_divide = slots.divide;
        // Scripts get the same "/" with or without true division switched on.
        arithmetic.nb_true_divide = slots.divide;
        arithmetic.nb_negative = slots.negative;
        arithmetic.nb_positive = slots.positive;
        arithmetic.nb_absolute = slots.absolute;

        InitTypeObject(type, slots.name, slots.basicSize);
        // Without CHECKTYPES the interpreter would coerce mixed operands before calling a number
        // slot. With it, each slot has to check both operand types itself.
        type.tp_flags |= Py_TPFLAGS_CHECKTYPES | (slots.subclassable ? Py_TPFLAGS_BASETYPE : 0);
        type.tp_doc = slots.doc;
        type.tp_new = slots.create;
        type.tp_init = slots.initialise;
        type.tp_dealloc = slots.deallocate;
        type.tp_repr = slots.text;
        type.tp_str = slots.text;
        type.tp_compare = slots.compare;
        type.tp_as_number = &arithmetic;
        type.tp_methods = slots.methods;
        type.tp_getset = slots.attributes;
    }
    return &type;
}

bool IsMathInstance(PyObject* object, PyTypeObject* type) {
    return object != nullptr && PyObject_TypeCheck(object, type);
}

}  // namespace zubo::python
