#pragma once

#include "engine/python/sandbox/base_record.h"

namespace zubo::python {

// A record of a variable: saves its value on install and writes it back on restore.
class VariableRecord : public BaseRecord {
public:
    VariableRecord(PyObject* owner, const char* name, int32_t flag);
    ~VariableRecord() override;

    bool Prepare() override;
    bool Restore() override;

protected:
    PyObject* savedValue;
    int32_t flag;
};

// A module-level variable. While installed, scripts change it only through the hook
// sys.__dict__["<name>/setterhook"](value), which refuses while calls are not allowed (protector)
// or when the flag is 1 (read-only setter).
class GlobalVariableRecord final : public VariableRecord {
public:
    using VariableRecord::VariableRecord;

    bool Install() override;
    bool Uninstall() override;

private:
    static PyObject* Hook(PyObject* self, PyObject* args, PyObject* keywords);
    PyObject* Store(PyObject* args);
    std::string HookName() const;
};

}  // namespace zubo::python
