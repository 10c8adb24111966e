#pragma once

namespace zubo::world {

// A socket as its owners hold it: destroying it releases everything it keeps.
class ISocket {
public:
    virtual ~ISocket() = default;
};

}  // namespace zubo::world
