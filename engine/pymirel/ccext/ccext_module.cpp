/*
 * Builds the script module `ccext` from one constant table: a row gives a type's name, base, scope
 * and layout, and its index also picks the type object and the two name strings that belong to it.
 * pymirel_init_ccext walks the table in order, resolves the base, finds the method rows by type
 * name in four family tables and hands the lot to AddModuleType; FinishModule then gets the
 * constants and the parent. The types of `cc` must exist first, because bases such as Ref and
 * Layer are looked up there. CcextType searches the same table, for the bases inside the module
 * too.
 */
#include "engine/pymirel/ccext/ccext_module.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/ccext/ccext_constants.h"
#include "engine/pymirel/ccext/ccext_rows.h"
#include "engine/pymirel/module_types.h"

namespace zubo::pymirel {
namespace {

using python::bind::UiLayout;

// A type of `ccext`: its base, a type of `cc` or of `ccext` itself (null for none), and the
// namespace of the class it wraps.
struct CcextTypeRow {
    const char* name;
    // Looked up with CcType; it wins over ccextBase when the base is chosen, though no row sets
    // both.
    const char* ccBase;
    const char* ccextBase;
    // Ends in `::`, so the run-time name is plain concatenation: `mirelbuilder::` and `CCBReader`
    // give `mirelbuilder::CCBReader`.
    const char* scope;
    // kPlain stands on the three rows without a base; the rows that lead back to a type of `cc`
    // have kObject.
    UiLayout layout;
};

constexpr const char* kReader = "mirelbuilder::";
constexpr const char* kExtension = "mirel2d::extension::";

// In the order they are made; a base comes before the types on it.
constexpr std::array<CcextTypeRow, 40> kCcextTypes = {{
    {"CCBAnimationManager", "Ref", nullptr, kReader, UiLayout::kObject},
    {"CCBAnimationManagerDelegate", nullptr, nullptr, kReader, UiLayout::kPlain},
    {"NodeLoader", "Ref", nullptr, kReader, UiLayout::kObject},
    {"CCBFileLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"CCBKeyframe", "Ref", nullptr, kReader, UiLayout::kObject},
    {"CCBReader", "Ref", nullptr, kReader, UiLayout::kObject},
    {"CCBSequence", "Ref", nullptr, kReader, UiLayout::kObject},
    {"CCBSequenceProperty", "Ref", nullptr, kReader, UiLayout::kObject},
    {"ControlLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"ControlButtonLoader", nullptr, "ControlLoader", kReader, UiLayout::kObject},
    {"LabelBMFontLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"LabelTTFLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"LayerLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"LayerColorLoader", nullptr, "LayerLoader", kReader, UiLayout::kObject},
    {"LayerGradientLoader", nullptr, "LayerLoader", kReader, UiLayout::kObject},
    {"MenuItemLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"MenuItemImageLoader", nullptr, "MenuItemLoader", kReader, UiLayout::kObject},
    {"MenuLoader", nullptr, "LayerLoader", kReader, UiLayout::kObject},
    {"NodeLoaderLibrary", "Ref", nullptr, kReader, UiLayout::kObject},
    {"NodeLoaderListener", nullptr, nullptr, kReader, UiLayout::kPlain},
    {"ParticleSystemQuadLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"Scale9SpriteLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"ScrollViewLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"SpriteLoader", nullptr, "NodeLoader", kReader, UiLayout::kObject},
    {"Control", "Layer", nullptr, kExtension, UiLayout::kObject},
    {"ControlButton", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlColourPicker", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlHuePicker", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlPotentiometer", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlSaturationBrightnessPicker", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlSlider", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlStepper", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlSwitch", nullptr, "Control", kExtension, UiLayout::kObject},
    {"ControlUtils", nullptr, nullptr, kExtension, UiLayout::kPlain},
    {"ScrollView", "Layer", nullptr, kExtension, UiLayout::kObject},
    {"ScrollViewDelegateEx", "Ref", nullptr, kExtension, UiLayout::kObject},
    {"TableView", nullptr, "ScrollView", kExtension, UiLayout::kObject},
    {"TableViewCell", "Node", nullptr, kExtension, UiLayout::kObject},
    {"TableViewDataSourceEx", "Ref", nullptr, kExtension, UiLayout::kObject},
    {"TableViewDelegateEx", "Ref", nullptr, kExtension, UiLayout::kObject},
}};

// Allocated once and never deleted, so the type objects outlive static destruction at exit. The
// array starts zeroed and never moves, which lets CcextType and derived types hold plain pointers
// into it.
std::array<PyTypeObject, kCcextTypes.size()>& CcextTypeObjects() {
    static auto* types = new std::array<PyTypeObject, kCcextTypes.size()>();
    return *types;
}

}  // namespace

// Gives the address of the slot whether or not pymirel_init_ccext has filled it yet, so callers
// need the module made first.
PyTypeObject* CcextType(const char* name) {
    for (size_t i = 0; i < kCcextTypes.size(); ++i) {
        if (std::strcmp(kCcextTypes[i].name, name) == 0) {
            return &CcextTypeObjects()[i];
        }
    }
    return nullptr;
}

void pymirel_init_ccext(PyObject* parent) {
    // The module comes back as a borrowed reference, so nothing is released here; null means
    // Python has already set its error.
    PyObject* module = Py_InitModule4("ccext", nullptr, "Mirel2d UI System: ccext", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    // Made once: the type objects keep pointing at them.
    static std::array<std::string, kCcextTypes.size()> qualifiedNames;
    static std::array<std::string, kCcextTypes.size()> runTimeNames;
    for (size_t i = 0; i < kCcextTypes.size(); ++i) {
        const CcextTypeRow& row = kCcextTypes[i];
        // Filled on the first run and then left alone, since reassigning a string could move the
        // characters a type object points at.
        if (qualifiedNames[i].empty()) {
            qualifiedNames[i] = std::string("ccext.") + row.name;
            runTimeNames[i] = std::string(row.scope) + row.name;
        }
        // The base has to be made already, hence the table's order: ControlButtonLoader at index 9
        // takes the object of ControlLoader at index 8.
        python::bind::UiTypeSpec spec{
            .name = row.name,
            .qualifiedName = qualifiedNames[i].c_str(),
            .layout = row.layout,
            .base = row.ccBase != nullptr      ? CcType(row.ccBase)
                    : row.ccextBase != nullptr ? CcextType(row.ccextBase)
                                               : nullptr,
        };
        // The method rows are found by the type's short name, so a family table must spell it
        // exactly as kCcextTypes does.
        AddModuleType(module, CcextTypeObjects()[i], spec, runTimeNames[i],
                      FindTypeMethods({ReaderMethods(), ControlMethods(), ExtensionScrollViewMethods(),
                                       ExtensionTableViewMethods()},
                                      row.name));
    }
    FinishModule(module, kCcextConstants, parent, "ccext");
}

}  // namespace zubo::pymirel
