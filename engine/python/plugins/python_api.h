#pragma once

// The interpreter's C API as script plug-ins see it: a plug-in includes this header alone (never
// the interpreter's own headers), asks the function it is given at load time for "PythonApi2.0" or
// "PythonApi2.1", and calls the table's entries. Entry i is slot i of the object's first word, so
// the order below is fixed for good: new entries only ever go at the end of a new version.
// Lengths of "#" formats are int, as in the interpreter's classic (not size_t-clean) functions.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// The interpreter's opaque types under their own names, so that a unit may include both headers.
typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
typedef struct _ts PyThreadState;
typedef struct _is PyInterpreterState;
typedef ssize_t Py_ssize_t;

namespace zubo {

class IInterfaceMgr;

namespace plugin {

// The interpreter's method table entry, field for field.
using CFunction = PyObject* (*)(PyObject* self, PyObject* args);
struct MethodDef {
    const char* name;
    CFunction function;
    int flags;
    const char* doc;
};
inline constexpr int kMethVarargs = 0x0001;
inline constexpr int kMethKeywords = 0x0002;
inline constexpr int kMethNoArgs = 0x0004;
inline constexpr int kMethO = 0x0008;
inline constexpr int kModuleApiVersion = 1013;

// Start symbols of the compile and run entries.
inline constexpr int kSingleInput = 256;
inline constexpr int kFileInput = 257;
inline constexpr int kEvalInput = 258;

struct CompilerFlags {
    int flags;
};

using NewFunction = PyObject* (*)(PyTypeObject* type, PyObject* args, PyObject* keywords);
using GetAttrFunction = PyObject* (*)(PyObject* object, PyObject* name);
using AllocFunction = PyObject* (*)(PyTypeObject* type, Py_ssize_t items);
using FreeFunction = void (*)(void* memory);
using IncRefFunction = void (*)(PyObject* object);

}  // namespace plugin

// Version "PythonApi2.0": a one-slot destructor entry, then 178 forwarding entries. Objects
// (types, singletons, exceptions) come from entries without arguments; the macros of the C API
// are functions here; engine types have a new-object and a type-check entry each.
class python_api_2_0 {
public:
    virtual void destructor_() = 0;
    virtual PyObject* Py_BuildValue_(const char* format, ...) = 0;
    virtual PyObject* Py_InitModule4_(const char* name, plugin::MethodDef* methods, const char* doc, PyObject* self,
                                      int apiVersion) = 0;
    virtual PyObject* Py_None_() = 0;
    virtual int PyArg_ParseTuple_(PyObject* args, const char* format, ...) = 0;
    virtual int PyArg_ParseTupleAndKeywords_(PyObject* args, PyObject* keywords, const char* format, char** names,
                                             ...) = 0;
    virtual PyTypeObject* PyInt_Type_() = 0;
    virtual long PyInt_AsLong_(PyObject* object) = 0;
    virtual PyObject* PyInt_FromLong_(long value) = 0;
    virtual PyTypeObject* PyLong_Type_() = 0;

    virtual double PyLong_AsDouble_(PyObject* object) = 0;
    virtual long PyLong_AsLong_(PyObject* object) = 0;
    virtual unsigned long PyLong_AsUnsignedLong_(PyObject* object) = 0;
    virtual PyObject* PyLong_FromUnsignedLong_(unsigned long value) = 0;
    // An int below 2^31, else a long.
    virtual PyObject* PyInt_FromUnsigned32_(uint32_t value) = 0;
    virtual PyTypeObject* PyFloat_Type_() = 0;
    virtual double PyFloat_AsDouble_(PyObject* object) = 0;
    virtual PyObject* PyFloat_FromDouble_(double value) = 0;
    virtual PyObject* PyBool_FromLong_(long value) = 0;
    virtual PyObject* Py_True_() = 0;

    virtual PyObject* Py_False_() = 0;
    virtual PyTypeObject* PyDict_Type_() = 0;
    virtual void PyDict_Clear_(PyObject* dict) = 0;
    virtual int PyDict_DelItem_(PyObject* dict, PyObject* key) = 0;
    virtual PyObject* PyDict_GetItem_(PyObject* dict, PyObject* key) = 0;
    virtual PyObject* PyDict_GetItemString_(PyObject* dict, const char* key) = 0;
    virtual PyObject* PyDict_Keys_(PyObject* dict) = 0;
    virtual PyObject* PyDict_New_() = 0;
    virtual int PyDict_SetItem_(PyObject* dict, PyObject* key, PyObject* value) = 0;
    virtual int PyDict_SetItemString_(PyObject* dict, const char* key, PyObject* value) = 0;

    virtual PyObject* PyDict_Values_(PyObject* dict) = 0;
    virtual Py_ssize_t PyDict_Size_(PyObject* dict) = 0;
    virtual int PyDict_Check_(PyObject* object) = 0;
    virtual int PyDict_Next_(PyObject* dict, Py_ssize_t* position, PyObject** key, PyObject** value) = 0;
    virtual PyTypeObject* PyList_Type_() = 0;
    virtual int PyList_Append_(PyObject* list, PyObject* item) = 0;
    virtual PyObject* PyList_GetItem_(PyObject* list, Py_ssize_t index) = 0;
    virtual PyObject* PyList_New_(Py_ssize_t size) = 0;
    virtual int PyList_SetItem_(PyObject* list, Py_ssize_t index, PyObject* item) = 0;
    virtual Py_ssize_t PyList_Size_(PyObject* list) = 0;

    virtual int PyList_Insert_(PyObject* list, Py_ssize_t index, PyObject* item) = 0;
    virtual int PyList_Check_(PyObject* object) = 0;
    virtual PyTypeObject* PyTuple_Type_() = 0;
    virtual int PyTuple_Check_(PyObject* object) = 0;
    virtual Py_ssize_t PyTuple_Size_(PyObject* tuple) = 0;
    virtual PyObject* PyTuple_GetItem_(PyObject* tuple, Py_ssize_t index) = 0;
    virtual int PyTuple_SetItem_(PyObject* tuple, Py_ssize_t index, PyObject* item) = 0;
    virtual PyObject* PyTuple_New_(Py_ssize_t size) = 0;
    virtual int PySequence_Check_(PyObject* object) = 0;
    virtual PyObject* PySequence_GetItem_(PyObject* sequence, Py_ssize_t index) = 0;

    virtual int PySequence_DelItem_(PyObject* sequence, Py_ssize_t index) = 0;
    virtual Py_ssize_t PySequence_Size_(PyObject* sequence) = 0;
    virtual PyTypeObject* PyString_Type_() = 0;
    virtual int PyString_Check_(PyObject* object) = 0;
    virtual char* PyString_AsString_(PyObject* string) = 0;
    virtual void PyString_ConcatAndDel_(PyObject** string, PyObject* tail) = 0;
    virtual PyObject* PyString_Format_(PyObject* format, PyObject* args) = 0;
    virtual PyObject* PyString_FromFormat_(const char* format, ...) = 0;
    virtual PyObject* PyString_FromString_(const char* text) = 0;
    virtual PyObject* PyString_FromStringAndSize_(const char* bytes, Py_ssize_t size) = 0;

    virtual PyObject* PyErr_Occurred_() = 0;
    virtual void PyErr_SetString_(PyObject* type, const char* message) = 0;
    virtual void PyErr_Clear_() = 0;
    virtual void PyErr_Fetch_(PyObject** type, PyObject** value, PyObject** traceback) = 0;
    virtual PyObject* PyErr_Format_(PyObject* type, const char* format, ...) = 0;
    virtual void PyErr_NormalizeException_(PyObject** type, PyObject** value, PyObject** traceback) = 0;
    virtual void PyErr_Print_() = 0;
    virtual void PyErr_Restore_(PyObject* type, PyObject* value, PyObject* traceback) = 0;
    virtual void PyErr_SetNone_(PyObject* type) = 0;
    virtual void PyErr_SetObject_(PyObject* type, PyObject* value) = 0;

    virtual PyObject* PyExc_AttributeError_() = 0;
    virtual PyObject* PyExc_IOError_() = 0;
    virtual PyObject* PyExc_IndexError_() = 0;
    virtual PyObject* PyExc_MemoryError_() = 0;
    virtual PyObject* PyExc_NameError_() = 0;
    virtual PyObject* PyExc_NotImplementedError_() = 0;
    virtual PyObject* PyExc_OverflowError_() = 0;
    virtual PyObject* PyExc_RuntimeError_() = 0;
    virtual PyObject* PyExc_StopIteration_() = 0;
    virtual PyObject* PyExc_SyntaxError_() = 0;

    virtual PyObject* PyExc_SystemError_() = 0;
    virtual PyObject* PyExc_TypeError_() = 0;
    virtual PyObject* PyExc_ValueError_() = 0;
    virtual PyObject* PyExc_ZeroDivisionError_() = 0;
    virtual PyObject* Py_None_again_() = 0;
    virtual PyObject* Py_NotImplemented_() = 0;
    virtual PyTypeObject* PyCFunction_Type_() = 0;
    virtual PyTypeObject* PyClass_Type_() = 0;
    virtual int PyCallable_Check_(PyObject* object) = 0;
    virtual PyTypeObject* PyInstance_Type_() = 0;

    virtual PyObject* PyInstance_NewRaw_(PyObject* classObject, PyObject* dict) = 0;
    virtual PyObject* _PyInstance_Lookup_(PyObject* instance, PyObject* name) = 0;
    virtual void* PyCObject_AsVoidPtr_(PyObject* object) = 0;
    virtual PyObject* PyCObject_FromVoidPtr_(void* pointer, void (*destroy)(void*)) = 0;
    virtual void* PyCObject_Import_(char* module, char* name) = 0;
    virtual PyTypeObject* PyType_Type_() = 0;
    virtual plugin::NewFunction PyType_GenericNew_() = 0;
    virtual int PyType_IsSubtype_(PyTypeObject* type, PyTypeObject* base) = 0;
    virtual int PyType_Ready_(PyTypeObject* type) = 0;
    virtual PyObject* PyObject_Call_(PyObject* callable, PyObject* args, PyObject* keywords) = 0;

    // The arguments end with a null pointer.
    virtual PyObject* PyObject_CallFunctionObjArgs_(PyObject* callable, ...) = 0;
    virtual PyObject* PyObject_CallObject_(PyObject* callable, PyObject* args) = 0;
    virtual plugin::GetAttrFunction PyObject_GenericGetAttr_() = 0;
    virtual PyObject* PyObject_GetAttr_(PyObject* object, PyObject* name) = 0;
    virtual PyObject* PyObject_GetAttrString_(PyObject* object, const char* name) = 0;
    virtual int PyObject_HasAttrString_(PyObject* object, const char* name) = 0;
    virtual PyObject* PyObject_Init_(PyObject* object, PyTypeObject* type) = 0;
    virtual int PyObject_IsTrue_(PyObject* object) = 0;
    virtual int PyObject_SetAttrString_(PyObject* object, const char* name, PyObject* value) = 0;
    virtual PyObject* PyObject_Str_(PyObject* object) = 0;

    virtual int PyObject_TypeCheck_(PyObject* object, PyTypeObject* type) = 0;
    virtual PyObject** _PyObject_GetDictPtr_(PyObject* object) = 0;
    virtual void* PyObject_Malloc_(size_t size) = 0;
    virtual void PyObject_Free_(void* memory) = 0;
    virtual int PyModule_AddObject_(PyObject* module, const char* name, PyObject* value) = 0;
    virtual int PyModule_AddIntConstant_(PyObject* module, const char* name, long value) = 0;
    virtual PyObject* PyModule_GetDict_(PyObject* module) = 0;
    virtual PyObject* PyRun_StringFlags_(const char* source, int start, PyObject* globals, PyObject* locals,
                                         plugin::CompilerFlags* flags) = 0;
    virtual PyObject* Py_CompileStringFlags_(const char* source, const char* fileName, int start,
                                             plugin::CompilerFlags* flags) = 0;
    virtual PyTypeObject* _PyWeakref_CallableProxyType_() = 0;

    virtual PyTypeObject* _PyWeakref_ProxyType_() = 0;
    virtual int Py_AtExit_(void (*function)()) = 0;
    virtual PyObject* PyImport_AddModule_(const char* name) = 0;
    virtual PyObject* PyImport_ImportModule_(const char* name) = 0;
    virtual PyObject* PyImport_ExecCodeModule_(char* name, PyObject* code) = 0;
    virtual int PyTraceBack_Print_(PyObject* traceback, PyObject* file) = 0;
    virtual PyObject* PyEval_EvalCode_(PyObject* code, PyObject* globals, PyObject* locals) = 0;
    virtual PyObject* math3d_vector_New_() = 0;
    virtual bool math3d_vector_Check_(PyObject* object) = 0;
    virtual PyObject* render_texture_New_() = 0;

    virtual bool render_texture_Check_(PyObject* object) = 0;
    virtual bool render_texture_group_Check_(PyObject* object) = 0;
    virtual IInterfaceMgr* GetInterfaceRegistry_() = 0;
    virtual int PyString_AsStringAndSize_(PyObject* string, char** bytes, Py_ssize_t* size) = 0;
    virtual PyTypeObject* PyFunction_Type_() = 0;
    virtual int Py_FlushLine_() = 0;
    virtual PyObject* PyExc_Exception_() = 0;
    virtual plugin::AllocFunction PyType_GenericAlloc_() = 0;
    virtual plugin::FreeFunction PyObject_Free_address_() = 0;
    virtual plugin::IncRefFunction Py_IncRef_address_() = 0;

    virtual PyObject* _PyObject_New_(PyTypeObject* type) = 0;
    virtual int PyObject_DelItem_(PyObject* object, PyObject* key) = 0;
    virtual int PyObject_SetItem_(PyObject* object, PyObject* key, PyObject* value) = 0;
    virtual PyObject* PyObject_GetItem_(PyObject* object, PyObject* key) = 0;
    virtual PyObject* PyEval_GetBuiltins_() = 0;
    virtual PyObject* PyEval_GetGlobals_() = 0;
    virtual PyObject* PyEval_GetLocals_() = 0;
    virtual PyObject* math3d_matrix_New_() = 0;
    virtual bool math3d_matrix_Check_(PyObject* object) = 0;
    virtual PyObject* math3d_rotation_New_() = 0;

    virtual bool math3d_rotation_Check_(PyObject* object) = 0;
    virtual PyTypeObject* PyBool_Type_() = 0;
    virtual PyTypeObject* PyMethod_Type_() = 0;
    virtual int PyMethod_Check_(PyObject* object) = 0;
    virtual PyObject* PyMethod_Class_(PyObject* method) = 0;
    virtual PyObject* PyMethod_Function_(PyObject* method) = 0;
    virtual PyObject* PyMethod_Self_(PyObject* method) = 0;
    virtual PyTypeObject* PyUnicode_Type_() = 0;
    virtual long PyType_Flags_(PyObject* object) = 0;
    virtual Py_ssize_t PyUnicode_GetSize_(PyObject* unicode) = 0;

    virtual PyObject* PyUnicode_FromWideChar_(const wchar_t* text, Py_ssize_t size) = 0;
    virtual Py_ssize_t PyUnicode_AsWideChar_(PyObject* unicode, wchar_t* out, Py_ssize_t size) = 0;
    virtual PyObject* Py_VaBuildValue_(const char* format, va_list values) = 0;
    // Borrowed.
    virtual PyTypeObject* Py_TYPE_(PyObject* object) = 0;
    virtual long long PyLong_AsLongLong_(PyObject* object) = 0;
    virtual unsigned long long PyLong_AsUnsignedLongLong_(PyObject* object) = 0;
    virtual PyObject* math3d_vector2_New_() = 0;
    virtual bool math3d_vector2_Check_(PyObject* object) = 0;
    virtual Py_ssize_t PyString_Size_(PyObject* string) = 0;
    virtual PyObject* _PyObject_GC_New_(PyTypeObject* type) = 0;

    virtual void PyObject_GC_Del_(void* object) = 0;
    virtual PyObject* render_material_group_New_() = 0;
    virtual bool render_material_group_data_Check_(PyObject* object) = 0;
    virtual PyObject* render_material_group_data_New_() = 0;
    virtual PyObject* render_material_New_() = 0;
    virtual bool render_material_Check_(PyObject* object) = 0;
    virtual bool render_technique_Check_(PyObject* object) = 0;
    virtual PyObject* game3d_shared_object_New_() = 0;
    virtual bool game3d_shared_object_Check_(PyObject* object) = 0;

protected:
    ~python_api_2_0() = default;
};

// Version "PythonApi2.1": 2.0 and 36 entries after it.
class python_api_2_1 : public python_api_2_0 {
public:
    virtual PyObject* game3d_async_task_New_() = 0;
    virtual PyTypeObject* PyCObject_Type_() = 0;
    virtual void PyObject_ClearWeakRefs_(PyObject* object) = 0;
    virtual PyObject* PyUnicode_FromEncodedObject_(PyObject* object, const char* encoding, const char* errors) = 0;
    virtual int PyObject_Compare_(PyObject* first, PyObject* second) = 0;
    virtual int PyObject_AsReadBuffer_(PyObject* object, const void** buffer, Py_ssize_t* size) = 0;
    virtual PyObject* PyExc_KeyError_() = 0;
    virtual PyTypeObject* PySlice_Type_() = 0;
    virtual PyObject* PyIter_Next_(PyObject* iterator) = 0;
    virtual PyObject* PyLong_FromLongLong_(long long value) = 0;

    virtual void PyErr_WriteUnraisable_(PyObject* context) = 0;
    virtual int PySlice_GetIndicesEx_(PyObject* slice, Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop,
                                      Py_ssize_t* step, Py_ssize_t* sliceLength) = 0;
    virtual PyObject* PyObject_Repr_(PyObject* object) = 0;
    virtual PyObject* PyObject_GetIter_(PyObject* object) = 0;
    virtual PyObject* PyUnicode_AsEncodedString_(PyObject* unicode, const char* encoding, const char* errors) = 0;
    virtual PyObject* PyLong_FromLong_(long value) = 0;
    virtual PyObject* PyObject_Type_(PyObject* object) = 0;
    virtual int PySlice_GetIndices_(PyObject* slice, Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop,
                                    Py_ssize_t* step) = 0;
    virtual PyObject* PyLong_FromUnsignedLongLong_(unsigned long long value) = 0;
    virtual PyObject* PyString_AsEncodedObject_(PyObject* string, const char* encoding, const char* errors) = 0;

    virtual PyObject* PyUnicode_DecodeUTF8_(const char* bytes, Py_ssize_t size, const char* errors) = 0;
    virtual int Py_EnterRecursiveCall_(const char* where) = 0;
    virtual int PyDict_DelItemString_(PyObject* dict, const char* key) = 0;
    virtual PyThreadState* _PyThreadState_Current_() = 0;
    virtual PyObject* PyErr_NoMemory_() = 0;
    virtual PyThreadState* PyThreadState_Get_() = 0;
    virtual int PyErr_GivenExceptionMatches_(PyObject* given, PyObject* expected) = 0;
    virtual PyObject* PyNumber_Subtract_(PyObject* first, PyObject* second) = 0;
    virtual PyInterpreterState* PyInterpreterState_Head_() = 0;
    virtual PyObject* PyUnicode_AsUTF8String_(PyObject* unicode) = 0;

    virtual int PyObject_IsInstance_(PyObject* object, PyObject* classInfo) = 0;
    // Interpreter states and thread states both begin with their chain's next pointer.
    virtual void* NextInChain_(void* state) = 0;
    virtual void* PyCapsule_Import_(const char* name, int noBlock) = 0;
    virtual PyObject* PyExc_RuntimeWarning_() = 0;
    virtual int PyErr_WarnEx_(PyObject* category, const char* text, Py_ssize_t stackLevel) = 0;
    virtual bool render_material_Check_again_(PyObject* object) = 0;

protected:
    ~python_api_2_1() = default;
};

// The lookup a plug-in receives: the table of a version name, or null.
using GetPythonApiFunction = void* (*)(const char* version);

// What a plug-in's init_plugin returns: entry 0 runs every frame, entry 1 at shut-down; the host
// passes 0 to both.
struct PluginRecord {
    void (*frame)(intptr_t);
    void (*shutdown)(intptr_t);
};

}  // namespace zubo
