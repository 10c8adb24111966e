#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/d3dx9_shader.h"

namespace zubo::device {

// Opens the files an HLSL source includes, named from the folder of that source (absolute names as they are),
// and keeps each file's bytes until the compiler closes it.
class CD3D9ShaderInclude final : public d3d9api::ID3DXInclude {
public:
    explicit CD3D9ShaderInclude(std::string sourceName) : sourceName(std::move(sourceName)) {}

    d3d9api::HRESULT Open(d3d9api::D3DXINCLUDE_TYPE type, const char* name, const void* parentData, const void** data,
                          d3d9api::UINT* bytes) override;
    d3d9api::HRESULT Close(const void* data) override;

    // The path an include of name opens.
    std::string Resolve(const std::string& name) const;

private:
    std::string sourceName;
    std::vector<std::unique_ptr<std::string>> open;
};

}  // namespace zubo::device
