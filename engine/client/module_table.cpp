#include "engine/client/module_table.h"

#include <cstring>

#include "engine/audio/module/audio_module.h"
#include "engine/client/stand_in_module.h"
#include "engine/collision/python/collision_plugin.h"
#include "engine/collision_2d/python/collision_2d_plugin.h"
#include "engine/mirelui/mirelui_module.h"
#include "engine/battle/python/mapper_plugin.h"
#include "engine/python/pycrypto/pycrypto_plugin.h"
#include "engine/python/python_module.h"
#include "engine/world/python/world_plugin.h"
#include "engine/render/module/render_module.h"
#include "engine/terrain/python/terrain_plugin.h"
#include "engine/qllib/verivi/verivi_module.h"
#include "engine/video/module/video_module.h"
#include "engine/voice/module/voice_module.h"

namespace zubo::client {
namespace {

// Entries marked "stand-in" hold a module that does nothing until its subsystem replaces it;
// "entered" ones are replaced at start-up by the library above the client that holds the module.
constinit ModuleTableEntry g_moduleTable[] = {
    {"render.dll", &render::GetRenderModule, nullptr},
    {"python.dll", &python::GetIntf, nullptr},
    {"audio.dll", &audio::GetAudioModule, nullptr},
    {"c_mapper.dll", &mapper::GetIntf, &mapper::InitPlugin},
    {"world.dll", &world::GetWorldScriptModule, &world::InitWorldPlugin},
    {"terrain.dll", &terrain::GetTerrainModule, &terrain::InitTerrainPlugin},
    {"collision.dll", &collision::GetCollisionScriptModule, &collision::InitCollisionPlugin},
    {"verivi.dll", &qlmini::GetIntf, &qlmini::InitPlugin},
    {"video.dll", &video::GetIntf, &video::InitPlugin},
    {"voice.dll", &voice::GetIntf, &voice::InitPlugin},
    {"mirelui.dll", &mirelui::GetMirelUIModule, &mirelui::InitMirelUIPlugin},
    {"zbqllive.dll", &GetStandInModule<12>, &StandInInitPlugin},   // entered
    {"zbmapview.dll", &GetStandInModule<13>, &StandInInitPlugin},  // entered
    {"social.dll", &GetStandInModule<14>, &StandInInitPlugin},     // entered
    {"collision_2d.dll", &collision_2d::GetIntf, &collision_2d::InitPlugin},
    {"qavoice.dll", &GetStandInModule<16>, &StandInInitPlugin},  // entered
    {"zbapp.dll", &GetStandInModule<17>, &StandInInitPlugin},    // entered
    {"pycrypto.dll", nullptr, &pycrypto::InitPlugin},
};

}  // namespace

std::span<const ModuleTableEntry> GetModuleTable() { return g_moduleTable; }

bool EnterModule(const char* name, game::GetIntfFunction getIntf, game::InitPluginFunction initPlugin) {
    for (ModuleTableEntry& entry : g_moduleTable) {
        if (std::strcmp(entry.name, name) == 0) {
            entry.getIntf = getIntf;
            entry.initPlugin = initPlugin;
            return true;
        }
    }
    return false;
}

}  // namespace zubo::client
