#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/python/i_sandbox.h"

namespace zubo::python {

class BaseRecord;

// The one sandbox: registers records, installs them all on Enter and uninstalls them in reverse
// on Leave. A failed Enter takes back what it had installed, so the scripts are never left half
// restricted.
class Sandbox final : public ISandbox {
public:
    static Sandbox& Instance();

    Sandbox();
    ~Sandbox() override;

    void SetCallsAllowed(bool allowed) override;
    bool GetCallsAllowed() override;
    void SetTrackInstances(bool track) override;
    bool GetTrackInstances() override;
    bool IsEntered() override;
    bool Enter() override;
    bool Leave() override;
    void Clear() override;
    void AddNamedSetter(const char* module, const char* path, int32_t kind, int32_t mode,
                        const char* getterName) override;
    void AddSetter(const char* module, const char* path, int32_t kind, int32_t mode, PyObject* getter) override;
    void AddProtector(const char* module, const char* path, int32_t kind) override;
    void ProtectList(const char* module, const char* attribute) override;
    void ProtectDict(const char* module, const char* attribute) override;
    void ProtectImport(const char* module) override;
    void AddObjectCleaner(const char* module, const char* className) override;

    size_t GetRecordCount() const { return records.size(); }

private:
    // Owner to the names registered for it, one map per kind.
    using Registry = std::map<PyObject*, std::set<std::string>>[6];
    struct Target {
        PyObject* module = nullptr;
        PyObject* owner = nullptr;
        std::string name;
    };

    // Imports the module and finds the owner and attribute name of a path; false (logged) when the
    // module cannot be imported. The target holds references to the module and the owner.
    static bool Resolve(const char* module, const char* path, Target& target);
    static void Release(Target& target);
    bool Admit(Registry& registry, PyObject* owner, const std::string& name, int32_t kind);
    void AddFunctionRecord(const char* module, const char* path, int32_t kind, bool setter, int32_t mode,
                           PyObject* getter, const char* getterName);
    void Append(std::unique_ptr<BaseRecord> record, int32_t role);
    PyObject* ModuleAttribute(const char* module, const char* attribute);

    bool entered = false;
    std::vector<std::unique_ptr<BaseRecord>> records;
    Registry setters;
    Registry protectors;
    // Of the same shape; nothing registers there.
    Registry others;
};

}  // namespace zubo::python
