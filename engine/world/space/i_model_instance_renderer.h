#pragma once

namespace zubo::world {

class IInstancingModel;

// A view's instancing front end: the models it accepts are drawn through its baskets, not by
// themselves. Main thread.
class IModelInstanceRenderer {
public:
    // False: the model is drawn alone.
    virtual bool AddModel(IInstancingModel* model) = 0;
    // Takes the model out of every basket it lies in.
    virtual void RemoveModel(IInstancingModel* model) = 0;
    virtual ~IModelInstanceRenderer() = default;
};

}  // namespace zubo::world
