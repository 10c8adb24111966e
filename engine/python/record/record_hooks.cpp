#include "engine/python/record/record_hooks.h"

#include "engine/game/bool_record_data.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/record_kinds.h"
#include "engine/python/host_extensions.h"
#include "engine/python/record/open_hook.h"
#include "engine/python/record/py_file_record_data.h"
#include "engine/python/record/record_context.h"
#include "engine/python/record/script_trace_records.h"
#include "engine/python/record/value_hooks.h"

namespace zubo::python {

void InstallRecordHooks(int32_t mode) {
    game::IEventRecorder* recorder = GetRecorder();
    if (recorder == nullptr || (mode != game::kRecordModeRecording && mode != game::kRecordModeReplaying))
        return;
    const bool recording = mode == game::kRecordModeRecording;
    if (recording)
        ForgetRecordedTraces();
    recorder->RegisterRecordFactories(kHookTableSize, recording ? GetRecordHookTable() : GetReplayHookTable());
    recorder->RegisterRecordFactory(game::kRecordKindBool, &common::BoolRecordData::Read, nullptr, nullptr);
    // Trace texts are never read back while recording.
    recorder->RegisterRecordFactory(game::kRecordKindScriptTrace, recording ? nullptr : &PyReplayTraceData::Read,
                                    nullptr, nullptr);
    recorder->RegisterRecordFactory(game::kRecordKindScriptFile, &PyFileRecordData::Read, nullptr, nullptr);
    HookScriptOpen(mode);
}

namespace {

// The host cannot reach this library; the library hands itself to the host when it is linked.
[[maybe_unused]] const bool g_handedToHost = (GetHostExtensions().installRecordHooks = &InstallRecordHooks, true);

}  // namespace

}  // namespace zubo::python
