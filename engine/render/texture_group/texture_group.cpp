/*
 * Turns a group document into textures and named clips, then answers lookups by name or index.
 * Loading enters through the group's resource, whose Load calls LoadFile; that reads the textures
 * first, because each clip finds its texture by name. The vectors own what was created and the
 * maps are just indexes into it. Lookups hand out pointers without adding a reference, so a caller
 * that keeps one must add its own.
 */
#include "engine/render/texture_group/texture_group.h"

#include <memory>
#include <tuple>

#include "engine/material/xml_serializer.h"
#include "engine/render/i_serializer.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_image_file.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture_group/texture_clip.h"
#include "engine/render/texture_group/texture_group_mgr.h"
#include "engine/utils/log_front.h"

// The group document: root "TextureGroup" (Version), "Textures" with one child per texture (Name, Filename,
// ResRootBase, optional Size) and "Clips" with one child per clip (Name, TexName, Pos, Size); children are read by
// their place, whatever their element names.
namespace zubo::render {
namespace {

// Room for 64 characters and the terminator.
constexpr uint32_t kNameSize = 65;
constexpr uint32_t kFileNameSize = 261;

// Clears the pair first, so a missing attribute reads as 0, 0. Callers ignoring the result rely on
// that: a clip without Pos sits at the origin and one without Size is empty.
bool ReadPair(ISerializer& document, const char* attribute, float (&out)[2]) {
    out[0] = 0.0f;
    out[1] = 0.0f;
    if (!document.HasAttribute(attribute)) {
        return false;
    }
    document.GetValue(kValueFloat2, attribute, out);
    return true;
}

}  // namespace

TextureGroup::TextureGroup(TextureGroupMgr& manager, TextureMgr& textureMgr, const char* path, uint32_t nameHash,
                           int32_t levels, uint32_t samplerWord1, uint32_t samplerWord2)
    : manager(manager),
      textureMgr(textureMgr),
      resource(*this, path),
      name(path),
      nameHash(nameHash),
      levels(levels),
      samplerWord1(samplerWord1),
      samplerWord2(samplerWord2) {}

TextureGroup::~TextureGroup() {
    // Clips go first because they refer to the textures without holding them. They are deleted
    // whatever their own reference count is.
    for (TextureClip* clip : clips) {
        delete clip;
    }
    for (ITexture* texture : textures) {
        texture->Release();
    }
}

TextureGroup* TextureGroup::FromResource(common::AsyncData* loaded) {
    // The cast gives null both for a null pointer and for a resource that is not a group's.
    auto* held = dynamic_cast<Resource*>(loaded);
    return held != nullptr ? &held->owner : nullptr;
}

void TextureGroup::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The manager takes the group out of its table before deleting it; the group may be gone
        // when this returns.
        manager.ReleaseGroup(this);
    }
}

ITexture* TextureGroup::GetTexture(const char* textureName) {
    const auto found = textureName != nullptr ? textureNames.find(textureName) : textureNames.end();
    return found != textureNames.end() ? found->second : nullptr;
}

// Indexes follow the textures actually created. If the second of three entries is skipped, index 1
// is the document's third.
ITexture* TextureGroup::GetTexture(int32_t index) {
    return index >= 0 && index < GetTextureCount() ? textures[static_cast<size_t>(index)] : nullptr;
}

ITexture* TextureGroup::GetClip(const char* clipName) {
    const auto found = clipName != nullptr ? clipNames.find(clipName) : clipNames.end();
    return found != clipNames.end() ? found->second : nullptr;
}

ITexture* TextureGroup::GetClip(int32_t index) {
    return index >= 0 && index < GetClipCount() ? clips[static_cast<size_t>(index)] : nullptr;
}

// Keeps the trailing backslash, so "ui\main.xml" gives "ui\". Just backslashes count as
// separators; a name without one gives ".\".
std::string TextureGroup::Folder() const {
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? std::string(".\\") : name.substr(0, slash + 1);
}

bool TextureGroup::LoadFile() {
    // Declared before the document, so the bytes it parses outlive it.
    TextureImageFile file;
    if (!file.Read(textureMgr.GetFiles(), name)) {
        common::FlushLog();
        common::LogError("TextureGroup %s is not found!", name.c_str());
        return false;
    }
    XmlSerializer document;
    if (!document.Open(file.bytes.get(), file.size) || !document.HasChild("TextureGroup") ||
        !document.EnterOrAddChild("TextureGroup")) {
        common::LogError("TextureGroup %s parse error!", name.c_str());
        return false;
    }
    document.GetBasicValue(kValueInt, "Version", &version);
    // Either section may be absent and the load still succeeds, leaving that list empty.
    if (document.HasChild("Textures") && document.EnterOrAddChild("Textures")) {
        ReadTextures(document);
        document.LeaveChild();
    }
    if (document.HasChild("Clips") && document.EnterOrAddChild("Clips")) {
        ReadClips(document);
        document.LeaveChild();
    }
    document.LeaveChild();
    return true;
}

void TextureGroup::ReadTextures(ISerializer& document) {
    const uint32_t count = document.GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (!document.EnterChild(index)) {
            continue;
        }
        char textureName[kNameSize];
        document.GetString("Name", textureName, sizeof(textureName));
        // The first texture created under a name wins. A name is taken only once its texture
        // exists, so a later entry can stand in for one that failed. The child is already entered
        // here and must be left before moving on.
        if (textureNames.count(textureName) != 0) {
            common::LogWarning("[TextureGroup %s] TextureName %s duplicated!", name.c_str(), textureName);
            document.LeaveChild();
            continue;
        }
        float size[2];
        if (ReadPair(document, "Size", size)) {
            textureSizes[textureName] = {size[0], size[1]};
        }
        char fileName[kFileNameSize];
        document.GetString("Filename", fileName, sizeof(fileName));
        uint32_t fromRoot = 0;
        document.GetBasicValue(kValueBool, "ResRootBase", &fromRoot);
        document.LeaveChild();
        // In the group "ui\main.xml", Filename "a.tga" becomes "ui\a.tga", or stays "a.tga" when
        // ResRootBase is set.
        const std::string path = fromRoot != 0 ? std::string(fileName) : Folder() + fileName;
        ITexture* texture = textureMgr.CreateTextureEx(path.c_str(), image::PixelFormat(), 0, 0, levels, 0, 0, nullptr);
        // One texture that cannot be created does not fail the group; clips naming it are skipped
        // later with a warning.
        if (texture == nullptr) {
            continue;
        }
        // The vector keeps the reference that the destructor releases; the map entry adds none.
        textures.push_back(texture);
        textureNames.emplace(textureName, texture);
    }
}

void TextureGroup::ReadClips(ISerializer& document) {
    const uint32_t count = document.GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (!document.EnterChild(index)) {
            continue;
        }
        char clipName[kNameSize];
        char textureName[kNameSize];
        float position[2];
        float size[2];
        document.GetString("Name", clipName, sizeof(clipName));
        document.GetString("TexName", textureName, sizeof(textureName));
        ReadPair(document, "Pos", position);
        ReadPair(document, "Size", size);
        document.LeaveChild();
        // The child has been left by now, so the skips from here on need no LeaveChild.
        if (clipNames.count(clipName) != 0) {
            common::LogWarning("[TextureGroup %s] ClipName %s is duplicated!", name.c_str(), clipName);
            continue;
        }
        ITexture* texture = GetTexture(textureName);
        if (texture == nullptr) {
            common::FlushLog();
            common::LogWarning("[TextureGroup %s Clip %s] TexName %s is not found!", name.c_str(), clipName,
                               textureName);
            continue;
        }
        float referenceWidth = 0.0f;
        float referenceHeight = 0.0f;
        // A Size given in the document takes precedence over the texture's real one. Clip
        // positions written for a 512-wide layout thus still fit when the image itself is 256
        // wide.
        if (const auto given = textureSizes.find(textureName); given != textureSizes.end()) {
            std::tie(referenceWidth, referenceHeight) = given->second;
        } else {
            uint32_t width = 0;
            uint32_t height = 0;
            texture->GetSize(&width, &height);
            referenceWidth = static_cast<float>(width);
            referenceHeight = static_cast<float>(height);
        }
        // Rectangles are fractions of the reference size: without one the clip cannot be placed.
        if (!(referenceWidth > 0.0f) || !(referenceHeight > 0.0f)) {
            // The negated comparisons also bring NaN here, along with zero and negative sizes.
            common::LogWarning("[TextureGroup %s Clip %s] TexName %s has no size!", name.c_str(), clipName,
                               textureName);
            continue;
        }
        // For a 512 by 256 reference, Pos 128, 64 and Size 64, 32 give left and top 0.25, right
        // and bottom 0.375. The results are not clamped to the texture.
        const float left = position[0] / referenceWidth;
        const float top = position[1] / referenceHeight;
        auto* clip = new TextureClip(*this, *texture,
                                     {left, top, left + size[0] / referenceWidth, top + size[1] / referenceHeight},
                                     name + "|" + clipName);
        // The new clip has no references yet, and this list is what keeps it for the destructor to
        // delete.
        clips.push_back(clip);
        clipNames.emplace(clipName, clip);
    }
}

}  // namespace zubo::render
