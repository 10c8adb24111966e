#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"

namespace mirelstudio {

LayoutSourceConverter* LayoutSourceConverter::getInstance() {
    static LayoutSourceConverter* instance = new LayoutSourceConverter();
    return instance;
}

int LayoutSourceConverter::getResourceType(const std::string& key) const {
    if (key == "Normal" || key == "Default" || (_isSimulator && key == "MarkedSubImage")) {
        return 0;
    }
    return 1;
}

void LayoutSourceConverter::addTexture(flatbuffers::FlatBufferBuilder& builder, const std::string& plist) {
    _textures.push_back(builder.CreateString(plist));
}

}  // namespace mirelstudio
