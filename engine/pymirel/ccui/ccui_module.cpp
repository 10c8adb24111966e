/*
 * Builds the Python module ccui and its types from one ordered table. For each row,
 * pymirel_init_ccui resolves the base, fills a type spec, and passes it to AddModuleType with the
 * method rows that CcuiMethodsOf finds by name. The type objects live in one array parallel to the
 * table, so CcuiType can turn a name into its object by index. Types of cc serve as bases, so they
 * must be ready before this runs. The constants are added last, when the module is finished.
 */
#include "engine/pymirel/ccui/ccui_module.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/cc/cc_values.h"
#include "engine/pymirel/ccui/ccui_constants.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/module_types.h"

namespace zubo::pymirel {
namespace {

using python::bind::UiLayout;

// A type of `ccui`: its base, a type of `cc` or of `ccui` itself (null for none).
struct CcuiTypeRow {
    // The key for CcuiType, the method tables and the value types, and the last part of both full
    // names.
    const char* name;
    // Looked up through CcType; it is tried before ccuiBase, and no row sets both.
    const char* ccBase;
    const char* ccuiBase;
    // Margin is the one kValue row and Helper the one kPlain row.
    UiLayout layout;
};

// In the order they are made; a base comes before the types on it.
constexpr std::array<CcuiTypeRow, 33> kCcuiTypes = {{
    {"Widget", "ProtectedNode", nullptr, UiLayout::kObject},
    {"Layout", nullptr, "Widget", UiLayout::kObject},
    {"RelativeBox", nullptr, "Layout", UiLayout::kObject},
    {"CheckBox", nullptr, "Widget", UiLayout::kObject},
    {"TextAtlas", nullptr, "Widget", UiLayout::kObject},
    {"TextBMFont", nullptr, "Widget", UiLayout::kObject},
    {"LoadingBar", nullptr, "Widget", UiLayout::kObject},
    {"TextField", nullptr, "Widget", UiLayout::kObject},
    {"Scale9Sprite", "Node", nullptr, UiLayout::kObject},
    {"VBox", nullptr, "Layout", UiLayout::kObject},
    {"RichElement", "Ref", nullptr, UiLayout::kObject},
    {"RichElementCustomNode", nullptr, "RichElement", UiLayout::kObject},
    {"RichElementBr", nullptr, "RichElement", UiLayout::kObject},
    {"Slider", nullptr, "Widget", UiLayout::kObject},
    {"ScrollView", nullptr, "Layout", UiLayout::kObject},
    {"ListView", nullptr, "ScrollView", UiLayout::kObject},
    {"CircleListView", nullptr, "ListView", UiLayout::kObject},
    {"LayoutComponent", "Component", nullptr, UiLayout::kObject},
    {"StepListView", nullptr, "ListView", UiLayout::kObject},
    {"Button", nullptr, "Widget", UiLayout::kObject},
    {"LayoutParameter", "Ref", nullptr, UiLayout::kObject},
    {"LinearLayoutParameter", nullptr, "LayoutParameter", UiLayout::kObject},
    {"ImageView", nullptr, "Widget", UiLayout::kObject},
    {"Margin", nullptr, nullptr, UiLayout::kValue},
    {"HBox", nullptr, "Layout", UiLayout::kObject},
    {"RichElementText", nullptr, "RichElement", UiLayout::kObject},
    {"PageView", nullptr, "Layout", UiLayout::kObject},
    {"Helper", nullptr, nullptr, UiLayout::kPlain},
    {"EditBox", nullptr, "Widget", UiLayout::kObject},
    {"Text", nullptr, "Widget", UiLayout::kObject},
    {"RichText", nullptr, "Widget", UiLayout::kObject},
    {"RichElementImage", nullptr, "RichElement", UiLayout::kObject},
    {"RelativeLayoutParameter", nullptr, "LayoutParameter", UiLayout::kObject},
}};

// Allocated once, zeroed and never freed, so the addresses that Python and derived types hold stay
// valid until the process ends.
std::array<PyTypeObject, kCcuiTypes.size()>& CcuiTypeObjects() {
    static auto* types = new std::array<PyTypeObject, kCcuiTypes.size()>();
    return *types;
}

const CcTypeMethods* CcuiMethodsOf(const char* name) {
    return FindTypeMethods(
        {WidgetMethods(), LayoutMethods(), LayoutParameterMethods(), HelperMethods(), NinePatchMethods(),
         ButtonMethods(), TextWidgetMethods(), BarMethods(), RichTextMethods(), TextFieldMethods(), EditBoxMethods(),
         ScrollViewMethods(), ListViewMethods(), PageViewMethods()},
        name);
}

}  // namespace

// Gives the object's address even before the type is set up, so a base placed too late in the
// table would be used unfinished, not reported as null. Null means an unknown name.
PyTypeObject* CcuiType(const char* name) {
    for (size_t i = 0; i < kCcuiTypes.size(); ++i) {
        if (std::strcmp(kCcuiTypes[i].name, name) == 0) {
            return &CcuiTypeObjects()[i];
        }
    }
    return nullptr;
}

void pymirel_init_ccui(PyObject* parent) {
    // Python keeps ownership of the module; the pointer is borrowed and is not released here.
    PyObject* module = Py_InitModule4("ccui", nullptr, "Mirel2d UI System: ccui", nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    // Made once: the type objects keep pointing at them.
    static std::array<std::string, kCcuiTypes.size()> qualifiedNames;
    static std::array<std::string, kCcuiTypes.size()> runTimeNames;
    for (size_t i = 0; i < kCcuiTypes.size(); ++i) {
        const CcuiTypeRow& row = kCcuiTypes[i];
        // True on the first run only. A later run leaves the strings alone, so pointers taken from
        // c_str() stay valid. Widget gives "ccui.Widget" and "mirel2d::ui::Widget".
        if (qualifiedNames[i].empty()) {
            qualifiedNames[i] = std::string("ccui.") + row.name;
            runTimeNames[i] = std::string("mirel2d::ui::") + row.name;
        }
        python::bind::UiTypeSpec spec{
            .name = row.name,
            .qualifiedName = qualifiedNames[i].c_str(),
            .layout = row.layout,
            .base = row.ccBase != nullptr     ? CcType(row.ccBase)
                    : row.ccuiBase != nullptr ? CcuiType(row.ccuiBase)
                                              : nullptr,
        };
        // Only a value type needs its own size, initialiser, repr and members; for the others the
        // spec keeps its defaults.
        if (const CcValueType* value = row.layout == UiLayout::kValue ? FindCcValueType(row.name) : nullptr) {
            spec.basicSize = value->basicSize;
            spec.valueInit = value->init;
            spec.valueRepr = value->repr;
            spec.members = value->members;
        }
        AddModuleType(module, CcuiTypeObjects()[i], spec, runTimeNames[i], CcuiMethodsOf(row.name));
    }
    FinishModule(module, kCcuiConstants, parent, "ccui");
}

}  // namespace zubo::pymirel
