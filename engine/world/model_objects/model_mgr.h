#pragma once

#include "engine/world/space/simple_mgr.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// A scene's models by the hash of their names; several may share a name. Only models are taken.
class ModelMgr final : public SimpleMgr {
public:
    ModelMgr() : SimpleMgr("Model") {}

    bool Add(ISpaceObject* object) override;
    bool Remove(ISpaceObject* object) override;
    // "ModelMgr" with "num", one "ModelData" ("name", "vertexCount") per model and "vertexTatalCount".
    void DumpStatistics(utils::IXmlDoc& parent) override;

protected:
    ~ModelMgr() override = default;
};

}  // namespace zubo::world
