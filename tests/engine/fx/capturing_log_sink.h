/*
 * Swaps its own sink into the effect library's global log interface for the life of an object, so
 * tests can read the errors and warnings raised in between.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fx/log_interface.h"

namespace zubo::fx::testing {

// Collects the effect library's messages while it lives, then puts the previous sink back.
class CapturingLogSink {
public:
    // The old sink is saved before the new one is set. Nested captures must end in reverse order,
    // or an outdated sink is put back.
    CapturingLogSink() : previous(GetLogInterface()) { SetLogInterface(sink); }
    ~CapturingLogSink() { SetLogInterface(previous); }

    const std::vector<std::string>& Errors() const { return sink->errors; }
    const std::vector<std::string>& Warnings() const { return sink->warnings; }

private:
    struct Sink final : LogInterface {
        void Error(const char* text) override { errors.emplace_back(text); }
        void Warning(const char* text) override { warnings.emplace_back(text); }
        void Message(int, const char*) override {}
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    std::shared_ptr<LogInterface> previous;
};

}  // namespace zubo::fx::testing
