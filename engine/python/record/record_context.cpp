#include "engine/python/record/record_context.h"

#include "engine/game/i_event_recorder.h"
#include "engine/python/game_link.h"
#include "engine/python/script_interfaces.h"

namespace zubo::python {

game::IEventRecorder* GetRecorder() {
    return static_cast<game::IEventRecorder*>(GetScriptInterface(ScriptInterface::kEventRecorder));
}

bool IsRecordTraceOn() {
    game::IEventRecorder* recorder = GetRecorder();
    return recorder != nullptr && recorder->IsTraceEnabled();
}

int32_t GetRecordFrameCount() {
    IGameLink* game = GetGameLink();
    return game != nullptr ? game->GetFrameCount() : 0;
}

}  // namespace zubo::python
