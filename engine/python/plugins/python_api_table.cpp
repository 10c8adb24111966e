#include "engine/python/plugins/python_api_table.h"

#include <Python.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/python/engine_script_types.h"
#include "engine/python/plugins/python_api.h"
#include "engine/python/script_interfaces.h"
#include "engine/utils/hashing.h"

namespace zubo {
namespace {

using python::EngineScriptType;
using python::IsEngineScriptObject;
using python::NewEngineScriptObject;

static_assert(sizeof(plugin::MethodDef) == sizeof(PyMethodDef));
static_assert(offsetof(plugin::MethodDef, flags) == offsetof(PyMethodDef, ml_flags));
static_assert(offsetof(plugin::MethodDef, doc) == offsetof(PyMethodDef, ml_doc));
static_assert(sizeof(plugin::CompilerFlags) == sizeof(PyCompilerFlags));
static_assert(plugin::kMethVarargs == METH_VARARGS && plugin::kMethKeywords == METH_KEYWORDS &&
              plugin::kMethNoArgs == METH_NOARGS && plugin::kMethO == METH_O);
static_assert(plugin::kModuleApiVersion == PYTHON_API_VERSION);
static_assert(plugin::kSingleInput == Py_single_input && plugin::kFileInput == Py_file_input &&
              plugin::kEvalInput == Py_eval_input);

void AddReference(PyObject* object) { Py_XINCREF(object); }

}  // namespace

// Entries forward to the interpreter; the C API's macros become functions with their meaning.
class _PythonApi final : public python_api_2_1 {
public:
    void destructor_() override {}
    PyObject* Py_BuildValue_(const char* format, ...) override {
        va_list values;
        va_start(values, format);
        PyObject* built = Py_VaBuildValue(format, values);
        va_end(values);
        return built;
    }
    PyObject* Py_InitModule4_(const char* name, plugin::MethodDef* methods, const char* doc, PyObject* self,
                              int apiVersion) override {
        return Py_InitModule4(name, reinterpret_cast<PyMethodDef*>(methods), doc, self, apiVersion);
    }
    PyObject* Py_None_() override { return Py_None; }
    int PyArg_ParseTuple_(PyObject* args, const char* format, ...) override {
        va_list values;
        va_start(values, format);
        const int parsed = PyArg_VaParse(args, format, values);
        va_end(values);
        return parsed;
    }
    int PyArg_ParseTupleAndKeywords_(PyObject* args, PyObject* keywords, const char* format, char** names,
                                     ...) override {
        va_list values;
        va_start(values, names);
        const int parsed = PyArg_VaParseTupleAndKeywords(args, keywords, format, names, values);
        va_end(values);
        return parsed;
    }
    PyTypeObject* PyInt_Type_() override { return &PyInt_Type; }
    long PyInt_AsLong_(PyObject* object) override { return PyInt_AsLong(object); }
    PyObject* PyInt_FromLong_(long value) override { return PyInt_FromLong(value); }
    PyTypeObject* PyLong_Type_() override { return &PyLong_Type; }

    double PyLong_AsDouble_(PyObject* object) override { return PyLong_AsDouble(object); }
    long PyLong_AsLong_(PyObject* object) override { return PyLong_AsLong(object); }
    unsigned long PyLong_AsUnsignedLong_(PyObject* object) override { return PyLong_AsUnsignedLong(object); }
    PyObject* PyLong_FromUnsignedLong_(unsigned long value) override { return PyLong_FromUnsignedLong(value); }
    PyObject* PyInt_FromUnsigned32_(uint32_t value) override {
        return value < 0x80000000u ? PyInt_FromLong(static_cast<long>(value)) : PyLong_FromUnsignedLong(value);
    }
    PyTypeObject* PyFloat_Type_() override { return &PyFloat_Type; }
    double PyFloat_AsDouble_(PyObject* object) override { return PyFloat_AsDouble(object); }
    PyObject* PyFloat_FromDouble_(double value) override { return PyFloat_FromDouble(value); }
    PyObject* PyBool_FromLong_(long value) override { return PyBool_FromLong(value); }
    PyObject* Py_True_() override { return Py_True; }

    PyObject* Py_False_() override { return Py_False; }
    PyTypeObject* PyDict_Type_() override { return &PyDict_Type; }
    void PyDict_Clear_(PyObject* dict) override { PyDict_Clear(dict); }
    int PyDict_DelItem_(PyObject* dict, PyObject* key) override { return PyDict_DelItem(dict, key); }
    PyObject* PyDict_GetItem_(PyObject* dict, PyObject* key) override { return PyDict_GetItem(dict, key); }
    PyObject* PyDict_GetItemString_(PyObject* dict, const char* key) override {
        return PyDict_GetItemString(dict, key);
    }
    PyObject* PyDict_Keys_(PyObject* dict) override { return PyDict_Keys(dict); }
    PyObject* PyDict_New_() override { return PyDict_New(); }
    int PyDict_SetItem_(PyObject* dict, PyObject* key, PyObject* value) override {
        return PyDict_SetItem(dict, key, value);
    }
    int PyDict_SetItemString_(PyObject* dict, const char* key, PyObject* value) override {
        return PyDict_SetItemString(dict, key, value);
    }

    PyObject* PyDict_Values_(PyObject* dict) override { return PyDict_Values(dict); }
    Py_ssize_t PyDict_Size_(PyObject* dict) override { return PyDict_Size(dict); }
    int PyDict_Check_(PyObject* object) override { return PyDict_Check(object); }
    int PyDict_Next_(PyObject* dict, Py_ssize_t* position, PyObject** key, PyObject** value) override {
        return PyDict_Next(dict, position, key, value);
    }
    PyTypeObject* PyList_Type_() override { return &PyList_Type; }
    int PyList_Append_(PyObject* list, PyObject* item) override { return PyList_Append(list, item); }
    PyObject* PyList_GetItem_(PyObject* list, Py_ssize_t index) override { return PyList_GetItem(list, index); }
    PyObject* PyList_New_(Py_ssize_t size) override { return PyList_New(size); }
    int PyList_SetItem_(PyObject* list, Py_ssize_t index, PyObject* item) override {
        return PyList_SetItem(list, index, item);
    }
    Py_ssize_t PyList_Size_(PyObject* list) override { return PyList_Size(list); }

    int PyList_Insert_(PyObject* list, Py_ssize_t index, PyObject* item) override {
        return PyList_Insert(list, index, item);
    }
    int PyList_Check_(PyObject* object) override { return PyList_Check(object); }
    PyTypeObject* PyTuple_Type_() override { return &PyTuple_Type; }
    int PyTuple_Check_(PyObject* object) override { return PyTuple_Check(object); }
    Py_ssize_t PyTuple_Size_(PyObject* tuple) override { return PyTuple_Size(tuple); }
    PyObject* PyTuple_GetItem_(PyObject* tuple, Py_ssize_t index) override { return PyTuple_GetItem(tuple, index); }
    int PyTuple_SetItem_(PyObject* tuple, Py_ssize_t index, PyObject* item) override {
        return PyTuple_SetItem(tuple, index, item);
    }
    PyObject* PyTuple_New_(Py_ssize_t size) override { return PyTuple_New(size); }
    int PySequence_Check_(PyObject* object) override { return PySequence_Check(object); }
    PyObject* PySequence_GetItem_(PyObject* sequence, Py_ssize_t index) override {
        return PySequence_GetItem(sequence, index);
    }

    int PySequence_DelItem_(PyObject* sequence, Py_ssize_t index) override {
        return PySequence_DelItem(sequence, index);
    }
    Py_ssize_t PySequence_Size_(PyObject* sequence) override { return PySequence_Size(sequence); }
    PyTypeObject* PyString_Type_() override { return &PyString_Type; }
    int PyString_Check_(PyObject* object) override { return PyString_Check(object); }
    char* PyString_AsString_(PyObject* string) override { return PyString_AsString(string); }
    void PyString_ConcatAndDel_(PyObject** string, PyObject* tail) override { PyString_ConcatAndDel(string, tail); }
    PyObject* PyString_Format_(PyObject* format, PyObject* args) override { return PyString_Format(format, args); }
    PyObject* PyString_FromFormat_(const char* format, ...) override {
        va_list values;
        va_start(values, format);
        PyObject* text = PyString_FromFormatV(format, values);
        va_end(values);
        return text;
    }
    PyObject* PyString_FromString_(const char* text) override { return PyString_FromString(text); }
    PyObject* PyString_FromStringAndSize_(const char* bytes, Py_ssize_t size) override {
        return PyString_FromStringAndSize(bytes, size);
    }

    PyObject* PyErr_Occurred_() override { return PyErr_Occurred(); }
    void PyErr_SetString_(PyObject* type, const char* message) override { PyErr_SetString(type, message); }
    void PyErr_Clear_() override { PyErr_Clear(); }
    void PyErr_Fetch_(PyObject** type, PyObject** value, PyObject** traceback) override {
        PyErr_Fetch(type, value, traceback);
    }
    PyObject* PyErr_Format_(PyObject* type, const char* format, ...) override {
        va_list values;
        va_start(values, format);
        PyObject* text = PyString_FromFormatV(format, values);
        va_end(values);
        if (text != nullptr) {
            PyErr_SetObject(type, text);
            Py_DECREF(text);
        }
        return nullptr;
    }
    void PyErr_NormalizeException_(PyObject** type, PyObject** value, PyObject** traceback) override {
        PyErr_NormalizeException(type, value, traceback);
    }
    void PyErr_Print_() override { PyErr_Print(); }
    void PyErr_Restore_(PyObject* type, PyObject* value, PyObject* traceback) override {
        PyErr_Restore(type, value, traceback);
    }
    void PyErr_SetNone_(PyObject* type) override { PyErr_SetNone(type); }
    void PyErr_SetObject_(PyObject* type, PyObject* value) override { PyErr_SetObject(type, value); }

    PyObject* PyExc_AttributeError_() override { return PyExc_AttributeError; }
    PyObject* PyExc_IOError_() override { return PyExc_IOError; }
    PyObject* PyExc_IndexError_() override { return PyExc_IndexError; }
    PyObject* PyExc_MemoryError_() override { return PyExc_MemoryError; }
    PyObject* PyExc_NameError_() override { return PyExc_NameError; }
    PyObject* PyExc_NotImplementedError_() override { return PyExc_NotImplementedError; }
    PyObject* PyExc_OverflowError_() override { return PyExc_OverflowError; }
    PyObject* PyExc_RuntimeError_() override { return PyExc_RuntimeError; }
    PyObject* PyExc_StopIteration_() override { return PyExc_StopIteration; }
    PyObject* PyExc_SyntaxError_() override { return PyExc_SyntaxError; }

    PyObject* PyExc_SystemError_() override { return PyExc_SystemError; }
    PyObject* PyExc_TypeError_() override { return PyExc_TypeError; }
    PyObject* PyExc_ValueError_() override { return PyExc_ValueError; }
    PyObject* PyExc_ZeroDivisionError_() override { return PyExc_ZeroDivisionError; }
    PyObject* Py_None_again_() override { return Py_None; }
    PyObject* Py_NotImplemented_() override { return Py_NotImplemented; }
    PyTypeObject* PyCFunction_Type_() override { return &PyCFunction_Type; }
    PyTypeObject* PyClass_Type_() override { return &PyClass_Type; }
    int PyCallable_Check_(PyObject* object) override { return PyCallable_Check(object); }
    PyTypeObject* PyInstance_Type_() override { return &PyInstance_Type; }

    PyObject* PyInstance_NewRaw_(PyObject* classObject, PyObject* dict) override {
        return PyInstance_NewRaw(classObject, dict);
    }
    PyObject* _PyInstance_Lookup_(PyObject* instance, PyObject* name) override {
        return _PyInstance_Lookup(instance, name);
    }
    void* PyCObject_AsVoidPtr_(PyObject* object) override { return PyCObject_AsVoidPtr(object); }
    PyObject* PyCObject_FromVoidPtr_(void* pointer, void (*destroy)(void*)) override {
        return PyCObject_FromVoidPtr(pointer, destroy);
    }
    void* PyCObject_Import_(char* module, char* name) override { return PyCObject_Import(module, name); }
    PyTypeObject* PyType_Type_() override { return &PyType_Type; }
    plugin::NewFunction PyType_GenericNew_() override { return PyType_GenericNew; }
    int PyType_IsSubtype_(PyTypeObject* type, PyTypeObject* base) override { return PyType_IsSubtype(type, base); }
    int PyType_Ready_(PyTypeObject* type) override { return PyType_Ready(type); }
    PyObject* PyObject_Call_(PyObject* callable, PyObject* args, PyObject* keywords) override {
        return PyObject_Call(callable, args, keywords);
    }

    PyObject* PyObject_CallFunctionObjArgs_(PyObject* callable, ...) override {
        std::vector<PyObject*> items;
        va_list values;
        va_start(values, callable);
        for (PyObject* item = va_arg(values, PyObject*); item != nullptr; item = va_arg(values, PyObject*)) {
            items.push_back(item);
        }
        va_end(values);
        if (callable == nullptr) {
            if (!PyErr_Occurred()) {
                PyErr_SetString(PyExc_SystemError, "null argument to internal routine");
            }
            return nullptr;
        }
        PyObject* args = PyTuple_New(static_cast<Py_ssize_t>(items.size()));
        if (args == nullptr) {
            return nullptr;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            Py_INCREF(items[i]);
            PyTuple_SET_ITEM(args, static_cast<Py_ssize_t>(i), items[i]);
        }
        PyObject* result = PyObject_Call(callable, args, nullptr);
        Py_DECREF(args);
        return result;
    }
    PyObject* PyObject_CallObject_(PyObject* callable, PyObject* args) override {
        return PyObject_CallObject(callable, args);
    }
    plugin::GetAttrFunction PyObject_GenericGetAttr_() override { return PyObject_GenericGetAttr; }
    PyObject* PyObject_GetAttr_(PyObject* object, PyObject* name) override { return PyObject_GetAttr(object, name); }
    PyObject* PyObject_GetAttrString_(PyObject* object, const char* name) override {
        return PyObject_GetAttrString(object, name);
    }
    int PyObject_HasAttrString_(PyObject* object, const char* name) override {
        return PyObject_HasAttrString(object, name);
    }
    PyObject* PyObject_Init_(PyObject* object, PyTypeObject* type) override { return PyObject_Init(object, type); }
    int PyObject_IsTrue_(PyObject* object) override { return PyObject_IsTrue(object); }
    int PyObject_SetAttrString_(PyObject* object, const char* name, PyObject* value) override {
        return PyObject_SetAttrString(object, name, value);
    }
    PyObject* PyObject_Str_(PyObject* object) override { return PyObject_Str(object); }

    int PyObject_TypeCheck_(PyObject* object, PyTypeObject* type) override { return PyObject_TypeCheck(object, type); }
    PyObject** _PyObject_GetDictPtr_(PyObject* object) override { return _PyObject_GetDictPtr(object); }
    void* PyObject_Malloc_(size_t size) override { return PyObject_Malloc(size); }
    void PyObject_Free_(void* memory) override { PyObject_Free(memory); }
    int PyModule_AddObject_(PyObject* module, const char* name, PyObject* value) override {
        return PyModule_AddObject(module, name, value);
    }
    int PyModule_AddIntConstant_(PyObject* module, const char* name, long value) override {
        return PyModule_AddIntConstant(module, name, value);
    }
    PyObject* PyModule_GetDict_(PyObject* module) override { return PyModule_GetDict(module); }
    PyObject* PyRun_StringFlags_(const char* source, int start, PyObject* globals, PyObject* locals,
                                 plugin::CompilerFlags* flags) override {
        return PyRun_StringFlags(source, start, globals, locals, reinterpret_cast<PyCompilerFlags*>(flags));
    }
    PyObject* Py_CompileStringFlags_(const char* source, const char* fileName, int start,
                                     plugin::CompilerFlags* flags) override {
        return Py_CompileStringFlags(source, fileName, start, reinterpret_cast<PyCompilerFlags*>(flags));
    }
    PyTypeObject* _PyWeakref_CallableProxyType_() override { return &_PyWeakref_CallableProxyType; }

    PyTypeObject* _PyWeakref_ProxyType_() override { return &_PyWeakref_ProxyType; }
    int Py_AtExit_(void (*function)()) override { return Py_AtExit(function); }
    PyObject* PyImport_AddModule_(const char* name) override { return PyImport_AddModule(name); }
    PyObject* PyImport_ImportModule_(const char* name) override { return PyImport_ImportModule(name); }
    PyObject* PyImport_ExecCodeModule_(char* name, PyObject* code) override {
        return PyImport_ExecCodeModule(name, code);
    }
    int PyTraceBack_Print_(PyObject* traceback, PyObject* file) override { return PyTraceBack_Print(traceback, file); }
    PyObject* PyEval_EvalCode_(PyObject* code, PyObject* globals, PyObject* locals) override {
        return PyEval_EvalCode(reinterpret_cast<PyCodeObject*>(code), globals, locals);
    }
    PyObject* math3d_vector_New_() override { return NewEngineScriptObject(EngineScriptType::kVector); }
    bool math3d_vector_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kVector, object);
    }
    PyObject* render_texture_New_() override { return NewEngineScriptObject(EngineScriptType::kTexture); }

    bool render_texture_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kTexture, object);
    }
    bool render_texture_group_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kTextureGroup, object);
    }
    IInterfaceMgr* GetInterfaceRegistry_() override { return python::GetScriptRegistry(); }
    int PyString_AsStringAndSize_(PyObject* string, char** bytes, Py_ssize_t* size) override {
        return PyString_AsStringAndSize(string, bytes, size);
    }
    PyTypeObject* PyFunction_Type_() override { return &PyFunction_Type; }
    int Py_FlushLine_() override { return Py_FlushLine(); }
    PyObject* PyExc_Exception_() override { return PyExc_Exception; }
    plugin::AllocFunction PyType_GenericAlloc_() override { return PyType_GenericAlloc; }
    plugin::FreeFunction PyObject_Free_address_() override { return PyObject_Free; }
    plugin::IncRefFunction Py_IncRef_address_() override { return AddReference; }

    PyObject* _PyObject_New_(PyTypeObject* type) override { return _PyObject_New(type); }
    int PyObject_DelItem_(PyObject* object, PyObject* key) override { return PyObject_DelItem(object, key); }
    int PyObject_SetItem_(PyObject* object, PyObject* key, PyObject* value) override {
        return PyObject_SetItem(object, key, value);
    }
    PyObject* PyObject_GetItem_(PyObject* object, PyObject* key) override { return PyObject_GetItem(object, key); }
    PyObject* PyEval_GetBuiltins_() override { return PyEval_GetBuiltins(); }
    PyObject* PyEval_GetGlobals_() override { return PyEval_GetGlobals(); }
    PyObject* PyEval_GetLocals_() override { return PyEval_GetLocals(); }
    PyObject* math3d_matrix_New_() override { return NewEngineScriptObject(EngineScriptType::kMatrix); }
    bool math3d_matrix_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kMatrix, object);
    }
    PyObject* math3d_rotation_New_() override { return NewEngineScriptObject(EngineScriptType::kRotation); }

    bool math3d_rotation_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kRotation, object);
    }
    PyTypeObject* PyBool_Type_() override { return &PyBool_Type; }
    PyTypeObject* PyMethod_Type_() override { return &PyMethod_Type; }
    int PyMethod_Check_(PyObject* object) override { return PyMethod_Check(object); }
    PyObject* PyMethod_Class_(PyObject* method) override { return PyMethod_Class(method); }
    PyObject* PyMethod_Function_(PyObject* method) override { return PyMethod_Function(method); }
    PyObject* PyMethod_Self_(PyObject* method) override { return PyMethod_Self(method); }
    PyTypeObject* PyUnicode_Type_() override { return &PyUnicode_Type; }
    long PyType_Flags_(PyObject* object) override { return Py_TYPE(object)->tp_flags; }
    Py_ssize_t PyUnicode_GetSize_(PyObject* unicode) override { return PyUnicode_GetSize(unicode); }

    PyObject* PyUnicode_FromWideChar_(const wchar_t* text, Py_ssize_t size) override {
        return PyUnicode_FromWideChar(text, size);
    }
    Py_ssize_t PyUnicode_AsWideChar_(PyObject* unicode, wchar_t* out, Py_ssize_t size) override {
        return PyUnicode_AsWideChar(reinterpret_cast<PyUnicodeObject*>(unicode), out, size);
    }
    PyObject* Py_VaBuildValue_(const char* format, va_list values) override { return Py_VaBuildValue(format, values); }
    PyTypeObject* Py_TYPE_(PyObject* object) override { return Py_TYPE(object); }
    long long PyLong_AsLongLong_(PyObject* object) override { return PyLong_AsLongLong(object); }
    unsigned long long PyLong_AsUnsignedLongLong_(PyObject* object) override {
        return PyLong_AsUnsignedLongLong(object);
    }
    PyObject* math3d_vector2_New_() override { return NewEngineScriptObject(EngineScriptType::kVector2); }
    bool math3d_vector2_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kVector2, object);
    }
    Py_ssize_t PyString_Size_(PyObject* string) override { return PyString_Size(string); }
    PyObject* _PyObject_GC_New_(PyTypeObject* type) override { return _PyObject_GC_New(type); }

    void PyObject_GC_Del_(void* object) override { PyObject_GC_Del(object); }
    PyObject* render_material_group_New_() override { return NewEngineScriptObject(EngineScriptType::kMaterialGroup); }
    bool render_material_group_data_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kMaterialGroupData, object);
    }
    PyObject* render_material_group_data_New_() override {
        return NewEngineScriptObject(EngineScriptType::kMaterialGroupData);
    }
    PyObject* render_material_New_() override { return NewEngineScriptObject(EngineScriptType::kMaterial); }
    bool render_material_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kMaterial, object);
    }
    bool render_technique_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kTechnique, object);
    }
    PyObject* game3d_shared_object_New_() override { return NewEngineScriptObject(EngineScriptType::kSharedObject); }
    bool game3d_shared_object_Check_(PyObject* object) override {
        return IsEngineScriptObject(EngineScriptType::kSharedObject, object);
    }

    PyObject* game3d_async_task_New_() override { return NewEngineScriptObject(EngineScriptType::kAsyncTask); }
    PyTypeObject* PyCObject_Type_() override { return &PyCObject_Type; }
    void PyObject_ClearWeakRefs_(PyObject* object) override { PyObject_ClearWeakRefs(object); }
    PyObject* PyUnicode_FromEncodedObject_(PyObject* object, const char* encoding, const char* errors) override {
        return PyUnicode_FromEncodedObject(object, encoding, errors);
    }
    int PyObject_Compare_(PyObject* first, PyObject* second) override { return PyObject_Compare(first, second); }
    int PyObject_AsReadBuffer_(PyObject* object, const void** buffer, Py_ssize_t* size) override {
        return PyObject_AsReadBuffer(object, buffer, size);
    }
    PyObject* PyExc_KeyError_() override { return PyExc_KeyError; }
    PyTypeObject* PySlice_Type_() override { return &PySlice_Type; }
    PyObject* PyIter_Next_(PyObject* iterator) override { return PyIter_Next(iterator); }
    PyObject* PyLong_FromLongLong_(long long value) override { return PyLong_FromLongLong(value); }

    void PyErr_WriteUnraisable_(PyObject* context) override { PyErr_WriteUnraisable(context); }
    int PySlice_GetIndicesEx_(PyObject* slice, Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step,
                              Py_ssize_t* sliceLength) override {
        return PySlice_GetIndicesEx(reinterpret_cast<PySliceObject*>(slice), length, start, stop, step, sliceLength);
    }
    PyObject* PyObject_Repr_(PyObject* object) override { return PyObject_Repr(object); }
    PyObject* PyObject_GetIter_(PyObject* object) override { return PyObject_GetIter(object); }
    PyObject* PyUnicode_AsEncodedString_(PyObject* unicode, const char* encoding, const char* errors) override {
        return PyUnicode_AsEncodedString(unicode, encoding, errors);
    }
    PyObject* PyLong_FromLong_(long value) override { return PyLong_FromLong(value); }
    PyObject* PyObject_Type_(PyObject* object) override { return PyObject_Type(object); }
    int PySlice_GetIndices_(PyObject* slice, Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop,
                            Py_ssize_t* step) override {
        return PySlice_GetIndices(reinterpret_cast<PySliceObject*>(slice), length, start, stop, step);
    }
    PyObject* PyLong_FromUnsignedLongLong_(unsigned long long value) override {
        return PyLong_FromUnsignedLongLong(value);
    }
    PyObject* PyString_AsEncodedObject_(PyObject* string, const char* encoding, const char* errors) override {
        return PyString_AsEncodedObject(string, encoding, errors);
    }

    PyObject* PyUnicode_DecodeUTF8_(const char* bytes, Py_ssize_t size, const char* errors) override {
        return PyUnicode_DecodeUTF8(bytes, size, errors);
    }
    int Py_EnterRecursiveCall_(const char* where) override { return Py_EnterRecursiveCall(where); }
    int PyDict_DelItemString_(PyObject* dict, const char* key) override { return PyDict_DelItemString(dict, key); }
    PyThreadState* _PyThreadState_Current_() override { return _PyThreadState_Current; }
    PyObject* PyErr_NoMemory_() override { return PyErr_NoMemory(); }
    PyThreadState* PyThreadState_Get_() override { return PyThreadState_Get(); }
    int PyErr_GivenExceptionMatches_(PyObject* given, PyObject* expected) override {
        return PyErr_GivenExceptionMatches(given, expected);
    }
    PyObject* PyNumber_Subtract_(PyObject* first, PyObject* second) override {
        return PyNumber_Subtract(first, second);
    }
    PyInterpreterState* PyInterpreterState_Head_() override { return PyInterpreterState_Head(); }
    PyObject* PyUnicode_AsUTF8String_(PyObject* unicode) override { return PyUnicode_AsUTF8String(unicode); }

    int PyObject_IsInstance_(PyObject* object, PyObject* classInfo) override {
        return PyObject_IsInstance(object, classInfo);
    }
    void* NextInChain_(void* state) override { return state != nullptr ? *static_cast<void**>(state) : nullptr; }
    void* PyCapsule_Import_(const char* name, int noBlock) override { return PyCapsule_Import(name, noBlock); }
    PyObject* PyExc_RuntimeWarning_() override { return PyExc_RuntimeWarning; }
    int PyErr_WarnEx_(PyObject* category, const char* text, Py_ssize_t stackLevel) override {
        return PyErr_WarnEx(category, text, stackLevel);
    }
    bool render_material_Check_again_(PyObject* object) override { return render_material_Check_(object); }

private:
    // Read by plug-ins that look past the table pointer.
    [[maybe_unused]] int32_t one = 1;
};

namespace python {
namespace {

static_assert(offsetof(PyInterpreterState, next) == 0 && offsetof(PyThreadState, next) == 0);

std::unordered_map<uint32_t, void*>& Registry() {
    static _PythonApi table;
    static std::unordered_map<uint32_t, void*> registry = {
        {common::HashString("PythonApi2.0"), static_cast<python_api_2_0*>(&table)},
        {common::HashString("PythonApi2.1"), static_cast<python_api_2_0*>(&table)},
    };
    return registry;
}

}  // namespace

void* GetPythonApi(const char* version) {
    if (version == nullptr) {
        return nullptr;
    }
    const auto found = Registry().find(common::HashString(version));
    return found != Registry().end() ? found->second : nullptr;
}

}  // namespace python
}  // namespace zubo
