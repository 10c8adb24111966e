#pragma once

#include <cstdlib>
#include <string>

namespace zubo::testing {

// Sets an environment variable for the children started in its scope.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::string& value) : name(name) {
        if (const char* current = std::getenv(name)) {
            previous = current;
            had = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentScope() {
        if (had) {
            setenv(name, previous.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name;
    std::string previous;
    bool had = false;
};

// For the crashing children started in its scope: the sanitizers' own fault handlers stay out, so that
// the crash reporter's run and the child ends by its signal; an allocator preloaded in front of the
// sanitizer's is allowed.
class CrashChildEnvironment {
public:
    CrashChildEnvironment()
        : address("ASAN_OPTIONS", Given("ASAN_OPTIONS") + kHandlersOff + ":verify_asan_link_order=0"),
          threads("TSAN_OPTIONS", Given("TSAN_OPTIONS") + kHandlersOff) {}

private:
    static constexpr const char* kHandlersOff =
        ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:handle_sigill=0";
    static std::string Given(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    }

    EnvironmentScope address;
    EnvironmentScope threads;
};

}  // namespace zubo::testing
