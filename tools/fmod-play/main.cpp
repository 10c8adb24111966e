// fmod-play PROJECT EVENT [SECONDS]: loads the project, plays the event (its path inside the project,
// "group/event") at the listener, and returns once it ended or the seconds (10 by default) passed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/event/fmod_event_system.h"

namespace {

constexpr int kChannels = 32;
constexpr double kDefaultSeconds = 10.0;

// Returns the exit code 1, so that a caller can report and leave in one statement; wrong usage
// exits with 2 instead.
int Fail(const char* what, FMOD_RESULT result) {
    std::fprintf(stderr, "fmod-play: %s: (%d) %s\n", what, result, FMOD_ErrorString(result));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: fmod-play PROJECT EVENT [SECONDS]\n");
        return 2;
    }
    // Fractions are accepted, so 2.5 plays for at most two and a half seconds.
    const double seconds = argc == 4 ? std::atof(argv[3]) : kDefaultSeconds;
    FMOD::EventSystem* events = nullptr;
    FMOD::EventSystem_Create(&events);
    FMOD_RESULT result = events->init(kChannels, FMOD_INIT_NORMAL, nullptr);
    if (result != FMOD_OK)
        return Fail("init", result);
    FMOD::EventProject* project = nullptr;
    result = events->load(argv[1], nullptr, &project);
    if (result != FMOD_OK) {
        events->release();
        return Fail(argv[1], result);
    }
    FMOD::Event* event = nullptr;
    // Start is tried only when the lookup succeeded, since event is still null otherwise. Either
    // error is reported under the event's path.
    result = project->getEvent(argv[2], FMOD_EVENT_DEFAULT, &event);
    if (result == FMOD_OK)
        result = event->start();
    if (result != FMOD_OK) {
        events->release();
        return Fail(argv[2], result);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Starts as playing so that the loop is entered before the first getState. The state is a set
    // of flags, hence the test by mask and not by equality.
    FMOD_EVENT_STATE state = FMOD_EVENT_STATE_PLAYING;
    while (std::chrono::steady_clock::now() < end && (state & FMOD_EVENT_STATE_PLAYING) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // FMOD's event system advances only through regular update calls, and the state is read
        // after one so that the loop sees an ended event in the same pass.
        events->update();
        event->getState(&state);
    }
    events->release();
    return 0;
}
