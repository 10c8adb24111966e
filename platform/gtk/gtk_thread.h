#pragma once

#include <chrono>
#include <functional>
#include <string>

// The process's one GTK thread. Every GTK and WebKit call of the program runs on it and on no other
// thread: others hand it work and wait for the answer with a bound. It starts on first use on the
// X display the game window uses, and ends at the process's exit, after its users' windows closed
// (WebKit stays bound to the first thread that ran it, so the thread is never started twice).
namespace gtkhost {

// How long a caller waits for work it handed over, unless it says otherwise.
inline constexpr std::chrono::milliseconds kCallBound{20000};

// Starts the thread when it is not running yet, on the named X display (empty: DISPLAY's); true while
// it runs. A start that failed (no display) is not tried again.
bool EnsureRunning(const std::string& display = {});
bool IsRunning();
// True on the GTK thread itself.
bool IsGtkThread();

// Runs work on the GTK thread and waits for it at most bound: false when the thread is not running,
// is ending, or the bound passed. Work that was late still runs, so it must own what it touches.
// On the GTK thread the work runs at once.
bool Call(std::function<void()> work, std::chrono::milliseconds bound = kCallBound);
// The same without a bound, for a modal dialog that waits for the player.
bool CallUntilDone(std::function<void()> work);
// Hands work over without waiting: false when the thread is not running.
bool Post(std::function<void()> work);

// Work run on the GTK thread when it ends, before its loop does: users close their windows there.
// The id is for RemoveEndHook; 0 when the thread is not running.
int AddEndHook(std::function<void()> hook);
void RemoveEndHook(int id);

// Ends the thread: the end hooks, then the loop, and waits a bound for it. Registered to run at the
// process's exit on the first start; later calls of the functions above then fail.
void Stop();

}  // namespace gtkhost
