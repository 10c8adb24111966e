/*
 * Records the engine's calls into script functions without running a script, so a test can check
 * which function was asked for and with what.
 */
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/python/i_python.h"
#include "tests/support/idle_script_host.h"

namespace zubo::game::testing {

// A script host that notes the calls of script functions; only the game-pad format's values
// are read back.
class RecordingPython final : public zubo::testing::IdleScriptHost {
public:
    struct Call {
        std::string module;
        std::string function;
        std::string resultFormat;
        void* result;
        std::string format;
        std::vector<double> values;
    };

    // result is noted but never written, so the caller's variable keeps its earlier value although
    // the call answers 0.
    int32_t CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                         const char* format, ...) override {
        Call call{module, function, resultFormat, result, format, {}};
        // Variadic arguments can be read only when their types are known, so other formats leave
        // values empty.
        if (call.format == "(iibffii)") {
            va_list arguments;
            va_start(arguments, format);
            // Variadic passing turns float into double and small integers into int, so 'b' is read
            // as an int too. The seven letters give seven values in call order.
            for (char kind : std::string("iibffii")) {
                if (kind == 'f')
                    call.values.push_back(va_arg(arguments, double));
                else
                    call.values.push_back(va_arg(arguments, int));
            }
            va_end(arguments);
        }
        calls.push_back(call);
        return 0;
    }

    std::vector<Call> calls;
};

}  // namespace zubo::game::testing
