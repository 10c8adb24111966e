#include "engine/mirel2d/mirel/base/ref.h"

#include <atomic>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/base/weak_link.h"

namespace mirel2d {
namespace {

// Incremented before it is read: the first object is 1, and ids are never reused. Loader threads
// make objects too (the texture cache's images).
std::atomic<uint32_t> g_lastObjectId{0};

constexpr int32_t kReferenceDroppingKind = 2;

}  // namespace

Ref::Ref() : referenceCount(1), objectId(g_lastObjectId.fetch_add(1, std::memory_order_relaxed) + 1) {}

Ref::~Ref() {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (engine != nullptr) {
        if (scriptReference != 0 || engine->getScriptType() == kReferenceDroppingKind) {
            engine->removeScriptObjectByObject(this);
        }
        // The Python engine only detaches the wrapper, so the second call above is harmless.
        if (engine->getScriptType() == kScriptTypePython) {
            engine->removeScriptObjectByObject(this);
        }
    }
    scriptWrapper = nullptr;
    weak_links::targetGone(this);
}

void Ref::retain() { ++referenceCount; }

void Ref::release() {
    if (--referenceCount == 0) {
        delete this;
    }
}

size_t Ref::GetMemSize() const { return sizeof(Ref); }

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace mirel2d
