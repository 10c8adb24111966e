#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zubo::fx {
class Effect;
class IncludeOpener;
}  // namespace zubo::fx

namespace zubo::fx::testing {

class DefaultsDevice;

// What the effect-source compiler made of one source named "test.zfx".
struct ZFXResult {
    // The effect's nodes take their default sampler states from it.
    std::shared_ptr<DefaultsDevice> device;
    std::shared_ptr<Effect> effect;
    int errors = 0;
    std::vector<std::string> errorLog;
    std::vector<std::string> warningLog;
};

// Preprocesses and parses the text for a device of default sampler states, with no device for cached pipelines; shader
// files come from the opener when given.
ZFXResult CompileSource(const std::string& text, IncludeOpener* opener = nullptr);

}  // namespace zubo::fx::testing
