#include "engine/battle/debug_state.h"

#include <algorithm>

#include "engine/battle/battle_text.h"

namespace zubo::game {
namespace {

constexpr size_t kWordLength = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DebugCommand ParseDebugCommand(std::string_view text) {
    DebugCommand command;
    const size_t blank = std::min(text.find(' '), text.size());
    command.word = std::string(text.substr(0, std::min(blank, kWordLength)));
    size_t at = blank;
    while (command.count < 4) {
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        const bool negative = at < text.size() && text[at] == '-';
        size_t digits = at + (negative ? 1 : 0);
        if (digits >= text.size() || !IsDigit(text[digits])) {
            break;
        }
        // Wraps as 32-bit arithmetic does, however many digits come.
        uint32_t value = 0;
        for (; digits < text.size() && IsDigit(text[digits]); ++digits) {
            value = value * 10u + static_cast<uint32_t>(text[digits] - '0');
        }
        command.arguments[static_cast<size_t>(command.count++)] = static_cast<int32_t>(negative ? 0u - value : value);
        at = digits;
    }
    return command;
}

DebugState::DebugState(Clock source) : clock(source) {}

void DebugState::ProfileBegin() { start = clock(); }

void DebugState::ProfileEnd() {
    const double taken = clock() - start;
    longest = std::max(longest, taken);
    if (!(taken > 1.0)) {
        return;
    }
    average = (average * counted + taken) / (counted + 1);
    ++counted;
    const double bucket = std::min(taken * 0.2, static_cast<double>(kBuckets - 1));
    ++buckets[static_cast<size_t>(bucket)];
}

std::string DebugState::ProfileText() const {
    const auto share = [this](size_t bucket) { return counted == 0 ? 0.0 : buckets[bucket] * 100.0 / counted; };
    std::string text = FormatText("update time max: %.3f, average: %.3f\n", longest, average);
    for (int32_t low = 0; low < 50; low += 5) {
        text += FormatText("%d-%d: %.2f%%\n", low, low + 4, share(static_cast<size_t>(low / 5)));
    }
    text += FormatText(">= 50: %.2f%%\n", share(kBuckets - 1));
    return text;
}

}  // namespace zubo::game
