#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::python {

// The restricted-execution sandbox as outside plug-ins drive it ("ISandbox_1.0"): records name
// functions, variables, containers, imports and classes; entering installs them all (functions
// refuse or remember, containers turn read-only, imports are intercepted, instances are tracked),
// leaving undoes them in reverse order. Main thread, interpreter lock held.
class ISandbox {
public:
    // Record kinds of the setter and protector registrations.
    enum Kind : int32_t {
        kGlobalVariable = 0,
        kGlobalFunction = 1,
        kInstanceFunction = 2,
        kClassFunction = 3,
        kStaticMethod = 4,
        kClassMethod = 5,
    };

    virtual ~ISandbox() = default;
    virtual void SetCallsAllowed(bool allowed) = 0;
    virtual bool GetCallsAllowed() = 0;
    virtual void SetTrackInstances(bool track) = 0;
    virtual bool GetTrackInstances() = 0;
    virtual bool IsEntered() = 0;
    virtual bool Enter() = 0;
    virtual bool Leave() = 0;
    virtual void Clear() = 0;
    // path: "name" of the module, or "object.name" of a module attribute. For kind 0 the mode is
    // the variable's read-only flag and the getter is not used; mode 1 makes a setter read-only.
    virtual void AddNamedSetter(const char* module, const char* path, int32_t kind, int32_t mode,
                                const char* getterName) = 0;
    virtual void AddSetter(const char* module, const char* path, int32_t kind, int32_t mode, PyObject* getter) = 0;
    virtual void AddProtector(const char* module, const char* path, int32_t kind) = 0;
    virtual void ProtectList(const char* module, const char* attribute) = 0;
    virtual void ProtectDict(const char* module, const char* attribute) = 0;
    virtual void ProtectImport(const char* module) = 0;
    virtual void AddObjectCleaner(const char* module, const char* className) = 0;
};

}  // namespace zubo::python
