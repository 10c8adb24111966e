/*
 * Gives tests an input layer whose calls can be checked as lines of text. The event handlers go
 * through Note, which appends one line to the caller's journal and returns the single answer held
 * in takes, so one switch decides for all kinds of event. Layers that share a journal show the
 * order in which they were called. Attach leaves no line; it stores the pass-through flag and
 * counts its calls.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/client/interface/i_custom_ui.h"

namespace zubo::game::testing {

// An input layer that notes every call as "<name> <operation>" (the pointer operations with
// " x,y") and answers `takes` to every event; Base is the layer's interface (one that extends
// ICustomUI for a module that is an input layer too).
template <class Base>
class RecordingLayerOf : public Base {
public:
    // The journal is borrowed and written without a null check, so it has to be valid by the first
    // noted call and outlive the last one.
    RecordingLayerOf(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}

    void Update() override { Note("Update"); }
    bool OnKeyUp(int32_t, uint32_t) override { return Note("OnKeyUp"); }
    bool OnKeyDown(int32_t, uint32_t, uint8_t) override { return Note("OnKeyDown"); }
    bool OnData(uint32_t, const void*, size_t) override { return Note("OnData"); }
    bool OnMouseMove(uint32_t, const toolkit::Point&) override { return Note("OnMouseMove"); }
    bool OnMouseClick(int32_t, uint32_t, const toolkit::Point&, int32_t) override { return Note("OnMouseClick"); }
    bool OnMouseDown(int32_t, uint32_t, const toolkit::Point&) override { return Note("OnMouseDown"); }
    bool OnMouseUp(int32_t, uint32_t, const toolkit::Point&) override { return Note("OnMouseUp"); }
    bool OnMouseDrag(int32_t, uint32_t, const toolkit::Point&) override { return Note("OnMouseDrag"); }
    bool OnMouseWheel(uint32_t, const toolkit::Point&, int32_t) override { return Note("OnMouseWheel"); }
    bool OnTouchesBegan(const toolkit::TouchList&, const toolkit::TouchEvent&) override {
        return Note("OnTouchesBegan");
    }
    bool OnTouchesMoved(const toolkit::TouchList&, const toolkit::TouchEvent&) override {
        return Note("OnTouchesMoved");
    }
    bool OnTouchesEnded(const toolkit::TouchList&, const toolkit::TouchEvent&) override {
        return Note("OnTouchesEnded");
    }
    bool OnTouchesCancelled(const toolkit::TouchList&, const toolkit::TouchEvent&) override {
        return Note("OnTouchesCancelled");
    }
    bool OnGestureBegan(const toolkit::GestureEvent&) override { return Note("OnGestureBegan"); }
    bool OnGestureEnded(const toolkit::GestureEvent&) override { return Note("OnGestureEnded"); }
    bool OnGesture(const toolkit::GestureEvent&) override { return Note("OnGesture"); }
    // The two strings join the line unescaped: a layer named "hud" given "a" and "b" notes "hud
    // OnVirtualKeyboardShow a,b".
    bool OnVirtualKeyboardShow(const std::string& first, const std::string& second) override {
        return Note("OnVirtualKeyboardShow " + first + "," + second);
    }
    bool OnVirtualKeyboardHide() override { return Note("OnVirtualKeyboardHide"); }
    bool OnChar(const toolkit::CharEvent&) override { return Note("OnChar"); }
    // Only this handler and OnPointerTaken add the position; the other mouse handlers note the
    // bare operation.
    bool OnMouseDragLost(int32_t, uint32_t, const toolkit::Point& position) override {
        return Note("OnMouseDragLost " + Text(position));
    }
    bool OnTouchesLost(const toolkit::TouchList&, const toolkit::TouchEvent&) override { return Note("OnTouchesLost"); }
    void OnPointerTaken(const toolkit::Point& position) override { Note("OnPointerTaken " + Text(position)); }
    void Attach(bool passing) override {
        passThrough = passing;
        ++attached;
    }
    bool IsPassThrough() const override { return passThrough; }
    // The pointer leads into the layer's own string and is valid only while the layer lives.
    const char* GetName() const override { return name.c_str(); }

    bool takes = false;
    bool passThrough = false;
    int attached = 0;

private:
    static std::string Text(const toolkit::Point& position) {
        return std::to_string(position.x) + "," + std::to_string(position.y);
    }
    // Handlers without a result, such as Update, drop the returned answer.
    bool Note(const std::string& what) {
        journal->push_back(name + " " + what);
        return takes;
    }

    std::string name;
    std::vector<std::string>* journal;
};

using RecordingLayer = RecordingLayerOf<ICustomUI>;

}  // namespace zubo::game::testing
