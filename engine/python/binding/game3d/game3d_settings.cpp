#include <Python.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/i_event_recorder.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_base.h"
#include "engine/utils/zubo_config_item_registry.h"

namespace zubo::python::game3d {
namespace {

// Values come back through a buffer of this size, cut to fit.
constexpr size_t kValueSize = 128;

// One settings document per file name, so that saving one never writes another's settings;
// the first one made is the one published as "SettingConfig".
std::map<std::string, std::unique_ptr<utils::XmlDocHandle>> g_settings;

enum class Found { kLoaded, kCreated };

// The document of the file: loaded (twice tried), or made with an empty "setting" root and saved.
utils::XmlDocHandle* SettingsOf(const char* file, Found* found) {
    auto existing = g_settings.find(file);
    if (existing != g_settings.end()) {
        *found = Found::kLoaded;
        return existing->second.get();
    }
    auto handle = std::make_unique<utils::XmlDocHandle>();
    utils::XmlDocHandle* settings = handle.get();
    if (g_settings.empty()) {
        if (IInterfaceMgr* registry = GetScriptRegistry()) {
            registry->RegisterInterface("SettingConfig", settings);
        }
    }
    g_settings.emplace(file, std::move(handle));
    if (settings->LoadFile(file) || settings->LoadFile(file)) {
        *found = Found::kLoaded;
        return settings;
    }
    settings->NewDocument("setting");
    settings->Get()->SaveFile(file);
    *found = Found::kCreated;
    return settings;
}

// Sets the attribute on the element at the path, making the elements of the path it lacks.
bool SetAttributeCreating(utils::IXmlDoc* document, const std::string& path, const char* name, const char* value) {
    utils::IXmlDoc* current = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, slash - start);
        start = slash + 1;
        if (piece.empty()) {
            continue;
        }
        utils::IXmlDoc* parent = current != nullptr ? current : document;
        utils::IXmlDoc* next = parent->GetNode(piece.c_str());
        if (next == nullptr) {
            next = parent->AddChild(piece.c_str());
        }
        if (current != nullptr) {
            current->Release();
        }
        current = next;
        if (current == nullptr) {
            return false;
        }
    }
    utils::IXmlDoc* target = current != nullptr ? current : document;
    const bool stored = target->SetAttrString(nullptr, name, value);
    if (current != nullptr) {
        current->Release();
    }
    return stored;
}

PyObject* GetConfigAttribute(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &path, &name)) {
        return nullptr;
    }
    IInterfaceMgr* registry = GetScriptRegistry();
    auto* config = registry != nullptr ? static_cast<utils::XmlDocHandle*>(registry->GetInterface("Config")) : nullptr;
    if (config == nullptr || config->Get() == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Config is released!");
        return nullptr;
    }
    char value[kValueSize] = "";
    config->Get()->GetAttrString(path, name, value, sizeof(value), "");
    return PyString_FromString(value);
}

PyObject* GetAllConfigIncludeDefault(PyObject*, PyObject*) {
    const utils::ZuboConfigItemRegistry& options = utils::ZuboConfigItemRegistry::Instance();
    PyObject* list = PyList_New(0);
    std::vector<std::string> described;
    for (auto it = options.Begin(); it != options.End(); ++it) {
        described.clear();
        (*it)->Describe(described);
        PyObject* entry = PyList_New(0);
        for (const std::string& text : described) {
            PyObject* item = PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
            PyList_Append(entry, item);
            Py_DECREF(item);
        }
        PyList_Append(list, entry);
        Py_DECREF(entry);
    }
    return list;
}

PyObject* GetSettingConfigAttribute(PyObject*, PyObject* args) {
    const char* file = nullptr;
    const char* node = nullptr;
    const char* attribute = nullptr;
    if (!PyArg_ParseTuple(args, "sss", &file, &node, &attribute)) {
        return nullptr;
    }
    Found found = Found::kLoaded;
    utils::XmlDocHandle* settings = SettingsOf(file, &found);
    if (found == Found::kCreated || settings->Get() == nullptr) {
        Py_RETURN_NONE;
    }
    char value[kValueSize] = "";
    settings->Get()->GetAttrString(node, attribute, value, sizeof(value), "");
    return PyString_FromString(value);
}

PyObject* SetSettingConfigAttribute(PyObject*, PyObject* args) {
    const char* file = nullptr;
    const char* node = nullptr;
    const char* attribute = nullptr;
    const char* value = nullptr;
    unsigned char save = 0;
    if (!PyArg_ParseTuple(args, "ssssb", &file, &node, &attribute, &value, &save)) {
        return nullptr;
    }
    Found found = Found::kLoaded;
    utils::XmlDocHandle* settings = SettingsOf(file, &found);
    if (found == Found::kCreated && !settings->LoadFile(file)) {
        PyErr_SetString(PyExc_RuntimeError, "Config is not exist!");
        return nullptr;
    }
    SetAttributeCreating(settings->Get(), node, attribute, value);
    if (save != 0) {
        settings->Get()->SaveFile(file);
    }
    Py_RETURN_NONE;
}

PyObject* SetRecordConfigFile(PyObject*, PyObject* args) {
    const char* file = nullptr;
    const char* temporary = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &file, &temporary)) {
        return nullptr;
    }
    if (auto* recorder = Lookup<game::IEventRecorder>(ScriptInterface::kEventRecorder)) {
        recorder->SetRecordConfigFile(file, temporary);
    }
    Py_RETURN_NONE;
}

PyMethodDef kSettingsFunctions[] = {
    {"get_config_attribute", GetConfigAttribute, METH_VARARGS, nullptr},
    {"get_all_config_include_default", GetAllConfigIncludeDefault, METH_NOARGS, nullptr},
    {"get_setting_config_attribute", GetSettingConfigAttribute, METH_VARARGS, nullptr},
    {"set_setting_config_attribute", SetSettingConfigAttribute, METH_VARARGS, nullptr},
    {"set_record_config_file", SetRecordConfigFile, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* SettingsFunctions() { return kSettingsFunctions; }

}  // namespace zubo::python::game3d
