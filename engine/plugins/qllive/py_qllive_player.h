#pragma once

// The script type qllive.player: each object owns one live-stream player (a heap-held shared pointer
// to it), the seven script callbacks its events reach, and the data-provider object its first
// successful fetch_data_provider made. Objects are filed by their player's instance id, without a
// reference, for the event delivery to find them; one that goes, or is made again, leaves the file.
// Main thread, interpreter lock held.

#include <Python.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zubo::qllive {

class QLLivePlayerWin32;

enum class PlayerCallback : size_t {
    kGetVbrList,
    kError,
    kVideoReady,
    kVideoComplete,
    kReportStat,
    kSeekComplete,
    kFreeFlow,
    kCount,
};

struct PlayerObject {
    PyObject_HEAD std::shared_ptr<QLLivePlayerWin32>* holder;
    PyObject* callbacks[static_cast<size_t>(PlayerCallback::kCount)];
    PyObject* provider;
};

// The type, readied on the first call; null with the script exception set.
PyTypeObject* ReadyPlayerType();

// The object of the player with that instance id (borrowed), or null.
PlayerObject* FindPlayer(int32_t instanceId);

// Empties the file of players and hands back a new reference to each object that was in it, in the
// order of their ids.
std::vector<PyObject*> TakePlayers();

// Drops the object's provider object and its callbacks.
void DropProviderAndCallbacks(PlayerObject* player);

}  // namespace zubo::qllive
