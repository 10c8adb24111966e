/*
 * Builds the script module through which Python counts font textures, fakes touches, logs wrapper
 * counts and changes UI switches. The functions are thin wrappers that convert nothing themselves:
 * the binding table turns script arguments into their C++ parameters. The switches and the
 * merged-sprite settings live in process-wide objects, so a script call takes effect for the whole
 * UI. Initialisation creates the module first, because the toolkit's binding modules are then
 * attached to it as their parent.
 */
#include "engine/mirelui/mirelui_script.h"

#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/engine_caches.h"
#include "engine/mirel2d/mirel/merged_sprites/packing_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirelui/engine_texture_bridge.h"
#include "engine/mirelui/mirel_log_bridge.h"
#include "engine/mirelui/mirel_ui.h"
#include "engine/mirelui/mirel_ui_options.h"
#include "engine/mirelui/render_step_script.h"
#include "engine/mirelui/script_wrapper.h"
#include "engine/pymirel/cc/cc_engine_textures.h"
#include "engine/pymirel/cc/cc_module.h"
#include "engine/pymirel/ccext/ccext_module.h"
#include "engine/pymirel/sp/sp_module.h"
#include "engine/pymirel/cc/cc_loader_module.h"
#include "engine/pymirel/ccs/ccs_module.h"
#include "engine/pymirel/ccui/ccui_module.h"
#include "engine/python/bind/call.h"
#include "engine/python/bind/module.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::mirelui {
namespace {

// The shared font textures of the four (flag, flag) sets, each counted while its set exists.
int64_t SharedFontTextureCount() { return mirel2d::SharedFontTexture::allPageCount(); }

void MockTouchBegan(int32_t x, int32_t y) { MirelUI::Instance().MockTouch(true, x, y); }

void MockTouchEnd(int32_t x, int32_t y) { MirelUI::Instance().MockTouch(false, x, y); }

// A report the script asked for: it goes to the log at the UI's level, not with the toolkit's traces.
void NodeInfo(bool detail) {
    common::ILog* log = common::GetEngineLog();
    if (log == nullptr) {
        return;
    }
    // The counts are read from the shared record at the moment of the call; nothing is recounted
    // here, so the report is as exact as the bindings' own bookkeeping.
    const ScriptWrapperCounts& counts = LiveScriptWrappers();
    log->LogF(kUILogChannel, kUILogLevel, "g_Py_Node_count: %lld", static_cast<long long>(counts.nodes));
    log->LogF(kUILogChannel, kUILogLevel, "g_Py_ImageView_count: %lld", static_cast<long long>(counts.imageViews));
    log->LogF(kUILogChannel, kUILogLevel, "g_Py_ActionTimeline_count: %lld",
              static_cast<long long>(counts.actionTimelines));
    // Without detail the report ends after the three totals; the per-type lines follow in the
    // map's order, sorted by type name.
    if (!detail) {
        return;
    }
    log->LogF(kUILogChannel, kUILogLevel, "-------------detail pynode cnt:");
    for (const auto& [type, count] : counts.nodesByType) {
        log->LogF(kUILogChannel, kUILogLevel, "%s: %lld", type.c_str(), static_cast<long long>(count));
    }
}

void EnableFontFileMapping(bool on) {
    mirel2d::UISwitches& switches = mirel2d::uiSwitches();
    // An unchanged switch returns early, which spares the caches from reopening their font files
    // for nothing.
    if (switches.fontFileMapping == on) {
        return;
    }
    switches.fontFileMapping = on;
    // The switch is already stored at this point, so the files are reopened under the new setting.
    // Without a caches object only the switch changes.
    if (mirel2d::EngineCaches* caches = mirel2d::EngineCaches::getInstance()) {
        caches->reopenFontFiles();
    }
}

void EnableMergedSprite(bool on) {
    // The state is kept in two places, the settings record and the frame manager's own switch, and
    // both must change together to stay in agreement.
    MergeSprites().enabled = on;
    mirel2d::MergedSpriteFrameMgr::setEnabled(on);
}

void AddMergedSpriteGroup(std::string name, std::string regex, std::string algorithm, int32_t textureSize) {
    MergeSpriteGroup group;
    group.name = std::move(name);
    group.regex = std::move(regex);
    group.algorithm = std::move(algorithm);
    group.textureSize = static_cast<uint32_t>(textureSize);
    group.packingTextureLimit = 1;
    // The cast gives null both when there is no manager and when the manager is of another kind;
    // the group is then only recorded in the settings.
    if (auto* manager = dynamic_cast<mirel2d::PackingSpriteFrameMgr*>(mirel2d::MergedSpriteFrameMgr::getInstance())) {
        manager->registerGroup(group.name, group.regex, group.algorithm, textureSize);
    }
    // This must stay after the registration, because the move empties the strings that
    // registerGroup reads. No check for duplicates is made here: adding the same name twice leaves
    // two entries in the settings.
    MergeSprites().groups.push_back(std::move(group));
}

using python::bind::Function;

PyMethodDef g_functions[] = {
    Function<"get_shared_font_texs_count", &SharedFontTextureCount>(),
    Function<"mock_touch_began", &MockTouchBegan>(),
    Function<"mock_touch_end", &MockTouchEnd>(),
    Function<"getNodeInfo", &NodeInfo>(),
    Function<"enable_font_file_mmap", &EnableFontFileMapping, true>(),
    Function<"enable_merged_sprite", &EnableMergedSprite, true>(),
    Function<"add_merged_sprite_group", &AddMergedSpriteGroup>(),
    python::bind::kEndOfTable,
};

}  // namespace

ScriptWrapperCounts& LiveScriptWrappers() {
    static ScriptWrapperCounts counts;
    return counts;
}

bool InitMirelUIScriptModule() {
    PyObject* module = python::bind::CreateModule({"mirelui", "Mirel2d UI System", g_functions});
    // On failure the exception stays set for the caller, and neither the child modules nor the
    // texture bridge are installed.
    if (module == nullptr) {
        return false;
    }
    pymirel::pymirel_init_cc(module);
    pymirel::pymirel_init_ccext(module);
    pymirel::pymirel_init_ccui(module);
    pymirel::pymirel_init_ccs(module);
    pymirel::pymirel_init_cc_loader(module);
    pymirel::pymirel_init_sp(module);
    // The last of the parent's modules.
    InitRenderStepScriptModule(module);
    pymirel::SetEngineTextureBridge(&TextureOfScriptTexture);
    return true;
}

}  // namespace zubo::mirelui
