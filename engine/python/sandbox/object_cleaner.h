#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/python/sandbox/base_record.h"

typedef struct _object PyObject;
typedef int (*initproc)(PyObject*, PyObject*, PyObject*);

namespace zubo::python {

// Follows the instances of one class while installed: with instance tracking on, every instance
// that initialises is logged ("AddObject [%s]") and kept in a set until it goes
// ("RemoveObject [%s]"). Uninstalling logs "OnExit [%s]. remain %d objects" and calls destroy()
// on every instance still there, each held alive for the whole walk.
class ObjectCleaner final : public BaseRecord {
public:
    explicit ObjectCleaner(PyObject* classObject);
    ~ObjectCleaner() override;

    bool Install() override;
    bool Uninstall() override;

    size_t LiveCount() const { return instances.size(); }

private:
    static int TrackingInit(PyObject* self, PyObject* args, PyObject* keywords);
    static PyObject* InstanceGone(PyObject* self, PyObject* args, PyObject* keywords);
    void Track(PyObject* instance);
    void Untrack(PyObject* weakReference);
    void DropAll();
    const char* ClassName() const;

    initproc savedInit = nullptr;
    // Weak reference (held) to its instance; the instances themselves are not held.
    std::unordered_map<PyObject*, PyObject*> references;
    std::unordered_set<PyObject*> instances;
};

}  // namespace zubo::python
