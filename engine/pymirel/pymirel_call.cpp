#include "engine/pymirel/pymirel_call.h"

#include <deque>
#include <string>
#include <vector>

namespace zubo::pymirel {

PyMethodDef* BuildMethodTable(std::span<const Row> rows) {
    // Both live as long as the process: the types point into them.
    static auto* docs = new std::deque<std::string>();
    static auto* tables = new std::deque<std::vector<PyMethodDef>>();
    PyMethodDef* table = tables->emplace_back(rows.size() + 1, PyMethodDef{}).data();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const char* doc = nullptr;
        if (!row.declarations.empty()) {
            doc = docs->emplace_back(python::bind::FormatDocString(row.declarations)).c_str();
        }
        table[i] = {row.name, row.wrapper, METH_VARARGS | (row.isStatic ? METH_CLASS : 0), doc};
    }
    return table;
}

}  // namespace zubo::pymirel
