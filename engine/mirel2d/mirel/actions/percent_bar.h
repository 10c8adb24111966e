#pragma once

namespace mirel2d {

// What the progress actions drive on a loading bar. The bar lives above the actions (it runs
// actions of its own), so they reach it through this.
class PercentBar {
public:
    virtual ~PercentBar() = default;
    virtual float getPercent() const = 0;
    virtual void setPercent(float percent) = 0;
    // The actions take only the toolkit's own bar, not a class derived from it.
    virtual bool isDrivenByProgressActions() const = 0;
};

}  // namespace mirel2d
