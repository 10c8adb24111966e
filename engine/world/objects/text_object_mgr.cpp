/*
 * Draws a scene's text objects and writes them to the statistics by handing small query objects to
 * the base manager's ForEach, which passes the objects to Test.
 */
#include "engine/world/objects/text_object_mgr.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/objects/text_object.h"

namespace zubo::world {
namespace {

class Drawer final : public IObjectQuery {
public:
    bool Test(ISpaceObject* object) override {
        // The cast is unchecked: it relies on the manager being constructed for kTextObject alone.
        auto* text = static_cast<TextObject*>(object);
        if (text->IsVisible())
            text->Draw();
        return true;
    }
};

class TextDataWriter final : public IObjectQuery {
public:
    explicit TextDataWriter(utils::IXmlDoc& element) : element(element) {}
    bool Test(ISpaceObject* object) override {
        if (utils::IXmlDoc* entry = element.AddChild("TextData")) {
            entry->SetAttrString(nullptr, "text", static_cast<TextObject*>(object)->GetText().c_str());
            // The child is released as soon as its text is written; DumpStatistics likewise
            // releases the count element, but only after the walk, because the writer refers to
            // it.
            entry->Release();
        }
        return true;
    }

private:
    utils::IXmlDoc& element;
};

}  // namespace

TextObjectMgr::TextObjectMgr() : SimpleMgr("TextObject", kTextObject) {}

void TextObjectMgr::DumpStatistics(utils::IXmlDoc& parent) {
    utils::IXmlDoc* element = AddCountElement(parent, "TextObjectMgr");
    if (element == nullptr)
        return;
    TextDataWriter writer(*element);
    ForEach(writer, nullptr);
    element->Release();
}

void TextObjectMgr::DrawAll() {
    Drawer drawer;
    ForEach(drawer, nullptr);
}

}  // namespace zubo::world
