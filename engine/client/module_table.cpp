#include "engine/client/module_table.h"

#include "engine/audio_module/audio_module.h"
#include "engine/client/stand_in_module.h"
#include "engine/python/mapper/mapper_plugin.h"
#include "engine/python/pycrypto/pycrypto_plugin.h"
#include "engine/python/python_module.h"
#include "engine/render_module/render_module.h"
#include "engine/world/world_module.h"

namespace zubo::client {
namespace {

// Entries marked "stand-in" hold a module that does nothing until its subsystem replaces it.
constexpr ModuleTableEntry kModuleTable[] = {
    {"render.dll", &render::GetRenderModule, nullptr},
    {"python.dll", &python::GetIntf, nullptr},
    {"audio.dll", &audio::GetAudioModule, nullptr},
    {"c_mapper.dll", &mapper::GetIntf, &mapper::InitPlugin},
    {"world.dll", &world::GetWorldModule, &world::InitWorldPlugin},
    {"terrain.dll", &GetStandInModule<6>, &StandInInitPlugin},        // stand-in
    {"collision.dll", &GetStandInModule<7>, &StandInInitPlugin},      // stand-in
    {"verivi.dll", &GetStandInModule<8>, &StandInInitPlugin},         // stand-in
    {"video.dll", &GetStandInModule<9>, &StandInInitPlugin},          // stand-in
    {"voice.dll", &GetStandInModule<10>, &StandInInitPlugin},         // stand-in
    {"mirelui.dll", &GetStandInModule<11>, &StandInInitPlugin},       // stand-in
    {"zbqllive.dll", &GetStandInModule<12>, &StandInInitPlugin},      // stand-in
    {"zbmapview.dll", &GetStandInModule<13>, &StandInInitPlugin},     // stand-in
    {"social.dll", &GetStandInModule<14>, &StandInInitPlugin},        // stand-in
    {"collision_2d.dll", &GetStandInModule<15>, &StandInInitPlugin},  // stand-in
    {"qavoice.dll", &GetStandInModule<16>, &StandInInitPlugin},       // stand-in
    {"zbapp.dll", &GetStandInModule<17>, &StandInInitPlugin},         // stand-in
    {"pycrypto.dll", nullptr, &pycrypto::InitPlugin},
};

}  // namespace

std::span<const ModuleTableEntry> GetModuleTable() { return kModuleTable; }

}  // namespace zubo::client
