#pragma once

#include <cstddef>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// A manager's summary element: name with the float "mem_size" in MiB.
void WriteManagerSummary(utils::IXmlDoc& parent, const char* name, size_t bytes);

}  // namespace zubo::world
