#pragma once

#include <cstdint>
#include <set>

#include "engine/world/space/simple_mgr.h"

namespace zubo::world {

class PrimObject;

// A scene's primitive objects ("Primitives", kind 0x20 only): the ones it made, and the ones in the
// scene by the hash of their names. Main thread.
class PrimObjectMgr final : public SimpleMgr {
public:
    PrimObjectMgr();

    // A new object the manager keeps until it goes; null when the renderer makes no primitive.
    PrimObject* Create(uint32_t primitiveType, uint32_t layout, uint8_t flag, bool ownRenderData);
    // Every object it made that asks for an update gets one.
    void Update() override;
    // "PrimObjectMgr" with "num".
    void DumpStatistics(utils::IXmlDoc& parent) override;
    // An object it made goes.
    void Forget(PrimObject* object) { made.erase(object); }
    size_t GetMadeCount() const { return made.size(); }

private:
    ~PrimObjectMgr() override;

    std::set<PrimObject*> made;
};

}  // namespace zubo::world
