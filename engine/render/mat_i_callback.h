#pragma once

namespace zubo::render {

// Told when an asynchronous technique rebuild of a material is done. The material owns the
// callback it is given and deletes it after the call (or unused, when it goes first).
class MatICallBack {
public:
    virtual void OnRebuildDone() = 0;
    virtual ~MatICallBack() = default;
};

}  // namespace zubo::render
