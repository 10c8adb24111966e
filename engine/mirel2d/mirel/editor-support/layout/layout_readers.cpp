/*
 * Ties layout class names, widgets and readers together by name. The two register functions fill
 * the object factory, one with readers under names ending in "Reader", the other with the widgets
 * under their plain names. toGUIClassName maps older or alternative class names to the registered
 * ones, and readerNameForWidget goes from a live widget to its reader's name. The strings have to
 * agree across all of these, since a reader is looked up by text such as "Button" plus "Reader".
 */
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"

#include <string>
#include <utility>

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/layout/game_map_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/particle_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/single_node_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/sprite_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_readers.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "engine/mirel2d/mirel/ui/page_view.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"
#include "engine/mirel2d/mirel/ui/slider.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "engine/mirel2d/mirel/ui/text_bmfont.h"
#include "engine/mirel2d/mirel/ui/text_field.h"

namespace mirelstudio {

// Each name must equal what callers build or ask for: the source converter appends "Reader" to the
// result of toGUIClassName, and readerNameForWidget returns these spellings as literals. A reader
// added here under another spelling would not be found by either route.
void registerLayoutReaders() {
    const std::pair<const char*, mirel2d::ObjectFactory::Instance> readers[] = {
        {"NodeReader", &NodeReader::createInstance},
        {"WidgetReader", &WidgetReader::createInstance},
        {"SingleNodeReader", &SingleNodeReader::createInstance},
        {"SpriteReader", &SpriteReader::createInstance},
        {"ParticleReader", &ParticleReader::createInstance},
        {"GameMapReader", &GameMapReader::createInstance},
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"TextBMFontReader", &TextBMFontReader::createInstance},
        {"TextReader", &TextReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"TextAtlasReader", &TextAtlasReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
    };
    // The record is a local that ends with each pass; constructing it is what registers the entry,
    // so no further call is needed.
    for (const auto& [name, create] : readers) {
        mirel2d::ObjectFactory::TInfo record(name, create);
    }
}

// Matching is exact and case matters. None of the results is itself an alias, so converting a name
// twice gives the same as converting it once.
std::string toGUIClassName(const std::string& name) {
    if (name == "Panel") {
        return "Layout";
    }
    if (name == "TextArea" || name == "Label") {
        return "Text";
    }
    if (name == "TextButton") {
        return "Button";
    }
    if (name == "LabelAtlas") {
        return "TextAtlas";
    }
    // A name without an alias passes through unchanged, whether or not anything is registered for
    // it: "Sprite" stays "Sprite".
    return name == "LabelBMFont" ? "TextBMFont" : name;
}

// These plain names share one factory with the reader names; the "Reader" ending keeps "Button"
// and "ButtonReader" apart.
void registerGuiWidgets() {
    using namespace mirel2d::ui;
    const std::pair<const char*, mirel2d::ObjectFactory::Instance> widgets[] = {
        {"Button", &Button::createInstance},         {"CheckBox", &CheckBox::createInstance},
        {"ImageView", &ImageView::createInstance},   {"Text", &Text::createInstance},
        {"TextAtlas", &TextAtlas::createInstance},   {"TextBMFont", &TextBMFont::createInstance},
        {"LoadingBar", &LoadingBar::createInstance}, {"Slider", &Slider::createInstance},
        {"TextField", &TextField::createInstance},   {"Layout", &Layout::createInstance},
        {"ListView", &ListView::createInstance},     {"PageView", &PageView::createInstance},
        {"ScrollView", &ScrollView::createInstance}, {"Widget", &Widget::createInstance},
    };
    for (const auto& [name, create] : widgets) {
        mirel2d::ObjectFactory::TInfo record(name, create);
    }
}

// A dynamic_cast to a base class succeeds for derived widgets too, so the first match decides. The
// test for a new widget kind belongs above the tests for its bases, or the base's reader is
// returned for it.
std::string readerNameForWidget(mirel2d::ui::Widget* widget) {
    using namespace mirel2d::ui;
    if (widget == nullptr) {
        return "";
    }
    // Derived kinds before their bases: a list view is a scroll view, which is a layout.
    if (dynamic_cast<Button*>(widget) != nullptr) {
        return "ButtonReader";
    }
    if (dynamic_cast<CheckBox*>(widget) != nullptr) {
        return "CheckBoxReader";
    }
    if (dynamic_cast<ImageView*>(widget) != nullptr) {
        return "ImageViewReader";
    }
    if (dynamic_cast<TextAtlas*>(widget) != nullptr) {
        return "TextAtlasReader";
    }
    if (dynamic_cast<TextBMFont*>(widget) != nullptr) {
        return "TextBMFontReader";
    }
    if (dynamic_cast<Text*>(widget) != nullptr) {
        return "TextReader";
    }
    if (dynamic_cast<LoadingBar*>(widget) != nullptr) {
        return "LoadingBarReader";
    }
    if (dynamic_cast<Slider*>(widget) != nullptr) {
        return "SliderReader";
    }
    if (dynamic_cast<TextField*>(widget) != nullptr) {
        return "TextFieldReader";
    }
    // For a list view the scroll view and layout tests below would succeed as well; returning here
    // keeps it from losing its own reader.
    if (dynamic_cast<ListView*>(widget) != nullptr) {
        return "ListViewReader";
    }
    if (dynamic_cast<PageView*>(widget) != nullptr) {
        return "PageViewReader";
    }
    if (dynamic_cast<ScrollView*>(widget) != nullptr) {
        return "ScrollViewReader";
    }
    if (dynamic_cast<Layout*>(widget) != nullptr) {
        return "LayoutReader";
    }
    // A widget of no listed kind gets the reader that handles just the common properties.
    return "WidgetReader";
}

}  // namespace mirelstudio
