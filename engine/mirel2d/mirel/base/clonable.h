#pragma once

namespace mirel2d {

// What can copy itself with its creation parameters.
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

}  // namespace mirel2d
