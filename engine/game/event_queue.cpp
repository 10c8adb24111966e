#include "engine/game/event_queue.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/game/i_event.h"
#include "engine/game/i_event_query.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"

namespace zubo::game {

using common::IEvent;

namespace {

const char* BoolText(bool value) { return value ? "true" : "false"; }

bool IsNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

// Type texts are not always XML names (" AsyncEvent" starts with a blank); an element named
// after one as it is would make the dump unreadable, so the text is trimmed and made a name.
std::string ElementNameFor(const std::string& type) {
    size_t first = type.find_first_not_of(" \t");
    size_t last = type.find_last_not_of(" \t");
    std::string name = first == std::string::npos ? std::string() : type.substr(first, last - first + 1);
    for (char& c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (!IsNameStart(byte) && !(byte >= '0' && byte <= '9') && c != '-' && c != '.')
            c = '_';
    }
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0])))
        name.insert(0, "_");
    return name;
}

const char* NameOf(IEvent* event) {
    const char* name = event->GetName();
    return name != nullptr ? name : "";
}

template <typename List>
void Erase(List& list, IEvent* event) {
    auto found = std::find(list.begin(), list.end(), event);
    if (found != list.end())
        list.erase(found);
}

template <typename List>
IEvent* FindById(const List& list, uint32_t id) {
    for (IEvent* event : list) {
        if (event->GetId() == id)
            return event;
    }
    return nullptr;
}

}  // namespace

EventQueue::~EventQueue() { DestroyAll(false); }

void EventQueue::PostEvent(IEvent* event) {
    if (event == nullptr)
        return;
    // A removed event that is still running keeps no id, yet it is about to be destroyed.
    if (event->GetId() != 0 || (event == executing && destroyExecuting)) {
        common::LogError("Event has already been registered to Event Queue");
        return;
    }
    uint32_t id = NextFreeId();
    event->SetId(id);
    registered.emplace(id, event);
}

uint32_t EventQueue::NextFreeId() {
    // After the counter wraps, ids of long-lived events may still be taken: skip them.
    for (;;) {
        uint32_t id = ++lastId;
        if (lastId == 0xFFFFFFFFu)
            lastId = 0;
        if (id != 0 && !IsInUse(id))
            return id;
    }
}

bool EventQueue::IsInUse(uint32_t id) const {
    return registered.count(id) != 0 || FindById(runList, id) != nullptr || FindById(retireList, id) != nullptr;
}

void EventQueue::TakeOutOfLists(IEvent* event) {
    Erase(runList, event);
    Erase(retireList, event);
}

void EventQueue::DestroyOrDefer(IEvent* event) {
    if (event == executing)
        destroyExecuting = true;
    else
        event->Destroy();
}

void EventQueue::RemoveEvent(IEvent* event) {
    if (event == nullptr || event->GetId() == 0)
        return;
    Remove(event);
}

void EventQueue::Remove(IEvent* event) {
    auto found = registered.find(event->GetId());
    if (found != registered.end() && found->second == event)
        registered.erase(found);
    TakeOutOfLists(event);
    event->BeginRelease();
    event->SetId(0);
    DestroyOrDefer(event);
}

void EventQueue::RemoveEventById(uint32_t id) {
    if (id == 0)
        return;
    auto found = registered.find(id);
    if (found != registered.end()) {
        IEvent* event = found->second;
        registered.erase(found);
        Remove(event);
        return;
    }
    IEvent* event = FindById(runList, id);
    if (event == nullptr)
        event = FindById(retireList, id);
    if (event == nullptr)
        return;
    // A run-once event of this frame sits in both lists; leaving one behind would destroy it twice.
    TakeOutOfLists(event);
    event->SetId(0);
    event->BeginRelease();
    DestroyOrDefer(event);
}

void EventQueue::RemoveAllEvents() {
    while (!registered.empty()) {
        IEvent* event = registered.begin()->second;
        // Erased here as well, so an event whose id was changed behind the queue's back cannot stall this.
        registered.erase(registered.begin());
        Remove(event);
    }
}

void EventQueue::RemoveEventsFor(const void* object) {
    if (shuttingDown)
        return;
    while (IEvent* event = FirstEventFor(object))
        Remove(event);
}

IEvent* EventQueue::FirstEventFor(const void* object) const {
    for (auto& [id, event] : registered) {
        if (event->IsFor(object))
            return event;
    }
    for (IEvent* event : runList) {
        if (event->IsFor(object))
            return event;
    }
    for (IEvent* event : retireList) {
        if (event->IsFor(object))
            return event;
    }
    return nullptr;
}

IEvent* EventQueue::FindEvent(const void* key) {
    for (auto& [id, event] : registered) {
        if (event->Matches(key))
            return event;
    }
    for (IEvent* event : retireList) {
        if (event->Matches(key))
            return event;
    }
    return nullptr;
}

IEvent* EventQueue::GetEventById(uint32_t id) {
    if (id == 0)
        return nullptr;
    auto found = registered.find(id);
    if (found != registered.end())
        return found->second;
    return FindById(retireList, id);
}

void EventQueue::QueryEvents(const void* object, IEventQuery* query) {
    if (query == nullptr)
        return;
    // Walked by key and by index: a visit may take events out of the queue.
    for (auto it = registered.begin(); it != registered.end();) {
        uint32_t id = it->first;
        IEvent* event = it->second;
        if (event->IsFor(object) && !query->Visit(event))
            return;
        it = registered.upper_bound(id);
    }
    for (size_t i = 0; i < runList.size(); ++i) {
        if (runList[i]->IsFor(object))
            query->Visit(runList[i]);
    }
    for (size_t i = 0; i < retireList.size(); ++i) {
        if (retireList[i]->IsFor(object))
            query->Visit(retireList[i]);
    }
}

void EventQueue::DumpEvents(utils::IXmlDoc* node) {
    if (node == nullptr)
        return;
    utils::IXmlDoc* events = node->AddChild("Events");
    if (events == nullptr)
        return;
    std::map<std::string, uint32_t> counts;
    std::string debugInfo;
    char number[16];
    for (auto& [id, event] : registered) {
        const char* type = NameOf(event);
        ++counts[type];
        utils::IXmlDoc* entry = events->AddChild("Event");
        if (entry == nullptr)
            continue;
        std::snprintf(number, sizeof(number), "%" PRIu32, id);
        entry->SetAttrString(nullptr, "id", number);
        entry->SetAttrString(nullptr, "type", type);
        entry->SetAttrString(nullptr, "is_script", BoolText(event->IsScript()));
        entry->SetAttrString(nullptr, "runonce", BoolText(event->IsRunOnce()));
        entry->SetAttrString(nullptr, "releasing", BoolText(event->IsReleasing()));
        event->GetDebugInfo(debugInfo);
        entry->SetAttrString(nullptr, "debuginfo", debugInfo.c_str());
        entry->Release();
    }
    if (utils::IXmlDoc* stats = events->AddChild("Stats")) {
        for (auto& [type, count] : counts) {
            if (utils::IXmlDoc* entry = stats->AddChild(ElementNameFor(type).c_str())) {
                std::snprintf(number, sizeof(number), "%" PRIu32, count);
                entry->SetAttrString(nullptr, "count", number);
                entry->SetAttrString(nullptr, "type", type.c_str());
                entry->Release();
            }
        }
        stats->Release();
    }
    events->Release();
}

void EventQueue::ProcessEvents() {
    // An event that runs the queue from its Execute would empty the run list under the outer pass.
    if (processing)
        return;
    processing = true;
    runList.clear();
    // Walked by key: IsReady and OnRelease may post or remove events.
    for (auto it = registered.begin(); it != registered.end();) {
        uint32_t id = it->first;
        IEvent* event = it->second;
        if (event->IsReady()) {
            auto entry = registered.find(id);
            if (entry != registered.end() && entry->second == event) {
                runList.push_back(event);
                if (event->IsRunOnce()) {
                    registered.erase(entry);
                    event->OnRelease();
                    retireList.push_back(event);
                }
            }
        }
        it = registered.upper_bound(id);
    }
    while (!runList.empty()) {
        IEvent* event = runList.front();
        runList.pop_front();
        if (event->IsReleasing())
            continue;
        executing = event;
        event->Execute();
        executing = nullptr;
        if (destroyExecuting) {
            destroyExecuting = false;
            event->Destroy();
        }
    }
    while (!retireList.empty()) {
        IEvent* event = retireList.back();
        retireList.pop_back();
        event->SetId(0);
        event->Destroy();
    }
    runList.clear();
    processing = false;
}

void EventQueue::Shutdown() { DestroyAll(true); }

void EventQueue::DestroyAll(bool warn) {
    runList.clear();
    std::vector<IEvent*> retiring = std::move(retireList);
    retireList.clear();
    for (IEvent* event : retiring) {
        event->SetId(0);
        event->Destroy();
    }
    // Taken out first, so that destroying an event sees an empty queue.
    std::map<uint32_t, IEvent*> left = std::move(registered);
    registered.clear();
    for (auto& [id, event] : left) {
        if (warn)
            common::LogWarning("Event is not Removed while game ended, type:[%s],  info: [%s]", NameOf(event), "");
        event->SetId(0);
        event->BeginRelease();
        event->Destroy();
    }
}

}  // namespace zubo::game
