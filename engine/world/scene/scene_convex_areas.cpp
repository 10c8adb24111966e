// The scene's convex areas: whether a position lies in the active region, and the current area that the
// game's script hears of.
#include "engine/python/i_python.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// The streaming state in which the convex areas bound the active region.
constexpr int32_t kConvexStreaming = 2;

}  // namespace

bool Scene::CheckInActivityConvex(const Vector3& position) const {
    if (!irregularChunks || streaming == nullptr || streaming->GetState() != kConvexStreaming)
        return true;
    return convexAreas.FindContaining(position.x, position.z) != nullptr;
}

std::string Scene::GetConvexAreaName(const Vector3& position) const {
    const std::string* name = convexAreas.FindContaining(position.x, position.z);
    return name != nullptr ? *name : std::string();
}

void Scene::SetCurrentConvexArea(const char* areaName) {
    const std::string next = areaName != nullptr ? areaName : "";
    if (next == currentConvexArea)
        return;
    const auto flagOf = [this](const std::string& key) {
        auto found = chunks.find(key);
        return found != chunks.end() && found->second.indoor ? 1 : 0;
    };
    if (python::IPython* python = GetWorldServices().python)
        python->CallFunction("game", "onConvexAreaChanged", "", nullptr, "(sbsb)", currentConvexArea.c_str(),
                             flagOf(currentConvexArea), next.c_str(), flagOf(next));
    currentConvexArea = next;
}

}  // namespace zubo::world
