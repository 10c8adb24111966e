#pragma once

#include <cstdint>
#include <string>

typedef struct _typeobject PyTypeObject;

namespace zubo::python::Script {

// A registration step that waits for the module that runs the jobs. A job enrols itself at
// construction (jobs are static objects of their units) and leaves when destroyed.
class InitTimeJob {
public:
    explicit InitTimeJob(int32_t rung);
    virtual ~InitTimeJob();
    InitTimeJob(const InitTimeJob&) = delete;
    InitTimeJob& operator=(const InitTimeJob&) = delete;

    virtual void Run() = 0;

    int32_t GetRung() const { return rung; }

private:
    int32_t rung;
};

// Runs every enrolled job, rung by rung in ascending order and in construction order within a
// rung, and forgets them; jobs enrolled meanwhile wait for the next run.
void RunInitTimeJobs();

}  // namespace zubo::python::Script

namespace zubo::python {

// Adds attributes to a class.
class PyClassAttributesLink final : public Script::InitTimeJob {
public:
    using AddAttributes = void (*)();
    explicit PyClassAttributesLink(AddAttributes add);
    void Run() override;

private:
    AddAttributes add;
};

// Publishes a type as module.attribute, creating the module when needed.
class PyFactoryMethodLink final : public Script::InitTimeJob {
public:
    PyFactoryMethodLink(const char* module, const char* attribute, PyTypeObject* type);
    void Run() override;

private:
    std::string module;
    std::string attribute;
    PyTypeObject* type;
};

}  // namespace zubo::python
