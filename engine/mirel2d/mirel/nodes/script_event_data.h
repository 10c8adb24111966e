#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/base/script_engine.h"

// The records layers and menu items hand the script engine with their events.
namespace mirel2d {

class Event;
class Node;
class Touch;
struct Acceleration;

// Touch action codes: 0 began, 1 moved, 2 ended, 3 cancelled.
struct ScriptTouchEventData {
    int32_t actionType;
    Node* node;
    Touch* touch;
    Event* event;
};

struct ScriptTouchesEventData {
    int32_t actionType;
    Node* node;
    const std::vector<Touch*>* touches;
    Event* event;
};

struct ScriptKeypadEventData {
    int32_t keyCode;
    Node* node;
};

struct ScriptAccelerationEventData {
    Node* node;
    Acceleration* acceleration;
};

struct ScriptMenuClickedData {
    Ref* item;
    void* unused;
};

// A named event for one handler; the name is cut to 63 bytes and ended by a zero.
struct ScriptCommonEventData {
    int32_t handler;
    char eventName[64];
    Ref* eventSource;
};
ScriptCommonEventData makeCommonEventData(int32_t handler, const char* name, Ref* source);

// Hands the record to the installed engine; 0 when there is none.
int32_t sendScriptEvent(ScriptEventType type, void* data);

}  // namespace mirel2d
