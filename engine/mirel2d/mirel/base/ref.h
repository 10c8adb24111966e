#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/utils/watcher_object.h"

namespace mirel2d {

// The root of every toolkit object shared by pointer. It carries an intrusive count (1 at birth,
// owned by the creator), a process-unique id, and the link to its one script-side wrapper, which
// the bindings write and the object never owns. Whoever keeps a pointer beyond the current call
// retains it; autorelease hands the creator's reference to the current pool.
// UI thread only: the count, the id counter and the pools are plain words.
class Ref : public zubo::WatcherObject {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    virtual void retain();
    // Destroys the object when the count reaches 0.
    virtual void release();
    virtual ~Ref();
    // The bytes of the object's own instance, plus buffers a class owns.
    virtual size_t GetMemSize() const;

    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount; }
    uint32_t getObjectId() const { return objectId; }

    // Nonzero: a script engine holds the object by this reference number.
    int32_t getScriptReference() const { return scriptReference; }
    void setScriptReference(int32_t reference) { scriptReference = reference; }
    void* getScriptObject() const { return scriptObject; }
    void setScriptObject(void* object) { scriptObject = object; }
    void* getScriptWrapper() const { return scriptWrapper; }
    void setScriptWrapper(void* wrapper) { scriptWrapper = wrapper; }

    // No registry of live objects is kept: both answer 0.
    static size_t GetAllMemSize() { return 0; }
    static size_t getRefNum() { return 0; }

protected:
    Ref();

private:
    uint32_t referenceCount;
    uint32_t objectId;
    int32_t scriptReference = 0;
    void* scriptObject = nullptr;
    void* scriptWrapper = nullptr;
};

}  // namespace mirel2d
