#pragma once

#include "engine/python/sandbox/base_record.h"

namespace zubo::python {

// A record that replaces a function of its owner (module, instance or class) while installed and
// writes the saved one back afterwards. Class owners get back exactly what their own dictionary
// held (or nothing, when the function came from a base).
class TemplateRecord : public BaseRecord {
public:
    enum class Target { kModuleFunction, kInstanceFunction, kClassFunction, kStaticMethod, kClassMethod };

    TemplateRecord(PyObject* owner, const char* name, Target target);
    ~TemplateRecord() override;

    bool Prepare() override;
    bool Restore() override;
    bool Install() override;
    // The saved attribute is of the target's type (an AttributeError otherwise).
    virtual bool CheckType();
    // Remembers what the owner's own dictionary holds under the name.
    virtual bool CheckKind();

    // What the replacement does when called.
    virtual PyObject* Call(PyObject* args, PyObject* keywords) = 0;

protected:
    // The replacement stored on the owner: a built-in function, or an unbound method of it for
    // class functions.
    PyObject* MakeOwnerReplacement();
    // How many values the saved function takes after what is bound to it; -1 when it says not.
    int32_t SavedArgumentCount() const;
    Target GetTarget() const { return target; }

    PyObject* saved = nullptr;
    bool restoreByDeleting = false;

private:
    static PyObject* Trampoline(PyObject* self, PyObject* args, PyObject* keywords);
    bool OwnerIsClass() const;

    Target target;
    // The owner's own dictionary entry when the owner is a class; null when it had none.
    PyObject* ownEntry = nullptr;
};

}  // namespace zubo::python
