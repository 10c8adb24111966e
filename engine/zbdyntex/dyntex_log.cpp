/*
 * Formats messages and passes them to a replaceable sink shared between threads under a mutex.
 */
#include "engine/zbdyntex/dyntex_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zubo::dyntex {

namespace {

std::mutex sinkMutex;
std::shared_ptr<IDynamicTextureLog> sink;

}  // namespace

void SetDynamicTextureLog(std::shared_ptr<IDynamicTextureLog> newSink) {
    std::lock_guard<std::mutex> guard(sinkMutex);
    sink = std::move(newSink);
}

void DynamicTextureLog(const char* format, ...) {
    std::shared_ptr<IDynamicTextureLog> target;
    {
        std::lock_guard<std::mutex> guard(sinkMutex);
        // The copy keeps the sink alive while it prints outside the lock, so Print may itself log
        // or replace the sink without deadlock.
        target = sink;
    }
    if (!target) {
        return;
    }
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    target->Print(text);
}

}  // namespace zubo::dyntex
