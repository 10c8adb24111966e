#pragma once

namespace zubo::render {

// A counted texture resource, as materials, shader parameters and documents hold it.
class ITexture {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // The path it was made from, or its generated name.
    virtual const char* GetName() = 0;

protected:
    virtual ~ITexture() = default;
};

}  // namespace zubo::render
