/*
 * Gives the HLSL compiler the text of included files: Open resolves the name, reads the file
 * through the default include opener and lends out its bytes, which Close later frees.
 */
#include "engine/d3d9device/d3d9shaderinclude.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/fx/include_opener.h"

namespace zubo::device {

namespace {

std::string WithSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsAbsolute(const std::string& name) {
    // A drive letter counts as absolute, as in c:/fx/a.h; the size test keeps a one-character name
    // from being read past its end.
    return !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
}

}  // namespace

std::string CD3D9ShaderInclude::Resolve(const std::string& name) const {
    if (IsAbsolute(name)) {
        return std::filesystem::path(WithSlashes(name)).lexically_normal().generic_string();
    }
    // Source fx\water\main.fx including ..\common.h gives fx/common.h.
    const std::filesystem::path folder = std::filesystem::path(WithSlashes(sourceName)).parent_path();
    return (folder / WithSlashes(name)).lexically_normal().generic_string();
}

d3d9api::HRESULT CD3D9ShaderInclude::Open(d3d9api::D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                                          d3d9api::UINT* bytes) {
    auto text = std::make_unique<std::string>();
    if (name == nullptr || data == nullptr || bytes == nullptr ||
        !fx::DefaultIncludeOpener::Instance()->Open(Resolve(name), text.get()) ||
        text->size() > std::numeric_limits<d3d9api::UINT>::max()) {
        return d3d9api::E_FAIL;
    }
    *data = text->data();
    *bytes = static_cast<d3d9api::UINT>(text->size());
    // Holding each string through a pointer keeps its bytes in place when the vector grows; a
    // short string stored directly would move together with its characters.
    open.push_back(std::move(text));
    return d3d9api::D3D_OK;
}

d3d9api::HRESULT CD3D9ShaderInclude::Close(const void* data) {
    const auto found = std::find_if(open.begin(), open.end(),
                                    [data](const std::unique_ptr<std::string>& text) { return text->data() == data; });
    if (found != open.end()) {
        open.erase(found);
    }
    return d3d9api::D3D_OK;
}

}  // namespace zubo::device
