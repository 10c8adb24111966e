/*
 * Keeps a name table and two atomic filters, and builds the channel part of a line prefix from
 * them. Names exist for channels 0 to 31 only, while enable bits wrap, so a channel can be
 * filtered without having a name. Relaxed ordering is enough for the filters because no other data
 * is published through them.
 */
#include "engine/log/log_channels.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace zubo::common {
namespace {

bool IsNamedChannel(int32_t channel) { return channel >= 0 && channel < LogChannels::kChannelCount; }

// Channel 33 shares bit 1 with channel 1, and -1 tests bit 31.
uint32_t ChannelBit(int32_t channel) { return 1u << (static_cast<uint32_t>(channel) & 31u); }

}  // namespace

LogChannels::LogChannels() { std::memset(names, 0, sizeof(names)); }

void LogChannels::SetName(int32_t channel, const char* name) {
    if (!IsNamedChannel(channel)) {
        return;
    }
    char* field = names[channel];
    if (name == nullptr) {
        field[0] = '\0';
        return;
    }
    std::strncpy(field, name, kNameSize - 1);
    // strncpy adds no terminator when the name fills the field.
    field[kNameSize - 1] = '\0';
}

const char* LogChannels::Name(int32_t channel) const { return IsNamedChannel(channel) ? names[channel] : ""; }

void LogChannels::Enable(int32_t channel, bool enable) {
    if (channel < 0) {
        enabledMask.store(enable ? 0xFFFFFFFFu : 0u, std::memory_order_relaxed);
    } else if (enable) {
        enabledMask.fetch_or(ChannelBit(channel), std::memory_order_relaxed);
    } else {
        enabledMask.fetch_and(~ChannelBit(channel), std::memory_order_relaxed);
    }
}

bool LogChannels::IsEnabled(int32_t channel) const {
    return (enabledMask.load(std::memory_order_relaxed) & ChannelBit(channel)) != 0;
}

size_t LogChannels::AppendChannelPart(int32_t channel, char* out, size_t length, size_t size) const {
    const char* name = Name(channel);
    if (name[0] == '\0' || length >= size) {
        return length;
    }
    // Copied by hand: this runs for every line, and a formatted print costs several times more.
    const bool script = channel == kScriptChannel;
    size_t end = length;
    for (const char* part : {script ? "  <" : "[", name, script ? "> " : "] "}) {
        // The +1 reserves room for the terminator, so a part that doesn't fit is cut short.
        for (; *part != '\0' && end + 1 < size; ++part) {
            out[end++] = *part;
        }
    }
    out[end] = '\0';
    return end;
}

}  // namespace zubo::common
