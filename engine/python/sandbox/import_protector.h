#pragma once

#include "engine/python/sandbox/base_record.h"

namespace zubo::python {

// Refuses importing one module name while calls are not allowed: the import raises ImportError
// "No module named %s", also for a built-in module or one already imported. The interpreter's
// __import__ is wrapped while any such record lives. Works from construction to destruction.
class ImportProtector final : public BaseRecord {
public:
    explicit ImportProtector(const char* module);
    ~ImportProtector() override;
};

}  // namespace zubo::python
