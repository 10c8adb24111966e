/*
 * Holds a scene's line objects and draws the visible on-top ones by walking them with a query
 * whose test does the drawing itself.
 */
#include "engine/world/objects/space_lines_mgr.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/objects/space_lines.h"

namespace zubo::world {
namespace {

class OnTopDrawer final : public IObjectQuery {
public:
    explicit OnTopDrawer(render::ISceneContext& context) : context(context) {}
    bool Test(ISpaceObject* object) override {
        // The cast is unchecked and relies on this manager holding line objects only, the kind its
        // constructor hands to the base.
        auto* lines = static_cast<SpaceLines*>(object);
        if (lines->IsVisible() && lines->HasVertices() && lines->IsAlwaysOnTop())
            lines->Draw(context);
        return true;
    }

private:
    render::ISceneContext& context;
};

}  // namespace

SpaceLinesMgr::SpaceLinesMgr() : SimpleMgr("Line", kLineObject) {}

void SpaceLinesMgr::DumpStatistics(utils::IXmlDoc& parent) {
    if (utils::IXmlDoc* element = AddCountElement(parent, "SpaceLinesMgr"))
        element->Release();
}

void SpaceLinesMgr::DrawOnTop(render::ISceneContext& context) {
    OnTopDrawer drawer(context);
    ForEach(drawer, nullptr);
}

}  // namespace zubo::world
