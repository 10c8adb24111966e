// Compiled with the GBK execution character set: every literal here reaches the scripts in GBK.
#include "engine/qllib/verivi/verivi_docs.h"

namespace zubo::qlmini::docs {

const char* const kStart = "开启VErivi\nverivi.start()\n参数：无\n返回值：无";
const char* const kClose = "关闭VErivi\nverivi.close()\n参数：无\n返回值：无";
const char* const kControl =
    "verivi命令\nverivi.control(json_cmd, context)\n参数：\n    json_cmd:控制参数\n    context\n返回值：\n    message";
const char* const kGetMessage = "\t获取verivi结果\n\tverivi.get_message()\n\t参数：无\n\t返回值：\n\t    message";
const char* const kSetSpeaker = "\t设置VErivi为演说者\n\tverivi.set_speaker()\n\t参数：无\n\t返回值：无";
const char* const kSetAudience = "\t设置VErivi为听众\n\tverivi.set_audience()\n\t参数：无\n\t返回值：无";

}  // namespace zubo::qlmini::docs
