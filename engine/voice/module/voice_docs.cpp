// Compiled with the GBK execution character set: every literal here reaches the scripts in GBK.
#include "engine/voice/module/voice_docs.h"

namespace zubo::voice::docs {

// The kind goes unchanged to Voice::GetRecognizer; one that the factory does not know gives the
// None promised here.
const char* const kGetRecognizer =
    "获取语音识别器\nget_recognizer(kind)\n参数：\n    kind: \"baidu\" 或 \"tamlorn\"\n返回值：\n"
    "    voice.recognizer 或 None";
// The amplifier's default of 1.0 repeats the one in the function table of voice_script_module.cpp,
// so the two must change together.
const char* const kStartRecording =
    "开始录音\nstart_recording(filename, format, channel, samplerate, amplifier = 1.0)\n参数：\n"
    "    filename: 录音文件\n    format: \"wav\" 或 \"amr\"\n    channel: 1 或 2 (语音识别需要单声道)\n"
    "    samplerate: 8k 或 16k (语音识别需要的采样率)\n    amplifier: 放大倍数\n返回值：\n    是否开始录音";
const char* const kStopRecording = "停止录音\nstop_recording()\n参数：无\n返回值：无";
const char* const kIsRecording = "是否正在录音\nis_recording()\n参数：无\n返回值：\n    bool";
// The volume's default also repeats the function table. The id returned is the one that stop_voice
// takes and that the callback receives.
const char* const kPlayVoice =
    "播放语音\nplay_voice(path, volume = 1.0)\n参数：\n    path: 绝对路径或URL\n    volume: 音量\n返回值：\n"
    "    语音的id";
const char* const kStopVoice = "停止播放语音\nstop_voice(voice_id)\n参数：\n    voice_id: 语音的id\n返回值：无";
// The state comes before the id, in the order CallScriptCallback passes them.
const char* const kSetVoiceCallback =
    "设置语音播放的回调\nset_voice_cb(callback)\n回调形式为callback(int voice_state, int voice_id)";
const char* const kWaitAllConvertTasks = "等待所有语音转换任务\nwait_all_convert_tasks()\n参数：无\n返回值：无";
const char* const kConvertVoiceAsync =
    "异步转换语音\nconvert_voice_async(from, to)\n参数：\n    from\n    to\n返回值：无";

// An object made by calling the type points to no recognizer, so its methods raise; get_recognizer
// returns one that is bound.
const char* const kRecognizerType = "语音识别器，请使用voice.get_recognizer()获取，不要直接创建";
const char* const kRecognizerInitialize =
    "初始化语音识别器\ninitialize(token, user_id)\n参数：\n    token\n    user_id\n返回值：\n    True";
const char* const kRecognizerRecognize =
    "识别语音文件\nrecognize(path, format, rate, channel, language, callback)\n参数：\n    path: 语音文件\n"
    "    format: \"wav\", \"amr\" 或 \"amr-wb\"\n    rate: 8000 或 16000\n    channel: 1 或 2\n"
    "    language: \"chinese\", \"cantonese\" 或 \"english\"\n"
    "    callback: callback(int request_id, int err_no, str err_msg, tuple results)\n返回值：\n    请求的id";

}  // namespace zubo::voice::docs
