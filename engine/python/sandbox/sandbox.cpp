#include "engine/python/sandbox/sandbox.h"

#include <Python.h>

#include "engine/python/sandbox/base_record.h"
#include "engine/python/sandbox/container_protectors.h"
#include "engine/python/sandbox/import_protector.h"
#include "engine/python/sandbox/object_cleaner.h"
#include "engine/python/sandbox/protectors.h"
#include "engine/python/sandbox/sandbox_flags.h"
#include "engine/python/sandbox/setters.h"
#include "engine/python/sandbox/variable_record.h"
#include "engine/utils/log_front.h"

namespace zubo::python {

Sandbox& Sandbox::Instance() {
    static Sandbox sandbox;
    return sandbox;
}

Sandbox::Sandbox() = default;

Sandbox::~Sandbox() {
    // Records hold script objects: only a running interpreter may let them go.
    if (Py_IsInitialized()) {
        Clear();
    } else {
        for (auto& record : records) {
            static_cast<void>(record.release());
        }
    }
}

void Sandbox::SetCallsAllowed(bool allowed) { SetSandboxCallsAllowed(allowed); }
bool Sandbox::GetCallsAllowed() { return SandboxCallsAllowed(); }
void Sandbox::SetTrackInstances(bool track) { SetSandboxTracksInstances(track); }
bool Sandbox::GetTrackInstances() { return SandboxTracksInstances(); }
bool Sandbox::IsEntered() { return entered; }

bool Sandbox::Enter() {
    if (entered) {
        common::LogError("sandbox -- already entered sand box!");
        return false;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]->InstallRecord()) {
            continue;
        }
        common::LogError("sandbox -- '%s' enters sand box failed!", records[i]->GetName().c_str());
        // The caller reads the exception; what was installed goes back first.
        PyObject* type = nullptr;
        PyObject* value = nullptr;
        PyObject* traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        while (i-- > 0) {
            records[i]->UninstallRecord();
        }
        PyErr_Clear();
        PyErr_Restore(type, value, traceback);
        return false;
    }
    entered = true;
    return true;
}

bool Sandbox::Leave() {
    if (!entered) {
        common::LogError("sandbox -- not yet entered sand box!");
        return false;
    }
    entered = false;
    for (size_t i = records.size(); i-- > 0;) {
        if (!records[i]->UninstallRecord()) {
            common::LogError("sandbox -- '%s' exit sand box failed!", records[i]->GetName().c_str());
            return false;
        }
    }
    return true;
}

void Sandbox::Clear() {
    for (size_t i = records.size(); i-- > 0;) {
        records[i]->Dispose();
    }
    records.clear();
    for (Registry* registry : {&setters, &protectors, &others}) {
        for (auto& map : *registry) {
            map.clear();
        }
    }
    entered = false;
}

bool Sandbox::Resolve(const char* module, const char* path, Target& target) {
    target.module = PyImport_ImportModule(module != nullptr ? module : "");
    if (target.module == nullptr) {
        PyErr_Clear();
        common::LogError("sandbox -- module named '%s' is not exist!", module != nullptr ? module : "");
        return false;
    }
    const std::string text = path != nullptr ? path : "";
    const size_t dot = text.find('.');
    target.name = dot == std::string::npos ? text : text.substr(dot + 1);
    if (dot != std::string::npos) {
        const std::string head = text.substr(0, dot);
        target.owner = PyObject_GetAttrString(target.module, head.c_str());
        if (target.owner == nullptr) {
            PyErr_Clear();
            common::LogError("sandbox -- class object or instance object named '%s' is not exist!", head.c_str());
        }
    }
    if (target.owner == nullptr) {
        Py_INCREF(target.module);
        target.owner = target.module;
    }
    return true;
}

void Sandbox::Release(Target& target) {
    Py_CLEAR(target.owner);
    Py_CLEAR(target.module);
}

bool Sandbox::Admit(Registry& registry, PyObject* owner, const std::string& name, int32_t kind) {
    const char* text = name.c_str();
    auto registered = [&](int32_t which, PyObject* key) {
        auto found = registry[which].find(key);
        return found != registry[which].end() && found->second.count(name) != 0;
    };
    switch (kind) {
        case kGlobalVariable:
        case kGlobalFunction:
        case kStaticMethod:
        case kClassMethod: {
            if (registered(kind, owner)) {
                static const char* const messages[] = {"sandbox -- global variable named '%s' already registered!",
                                                       "sandbox -- global function named '%s' already registered!",
                                                       nullptr,
                                                       nullptr,
                                                       "sandbox -- static method named '%s' already registered!",
                                                       "sandbox -- class method named '%s' already registered!"};
                common::LogWarning(messages[kind], text);
                return false;
            }
            registry[kind][owner].insert(name);
            return true;
        }
        case kClassFunction:
            if (registered(kClassFunction, owner)) {
                common::LogWarning("sandbox -- class function named '%s' already registered as class function!", text);
                return false;
            }
            if (registered(kInstanceFunction, owner)) {
                common::LogWarning("sandbox -- class function named '%s' already registered as instance function!",
                                   text);
                return false;
            }
            registry[kClassFunction][owner].insert(name);
            return true;
        case kInstanceFunction: {
            PyObject* classObject = PyObject_Type(owner);
            const bool asInstance = registered(kInstanceFunction, owner);
            const bool asClass = registered(kClassFunction, classObject);
            if (asInstance || asClass) {
                common::LogWarning(
                    asInstance ? "sandbox -- instance function named '%s' already registered as instance function!"
                               : "sandbox -- instance function named '%s' already registered as class function!",
                    text);
                Py_XDECREF(classObject);
                return false;
            }
            registry[kInstanceFunction][owner].insert(name);
            registry[kInstanceFunction][classObject].insert(name);
            Py_XDECREF(classObject);
            return true;
        }
        default:
            return false;
    }
}

void Sandbox::Append(std::unique_ptr<BaseRecord> record, int32_t role) {
    record->SetRole(static_cast<BaseRecord::Role>(role));
    records.push_back(std::move(record));
}

void Sandbox::AddFunctionRecord(const char* module, const char* path, int32_t kind, bool setter, int32_t mode,
                                PyObject* getter, const char* getterName) {
    if (kind < kGlobalVariable || kind > kClassMethod) {
        common::LogError(setter ? "sandbox -- inject setter record failed!"
                                : "sandbox -- inject protector record failed!");
        return;
    }
    Target target;
    if (!Resolve(module, path, target)) {
        return;
    }
    if (Admit(setter ? setters : protectors, target.owner, target.name, kind)) {
        PyObject* owner = target.owner;
        const char* name = target.name.c_str();
        std::unique_ptr<BaseRecord> record;
        switch (kind) {
            case kGlobalVariable:
                record = std::make_unique<GlobalVariableRecord>(owner, name, setter ? mode : 0);
                break;
            case kGlobalFunction:
                record = setter ? std::unique_ptr<BaseRecord>(
                                      std::make_unique<GlobalFunctionSetter>(owner, name, mode, getter, getterName))
                                : std::make_unique<SimpleProtector>(owner, name);
                break;
            case kInstanceFunction:
                record = setter ? std::unique_ptr<BaseRecord>(
                                      std::make_unique<InstanceFunctionSetter>(owner, name, mode, getter, getterName))
                                : std::make_unique<InstanceFunctionProtector>(owner, name);
                break;
            case kClassFunction:
                record = setter ? std::unique_ptr<BaseRecord>(
                                      std::make_unique<ClassFunctionSetter>(owner, name, mode, getter, getterName))
                                : std::make_unique<ClassFunctionProtector>(owner, name);
                break;
            default:
                record = setter ? std::unique_ptr<BaseRecord>(std::make_unique<ClassSpecialMethodSetter>(
                                      owner, name, kind == kClassMethod, mode, getter, getterName))
                                : std::make_unique<ClassSpecialMethodProtector>(owner, name, kind == kClassMethod);
                break;
        }
        Append(std::move(record), setter ? BaseRecord::kSetter : BaseRecord::kProtector);
    }
    Release(target);
}

void Sandbox::AddNamedSetter(const char* module, const char* path, int32_t kind, int32_t mode, const char* getterName) {
    AddFunctionRecord(module, path, kind, true, mode, nullptr, getterName);
}

void Sandbox::AddSetter(const char* module, const char* path, int32_t kind, int32_t mode, PyObject* getter) {
    AddFunctionRecord(module, path, kind, true, mode, getter, nullptr);
}

void Sandbox::AddProtector(const char* module, const char* path, int32_t kind) {
    AddFunctionRecord(module, path, kind, false, 0, nullptr, nullptr);
}

PyObject* Sandbox::ModuleAttribute(const char* module, const char* attribute) {
    PyObject* imported = PyImport_ImportModule(module != nullptr ? module : "");
    if (imported == nullptr) {
        PyErr_Clear();
        common::LogError("sandbox -- module named '%s' is not exist!", module != nullptr ? module : "");
        return nullptr;
    }
    PyObject* value = PyObject_GetAttrString(imported, attribute != nullptr ? attribute : "");
    Py_DECREF(imported);
    if (value == nullptr) {
        PyErr_Clear();
    }
    return value;
}

void Sandbox::ProtectList(const char* module, const char* attribute) {
    PyObject* value = ModuleAttribute(module, attribute);
    if (value != nullptr && PyList_CheckExact(value)) {
        Append(std::make_unique<ListProtector>(value, attribute), BaseRecord::kProtector);
    }
    Py_XDECREF(value);
}

void Sandbox::ProtectDict(const char* module, const char* attribute) {
    PyObject* value = ModuleAttribute(module, attribute);
    if (value != nullptr && PyDict_CheckExact(value)) {
        Append(std::make_unique<DictProtector>(value, attribute), BaseRecord::kProtector);
    }
    Py_XDECREF(value);
}

void Sandbox::ProtectImport(const char* module) {
    if (module != nullptr) {
        Append(std::make_unique<ImportProtector>(module), BaseRecord::kProtector);
    }
}

void Sandbox::AddObjectCleaner(const char* module, const char* className) {
    PyObject* value = ModuleAttribute(module, className);
    if (value != nullptr && Py_TYPE(value) == &PyType_Type) {
        Append(std::make_unique<ObjectCleaner>(value), BaseRecord::kObjectCleaner);
    }
    Py_XDECREF(value);
}

}  // namespace zubo::python
