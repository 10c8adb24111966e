#pragma once

#include <string>

namespace mirel2d::ui {
class Widget;
}

namespace mirelstudio {

// Registers the readers of a layout's node kinds with the object factory, in the loader's order
// (the loader and the editor-source converter both register them). The nested-layout and audio
// readers are not among them: the loader calls them itself.
void registerLayoutReaders();

// The kind a layout's class name stands for: "Panel" is "Layout", "TextArea" and "Label" are
// "Text", "TextButton" is "Button", "LabelAtlas" is "TextAtlas", "LabelBMFont" is "TextBMFont".
std::string toGUIClassName(const std::string& name);

// Registers the widget kinds the GUI layouts name ("Button" ... "ScrollView") with the object factory.
void registerGuiWidgets();

// The reader of a widget's own kind, the most derived first ("ButtonReader" ... "LayoutReader"),
// "WidgetReader" for any other widget and "" for none.
std::string readerNameForWidget(mirel2d::ui::Widget* widget);

}  // namespace mirelstudio
