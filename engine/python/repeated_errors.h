#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zubo::python {

// Decides which repeats of one script error are printed: the first few in full, then one count
// line at each power of ten. A frame that raises every frame would otherwise write its traceback
// every frame and fill the disk; the first tracebacks say all that the later ones would.
class RepeatedErrors {
public:
    static constexpr uint32_t kPrintedInFull = 3;
    // Errors told apart at once; a game raising more kinds than this starts counting afresh.
    static constexpr size_t kKeptErrors = 64;

    struct Verdict {
        bool printInFull = false;
        // When not zero: how many times this error has now come (a count line instead).
        uint32_t countLine = 0;
    };

    // `key` names the error: its type and innermost place, or its type and text where it has no place.
    Verdict Note(const std::string& key);

private:
    std::unordered_map<std::string, uint32_t> seen;
};

}  // namespace zubo::python
