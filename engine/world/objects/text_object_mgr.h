#pragma once

#include "engine/world/space/simple_mgr.h"

namespace zubo::world {

// A scene's text objects ("TextObject", kind 0x1000 only).
class TextObjectMgr final : public SimpleMgr {
public:
    TextObjectMgr();

    // "TextObjectMgr" with "num", and a "TextData" with its "text" per object.
    void DumpStatistics(utils::IXmlDoc& parent) override;
    // Every visible text object.
    void DrawAll();

private:
    ~TextObjectMgr() override = default;
};

}  // namespace zubo::world
