/*
 * Stores animation timelines as plain reference-counted data: a sequence points to two channel
 * properties, and a property holds a list of keyframes. Nothing here plays or interpolates;
 * objects start with the defaults below and are filled field by field through the setters after
 * create(). The raw object and channel pointers are replaced through setters defined in the .cpp
 * and released by the destructors, while strings, values and keyframe lists are cleaned up by
 * their own destructors.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"

namespace mirelbuilder {

// One point of a property's timeline: its time, value (or object, a sprite frame) and the easing of
// the segment that starts here.
class CCBKeyframe : public mirel2d::Ref {
public:
    // Only the first value is written out and the rest count up from it, so LINEAR is 1, CUBIC_IN
    // is 2 and BACK_INOUT is 13. An entry inserted in the middle renumbers those after it.
    enum class EasingType : int32_t {
        INSTANT = 0,
        LINEAR,
        CUBIC_IN,
        CUBIC_OUT,
        CUBIC_INOUT,
        ELASTIC_IN,
        ELASTIC_OUT,
        ELASTIC_INOUT,
        BOUNCE_IN,
        BOUNCE_OUT,
        BOUNCE_INOUT,
        BACK_IN,
        BACK_OUT,
        BACK_INOUT,
    };

    static CCBKeyframe* create();
    ~CCBKeyframe() override;
    size_t GetMemSize() const override { return sizeof(CCBKeyframe); }

    const mirel2d::Value& getValue() const { return value; }
    void setValue(const mirel2d::Value& v) { value = v; }
    mirel2d::Ref* getObject() const { return object; }
    void setObject(mirel2d::Ref* v);
    float getTime() const { return time; }
    void setTime(float v) { time = v; }
    EasingType getEasingType() const { return easingType; }
    void setEasingType(EasingType v) { easingType = v; }
    float getEasingOpt() const { return easingOpt; }
    void setEasingOpt(float v) { easingOpt = v; }

private:
    mirel2d::Value value;
    // Null or a held reference; change it through setObject() so that the old one is let go.
    mirel2d::Ref* object = nullptr;
    float time = 0.0f;
    EasingType easingType = EasingType::INSTANT;
    float easingOpt = 0.0f;
};

// The keyframes of one animated property (or of a sequence's callback or sound channel).
class CCBSequenceProperty : public mirel2d::Ref {
public:
    static CCBSequenceProperty* create();
    size_t GetMemSize() const override { return sizeof(CCBSequenceProperty); }
    virtual bool init() { return true; }

    const char* getName() const { return name.c_str(); }
    // Copies the text, so v need not outlive the call, but it must not be null. A pointer taken
    // earlier from getName() must not be used after this.
    void setName(const char* v) { name = v; }
    int32_t getType() const { return type; }
    void setType(int32_t v) { type = v; }
    mirel2d::Vector<CCBKeyframe*>& getKeyframes() { return keyframes; }
    const mirel2d::Vector<CCBKeyframe*>& getKeyframes() const { return keyframes; }

private:
    std::string name;
    int32_t type = 0;
    mirel2d::Vector<CCBKeyframe*> keyframes;
};

// A named timeline of a document, with its callback and sound channels.
class CCBSequence : public mirel2d::Ref {
public:
    static CCBSequence* create();
    ~CCBSequence() override;
    size_t GetMemSize() const override { return sizeof(CCBSequence); }

    float getDuration() const { return duration; }
    void setDuration(float v) { duration = v; }
    const char* getName() const { return name.c_str(); }
    void setName(const char* v) { name = v; }
    int32_t getSequenceId() const { return sequenceId; }
    void setSequenceId(int32_t v) { sequenceId = v; }
    int32_t getChainedSequenceId() const { return chainedSequenceId; }
    void setChainedSequenceId(int32_t v) { chainedSequenceId = v; }
    CCBSequenceProperty* getCallbackChannel() const { return callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel);
    CCBSequenceProperty* getSoundChannel() const { return soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel);

private:
    float duration = 0.0f;
    std::string name;
    int32_t sequenceId = 0;
    // Differs from the 0 a new sequence has as its own id, so an unset chain does not match a
    // default sequence.
    int32_t chainedSequenceId = -1;
    // Both channels are null until set, so users of the getters have to allow for null.
    CCBSequenceProperty* callbackChannel = nullptr;
    CCBSequenceProperty* soundChannel = nullptr;
};

}  // namespace mirelbuilder
