#include "engine/python/binding/c_file_module.h"

#include <Python.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/game/i_file.h"
#include "engine/game/i_file_system.h"
#include "engine/game/i_file_system_mgr.h"
#include "engine/game/i_res_file_system.h"
#include "engine/python/binding/buffer_cipher.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/script_module_table.h"
#include "engine/utils/md5.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::python {
namespace {

constexpr size_t kDigestChunk = 8192;

// Never logged: buffers encrypted under it are only as safe as the key.
utils::ZuboConfigItem<std::string> g_bufferKey("C_file", "BufferKey", "",
                                               "key of encrypt_buffer and decrypt_buffer: 16 printable ASCII "
                                               "characters; the cipher functions refuse to work without it");

game::IFileSystem* ScriptFiles() {
    return static_cast<game::IFileSystem*>(GetScriptInterface(ScriptInterface::kScriptFileSystem));
}
game::IResFileSystem* ResFiles() {
    return static_cast<game::IResFileSystem*>(GetScriptInterface(ScriptInterface::kResFileSystem));
}
game::IFileSystem* EngineFiles() {
    return static_cast<game::IFileSystem*>(GetScriptInterface(ScriptInterface::kFileSystem));
}
game::IFileSystemMgr* FileSystems() {
    return static_cast<game::IFileSystemMgr*>(GetScriptInterface(ScriptInterface::kFileSystemMgr));
}

// The whole content of an opened file as a str, the file released; null when it did not open.
PyObject* TakeContent(game::IFile* file) {
    if (file == nullptr) {
        return nullptr;
    }
    PyObject* content = PyString_FromStringAndSize(reinterpret_cast<const char*>(file->GetBuffer()),
                                                   static_cast<Py_ssize_t>(file->GetSize()));
    file->Release();
    return content;
}

PyObject* ContentOrNameError(game::IFile* file, const char* message) {
    if (file == nullptr) {
        PyErr_SetString(PyExc_NameError, message);
        return nullptr;
    }
    return TakeContent(file);
}

PyObject* FindFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* extra = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &extra)) {
        return nullptr;
    }
    game::IFileSystem* files = ScriptFiles();
    return PyBool_FromLong(files != nullptr && files->Exists(path));
}

PyObject* GetFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* extra = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &extra)) {
        return nullptr;
    }
    game::IFileSystem* files = ScriptFiles();
    return ContentOrNameError(files != nullptr ? files->Open(path, false) : nullptr, "get file failed");
}

PyObject* FindResFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* extra = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &extra)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    return PyBool_FromLong(res != nullptr && res->Exists(path));
}

PyObject* GetResPath(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    std::string resolved;
    if (game::IResFileSystem* res = ResFiles()) {
        res->GetRealPath(resolved, path);
    }
    if (resolved.empty()) {
        Py_RETURN_NONE;
    }
    return PyString_FromStringAndSize(resolved.data(), static_cast<Py_ssize_t>(resolved.size()));
}

PyObject* GetResFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* extra = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &extra)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    return ContentOrNameError(res != nullptr ? res->Open(path, false) : nullptr, "get res file failed");
}

PyObject* GetResFileMd5(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    game::IFile* file = res != nullptr ? res->Open(path, true) : nullptr;
    if (file == nullptr) {
        Py_RETURN_NONE;
    }
    common::Md5Context context;
    common::Md5Init(context);
    file->Seek(0, 0);
    uint32_t remaining = file->GetSize();
    char chunk[kDigestChunk];
    while (remaining > 0) {
        const uint32_t wanted = remaining < kDigestChunk ? remaining : static_cast<uint32_t>(kDigestChunk);
        const uint32_t got = file->Read(chunk, wanted);
        // A file that stops short would otherwise keep the loop going.
        if (got == 0 || got > wanted) {
            break;
        }
        common::Md5Update(context, chunk, got);
        remaining -= got;
    }
    uint8_t digest[16];
    common::Md5Final(context, digest);
    file->Release();
    const std::string text = common::Md5ToHex(digest);
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// One path argument, one bool answer of the resource file system.
template <bool (game::IResFileSystem::*Operation)(const char*)>
PyObject* ResFlag(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    return PyBool_FromLong(res != nullptr && (res->*Operation)(path));
}

// One path argument, the result code of the resource file system.
template <uint32_t (game::IResFileSystem::*Operation)(const char*)>
PyObject* ResCode(PyObject*, PyObject* args) {
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    return PyInt_FromLong(res != nullptr ? static_cast<long>((res->*Operation)(path)) : 0);
}

PyObject* ValidateResDir(PyObject*, PyObject* args) {
    const char* path = nullptr;
    char flag = 0;
    if (!PyArg_ParseTuple(args, "sb", &path, &flag)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    return PyBool_FromLong(res != nullptr && res->IndexDirectory(path, flag != 0));
}

PyObject* SaveResFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* data = nullptr;
    int length = 0;
    if (!PyArg_ParseTuple(args, "ss#", &path, &data, &length)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    return PyBool_FromLong(res != nullptr && res->WriteFile(path, data, static_cast<uint32_t>(length)));
}

// Removes the name from sys.modules, keeping the pending error.
void ForgetModule(const char* name) {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyObject* modules = PyImport_GetModuleDict();
    if (PyDict_GetItemString(modules, name) != nullptr && PyDict_DelItemString(modules, name) < 0) {
        PyErr_Clear();
    }
    PyErr_Restore(type, value, traceback);
}

PyObject* NewModule(PyObject*, PyObject* args) {
    const char* name = nullptr;
    PyObject* code = nullptr;
    PyObject* path = nullptr;
    if (!PyArg_ParseTuple(args, "sO|O", &name, &code, &path)) {
        return nullptr;
    }
    // Evaluating anything but a code object would read it as one.
    if (!PyCode_Check(code)) {
        PyErr_Format(PyExc_TypeError, "new_module: a code object is required, not %.200s", Py_TYPE(code)->tp_name);
        return nullptr;
    }
    PyObject* module = PyImport_AddModule(name);
    if (module == nullptr) {
        return nullptr;
    }
    PyObject* dict = PyModule_GetDict(module);
    if (PyDict_GetItemString(dict, "__builtins__") == nullptr &&
        PyDict_SetItemString(dict, "__builtins__", PyEval_GetBuiltins()) < 0) {
        ForgetModule(name);
        return nullptr;
    }
    if (path != nullptr && path != Py_None && PyDict_SetItemString(dict, "__path__", path) < 0) {
        ForgetModule(name);
        return nullptr;
    }
    if (PyDict_SetItemString(dict, "__file__", reinterpret_cast<PyCodeObject*>(code)->co_filename) < 0) {
        PyErr_Clear();
    }
    PyObject* result = PyEval_EvalCode(reinterpret_cast<PyCodeObject*>(code), dict, dict);
    if (result == nullptr) {
        ForgetModule(name);
        return nullptr;
    }
    Py_DECREF(result);
    PyObject* loaded = PyDict_GetItemString(PyImport_GetModuleDict(), name);
    if (loaded == nullptr) {
        PyErr_Format(PyExc_ImportError, "Loaded module %.200s not found in sys.modules", name);
        return nullptr;
    }
    Py_INCREF(loaded);
    return loaded;
}

// The script file system's cached copy, or the resource file system's.
PyObject* RemoveCache(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* extra = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &extra)) {
        return nullptr;
    }
    game::IFileSystem* files = ScriptFiles();
    if (files != nullptr) {
        files->EvictFromCache(path, extra);
    }
    return PyBool_FromLong(files != nullptr);
}

PyObject* RemoveResCache(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* extra = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &extra)) {
        return nullptr;
    }
    game::IResFileSystem* res = ResFiles();
    if (res != nullptr) {
        res->EvictFromCache(path, extra);
    }
    return PyBool_FromLong(res != nullptr);
}

PyObject* EnablePackageMemCache(PyObject*, PyObject* args) {
    const char* name = nullptr;
    char enable = 0;
    if (!PyArg_ParseTuple(args, "sb", &name, &enable)) {
        return nullptr;
    }
    if (game::IFileSystem* files = EngineFiles()) {
        files->SetPackageCache(name, enable != 0);
    }
    Py_RETURN_NONE;
}

PyObject* GetFileEx(PyObject*, PyObject* args) {
    const char* fileSystem = nullptr;
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &fileSystem, &path)) {
        return nullptr;
    }
    game::IFileSystemMgr* systems = FileSystems();
    game::IFile* file = systems != nullptr ? systems->Open(fileSystem, path, false) : nullptr;
    if (file == nullptr) {
        PyErr_Format(PyExc_NameError, "get file ex failed. %s : %s", fileSystem, path);
        return nullptr;
    }
    return TakeContent(file);
}

PyObject* FindFileEx(PyObject*, PyObject* args) {
    const char* fileSystem = nullptr;
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &fileSystem, &path)) {
        return nullptr;
    }
    game::IFileSystemMgr* systems = FileSystems();
    return PyBool_FromLong(systems != nullptr && systems->Exists(fileSystem, path));
}

PyObject* SetCczDecryptKey(PyObject*, PyObject* args) {
    double words[4] = {};
    if (!PyArg_ParseTuple(args, "dddd", &words[0], &words[1], &words[2], &words[3])) {
        return nullptr;
    }
    uint32_t key[4];
    for (int i = 0; i < 4; ++i) {
        // Converting a value outside the 32-bit range (or NaN) is undefined.
        if (!(words[i] >= 0.0 && words[i] < 4294967296.0)) {
            PyErr_Format(PyExc_ValueError, "set_ccz_decrypt_key: key word #%d is not from 0 to 4294967295", i);
            return nullptr;
        }
        key[i] = static_cast<uint32_t>(words[i]);
    }
    if (game::IFileSystem* files = EngineFiles()) {
        files->SetCczDecryptKey(key);
    }
    Py_RETURN_NONE;
}

// The configured key, or false with an error naming the option.
bool BufferKey(uint8_t key[kBufferKeySize]) {
    const std::string& text = g_bufferKey.value;
    if (!IsValidBufferKey(text)) {
        PyErr_SetString(PyExc_RuntimeError,
                        "the buffer key C_file/BufferKey is not configured as 16 printable ASCII characters");
        return false;
    }
    std::memcpy(key, text.data(), kBufferKeySize);
    return true;
}

using CipherOperation = BufferCipherResult (*)(const uint8_t*, const void*, size_t, std::string&);

template <CipherOperation Operation>
PyObject* Cipher(PyObject*, PyObject* args) {
    const char* data = nullptr;
    int length = 0;
    if (!PyArg_ParseTuple(args, "s#", &data, &length)) {
        return nullptr;
    }
    uint8_t key[kBufferKeySize];
    if (!BufferKey(key)) {
        return nullptr;
    }
    std::string out;
    const BufferCipherResult result = Operation(key, data, static_cast<size_t>(length), out);
    OPENSSL_cleanse(key, sizeof key);
    switch (result) {
        case BufferCipherResult::kOk:
            break;
        case BufferCipherResult::kBadLength:
            PyErr_SetString(PyExc_NameError, "buffer length is error");
            return nullptr;
        case BufferCipherResult::kTooLong:
            PyErr_SetString(PyExc_ValueError, "buffer too long");
            return nullptr;
        case BufferCipherResult::kCipherFailed:
            PyErr_SetString(PyExc_RuntimeError, "the buffer cipher failed");
            return nullptr;
    }
    PyObject* text = PyString_FromStringAndSize(out.data(), static_cast<Py_ssize_t>(out.size()));
    OPENSSL_cleanse(out.data(), out.size());
    return text;
}

PyMethodDef g_cFileFunctions[] = {
    {"find_file", FindFile, METH_VARARGS, nullptr},
    {"get_file", GetFile, METH_VARARGS, nullptr},
    {"find_res_file", FindResFile, METH_VARARGS, nullptr},
    {"get_res_path", GetResPath, METH_VARARGS, nullptr},
    {"get_res_absolute_path", GetResPath, METH_VARARGS, nullptr},
    {"get_res_file", GetResFile, METH_VARARGS, nullptr},
    {"get_res_file_md5", GetResFileMd5, METH_VARARGS, nullptr},
    {"validate_res_file", ResFlag<&game::IResFileSystem::Register>, METH_VARARGS, nullptr},
    {"invalidate_res_file", ResFlag<&game::IResFileSystem::Probe>, METH_VARARGS, nullptr},
    {"validate_res_dir", ValidateResDir, METH_VARARGS, nullptr},
    {"save_res_file", SaveResFile, METH_VARARGS, nullptr},
    {"remove_res_file", ResCode<&game::IResFileSystem::Remove>, METH_VARARGS, nullptr},
    {"remove_res_dir", ResCode<&game::IResFileSystem::RemoveAll>, METH_VARARGS, nullptr},
    {"new_module", NewModule, METH_VARARGS, nullptr},
    {"remove_cache", RemoveCache, METH_VARARGS, nullptr},
    {"remove_res_cache", RemoveResCache, METH_VARARGS, nullptr},
    {"enable_package_mem_cache", EnablePackageMemCache, METH_VARARGS, nullptr},
    {"get_file_ex", GetFileEx, METH_VARARGS, nullptr},
    {"find_file_ex", FindFileEx, METH_VARARGS, nullptr},
    {"set_ccz_decrypt_key", SetCczDecryptKey, METH_VARARGS, nullptr},
    {"encrypt_buffer", Cipher<EncryptBuffer>, METH_VARARGS, nullptr},
    {"decrypt_buffer", Cipher<DecryptBuffer>, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

[[maybe_unused]] const bool g_cFileInTable = RegisterScriptModule("C_file", InitCFileModule);

}  // namespace

void InitCFileModule() { Py_InitModule4("C_file", g_cFileFunctions, nullptr, nullptr, PYTHON_API_VERSION); }

}  // namespace zubo::python
