/*
 * Adds the named element under the parent with its size in MiB, so 1572864 bytes become 1.5;
 * without an element nothing is written.
 */
#include "engine/world/model/manager_summary.h"

#include "engine/world/model/xml_floats.h"

namespace zubo::world {

void WriteManagerSummary(utils::IXmlDoc& parent, const char* name, size_t bytes) {
    XmlView node(parent.AddChild(name));
    if (node != nullptr) {
        const float mebibytes = static_cast<float>(bytes) * (1.0f / 1048576.0f);
        node->SetAttrFloat(nullptr, "mem_size", &mebibytes);
    }
}

}  // namespace zubo::world
