// Compiled with the GBK execution character set: every literal here reaches the scripts in GBK.
#include "engine/plugins/qllive/qllive_docs.h"

#include "engine/python/bind/doc_table.h"

namespace zubo::qllive::docs {

namespace {

// The rows run in groups: module functions, the player type, its methods, its callbacks, its
// properties. They are not sorted by name. Each key must match the name given to Of letter for
// letter. Only the "player" row holds text outside ASCII, so only its bytes depend on the
// execution character set. The texts describe the script interface, not just what this module
// does: "start_record" lists four results, while the function in this module answers -11 alone. A
// change to a function's result or arguments needs its row changed by hand, as nothing ties the
// two together.
constexpr python::bind::NamedDoc kDocs[] = {
    {"control_msg",
     "control_msg(msg, context)\nSends a JSON command to the live-streaming service's message library and returns "
     "its result; 0 without the library."},
    {"fetch_msg", "fetch_msg()\nThe messages the message library holds, a list of str; None when it has none."},
    {"support_faster_replay",
     "Only available after fixing QLLive bug, which cause video stream hangs after fast and repetitive VBR "
     "switching. "},
    {"support_hardware_decoder", "Only meaningful on IOS platform. "},
    {"start_record",
     "start_record(output_path)\nStarts recording the game into the file.\n0: success\n-1: is recording\n"
     "-2: is not ready\n-11: not supported"},
    {"stop_record", "stop_record()\nStops recording."},
    {"setup_record", "setup_record()\nPrepares the recorder."},
    {"set_record_conf",
     "set_record_conf(quality, audio_enable)\nquality:\n    VQ_LOW = 0: 640 * 480, bitrate 800k\n"
     "    VQ_MEDIUM: 720 * 640, bitrate 1.2m (default)\n    VQ_HIGH: 960 * 720, bitrate 1.5m\n"
     "    VQ_SUPER: 1280 * 1080, bitrate 2m\naudio_enable: whether the sound is recorded"},
    {"set_record_log_enable", "set_record_log_enable(enable)\nWhether the recorder writes its log."},
    {"is_recording", "is_recording()\nWhether a recording runs."},
    {"is_record_supported", "is_record_supported()\nWhether this platform records."},
    {"player", "qllive.player qllive的视频播放器\n__init__()"},
    {"play", "play(url)\nPlays a live channel (its number) or a stream address."},
    {"play_live", "play_live(url)\nPlays a live channel (its number) or a stream address."},
    {"login", "login(src, urs, password='')\nThe viewer's login for the live channels."},
    {"set_user_info", "set_user_info(game_uid, device_id)\nThe viewer's game user id and device id."},
    {"set_extra_info",
     "set_extra_info(extra_info)\nextra_info: a JSON object {\"server\": the game server's address, \"udid\": the "
     "device record the in-game QL user got from the platform SDK, \"desc\": a remark}"},
    {"stop", "stop()\nStops playing."},
    {"set_volume", "set_volume(vol)\nThe volume, 0.0 to 1.0."},
    {"set_vbr", "set_vbr(vbr)\nThe variant to play, one of those the vbr list callback names."},
    {"fetch_data_provider",
     "fetch_data_provider()\nA dyntex.data_provider of the video for render.texture; None before the first "
     "picture."},
    {"play_vod", "play_vod(url)\nPlays a recorded video as often as loop_count says."},
    {"pause", "pause()\nPauses playing."},
    {"resume", "resume()\nGoes on playing."},
    {"seek_to", "seek_to(time)\nGoes to the time of a recorded video, in milliseconds."},
    {"get_vbr_list_callback", "callback QLLIVE_EVENT_GET_VBR_LIST: player, current_vbr, vbr_list"},
    {"error_callback", "callback QLLIVE_EVENT_ERROR: player"},
    {"video_ready_callback", "callback QLLIVE_EVENT_VIDEO_READY: player"},
    {"video_complete_callback", "callback QLLIVE_EVENT_VIDEO_COMPLETE: player"},
    {"report_stat_callback", "callback QLLIVE_EVENT_REPORT_STAT: player, url"},
    {"seek_complete_callback", "callback QLLIVE_EVENT_SEEK_COMPLETE: player"},
    {"free_flow_callback", "callback QLLIVE_EVENT_FREE_FLOW: player, free_flow"},
    {"current_position", "current_position: the time played, in milliseconds"},
    {"duration", "duration: the length of a recorded video, in milliseconds"},
    {"free_flow", "free_flow: whether the stream is free of data charges"},
    {"loop_count",
     "loop_count: the loop count of a recorded video: 1 for no loop, 0 for endless, otherwise the number of plays"},
};

}  // namespace

// The script module calls this once for each row of its function table, for example
// Of("stop_record"). A misspelt name still compiles and gives null, which Python takes as a
// function without a docstring, so the help goes missing without an error. The text returned is a
// literal with static storage: callers must not free it, and may keep the pointer, as Python's
// method tables do.
const char* Of(const char* name) { return python::bind::FindDoc(kDocs, name); }

}  // namespace zubo::qllive::docs
