#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zubo::world {

struct AnimKeyRequest;

// Process-wide switches of lazy key loading, set by the world module's script functions on the
// main thread.
void EnableAsyncAnimationLoading();
bool IsAsyncAnimationLoading();
// Whether the caller runs where idle keys may be freed: the thread that switched lazy loading on.
bool OnAnimationMainThread();
void SetHighPriorityAnimNames(std::vector<std::string> prefixes);
std::vector<std::string> GetHighPriorityAnimNames();
bool IsHighPriorityAnimName(const char* name);

// The game clock that stamps each use of an animation's keys.
using AnimClock = std::function<double()>;
void SetAnimClock(AnimClock clock);
double AnimClockNow();

// Where asynchronous key requests go; the background key loader registers itself.
using AnimKeyPoster = std::function<void(AnimKeyRequest&&)>;
void SetAnimKeyPoster(AnimKeyPoster poster);
// False when no loader takes requests.
bool PostAnimKeyRequest(AnimKeyRequest&& request);

// Back to the start-up state (lazy loading off, no names, no poster, the steady clock).
void ResetAnimLoading();

}  // namespace zubo::world
