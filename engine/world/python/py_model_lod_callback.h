#pragma once

#include <cstdint>

#include "engine/utils/block_pool.h"
#include "engine/world/model_objects/model_lod.h"

typedef struct _object PyObject;

namespace zubo::world {

// A script callable a model calls with its new level of detail: once per change of level (the first
// report always counts), with one reused one-item argument tuple. A failing call prints the script
// error and the callback stays. The callbacks come from one process-wide pool of 64-block pages that
// takes and gives back under its own lock; Release drops the references (under the interpreter lock)
// and gives the block back, refusing a damaged one ("Fatal Error! invalid memory!").
class PyModelLODCallback final : public IModelLODCallback {
public:
    static constexpr uint32_t kBlocksPerPage = 64;
    using Pool = BlockPool<PyModelLODCallback, kBlocksPerPage, alignof(void*)>;

    // A new reference to the callable is taken; null when the pool or the tuple cannot be had.
    static PyModelLODCallback* Make(PyObject* callable);
    static Pool& GetPool();

    PyModelLODCallback() = default;
    PyModelLODCallback(const PyModelLODCallback&) = delete;
    PyModelLODCallback& operator=(const PyModelLODCallback&) = delete;

    void Release() override;
    void OnLodChanged(int32_t level) override;
    int32_t GetLastLevel() const { return lastLevel; }

private:
    PyObject* callable = nullptr;
    PyObject* arguments = nullptr;
    int32_t lastLevel = -1;
};

}  // namespace zubo::world
