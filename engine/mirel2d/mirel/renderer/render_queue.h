#pragma once

#include <cstddef>
#include <vector>

namespace mirel2d {

class RenderCommand;

// The commands of one queue, kept in three runs by the sign of their global Z: below zero, zero
// (NaN too) and above zero. Sorting orders the two signed runs by global Z; the zero run keeps
// the order of arrival.
class RenderQueue {
public:
    void push_back(RenderCommand* command);
    size_t size() const { return negative.size() + zero.size() + positive.size(); }
    bool empty() const { return size() == 0; }
    void sort();
    // The negative run, then the zero run, then the positive one.
    RenderCommand* operator[](size_t index) const;
    void clear();

private:
    std::vector<RenderCommand*> negative;
    std::vector<RenderCommand*> zero;
    std::vector<RenderCommand*> positive;
};

}  // namespace mirel2d
