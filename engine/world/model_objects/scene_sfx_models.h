#pragma once

#include "engine/world/space/i_sfx_model.h"

namespace zubo::world {

// The model effects' models as the model factory makes them from the description's mesh data, on a
// child node of the effect's node. Main thread.
class SceneSfxModels final : public ISfxModelSource {
public:
    static SceneSfxModels& Instance();

    // Null without mesh data or when the factory makes no model of it.
    ISfxModel* CreateModel(const ModelFxData& data) override;

private:
    SceneSfxModels() = default;
};

}  // namespace zubo::world
