/*
 * Forwards the scene's music calls to its SceneMusic, which must exist before any of them runs.
 * The default background music is the default name of track 0, the music track.
 */
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_music.h"

namespace zubo::world {

void Scene::LoadMusic() { music->Load((contentPath + "/scnmusic.scn").c_str()); }

void Scene::SetMusicEnabled(bool on) { music->SetEnabled(on); }

const std::string& Scene::GetMusicArea() const { return music->GetCurrentArea(); }

void Scene::SetMusicParam(const char* name, float value) { music->SetParam(name, value); }

const std::string& Scene::GetDefaultBgm() const { return music->GetDefaultNames()[0]; }

void Scene::SetDefaultBgm(const std::string& name) { music->SetDefaultMusic(name); }

}  // namespace zubo::world
