#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace zubo::common {
class IEvent;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::game {

class IEventQuery;

// The game's event queue: registered events by id, the run list of the current frame and the
// run-once events that have run and wait to be destroyed. Used on the game thread only.
class EventQueue {
public:
    EventQueue() = default;
    // Destroys whatever is still queued, without logging.
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Registers the event under a new id; an event that already has an id is refused.
    void PostEvent(common::IEvent* event);
    // Takes the event out of the queue and destroys it; nothing for an unregistered event.
    void RemoveEvent(common::IEvent* event);
    void RemoveEventById(uint32_t id);
    void RemoveAllEvents();
    // Nothing while the game is shutting down.
    void RemoveEventsFor(const void* object);
    common::IEvent* FindEvent(const void* key);
    common::IEvent* GetEventById(uint32_t id);
    void QueryEvents(const void* object, IEventQuery* query);
    // Writes an "Events" child under the node.
    void DumpEvents(utils::IXmlDoc* node);
    // Runs the ready events; once per logic frame. A call from inside a running event does nothing.
    void ProcessEvents();
    // Destroys everything still queued, warning about each event still registered.
    void Shutdown();

    void SetShuttingDown(bool shuttingDown) { this->shuttingDown = shuttingDown; }
    // Ids continue after the given one.
    void SetLastId(uint32_t id) { lastId = id; }
    size_t GetEventCount() const { return registered.size(); }

private:
    uint32_t NextFreeId();
    bool IsInUse(uint32_t id) const;
    void TakeOutOfLists(common::IEvent* event);
    // Takes the event out of the map and both lists, starts its release and destroys it.
    void Remove(common::IEvent* event);
    common::IEvent* FirstEventFor(const void* object) const;
    void DestroyAll(bool warn);
    // An event removed while it runs is destroyed when its Execute returns.
    void DestroyOrDefer(common::IEvent* event);

    std::map<uint32_t, common::IEvent*> registered;
    std::deque<common::IEvent*> runList;
    std::vector<common::IEvent*> retireList;
    uint32_t lastId = 0;
    bool shuttingDown = false;
    bool processing = false;
    common::IEvent* executing = nullptr;
    bool destroyExecuting = false;
};

}  // namespace zubo::game
