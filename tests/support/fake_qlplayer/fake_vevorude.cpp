// The live-streaming service's message library for the tests: control journals what it is given and
// answers the message's length plus the context; fetch hands over the staged text once.
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fake_qlplayer/fake_qlplayer.h"

namespace {

std::vector<std::string> g_journal;
std::string g_staged;

}  // namespace

extern "C" __attribute__((visibility("default"))) int control(const char* message, int context) {
    g_journal.push_back(std::string(message != nullptr ? message : "null") + "|" + std::to_string(context));
    return static_cast<int>(message != nullptr ? std::strlen(message) : 0) + context;
}

// Asked with no buffer: the size of the staged text; given one: copies it and forgets it.
extern "C" __attribute__((visibility("default"))) int fetch(char* buffer, int capacity) {
    const int size = static_cast<int>(g_staged.size());
    if (buffer == nullptr || capacity <= 0) {
        return size;
    }
    const int copied = size < capacity ? size : capacity;
    std::memcpy(buffer, g_staged.data(), static_cast<size_t>(copied));
    g_staged.clear();
    return copied;
}

extern "C" __attribute__((visibility("default"))) std::vector<std::string>* FakeVEVorUdeJournal() { return &g_journal; }

extern "C" __attribute__((visibility("default"))) void FakeVEVorUdeStage(const char* text) {
    g_staged = text != nullptr ? text : "";
}
