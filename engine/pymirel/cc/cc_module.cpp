/*
 * Builds the Python module `cc` from static tables. A type row gives name, layout and base; the
 * value table, if it knows the name, adds size, init, repr and members; the family tables add
 * methods and properties. pymirel_init_cc joins these into one spec per type, bases first, then
 * registers the alias names and integer constants and hangs the module on its parent. CcType and
 * the init share one array of type objects whose order is that of kCcTypes, so an index in one is
 * an index in the other.
 */
#include "engine/pymirel/cc/cc_module.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/pymirel/cc/cc_constants.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/cc/cc_types.h"
#include "engine/pymirel/cc/cc_values.h"
#include "engine/pymirel/pymirel_convert.h"
#include "engine/pymirel/pymirel_types.h"

namespace zubo::pymirel {
namespace {

using python::bind::UiLayout;

// The type objects live as long as the process: scripts may hold their objects to the end.
std::array<PyTypeObject, kCcTypeCount>& TypeObjects() {
    // The parentheses zero the type objects, so the Py_TPFLAGS_READY test in pymirel_init_cc
    // starts out false.
    static auto* types = new std::array<PyTypeObject, kCcTypeCount>();
    return *types;
}

// The class a script is sent to for making one.
const char* FactoryClass(const char* name) { return std::strcmp(name, "ReverseTime") == 0 ? "ActionInterval" : name; }

// The family tables of the type, if any.
const CcTypeMethods* MethodsOf(const char* name) {
    // The first family that names the type wins; rows for the same type in a later family would
    // not be seen.
    for (auto family : {SceneGraphMethods(), DirectorMethods(), ViewMethods(), ServiceMethods(), FileMethods(),
                        ValueMethods(), EventMethods(), SpriteMethods(), TextureMethods(), ProgramMethods(),
                        MergedFrameMethods(), LabelMethods(), SpriteLabelMethods(), ActionMethods(), EffectMethods(),
                        LayerMethods(), DrawingMethods(), RenderTextureMethods(), ParticleMethods()}) {
        for (const CcTypeMethods& methods : family) {
            if (std::strcmp(methods.type, name) == 0) {
                return &methods;
            }
        }
    }
    return nullptr;
}

}  // namespace

PyTypeObject* CcType(const char* name) {
    for (size_t i = 0; i < kCcTypes.size(); ++i) {
        if (std::strcmp(kCcTypes[i].name, name) == 0) {
            return &TypeObjects()[i];
        }
    }
    return nullptr;
}

void pymirel_init_cc(PyObject* parent) {
    InstallRefLink();
    // Python 2 gives back a borrowed reference here.
    PyObject* module = Py_InitModule4("cc", nullptr, "Mirel2d UI System: cc", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    // A base is made before the types on it.
    std::array<bool, kCcTypeCount> added{};
    auto add = [&](auto& self, size_t i) -> void {
        if (added[i]) {
            return;
        }
        // Marked before the base is visited, so a type reached both as a base and by the outer
        // loop is added once.
        added[i] = true;
        const CcTypeRow& row = kCcTypes[i];
        PyTypeObject* base = nullptr;
        if (row.base != nullptr) {
            base = CcType(row.base);
            // The index is the distance from the start of the array, so row.base must name a type
            // in kCcTypes.
            self(self, static_cast<size_t>(base - TypeObjects().data()));
        }
        // Made once: the type objects keep pointing at them.
        static std::array<std::string, kCcTypeCount> qualifiedNames;
        static std::array<std::string, kCcTypeCount> runTimeNames;
        if (qualifiedNames[i].empty()) {
            // A row named Node gives "cc.Node" for scripts and "mirel2d::Node" for the run-time
            // lookup.
            qualifiedNames[i] = std::string("cc.") + row.name;
            runTimeNames[i] = std::string("mirel2d::") + row.name;
        }
        python::bind::UiTypeSpec spec{
            .name = row.name,
            .qualifiedName = qualifiedNames[i].c_str(),
            .layout = row.layout,
            .base = base,
            .factoryClass = FactoryClass(row.name),
        };
        if (const CcValueType* value = FindCcValueType(row.name)) {
            spec.basicSize = value->basicSize;
            spec.valueInit = value->init;
            spec.valueRepr = value->repr;
            spec.members = value->members;
        }
        PyTypeObject& type = TypeObjects()[i];
        const CcTypeMethods* methods = MethodsOf(row.name);
        // If the init runs again the type is ready, and its method table is not built a second
        // time.
        if (methods != nullptr && (type.tp_flags & Py_TPFLAGS_READY) == 0) {
            spec.methods = BuildMethodTable(methods->rows);
            spec.properties = methods->properties;
        }
        DeclareType(runTimeNames[i], &type);
        python::bind::pymirel_add_type(module, type, spec, runTimeNames[i].c_str());
    };
    for (size_t i = 0; i < kCcTypes.size(); ++i) {
        add(add, i);
    }
    // These run-time names share a type made above; no new type object comes of them.
    for (const CcTypeAlias& alias : ParticleKindNames()) {
        DeclareType(alias.runTimeName, CcType(alias.type));
        python::bind::pymirel_register_type(alias.runTimeName, CcType(alias.type));
    }
    for (const python::bind::IntConstant& constant : kCcConstants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
    if (parent != nullptr) {
        // PyModule_AddObject takes over a reference, and the one held here is only borrowed.
        Py_INCREF(module);
        PyModule_AddObject(parent, "cc", module);
    }
}

}  // namespace zubo::pymirel
