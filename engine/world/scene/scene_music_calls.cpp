#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_music.h"

namespace zubo::world {

void Scene::LoadMusic() { music->Load((contentPath + "/scnmusic.scn").c_str()); }

void Scene::SetMusicEnabled(bool on) { music->SetEnabled(on); }

const std::string& Scene::GetMusicArea() const { return music->GetCurrentArea(); }

void Scene::SetMusicParam(const char* name, float value) { music->SetParam(name, value); }

}  // namespace zubo::world
