#pragma once

namespace zubo::render {

class ITechnique;

// Told when a technique's alpha-blend flag changes.
class ITechniqueListener {
public:
    virtual void OnAlphaBlendChanged(ITechnique* technique) = 0;

protected:
    ~ITechniqueListener() = default;
};

}  // namespace zubo::render
