/*
 * Records an audio file path and a loop flag taken from a scene entry or set directly. The entry's
 * class name chooses between background music and an effect, and both preload methods do no more
 * than store the path and clear the flag. Creating the component also gives it its default name,
 * which an entry may replace.
 */
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_entry.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_record.h"

namespace mirelstudio {

namespace {

constexpr int kAudioFileData = 4;
constexpr int kAudioLoop = 5;

// Layout files make their audio components by this name before any scene file is read.
const mirel2d::ObjectFactory::TInfo kRegistration("ComAudio", &ComAudio::createInstance);

}  // namespace

ComAudio::ComAudio() { setName(COMPONENT_NAME); }

ComAudio* ComAudio::create() {
    return mirel2d::autoreleasedIfInitialised(new ComAudio(), [](ComAudio* made) { return made->init(); });
}

mirel2d::Ref* ComAudio::createInstance() { return create(); }

void ComAudio::preloadBackgroundMusic(const char* file) {
    setFile(file);
    setLoop(false);
}

void ComAudio::preloadEffect(const char* file) {
    setFile(file);
    setLoop(false);
}

bool ComAudio::serialize(void* data) {
    if (data == nullptr) {
        return false;
    }
    const auto& record = *static_cast<const ComponentRecord*>(data);
    const ComponentEntry entry = ComponentEntry::read(record, kAudioFileData);
    if (!entry.hasClassName || !entry.hasFileData || !entry.hasPath || entry.resourceType != 0) {
        return false;
    }
    if (entry.hasName) {
        setName(entry.name);
    }
    const bool loopFlag = ComponentEntry::integer(record, "loop", kAudioLoop, 0) != 0;
    const std::string path = fullPathOf(record, entry.path);
    if (entry.className == "CCBackgroundAudio") {
        preloadBackgroundMusic(path.c_str());
        // The flag must be set after the preload call, which resets it to false; in the opposite
        // order a looping track would lose its setting.
        setLoop(loopFlag);
        return true;
    }
    if (entry.className == COMPONENT_NAME) {
        preloadEffect(path.c_str());
        return true;
    }
    // Another class name is refused, though the entry's component name has already been applied by
    // then.
    return false;
}

}  // namespace mirelstudio
