#pragma once

#include <string>

namespace mirelstudio {

// Registers the readers of a layout's node kinds with the object factory, in the loader's order
// (the loader and the editor-source converter both register them; kinds whose readers are not
// built yet are entries that yield no node).
void registerLayoutReaders();

// The kind a layout's class name stands for: "Panel" is "Layout", "TextArea" and "Label" are
// "Text", "TextButton" is "Button", "LabelAtlas" is "TextAtlas", "LabelBMFont" is "TextBMFont".
std::string toGUIClassName(const std::string& name);

}  // namespace mirelstudio
