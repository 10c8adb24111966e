#include "engine/python/init_time_job.h"

#include <Python.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/python/python.h"

namespace zubo::python {
namespace Script {
namespace {

using JobRegistry = std::map<int32_t, std::vector<InitTimeJob*>>;

std::unique_ptr<JobRegistry>& Registry() {
    static std::unique_ptr<JobRegistry> registry;
    return registry;
}

}  // namespace

InitTimeJob::InitTimeJob(int32_t rung) : rung(rung) {
    std::unique_ptr<JobRegistry>& registry = Registry();
    if (registry == nullptr) {
        registry = std::make_unique<JobRegistry>();
    }
    (*registry)[rung].push_back(this);
}

// A job that dies before the run must not stay behind as a dangling entry.
InitTimeJob::~InitTimeJob() {
    std::unique_ptr<JobRegistry>& registry = Registry();
    if (registry == nullptr) {
        return;
    }
    auto found = registry->find(rung);
    if (found != registry->end()) {
        std::vector<InitTimeJob*>& jobs = found->second;
        jobs.erase(std::remove(jobs.begin(), jobs.end(), this), jobs.end());
    }
}

void RunInitTimeJobs() {
    std::unique_ptr<JobRegistry> running = std::move(Registry());
    if (running == nullptr) {
        return;
    }
    for (auto& [rung, jobs] : *running) {
        for (InitTimeJob* job : jobs) {
            job->Run();
        }
    }
}

}  // namespace Script

PyClassAttributesLink::PyClassAttributesLink(AddAttributes add) : InitTimeJob(0), add(add) {}

void PyClassAttributesLink::Run() {
    if (add != nullptr) {
        add();
    }
}

PyFactoryMethodLink::PyFactoryMethodLink(const char* module, const char* attribute, PyTypeObject* type)
    : InitTimeJob(0), module(module), attribute(attribute), type(type) {}

void PyFactoryMethodLink::Run() {
    PyObject* target = PyImport_AddModule(module.c_str());
    if (target == nullptr || PyType_Ready(type) < 0 ||
        PyObject_SetAttrString(target, attribute.c_str(), reinterpret_cast<PyObject*>(type)) < 0) {
        Python::Instance().PrintError();
        return;
    }
    PyObject* moduleName = PyString_FromString(module.c_str());
    PyObject* typeName = PyString_FromString(attribute.c_str());
    if (moduleName == nullptr || typeName == nullptr ||
        PyDict_SetItemString(type->tp_dict, "__module__", moduleName) < 0 ||
        PyDict_SetItemString(type->tp_dict, "__name__", typeName) < 0) {
        Python::Instance().PrintError();
    }
    Py_XDECREF(moduleName);
    Py_XDECREF(typeName);
    PyType_Modified(type);
}

}  // namespace zubo::python
