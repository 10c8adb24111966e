#pragma once

#include <cstdint>
#include <string>

typedef struct _object PyObject;
typedef PyObject* (*PyCFunction)(PyObject*, PyObject*);
typedef PyObject* (*PyCFunctionWithKeywords)(PyObject*, PyObject*, PyObject*);

namespace zubo::python {

// One reversible change of the sandbox. Install marks the record, then saves (Prepare) and changes
// (Install); uninstall clears the mark, then undoes (Uninstall) and writes back (Restore). The
// record's replacement functions carry a script object of their own as self, which finds the
// record while it lives and nothing after.
class BaseRecord {
public:
    enum Role : int32_t { kSetter = 0, kProtector = 1, kObjectCleaner = 2 };

    BaseRecord(PyObject* owner, const char* name);
    virtual ~BaseRecord();
    BaseRecord(const BaseRecord&) = delete;
    BaseRecord& operator=(const BaseRecord&) = delete;

    virtual bool Prepare() { return true; }
    virtual bool Restore() { return true; }
    virtual bool Install() { return true; }
    virtual bool Uninstall() { return true; }

    // False when already installed, or when saving or changing fails (then nothing stays changed).
    bool InstallRecord();
    // False when not installed, or when undoing fails.
    bool UninstallRecord();
    // Before destruction: a record still installed uninstalls itself.
    void Dispose();

    bool IsInstalled() const { return installed; }
    void SetRole(Role newRole) { role = newRole; }
    Role GetRole() const { return role; }
    PyObject* GetOwner() const { return owner; }
    const std::string& GetName() const { return name; }

protected:
    // A built-in function named like the attribute, taking positional and keyword arguments,
    // whose self leads back to this record.
    PyObject* MakeReplacement(PyCFunctionWithKeywords function);
    // The record behind a replacement's self, or null (RuntimeError set) once it is gone.
    static BaseRecord* FromSelf(PyObject* self);

private:
    bool installed = false;
    Role role = kSetter;
    PyObject* owner;
    std::string name;
    PyObject* self = nullptr;
};

// The interpreter calls a method entry with or without keywords as its flags say; the entry is
// stored under one function type.
template <typename Function, typename As = PyCFunction>
As AsMethodEntry(Function function) {
    return reinterpret_cast<As>(reinterpret_cast<void (*)()>(function));
}

// A refusal seen by scripts: the warning line with the record's name, and None.
PyObject* RefusedCall(const char* format, const std::string& name);

}  // namespace zubo::python
