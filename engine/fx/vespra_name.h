#pragma once

#include <memory>
#include <string>

namespace Vespra {

class NameImple;

// An interned text: names of equal texts share one object, so they compare by handle.
class Name {
public:
    Name();
    explicit Name(const std::string& text);

    // The pool's text of this name.
    const std::string& Text() const;
    bool operator==(const Name& other) const { return object == other.object; }

private:
    std::shared_ptr<const NameImple> object;
};

}  // namespace Vespra
