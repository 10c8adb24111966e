#pragma once

// What the tests reach of the fake player library (fake_qlplayer.cpp) and the fake message library
// (fake_vevorude.cpp) beside the calls the module makes, by these entries of theirs.

#include <string>
#include <vector>

namespace TAMLORN_QL {
class ZAvizOZIdezirCallback;
}

extern "C" {

// The calls every player made, in order, as text: "PlayLive 42 {...}", "PlayLive 42 null",
// "PlayUrl a|b|c|d|e|f|g", "Seek 0.5", "Release" and so on.
using FakeQLPlayerJournalFunction = std::vector<std::string>* (*)();
// The callback object of the last player made, for a test to call as the library would.
using FakeQLPlayerCallbackFunction = TAMLORN_QL::ZAvizOZIdezirCallback* (*)();
// When set, Seek reports a progress at the place sought from inside the call, on the caller's thread.
using FakeQLPlayerProgressInSeekFunction = void (*)(bool on);
// When set, Stop calls the callback as a library thread still running would: a 2x2 picture, a
// progress and an error 3.
using FakeQLPlayerCallbackInStopFunction = void (*)(bool on);
// When set, the entry answers null.
using FakeQLPlayerRefuseFunction = void (*)(bool on);

// The message library: the texts control was given ("msg|context"), and the text fetch hands over
// next (consumed by the fetch that copies it).
using FakeVEVorUdeJournalFunction = std::vector<std::string>* (*)();
using FakeVEVorUdeStageFunction = void (*)(const char* text);
}
