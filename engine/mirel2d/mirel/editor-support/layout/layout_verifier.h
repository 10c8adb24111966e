#pragma once

#include <cstddef>

namespace mirelstudio::csb {

struct LayoutRoot;

// The root table of a layout file's bytes, or null when they are not a whole layout: every table,
// vector and string within the buffer, every entry's options table checked as its kind's own, and
// no more tables than the buffer's size can hold (so a buffer whose entries share children cannot
// make the walk grow beyond its size).
const LayoutRoot* verifiedLayoutRoot(const unsigned char* bytes, size_t size);

}  // namespace mirelstudio::csb
