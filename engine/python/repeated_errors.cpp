#include "engine/python/repeated_errors.h"

namespace zubo::python {
namespace {

bool IsPowerOfTen(uint32_t value) {
    while (value >= 10 && value % 10 == 0) {
        value /= 10;
    }
    return value == 1;
}

}  // namespace

RepeatedErrors::Verdict RepeatedErrors::Note(const std::string& key) {
    auto found = seen.find(key);
    if (found == seen.end()) {
        if (seen.size() >= kKeptErrors) {
            seen.clear();
        }
        found = seen.emplace(key, 0).first;
    }
    uint32_t& count = found->second;
    if (count < UINT32_MAX) {
        ++count;
    }
    Verdict verdict;
    if (count <= kPrintedInFull) {
        verdict.printInFull = true;
    } else if (IsPowerOfTen(count)) {
        verdict.countLine = count;
    }
    return verdict;
}

}  // namespace zubo::python
