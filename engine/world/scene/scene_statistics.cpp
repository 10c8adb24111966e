// The memory the scene's collision meshes take, by mesh.
#include <map>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_collision_meshes.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// The sum for one mesh name: count grows with every use, while the vertex and index counts
// describe a single mesh.
struct MeshTally {
    uint32_t count = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// Every collision mesh of the objects under the node (itself included), without recursion.
void CollectUnder(ISpaceNode& top, std::map<std::string, MeshTally>& tallies) {
    std::vector<ISpaceNode*> stack{&top};
    std::vector<ICollisionMeshes::Mesh> meshes;
    while (!stack.empty()) {
        ISpaceNode* node = stack.back();
        stack.pop_back();
        for (int32_t i = 0; i < node->GetChildCount(); ++i)
            stack.push_back(node->GetChild(i));
        // The children are already on the stack, so a node without an object or without collision
        // meshes still has its subtree searched.
        auto* source = dynamic_cast<ICollisionMeshes*>(node->GetObject());
        if (source == nullptr)
            continue;
        // The vector is reused from node to node; emptying it keeps the previous node's meshes
        // from being tallied again.
        meshes.clear();
        source->GetCollisionMeshes(meshes);
        for (const ICollisionMeshes::Mesh& mesh : meshes) {
            MeshTally& tally = tallies[mesh.name];
            ++tally.count;
            // Assigned, not added, because the size formula multiplies by count: two uses of a
            // 36-index mesh give count 2 and indexCount 36. Among meshes sharing a name the last
            // one visited sets the sizes.
            tally.vertexCount = mesh.vertexCount;
            tally.indexCount = mesh.indexCount;
        }
    }
}

}  // namespace

uint32_t Scene::CollisionMeshMemSize(uint32_t indexCount, uint32_t vertexCount, uint32_t count) {
    // Whole-number arithmetic in 32 bits, multiplying before dividing. For 36 indices, 24 vertices
    // and 2 uses: 36 * 4 / 3 = 48, (36 + 192) * 4 = 912, together 960, times 2 is 1920.
    return (indexCount * 4 / 3 + (indexCount + vertexCount * 8) * 4) * count;
}

void Scene::DumpCollisionStatistics(utils::IXmlDoc& document) {
    XmlView sceneCol(document.AddChild("SceneCol"));
    if (sceneCol == nullptr)
        return;
    std::map<std::string, MeshTally> tallies;
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        ISpaceNode* child = root->GetChild(i);
        // Only the root's direct children are filtered by type; below a chosen child every node is
        // visited.
        if (child->GetNodeType() == kSceneNodeType)
            CollectUnder(*child, tallies);
    }
    uint32_t total = 0;
    for (const auto& [meshName, tally] : tallies) {
        XmlView modelCol(sceneCol->AddChild("ModelCol"));
        // A mesh whose element can't be made is left out of the total too, so the total matches
        // the entries written.
        if (modelCol == nullptr)
            continue;
        const uint32_t size = CollisionMeshMemSize(tally.indexCount, tally.vertexCount, tally.count);
        total += size;
        modelCol->SetAttrString(nullptr, "name", meshName.c_str());
        modelCol->SetAttrUInt(nullptr, "mem_size", &size);
        modelCol->SetAttrUInt(nullptr, "count", &tally.count);
        modelCol->SetAttrUInt(nullptr, "vertex_cnt", &tally.vertexCount);
        modelCol->SetAttrUInt(nullptr, "index_cnt", &tally.indexCount);
    }
    const char* firstFile = GetFileName(0);
    sceneCol->SetAttrString(nullptr, "name", firstFile != nullptr ? firstFile : "");
    // Written last, since the sum is known only after the loop.
    sceneCol->SetAttrUInt(nullptr, "mem_size", &total);
}

}  // namespace zubo::world
