#include "engine/pymirel/cc/cc_loader_module.h"

#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/cc/cc_short_constants.h"
#include "engine/pymirel/module_types.h"
#include "engine/python/bind/ui_objects.h"

namespace zubo::pymirel {

void pymirel_init_cc_loader(PyObject* parent) {
    // The interpreter holds `cc` already: this gives that module back.
    PyObject* module = Py_InitModule4("cc", nullptr, "Mirel2d UI System: cc", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    // Scripts may hold loaders to the end of the process.
    static auto* loaderType = new PyTypeObject();
    const python::bind::UiTypeSpec spec{
        .name = "CSLoader",
        .qualifiedName = "cc.CSLoader",
        .layout = python::bind::UiLayout::kObject,
        .base = CcType("Ref"),
    };
    AddModuleType(module, *loaderType, spec, "mirel2d::CSLoader", FindTypeMethods({LoaderMethods()}, "CSLoader"));
    FinishModule(module, kCcShortConstants, parent, "cc");
}

}  // namespace zubo::pymirel
