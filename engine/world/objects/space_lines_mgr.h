#pragma once

#include "engine/world/space/simple_mgr.h"

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

// A scene's line objects ("Line", kind 0x10 only).
class SpaceLinesMgr final : public SimpleMgr {
public:
    SpaceLinesMgr();

    // "SpaceLinesMgr" with "num".
    void DumpStatistics(utils::IXmlDoc& parent) override;
    // The visible lines that are always on top, after the scene's other objects.
    void DrawOnTop(render::ISceneContext& context);

private:
    ~SpaceLinesMgr() override = default;
};

}  // namespace zubo::world
