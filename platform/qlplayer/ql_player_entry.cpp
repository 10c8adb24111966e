// The library's one exported entry.
extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

#include "platform/qlplayer/ql_player.h"

extern "C" __attribute__((visibility("default"))) TAMLORN_QL::ZAvizOZIdezir* CreateZAvizOZIdezir(
    TAMLORN_QL::ZAvizOZIdezirCallback* callback) {
    if (callback == nullptr) {
        return nullptr;
    }
    // FFmpeg's libraries would write a line to standard error for every segment they open and every damaged
    // picture; the player reports what matters through the callback. A program that set a level keeps it.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        if (av_log_get_level() == AV_LOG_INFO) {
            av_log_set_level(AV_LOG_FATAL);
        }
    });
    try {
        return new qlplayer::QLPlayer(callback);
    } catch (...) {
        // No memory or no thread for the player.
        return nullptr;
    }
}
