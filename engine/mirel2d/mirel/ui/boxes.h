#pragma once

#include "engine/mirel2d/mirel/ui/layout.h"

namespace mirel2d::ui {

// A layout fixed to a row.
class HBox : public Layout {
public:
    static HBox* create();
    static HBox* create(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);
    std::string getDescription() const override { return "HBox"; }
};

// A layout fixed to a column.
class VBox : public Layout {
public:
    static VBox* create();
    static VBox* create(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);
    std::string getDescription() const override { return "VBox"; }
};

// A layout fixed to relative placement.
class RelativeBox : public Layout {
public:
    static RelativeBox* create();
    static RelativeBox* create(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);
    std::string getDescription() const override { return "RelativeBox"; }
};

}  // namespace mirel2d::ui
