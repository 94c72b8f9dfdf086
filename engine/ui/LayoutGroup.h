// Places the element's children in a row (Horizontal), a column (Vertical, top to bottom) or a grid of equal
// cells, inside the element's rectangle less the padding. Children are anchored to the element's top-left
// corner and keep their pivots; an inactive child, or one with ignoreLayout, is left alone. In a row or a
// column a child keeps its own size unless the group controls that axis: the cross axis then fills the inner
// height (width), the main axis shares the inner length equally. A grid sizes every child to cellSize.
// childAlignment places the block of children (and each child across a row or a column) in the free space.
// fitWidth/fitHeight resize the element itself to what the children need (a scroll content growing with its
// pages). Children are placed by the group: moving their Transform has no lasting effect.
// The UI pass calls Arrange before the children are placed (UILayout).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

#include <glm/glm.hpp>

namespace engine {

class UIRect;

class LayoutGroup : public Component {
public:
    enum class Kind { Horizontal, Vertical, Grid };
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0.0f; // canvas units
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Kind kind = Kind::Vertical;
    Padding padding;
    float spacing = 0.0f; // canvas units between children of a row or a column
    Alignment childAlignment = Alignment::TopLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    glm::vec2 cellSize{100.0f};                   // grid
    glm::vec2 gridSpacing{0.0f};                  // grid: between columns, between rows
    Corner startCorner = Corner::UpperLeft;       // grid: where the first cell sits
    Axis startAxis = Axis::Horizontal;            // grid: fill rows first (Horizontal) or columns first
    Constraint constraint = Constraint::Flexible; // grid: as many columns (rows) as fit, or a fixed count
    int constraintCount = 2;
    bool fitWidth = false;
    bool fitHeight = false;

    // The size the children need, padding included. A child's size is its sizeDelta (its own fitted size when
    // it is a fitting group itself).
    glm::vec2 PreferredSize() const;
    // Sets the anchors, positions and (where controlled) sizes of the children from `self`'s last placement.
    void Arrange(UIRect& self) const;

private:
    struct Grid {
        int columns = 1;
        int rows = 1;
    };
    Grid GridShape(int count, glm::vec2 inner) const;
};

} // namespace engine
