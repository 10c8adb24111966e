// package.zpkrawwriter (a package rebuilt from raw entries) and package.zpkwriter (a new package).
#include <Python.h>

#include "engine/filesystem/package_zpk_raw_writer.h"
#include "engine/filesystem/zpk_raw_writer.h"
#include "engine/python/binding/native_box.h"
#include "engine/python/binding/package_types.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

using RawWriterBox = NativeBox<package::ZpkRawWriter>;
using WriterBox = NativeBox<filesystem::ZpkRawWriter>;

template <typename Box>
int MakeWriter(PyObject* self, PyObject* args, PyObject*) {
    if (!PyArg_ParseTuple(args, "")) {
        return -1;
    }
    Box::Take(self, std::make_unique<std::remove_pointer_t<decltype(Box::From(self)->native)>>());
    return 0;
}

// (offset, size) of the name in the writer's index, or None.
template <typename Writer>
PyObject* InfoFromIndex(Writer* writer, PyObject* args) {
    const char* path = nullptr;
    if (writer == nullptr || !PyArg_ParseTuple(args, "s", &path)) {
        return nullptr;
    }
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
    if (!PackageName(path, name) || !writer->Find(name, offset, size)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(NN)", FieldToScript(offset), FieldToScript(size));
}

template <typename Writer>
PyObject* Flush(Writer* writer) {
    return writer != nullptr ? PyBool_FromLong(writer->Flush()) : nullptr;
}

PyObject* RawOpen(PyObject* self, PyObject* args) {
    package::ZpkRawWriter* writer = RawWriterBox::Get(self);
    const char* path = nullptr;
    const char* index = nullptr;
    int length = 0;
    if (writer == nullptr || !PyArg_ParseTuple(args, "s|s#", &path, &index, &length)) {
        return nullptr;
    }
    return PyBool_FromLong(writer->Open(path, index, static_cast<uint32_t>(length)));
}

template <bool append>
PyObject* RawAdd(PyObject* self, PyObject* args) {
    package::ZpkRawWriter* writer = RawWriterBox::Get(self);
    const char* path = nullptr;
    const char* data = nullptr;
    int length = 0;
    if (writer == nullptr || !PyArg_ParseTuple(args, "s|s#", &path, &data, &length)) {
        return nullptr;
    }
    std::string name;
    if (!PackageName(path, name)) {
        common::LogError("zpkrawwriter: invalid file name %s", path);
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(writer->Write(name, data, static_cast<uint32_t>(length), append));
}

PyObject* RawFlush(PyObject* self, PyObject*) { return Flush(RawWriterBox::Get(self)); }
PyObject* RawInfo(PyObject* self, PyObject* args) { return InfoFromIndex(RawWriterBox::Get(self), args); }

PyMethodDef g_rawWriterMethods[] = {
    {"open", RawOpen, METH_VARARGS, nullptr},
    {"add", RawAdd<true>, METH_VARARGS, nullptr},
    {"add_with_org_offset", RawAdd<false>, METH_VARARGS, nullptr},
    {"flush", RawFlush, METH_NOARGS, nullptr},
    {"get_info_from_index", RawInfo, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyObject* WriterOpen(PyObject* self, PyObject* args) {
    filesystem::ZpkRawWriter* writer = WriterBox::Get(self);
    const char* path = nullptr;
    int count = 0;
    if (writer == nullptr || !PyArg_ParseTuple(args, "si", &path, &count)) {
        return nullptr;
    }
    return PyBool_FromLong(count >= 0 && writer->Open(path, static_cast<uint32_t>(count)));
}

PyObject* WriterAdd(PyObject* self, PyObject* args) {
    filesystem::ZpkRawWriter* writer = WriterBox::Get(self);
    unsigned int id = 0;
    const char* data = nullptr;
    int length = 0;
    unsigned int compressSize = 0, uncompressSize = 0, compressHash = 0, uncompressHash = 0, reserved = 0;
    if (writer == nullptr || !PyArg_ParseTuple(args, "Is#IIIII", &id, &data, &length, &compressSize, &uncompressSize,
                                               &compressHash, &uncompressHash, &reserved)) {
        return nullptr;
    }
    // The index would send readers past this entry's bytes into the next one.
    if (compressSize != static_cast<unsigned int>(length)) {
        common::LogError("zpkwriter: compress size %u of file %u is not its data's %d bytes", compressSize, id, length);
        Py_RETURN_FALSE;
    }
    return PyBool_FromLong(writer->Write(id, data, static_cast<uint32_t>(length), compressSize, uncompressSize,
                                         compressHash, uncompressHash, reserved));
}

PyObject* WriterFlush(PyObject* self, PyObject*) { return Flush(WriterBox::Get(self)); }
PyObject* WriterInfo(PyObject* self, PyObject* args) { return InfoFromIndex(WriterBox::Get(self), args); }

PyObject* WriterSetVersion(PyObject* self, PyObject* args) {
    filesystem::ZpkRawWriter* writer = WriterBox::Get(self);
    unsigned int versions[3] = {};
    if (writer == nullptr || !PyArg_ParseTuple(args, "III", &versions[0], &versions[1], &versions[2])) {
        return nullptr;
    }
    writer->SetVersion(versions[0], versions[1], versions[2]);
    Py_RETURN_NONE;
}

PyMethodDef g_writerMethods[] = {
    {"open", WriterOpen, METH_VARARGS, nullptr},
    {"add", WriterAdd, METH_VARARGS, nullptr},
    {"flush", WriterFlush, METH_NOARGS, nullptr},
    {"get_info_from_index", WriterInfo, METH_VARARGS, nullptr},
    {"set_version", WriterSetVersion, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_rawWriterType;
PyTypeObject g_writerType;

}  // namespace

PyTypeObject* ZpkRawWriterType() {
    if (g_rawWriterType.tp_name == nullptr) {
        InitTypeObject(g_rawWriterType, "package.zpkrawwriter", sizeof(RawWriterBox));
        RawWriterBox::FillSlots(g_rawWriterType);
        g_rawWriterType.tp_init = MakeWriter<RawWriterBox>;
        g_rawWriterType.tp_methods = g_rawWriterMethods;
    }
    return &g_rawWriterType;
}

PyTypeObject* ZpkWriterType() {
    if (g_writerType.tp_name == nullptr) {
        InitTypeObject(g_writerType, "package.zpkwriter", sizeof(WriterBox));
        WriterBox::FillSlots(g_writerType);
        g_writerType.tp_init = MakeWriter<WriterBox>;
        g_writerType.tp_methods = g_writerMethods;
    }
    return &g_writerType;
}

}  // namespace zubo::python
