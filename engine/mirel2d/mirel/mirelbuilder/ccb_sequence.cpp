/*
 * Creates and destroys the timeline objects. Each create() allocates without throwing and passes
 * the result to one shared helper, while setters and destructors swap the held pointers through
 * replaceRetained rather than assigning them directly.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_sequence.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"

namespace mirelbuilder {

using mirel2d::replaceRetained;

namespace {

template <typename T>
T* made() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) T(), [](T*) { return true; });
}

}  // namespace

CCBKeyframe* CCBKeyframe::create() { return made<CCBKeyframe>(); }

// nullptr has no pointee type to deduce from, so the template argument is spelled out.
CCBKeyframe::~CCBKeyframe() { replaceRetained<mirel2d::Ref>(&object, nullptr); }

void CCBKeyframe::setObject(mirel2d::Ref* v) { replaceRetained(&object, v); }

// Unlike made(), this runs init(), which is virtual, so a subclass can report failure.
CCBSequenceProperty* CCBSequenceProperty::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBSequenceProperty(),
                                              [](CCBSequenceProperty* property) { return property->init(); });
}

CCBSequence* CCBSequence::create() { return made<CCBSequence>(); }

CCBSequence::~CCBSequence() {
    replaceRetained<CCBSequenceProperty>(&callbackChannel, nullptr);
    replaceRetained<CCBSequenceProperty>(&soundChannel, nullptr);
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* channel) { replaceRetained(&callbackChannel, channel); }

void CCBSequence::setSoundChannel(CCBSequenceProperty* channel) { replaceRetained(&soundChannel, channel); }

}  // namespace mirelbuilder
