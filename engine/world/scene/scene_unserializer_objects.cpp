// The "Tracks", "DecalObjects" and "Collision" of a scene file, under the file's node.
#include <string>
#include <vector>

#include "engine/collision/interface/i_collision.h"
#include "engine/math3d/transform.h"
#include "engine/render/i_texture.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/i_scene_content_makers.h"
#include "engine/world/scene/scene_content_values.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/i_track.h"

namespace zubo::world {
namespace {

// Negative, yet ReadDecals passes it through an unsigned attribute read: -3 travels as 4294967293,
// and the cast back to int8_t keeps the low byte and gives -3 again.
constexpr int8_t kDecalRenderLevel = -3;

// The "Path" of each child of the list element of that name.
std::vector<std::string> PathsOf(utils::IXmlDoc& section, const char* list) {
    // A missing list gives an empty vector, so the callers' range checks then turn down every
    // index.
    XmlView element{section.GetNode(list)};
    return element != nullptr ? ContentPaths(*element) : std::vector<std::string>();
}

}  // namespace

// Adds the tracks to the root one by one. The first one that can't be made ends the whole read;
// those added before it stay, and the caller gets no result to test.
void SceneUnserializer::ReadTracks(utils::IXmlDoc& scene) {
    XmlView tracks{scene.GetNode("Tracks")};
    if (tracks == nullptr)
        return;
    const std::vector<std::string> paths = PathsOf(*tracks, "Files");
    const int count = tracks->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView element{tracks->GetChild(nullptr, i)};
        char name[16] = {};
        // The path list is itself a child of "Tracks", so the loop meets it too and must pass over
        // it, or it would be read as a track with index 0.
        if (element == nullptr || (element->GetName(name, sizeof name, "") && std::string(name) == "Files"))
            continue;
        int32_t index = 0;
        // An element without the attribute takes the first path, unlike a decal, whose missing
        // "TextureID" rules it out.
        element->GetAttrInt(nullptr, "FilePathIndex", &index, 0);
        const std::string path = index >= 0 && static_cast<size_t>(index) < paths.size() ? paths[index] : "";
        ITrack* track = path.empty() ? nullptr : makers.CreateTrack(path.c_str());
        // An index out of range and an empty path end here too, and the log line then shows no
        // path.
        if (track == nullptr) {
            common::LogError("Failed to load track %s!", path.c_str());
            return;
        }
        // The node joins the scene's root, which stands at the origin: its own placement is the world's.
        math3d::Transform base;
        base.FromMatrix(ContentMatrix(*element, "BaseMatrix") * root->GetLocalMatrix());
        track->SetLocalTransform(base);
        root->AddTrack(ContentText(*element, "Name"), track);
    }
}

// Each decal stands alone: a bad entry is skipped without a log line and the next one is still
// read, where ReadTracks would stop. "DecalObjs" is looked up only when "DecalObjects" is absent.
void SceneUnserializer::ReadDecals(utils::IXmlDoc& scene) {
    XmlView decals{scene.GetNode("DecalObjects")};
    if (decals == nullptr)
        decals.reset(scene.GetNode("DecalObjs"));
    if (decals == nullptr)
        return;
    const std::vector<std::string> textures = PathsOf(*decals, "Textures");
    XmlView objects{decals->GetNode("Objs")};
    const int count = objects != nullptr ? objects->GetChildCount(nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        XmlView element{objects->GetChild(nullptr, i)};
        if (element == nullptr)
            continue;
        int32_t textureId = -1;
        uint32_t flag = 0;
        element->GetAttrInt(nullptr, "TextureID", &textureId, -1);
        element->GetAttrUInt(nullptr, "Flag", &flag, 0);
        // With two textures only the ids 0 and 1 pass. A missing "Flag" counts as 0, so such a
        // decal is skipped before its texture is loaded.
        if (textureId < 0 || static_cast<size_t>(textureId) >= textures.size() || flag == 0)
            continue;
        render::ITexture* texture = makers.LoadTexture(textures[textureId].c_str());
        if (texture == nullptr)
            continue;
        IDecalObject* decal = makers.CreateDecal(texture);
        // Given up before the null test, so the reference from LoadTexture is dropped whether or
        // not the decal was made.
        texture->Release();
        if (decal == nullptr)
            continue;
        // The decal is released here only if the root doesn't take it. After a successful add this
        // code goes on using the pointer without releasing it.
        if (root->AddChild(decal, false) == nullptr) {
            decal->Release();
            continue;
        }
        const float low[2] = {0.0f, 0.0f};
        const float high[2] = {1.0f, 1.0f};
        float uvMin[2];
        float uvMax[2];
        ReadAttrFloats(*element, nullptr, "UV1", uvMin, 2, low);
        ReadAttrFloats(*element, nullptr, "UV2", uvMax, 2, high);
        decal->SetUVRect({uvMin[0], uvMin[1]}, {uvMax[0], uvMax[1]});
        ISpaceNode* node = decal->GetSpaceNode();
        node->SetSceneFlag(static_cast<int32_t>(flag));
        math3d::Transform placement;
        placement.FromMatrix(ContentMatrix(*element, "Transform"));
        node->SetTransform(placement);
        bool quad = true;
        element->GetAttrBool(nullptr, "Quad", &quad, true);
        decal->SetDecalFlag(quad);
        const std::string name = ContentText(*element, "Name");
        if (!name.empty())
            decal->SetName(name.c_str());
        uint32_t level = static_cast<uint32_t>(kDecalRenderLevel);
        element->GetAttrUInt(nullptr, "RenderLevel", &level, static_cast<uint32_t>(kDecalRenderLevel));
        // Only the low eight bits count: a stored 261 becomes level 5.
        decal->SetRenderLevel(static_cast<int8_t>(level));
        const std::string effect = ContentText(*element, "Effect");
        if (!effect.empty())
            decal->SetEffectFile(effect.c_str());
    }
}

// Does nothing when collision is switched off. A missing module costs the scene its collision but
// doesn't stop the load.
void SceneUnserializer::ReadCollision(utils::IXmlDoc& scene) {
    if (!collision)
        return;
    collision::ICollision* module = makers.GetCollision();
    if (module == nullptr) {
        common::LogMessage(0, "Collision information is unavailable, because collision.dll is not loaded!");
        return;
    }
    // The element is only tested for presence; the module is handed the root node, not the XML.
    if (XmlView element{scene.GetNode("Collision")})
        module->LoadSceneNodeCollision(*root);
}

}  // namespace zubo::world
