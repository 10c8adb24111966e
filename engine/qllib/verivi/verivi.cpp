#include "engine/qllib/verivi/verivi.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_game.h"
#include "engine/qllib/qllib.h"
#include "engine/utils/log_front.h"

namespace zubo::qlmini {

VERivi& VERivi::Instance() {
    static VERivi verivi;
    return verivi;
}

void VERivi::Start() {
    auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    const std::string folder = game != nullptr && game->GetAppDir() != nullptr ? game->GetAppDir() : "";
    qllib::QLLibStartMini((folder + kMiniApplicationPath).c_str(), kStartTag);
}

void VERivi::Close() { qllib::QLLibCloseMini(); }

std::string VERivi::Control(const char* jsonCommand, int context) {
    const int result = qllib::QLLibControlMini(jsonCommand, context);
    if (result != 0) {
        common::LogError("ControlQL failed %d", result);
    }
    return {};
}

std::string VERivi::GetMessage() {
    std::string message;
    int aux = 0;
    return qllib::QLLibGetJsonData(&message, &aux) > 0 ? message : std::string();
}

}  // namespace zubo::qlmini
