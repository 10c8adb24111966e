#pragma once

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class Scene;

// The optional sky module ("Nubel_0.1", from outside the program): it takes the scene whose sky it
// draws and reads the description's "Nubel" element.
class ISkyModule {
public:
    // False when the module refuses the element; the scene then reads its plain "Sky".
    virtual bool LoadSky(Scene& scene, utils::IXmlDoc& nubel) = 0;

protected:
    ~ISkyModule() = default;
};

}  // namespace zubo::world
