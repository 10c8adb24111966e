// The rows of the editor-document reader: the reader itself, the animation manager of a read
// document, and the sequence, channel and keyframe records of its animations. Scripts are never
// the reader's assigner, resolver or listener; what a script-controlled document names comes back
// as node lists, and the value lists (names, events, values) have no script form (None).
#include <Python.h>

#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/extension/control.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_animation_manager.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_sequence.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/pymirel/ccext/ccext_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Node;
using mirel2d::Ref;
using mirel2d::Size;
using mirel2d::extension::Control;
using mirelbuilder::CCBAnimationManager;
using mirelbuilder::CCBKeyframe;
using mirelbuilder::CCBReader;
using mirelbuilder::CCBSequence;
using mirelbuilder::CCBSequenceProperty;

// Stands in for a constructor: the reader uses the shared loader library, and autorelease hands
// the reference from `new` to the pool. Callers therefore must not release it, and have to retain
// it to keep it beyond the pool's next drain.
CCBReader* NewReader() {
    auto* reader = new CCBReader(mirelbuilder::NodeLoaderLibrary::getInstance());
    reader->autorelease();
    return reader;
}

// A script's read at the cursor: one that fails (past the end, or with nothing loaded) answers
// the empty value and leaves the cursor and the reader's state as they were.
template <typename R, typename... A>
struct Bounded {
    // The read to guard is a template argument, so each use is an ordinary function with the
    // reader as its first parameter, a shape pymirel_method takes just as it takes a member
    // function.
    template <R (CCBReader::*Read)(A...)>
    static R Call(CCBReader& reader, A... arguments) {
        // The whole cursor is copied, its failed flag included, so a failed read can be undone
        // completely.
        CCBReader::Cursor before = reader.getCursor();
        CCBReader::Cursor clean = before;
        // The flag is cleared for the attempt because hasFailed is asked afterwards: a flag left
        // by an earlier read would make a good read look failed.
        clean.failed = false;
        reader.setCursor(clean);
        R value = (reader.*Read)(arguments...);
        // If a read starts at byte 10 and runs out at byte 12, the cursor goes back to 10 and the
        // flag to what it was. The script gets R{}: 0 for a number, false for a bool, an empty
        // string for text.
        if (reader.hasFailed()) {
            reader.setCursor(before);
            return R{};
        }
        // On success the cursor stays where the read left it, and the failed flag stays clear even
        // if it was set before the call.
        return value;
    }
};

// Names a script-made node may be freed with: the manager holds what a script gives it.
void AddDocumentCallbackNode(CCBAnimationManager& manager, Node* node) {
    // Held first, so the node is already kept when it enters the manager's list. Binding the
    // manager's own method in the row instead would skip the hold.
    manager.holdNode(node);
    manager.addDocumentCallbackNode(node);
}

// The same hold, then add, for the outlet list.
void AddDocumentOutletNode(CCBAnimationManager& manager, Node* node) {
    manager.holdNode(node);
    manager.addDocumentOutletNode(node);
}

// The root is held like the listed nodes, because a script may drop its own reference right after
// this call.
void SetRootNode(CCBAnimationManager& manager, Node* node) {
    manager.holdNode(node);
    manager.setRootNode(node);
}

// Goes through the helper above rather than a method of the reader, so a node given by way of the
// reader is held by the animation manager just as one given to the manager directly.
void ReaderAddDocumentCallbackNode(CCBReader& reader, Node* node) {
    AddDocumentCallbackNode(*reader.getAnimationManager(), node);
}

// Control events cross as the controls' event type, whose name a refusal gives.
void AddOwnerEvents(CCBReader& reader, Control::EventType events) {
    // The parameter is the enum so that the argument conversion checks for that type; the reader
    // itself takes a plain 32-bit integer, hence the cast.
    reader.addOwnerCallbackControlEvents(static_cast<int32_t>(events));
}

void AddReaderDocumentEvents(CCBReader& reader, Control::EventType events) {
    reader.addDocumentCallbackControlEvents(static_cast<int32_t>(events));
}

// Same conversion for the manager, so both rows named addDocumentCallbackControlEvents, on the
// reader and on the manager, accept the same script type.
void AddManagerDocumentEvents(CCBAnimationManager& manager, Control::EventType events) {
    manager.addDocumentCallbackControlEvents(static_cast<int32_t>(events));
}

// Spells a pointer to a reader method by result and arguments. An overloaded name cannot be used
// as a template argument by itself, so the constants below cast it to one exact form.
template <typename Result, typename... Args>
using ReaderForm = Result (CCBReader::*)(Args...);

// Three forms of one method: file alone, file with owner, file with owner and parent size.
// FILE_FORMS joins them into a single script method, so a call with just a file name passes over
// the owner form and lands on this one.
constexpr auto kReadFile = static_cast<ReaderForm<Node*, const char*>>(&CCBReader::readNodeGraphFromFile);
constexpr auto kReadFileOwned = static_cast<ReaderForm<Node*, const char*, Ref*>>(&CCBReader::readNodeGraphFromFile);
constexpr auto kReadFileSized =
    static_cast<ReaderForm<Node*, const char*, Ref*, const Size&>>(&CCBReader::readNodeGraphFromFile);
// The scene forms mirror the node forms above, argument for argument, and differ in returning a
// Scene; both sets go through FILE_FORMS in the same order.
constexpr auto kSceneFile =
    static_cast<ReaderForm<mirel2d::Scene*, const char*>>(&CCBReader::createSceneWithNodeGraphFromFile);
constexpr auto kSceneFileOwned =
    static_cast<ReaderForm<mirel2d::Scene*, const char*, Ref*>>(&CCBReader::createSceneWithNodeGraphFromFile);
constexpr auto kSceneFileSized = static_cast<ReaderForm<mirel2d::Scene*, const char*, Ref*, const Size&>>(
    &CCBReader::createSceneWithNodeGraphFromFile);
// Fixes the non-const form, which returns the property's own list by reference.
constexpr auto kKeyframes =
    static_cast<mirel2d::Vector<CCBKeyframe*>& (CCBSequenceProperty::*)()>(&CCBSequenceProperty::getKeyframes);

// Builds the wrapper's name as one string literal: WRAPPER(CCBReader, readInt) gives
// `pymirel_mirel2d_extension_CCBReader_readInt`. The prefix is the same for the types in this file
// although their C++ namespace is mirelbuilder.
#define WRAPPER(T, NAME) "pymirel_mirel2d_extension_" #T "_" #NAME
// One instance method: script name, wrapped function, false for not static. It has to stay below
// Bounded, whose template parameter is also called R and is followed there by a parenthesis, which
// this macro would take for a call of itself.
#define R(T, NAME, FN)                                            \
    Row {                                                         \
#NAME, &pymirel_method < WRAPPER(T, NAME), FN>, false, {} \
    }
// The static counterpart: the flag is true and the wrapper's name gets a suffix, so create becomes
// `pymirel_mirel2d_extension_CCBReader_create_static`.
#define RS(T, NAME, FN)                                                    \
    Row {                                                                  \
#NAME, &pymirel_method < WRAPPER(T, NAME) "_static", FN>, true, {} \
    }
// A file name, then an owner, then a parent size, in the order tried.
#define FILE_FORMS(NAME, OWNED, ALONE, SIZED)                                                                        \
    Row {                                                                                                            \
#NAME, &pymirel_dispatcher < WRAPPER(CCBReader, NAME), &pymirel_overload < WRAPPER(CCBReader, NAME), OWNED>, \
            &pymirel_overload < WRAPPER(CCBReader, NAME), ALONE>, &pymirel_overload < WRAPPER(CCBReader, NAME),      \
            SIZED>>, false, {}                                                                                       \
    }

// Reads at the cursor go through Bounded; the others bind the reader's method or a helper above. A
// Bounded with two template arguments stands in its own parentheses, because the preprocessor
// would otherwise split the row at that comma. The script names getActionManager and
// setActionManager are written out as full rows, since they call getAnimationManager and
// setAnimationManager and R would give both sides one name.
const Row kCcbReaderRows[] = {
    R(CCBReader, addDocumentCallbackControlEvents, &AddReaderDocumentEvents),
    R(CCBReader, addDocumentCallbackName, &CCBReader::addDocumentCallbackName),
    R(CCBReader, addDocumentCallbackNode, &ReaderAddDocumentCallbackNode),
    R(CCBReader, addOwnerCallbackControlEvents, &AddOwnerEvents),
    R(CCBReader, addOwnerCallbackName, &CCBReader::addOwnerCallbackName),
    R(CCBReader, addOwnerCallbackNode, &CCBReader::addOwnerCallbackNode),
    R(CCBReader, addOwnerOutletName, &CCBReader::addOwnerOutletName),
    R(CCBReader, addOwnerOutletNode, &CCBReader::addOwnerOutletNode),
    RS(CCBReader, create, &NewReader),
    FILE_FORMS(createSceneWithNodeGraphFromFile, kSceneFileOwned, kSceneFile, kSceneFileSized),
    RS(CCBReader, deletePathExtension, &CCBReader::deletePathExtension),
    RS(CCBReader, endsWith, &CCBReader::endsWith),
    Row{"getActionManager",
        &pymirel_method<WRAPPER(CCBReader, getAnimationManager), &CCBReader::getAnimationManager>,
        false,
        {}},
    R(CCBReader, getAnimationManagersForNodes, &CCBReader::getAnimationManagersForNodes),
    R(CCBReader, getCCBRootPath, &CCBReader::getCCBRootPath),
    R(CCBReader, getNodesWithAnimationManagers, &CCBReader::getNodesWithAnimationManagers),
    R(CCBReader, getOwner, &CCBReader::getOwner),
    R(CCBReader, getOwnerCallbackControlEvents, &CCBReader::getOwnerCallbackControlEvents),
    R(CCBReader, getOwnerCallbackNames, &CCBReader::getOwnerCallbackNames),
    R(CCBReader, getOwnerCallbackNodes, &CCBReader::getOwnerCallbackNodes),
    R(CCBReader, getOwnerOutletNames, &CCBReader::getOwnerOutletNames),
    R(CCBReader, getOwnerOutletNodes, &CCBReader::getOwnerOutletNodes),
    RS(CCBReader, getResolutionScale, &CCBReader::getResolutionScale),
    RS(CCBReader, lastPathComponent, &CCBReader::lastPathComponent),
    R(CCBReader, readBool, &Bounded<bool>::Call<&CCBReader::readBool>),
    R(CCBReader, readByte, &Bounded<uint8_t>::Call<&CCBReader::readByte>),
    R(CCBReader, readCachedString, &Bounded<std::string>::Call<&CCBReader::readCachedString>),
    R(CCBReader, readCallbackKeyframesForSeq,
      (&Bounded<bool, CCBSequence*>::Call<&CCBReader::readCallbackKeyframesForSeq>)),
    R(CCBReader, readFloat, &Bounded<float>::Call<&CCBReader::readFloat>),
    R(CCBReader, readInt, (&Bounded<int32_t, bool>::Call<&CCBReader::readInt>)),
    FILE_FORMS(readNodeGraphFromFile, kReadFileOwned, kReadFile, kReadFileSized),
    R(CCBReader, readSoundKeyframesForSeq, (&Bounded<bool, CCBSequence*>::Call<&CCBReader::readSoundKeyframesForSeq>)),
    R(CCBReader, readUTF8, &Bounded<std::string>::Call<&CCBReader::readUTF8>),
    Row{"setActionManager",
        &pymirel_method<WRAPPER(CCBReader, setAnimationManager), &CCBReader::setAnimationManager>,
        false,
        {}},
    R(CCBReader, setCCBRootPath, &CCBReader::setCCBRootPath),
    RS(CCBReader, setResolutionScale, &CCBReader::setResolutionScale),
    RS(CCBReader, toLowerCase, &CCBReader::toLowerCase),
};

// Fixes the class, so a row needs the script name and the function; the two differ where a helper
// takes the place of the method.
#define M(NAME, FN) R(CCBAnimationManager, NAME, FN)

// addDocumentCallbackNode, addDocumentOutletNode and setRootNode use the holding helpers above,
// and addDocumentCallbackControlEvents the one that casts the enum. Replacing them with the
// manager's methods of the same names would still look right here but lose the hold or the type
// check.
const Row kCcbManagerRows[] = {
    M(actionForCallbackChannel, &CCBAnimationManager::actionForCallbackChannel),
    M(actionForSoundChannel, &CCBAnimationManager::actionForSoundChannel),
    M(addDocumentCallbackControlEvents, &AddManagerDocumentEvents),
    M(addDocumentCallbackName, &CCBAnimationManager::addDocumentCallbackName),
    M(addDocumentCallbackNode, &AddDocumentCallbackNode),
    M(addDocumentOutletName, &CCBAnimationManager::addDocumentOutletName),
    M(addDocumentOutletNode, &AddDocumentOutletNode),
    M(debug, &CCBAnimationManager::debug),
    M(getAutoPlaySequenceId, &CCBAnimationManager::getAutoPlaySequenceId),
    M(getContainerSize, &CCBAnimationManager::getContainerSize),
    M(getDocumentCallbackControlEvents, &CCBAnimationManager::getDocumentCallbackControlEvents),
    M(getDocumentCallbackNames, &CCBAnimationManager::getDocumentCallbackNames),
    M(getDocumentCallbackNodes, &CCBAnimationManager::getDocumentCallbackNodes),
    M(getDocumentControllerName, &CCBAnimationManager::getDocumentControllerName),
    M(getDocumentOutletNames, &CCBAnimationManager::getDocumentOutletNames),
    M(getDocumentOutletNodes, &CCBAnimationManager::getDocumentOutletNodes),
    M(getKeyframeCallbacks, &CCBAnimationManager::getKeyframeCallbacks),
    M(getLastCompletedSequenceName, &CCBAnimationManager::getLastCompletedSequenceName),
    M(getRootContainerSize, &CCBAnimationManager::getRootContainerSize),
    M(getRootNode, &CCBAnimationManager::getRootNode),
    M(getRunningSequenceName, &CCBAnimationManager::getRunningSequenceName),
    M(getSequenceDuration, &CCBAnimationManager::getSequenceDuration),
    M(getSequenceId, &CCBAnimationManager::getSequenceId),
    M(getSequences, &CCBAnimationManager::getSequences),
    M(init, &CCBAnimationManager::init),
    M(moveAnimationsFromNode, &CCBAnimationManager::moveAnimationsFromNode),
    M(runAnimationsForSequenceIdTweenDuration, &CCBAnimationManager::runAnimationsForSequenceIdTweenDuration),
    M(runAnimationsForSequenceNamed, &CCBAnimationManager::runAnimationsForSequenceNamed),
    M(runAnimationsForSequenceNamedTweenDuration, &CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration),
    M(setAutoPlaySequenceId, &CCBAnimationManager::setAutoPlaySequenceId),
    M(setBaseValue, &CCBAnimationManager::setBaseValue),
    M(setDocumentControllerName, &CCBAnimationManager::setDocumentControllerName),
    M(setObject, &CCBAnimationManager::setObject),
    M(setRootContainerSize, &CCBAnimationManager::setRootContainerSize),
    M(setRootNode, &SetRootNode),
    M(setSequences, &CCBAnimationManager::setSequences),
};

#undef M
// The name serves as script name and as method name at once, so this suits methods that are not
// overloaded and need no helper.
#define S(NAME) R(CCBSequence, NAME, &CCBSequence::NAME)

// Getter and setter for six values of a sequence: its two channels, chained sequence, duration,
// name and id.
const Row kCcbSequenceRows[] = {
    S(getCallbackChannel), S(getChainedSequenceId), S(getDuration), S(getName), S(getSequenceId), S(getSoundChannel),
    S(setCallbackChannel), S(setChainedSequenceId), S(setDuration), S(setName), S(setSequenceId), S(setSoundChannel),
};

#undef S

// getKeyframes goes through the cast constant kKeyframes; the other rows bind the property's
// methods as they are.
const Row kCcbPropertyRows[] = {
    R(CCBSequenceProperty, getKeyframes, kKeyframes),
    R(CCBSequenceProperty, getName, &CCBSequenceProperty::getName),
    R(CCBSequenceProperty, getType, &CCBSequenceProperty::getType),
    R(CCBSequenceProperty, init, &CCBSequenceProperty::init),
    R(CCBSequenceProperty, setName, &CCBSequenceProperty::setName),
    R(CCBSequenceProperty, setType, &CCBSequenceProperty::setType),
};

// Same pattern as S above, for the keyframe class.
#define K(NAME) R(CCBKeyframe, NAME, &CCBKeyframe::NAME)

// Five values, each with a getter and a setter; adding one means adding both rows if scripts are
// to write it.
const Row kCcbKeyframeRows[] = {
    K(getEasingOpt), K(getEasingType), K(getObject), K(getTime), K(getValue),
    K(setEasingOpt), K(setEasingType), K(setObject), K(setTime), K(setValue),
};

#undef K
#undef FILE_FORMS
#undef RS
#undef R
#undef WRAPPER

// Joins a type name to its rows. The module looks types up here by that name, so it must match
// kCcextTypes letter for letter. The loaders in that list have no entry in this table.
const CcTypeMethods kCcbReaderTypes[] = {
    {"CCBReader", kCcbReaderRows, nullptr},     {"CCBAnimationManager", kCcbManagerRows, nullptr},
    {"CCBSequence", kCcbSequenceRows, nullptr}, {"CCBSequenceProperty", kCcbPropertyRows, nullptr},
    {"CCBKeyframe", kCcbKeyframeRows, nullptr},
};

}  // namespace

// A view of a static table: it stays valid for the life of the program, and the caller frees
// nothing.
std::span<const CcTypeMethods> ReaderMethods() { return kCcbReaderTypes; }

}  // namespace zubo::pymirel
