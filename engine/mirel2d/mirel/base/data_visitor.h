#pragma once

namespace mirel2d {

class __String;

// Walks the toolkit's data objects: each calls the operation of its own type. Override what you
// read; the rest do nothing.
class DataVisitor {
public:
    virtual ~DataVisitor() = default;
    virtual void visit(const __String& text) {}
};

}  // namespace mirel2d
