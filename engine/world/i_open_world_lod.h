#pragma once

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// The open-world level-of-detail system of a large scene; it reads the header file's "OpenWorld" element.
class IOpenWorldLod {
public:
    virtual void Load(utils::IXmlDoc& openWorld) = 0;

protected:
    ~IOpenWorldLod() = default;
};

}  // namespace zubo::world
