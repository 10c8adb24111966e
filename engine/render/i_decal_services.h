#pragma once

namespace zubo::render {

class IDecal;
class ITexture;

// The decal manager as the renderer's decal services reach it.
class IDecalServices {
public:
    // A decal of the texture, the caller's to release.
    virtual IDecal* CreateDecal(ITexture* texture) = 0;
    // Null while the manager has none.
    virtual ITexture* GetFalloffTexture() = 0;

protected:
    ~IDecalServices() = default;
};

}  // namespace zubo::render
