/*
 * Turns log calls into lines and passes them to the attached outputs. LogF formats through LogV,
 * which hands the text to Log; Log filters, builds the prefix and calls WriteToOutputs, while
 * PrintF goes there directly with an empty prefix. A trace stack keeps context lines that are
 * stamped when pushed and written when dumped. The member lock covers that stack and the thread
 * tags, the output lock the lists and writes; trace calls that need both take the member lock
 * first, an order to keep against deadlock.
 */
#include "engine/log/engine_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/log/log_console.h"
#include "engine/log/log_file.h"
#include "engine/log/log_socket.h"
#include "engine/log/log_window.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/i_log_output.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"

namespace zubo::common {
namespace {

// Serialises every output write and every change of the output list, for all logs
// and all threads.
CriticalSection& OutputLock() {
    // Built on first use, so a log call made during static initialisation already finds a working
    // lock.
    static CriticalSection outputLock;
    return outputLock;
}

constexpr char kThreadTags[] = {'M', 'G', 'L', 'V'};

// The value's last `digits` decimal digits, zero-padded.
char* PutDigits(char* out, int32_t value, int digits) {
    // Filled from the right: 7 in three digits gives 007, and 1234 in two gives 34.
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

}  // namespace

EngineLog& EngineLog::Instance() {
    static EngineLog log;
    return log;
}

EngineLog::EngineLog() = default;

EngineLog::~EngineLog() = default;

void EngineLog::PrintF(int32_t channel, int32_t level, const char* format, ...) {
    // Tests the level alone, so a raw print also passes on a disabled channel; Log asks for both.
    if (!channels.LevelPasses(level)) {
        return;
    }
    char text[kTextSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    WriteToOutputs(channel, "", text);
}

void EngineLog::LogF(int32_t channel, int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogV(channel, level, format, arguments);
    va_end(arguments);
}

void EngineLog::Log(int32_t channel, int32_t level, const char* text) {
    if (!channels.Accepts(channel, level)) {
        return;
    }
    char prefix[kPrefixSize];
    BuildPrefix(channel, prefix);
    WriteToOutputs(channel, prefix, text != nullptr ? text : "");
}

void EngineLog::LogV(int32_t channel, int32_t level, const char* format, va_list arguments) {
    // Rejects before paying for the formatting. Log repeats the test because it is also called
    // directly.
    if (!channels.Accepts(channel, level)) {
        return;
    }
    char text[kTextSize];
    std::vsnprintf(text, sizeof(text), format, arguments);
    // through the interface, so that an override of Log sees these lines too
    this->Log(channel, level, text);
}

// Returns the new depth, counted from 1, which the caller hands back to PopTrace. The -1 for a
// full stack or disabled channel can be handed back too, as PopTrace ignores depths of 0 and
// below.
int32_t EngineLog::PushTrace(int32_t channel, const char* text) {
    ScopedLock guard(&lock);
    if (traceDepth >= kMaxTraceDepth || !channels.IsEnabled(channel)) {
        return -1;
    }
    const uint32_t threadId = GetCurrentThreadId();
    // another thread's context no longer applies
    if (traceDepth > 0 && traceRecords[traceDepth - 1].threadId != threadId) {
        // With three entries from one thread on the stack, a push from a second thread discards
        // them and returns 1.
        traceDepth = 0;
    }
    TraceRecord& record = traceRecords[traceDepth];
    record.dumped = false;
    record.channel = channel;
    record.threadId = threadId;
    // Stamped now, so a later dump shows when the context began. BuildPrefix takes the member lock
    // again through ThreadTag, which requires a lock its owner can re-enter.
    BuildPrefix(channel, record.prefix);
    std::snprintf(record.text, sizeof(record.text), "%s", text != nullptr ? text : "");
    return ++traceDepth;
}

void EngineLog::PopTrace(int32_t depth, uint32_t threadId) {
    ScopedLock guard(&lock);
    // The thread check drops pops whose entries were discarded by another thread's push, so they
    // can't remove that thread's context.
    if (depth <= 0 || depth > traceDepth || traceRecords[traceDepth - 1].threadId != threadId) {
        return;
    }
    if (depth == traceDepth) {
        --traceDepth;
        return;
    }
    // Pops must come in reverse order of pushes. Popping 2 at depth 3 only reports the mismatch
    // and leaves the stack at 3.
    char text[kTextSize];
    std::snprintf(text, sizeof(text), "Current depth %d, poping depth %d", traceDepth, depth);
    WriteToOutputs(0, "[Pop trace stack log failed]", text);
}

void EngineLog::DumpTrace() {
    ScopedLock guard(&lock);
    // a full stack is left alone; each context is printed once
    if (traceDepth <= 0 || traceDepth >= kMaxTraceDepth || traceRecords[traceDepth - 1].dumped) {
        return;
    }
    WriteToOutputs(traceRecords[0].channel, "\n", "\n");
    for (int32_t i = 0; i < traceDepth; ++i) {
        const TraceRecord& record = traceRecords[i];
        WriteToOutputs(record.channel, record.prefix, record.text);
    }
    // Only the top entry carries the mark. A repeated dump prints nothing, but after another push
    // the whole stack is printed again, outer contexts included.
    traceRecords[traceDepth - 1].dumped = true;
}

void EngineLog::GetTraceText(char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return;
    }
    ScopedLock guard(&lock);
    // Gives the innermost context, or an empty string when the stack is empty or full.
    const char* text = traceDepth >= 1 && traceDepth < kMaxTraceDepth ? traceRecords[traceDepth - 1].text : "";
    std::snprintf(out, outSize, "%s", text);
}

void EngineLog::SetChannelName(int32_t channel, const char* name) { channels.SetName(channel, name); }

void EngineLog::EnableChannel(int32_t channel, bool enable) { channels.Enable(channel, enable); }

int32_t EngineLog::GetKind() { return kKind; }

void EngineLog::ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) {}

void EngineLog::SetThreadTag(int32_t kind, uint32_t threadId) {
    char tag = '?';
    if (kind >= 0 && kind < static_cast<int32_t>(sizeof(kThreadTags))) {
        tag = kThreadTags[kind];
    } else {
        // Reported before the lock is taken; the thread is then registered with '?'.
        LogError("Unknown thread id: %d", kind);
    }
    ScopedLock guard(&lock);
    // emplace keeps an existing entry, so the first tag given to a thread id stays.
    threadTags.emplace(threadId, tag);
}

void EngineLog::AddOutput(ILogOutput* output) {
    if (output == nullptr) {
        return;
    }
    ScopedLock guard(&OutputLock());
    // The outputs are borrowed pointers and must stay alive while attached. A second add of the
    // same one is ignored, so Open runs once per attachment.
    if (std::find(outputs.begin(), outputs.end(), output) == outputs.end()) {
        output->Open();
        outputs.push_back(output);
    }
}

void EngineLog::RemoveOutput(ILogOutput* output) {
    ScopedLock guard(&OutputLock());
    auto found = std::find(outputs.begin(), outputs.end(), output);
    if (found != outputs.end()) {
        // Closed under the output lock, so WriteToOutputs can't be writing to it at that moment.
        output->Close();
        outputs.erase(found);
    }
}

ILogOutput* EngineLog::GetOutput(int32_t kind) {
    switch (kind) {
        case 0:
            return &LogFile::Instance();
        case 1:
            return &LogWindow::Instance();
        case 2:
            return &LogConsole::Instance();
        case 3:
            return &LogSocket::Instance();
        default:
            return &LogDebugString::Instance();
    }
}

const char* EngineLog::GetLogFilePath() { return LogFile::Instance().GetPath(); }

void EngineLog::SetMinLevel(int32_t level) { channels.SetMinLevel(level); }

void EngineLog::UpdateOutputs() {
    // a snapshot, so that another thread may change the list meanwhile; the outputs
    // guard their own state against concurrent writes
    std::vector<ILogOutput*> current;
    {
        ScopedLock guard(&OutputLock());
        current = outputs;
    }
    for (ILogOutput* output : current) {
        output->Update();
    }
}

void EngineLog::BuildPrefix(int32_t channel, char (&prefix)[kPrefixSize]) {
    LocalTime now;
    ReadLocalTime(now);
    const char tag = ThreadTag(GetCurrentThreadId());
    // "[hh:mm:ss.mmm] t ", written by hand: a formatted print would cost more than the rest of
    // the prefix together.
    char* out = prefix;
    *out++ = '[';
    out = PutDigits(out, now.hour, 2);
    *out++ = ':';
    out = PutDigits(out, now.minute, 2);
    *out++ = ':';
    out = PutDigits(out, now.second, 2);
    *out++ = '.';
    out = PutDigits(out, now.millisecond, 3);
    *out++ = ']';
    *out++ = ' ';
    *out++ = tag;
    *out++ = ' ';
    *out = '\0';
    // The fixed part is 17 characters long; channel name NET adds "[NET] " and makes 23. Even a
    // 31-character name in the script form ends at 53, within the 64 available.
    channels.AppendChannelPart(channel, prefix, static_cast<size_t>(out - prefix), sizeof(prefix));
}

char EngineLog::ThreadTag(uint32_t threadId) {
    ScopedLock guard(&lock);
    auto found = threadTags.find(threadId);
    // An unregistered thread gets a blank, which keeps the columns aligned.
    return found != threadTags.end() ? found->second : ' ';
}

void EngineLog::WriteToOutputs(int32_t channel, const char* prefix, const char* text) {
    ScopedLock guard(&OutputLock());
    for (ILogOutput* output : outputs) {
        output->Write(channel, prefix, text);
    }
}

}  // namespace zubo::common
