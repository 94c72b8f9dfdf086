/*
 * Turns a group's settings and its children's sizes into anchors, sizes and positions written to
 * the children's rectangles. PreferredSize measures what the children need, and Arrange places
 * them inside the element's current rectangle; both use the same child filter, so a child that is
 * not placed is not measured either. For grids both take the column and row counts from GridShape,
 * which keeps a fitted size and the later placement in step. Measuring can recurse into nested
 * groups through ChildSize, while Arrange writes to direct children only.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The children a group arranges: active, with a rectangle, not opted out.
template <typename F> void ForEachLaidChild(const SceneObject& object, F&& f) {
    for (SceneObject* child : object.Children()) {
        if (child->IsDestroyed() || !child->ActiveInHierarchy()) continue;
        UIRect* rect = child->GetComponent<UIRect>();
        if (rect && !rect->ignoreLayout) f(*rect);
    }
}

// On an axis where the anchors differ, the rectangle's current size stands in for sizeDelta. A
// child that is itself a fitting group then overrides the axes it fits, which may recurse further
// down. Negative results become 0 so that they cannot shrink a total.
glm::vec2 ChildSize(const UIRect& child) {
    glm::vec2 size = child.sizeDelta;
    for (int axis = 0; axis < 2; ++axis)
        if (child.anchorMin[axis] != child.anchorMax[axis]) size[axis] = child.Size()[axis];
    if (const LayoutGroup* group = child.Object().GetComponent<LayoutGroup>();
        group && group->IsActiveAndEnabled()) {
        const glm::vec2 fitted = group->PreferredSize();
        if (group->fitWidth) size.x = fitted.x;
        if (group->fitHeight) size.y = fitted.y;
    }
    return glm::max(size, glm::vec2(0.0f));
}

// Anchors `child` at the parent's top-left corner and places its box (in the parent's own frame).
void Place(UIRect& child, const UIRect& parent, glm::vec2 boxMin, glm::vec2 boxSize) {
    const Bounds2& frame = parent.LocalRect();
    const glm::vec2 topLeft{frame.min.x, frame.max.y};
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // With equal anchors sizeDelta is the whole size, and the position is the pivot's offset from
    // the top-left corner, y up. A 100 by 40 box with its minimum at (10, 50), a centred pivot and
    // a top-left corner at (0, 100) gets (10 + 50 - 0, 50 + 20 - 100) = (60, -30). A child that
    // was stretched before is no longer so afterwards.
    child.sizeDelta = boxSize;
    child.anchoredPosition = boxMin + child.pivot * boxSize - topLeft;
}

} // namespace

LayoutGroup::Grid LayoutGroup::GridShape(int count, glm::vec2 inner) const {
    Grid grid;
    const int n = std::max(1, count);
    const auto fitting = [](float space, float cell, float gap) {
        const float pitch = cell + gap;
        // n cells need only n - 1 gaps, so one gap is added to the space before dividing: 320
        // units with cells of 100 and gaps of 10 give 330 / 110 = 3. The small term keeps a
        // quotient that rounding left just under a whole number from losing a cell. The result is
        // at least 1 even when nothing fits, which keeps the divisions by it valid.
        return pitch > 0.0f ? std::max(1, static_cast<int>(std::floor((space + gap) / pitch + 1e-4f))) : 1;
    };
    // Rounds up so that a partly filled last line counts: 7 children in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    switch (constraint) {
    case Constraint::FixedColumnCount:
        grid.columns = std::max(1, constraintCount);
        grid.rows = ceilDiv(n, grid.columns);
        break;
    case Constraint::FixedRowCount:
        grid.rows = std::max(1, constraintCount);
        grid.columns = ceilDiv(n, grid.rows);
        break;
    case Constraint::Flexible:
        if (startAxis == Axis::Horizontal) {
            grid.columns = fitting(inner.x, cellSize.x, gridSpacing.x);
            grid.rows = ceilDiv(n, grid.columns);
        } else {
            grid.rows = fitting(inner.y, cellSize.y, gridSpacing.y);
            grid.columns = ceilDiv(n, grid.rows);
        }
        break;
    }
    // A block with fewer children than one full line is only as long as its children.
    if (startAxis == Axis::Horizontal)
        grid.columns = std::min(grid.columns, n);
    else
        grid.rows = std::min(grid.rows, n);
    return grid;
}

glm::vec2 LayoutGroup::PreferredSize() const {
    const glm::vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    int count = 0;
    if (kind == Kind::Grid) {
        ForEachLaidChild(Object(), [&](UIRect&) { ++count; });
        if (count == 0) return pad;
        // The axis being fitted is unbounded, so only the other one (at its current size) decides the shape:
        // a flexible grid that fits its width keeps everything in one row.
        const UIRect* own = Object().GetComponent<UIRect>();
        // Without a rectangle, or with padding larger than it, the space is 0 and a flexible grid
        // falls back to one cell per line on an axis that is not fitted.
        const glm::vec2 current = own ? glm::max(own->Size() - pad, glm::vec2(0.0f)) : glm::vec2(0.0f);
        const glm::vec2 space{fitWidth ? 1e9f : current.x, fitHeight ? 1e9f : current.y};
        const Grid grid = GridShape(count, space);
        return pad + glm::vec2(grid.columns * cellSize.x + (grid.columns - 1) * gridSpacing.x,
                               grid.rows * cellSize.y + (grid.rows - 1) * gridSpacing.y);
    }
    const int main = kind == Kind::Horizontal ? 0 : 1;
    glm::vec2 total{0.0f};
    ForEachLaidChild(Object(), [&](UIRect& child) {
        const glm::vec2 size = ChildSize(child);
        total[main] += size[main];
        total[1 - main] = std::max(total[1 - main], size[1 - main]);
        ++count;
    });
    // Three children have two gaps; the test keeps an empty group from adding a negative one.
    if (count > 1) total[main] += spacing * static_cast<float>(count - 1);
    return pad + total;
}

void LayoutGroup::Arrange(UIRect& self) const {
    const Bounds2& frame = self.LocalRect();
    const Bounds2 inner{{frame.min.x + padding.left, frame.min.y + padding.bottom},
                        {frame.max.x - padding.right, frame.max.y - padding.top}};
    const glm::vec2 innerSize = glm::max(inner.Size(), glm::vec2(0.0f));
    const glm::vec2 align = AlignmentFraction(childAlignment);
    int count = 0;
    ForEachLaidChild(Object(), [&](UIRect&) { ++count; });
    if (count == 0) return;

    if (kind == Kind::Grid) {
        const Grid grid = GridShape(count, innerSize);
        const glm::vec2 pitch = cellSize + gridSpacing;
        const glm::vec2 block{grid.columns * cellSize.x + (grid.columns - 1) * gridSpacing.x,
                              grid.rows * cellSize.y + (grid.rows - 1) * gridSpacing.y};
        // A fraction of 0 puts the block at the low edge and 1 at the high edge. A block larger
        // than the space makes the difference negative: 320 in 300 at 0.5 shifts by -10 and
        // overflows equally on both sides.
        const glm::vec2 origin = inner.min + (innerSize - block) * align;
        const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
        const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
        int index = 0;
        ForEachLaidChild(Object(), [&](UIRect& child) {
            // With 3 columns filled row by row, index 5 is column 2, row 1; with 3 rows filled
            // column by column it is column 1, row 2. Mirroring afterwards moves the start corner
            // without changing which axis fills first.
            int column = startAxis == Axis::Horizontal ? index % grid.columns : index / grid.rows;
            int row = startAxis == Axis::Horizontal ? index / grid.columns : index % grid.rows;
            if (fromRight) column = grid.columns - 1 - column;
            if (fromBottom) row = grid.rows - 1 - row;
            // Rows count from the top.
            const glm::vec2 boxMin{origin.x + column * pitch.x,
                                   origin.y + block.y - row * pitch.y - cellSize.y};
            Place(child, self, boxMin, cellSize);
            ++index;
        });
        return;
    }

    const int main = kind == Kind::Horizontal ? 0 : 1;
    const int cross = 1 - main;
    const bool controlMain = main == 0 ? controlChildWidth : controlChildHeight;
    const bool controlCross = cross == 0 ? controlChildWidth : controlChildHeight;
    const float gaps = spacing * static_cast<float>(count - 1);
    // The gaps come off before dividing: 320 units, 3 children and a spacing of 10 give (320 - 20)
    // / 3 = 100 each. When the gaps alone exceed the space, the share is 0.
    const float share = std::max(0.0f, (innerSize[main] - gaps) / static_cast<float>(count));
    float total = gaps;
    ForEachLaidChild(Object(), [&](UIRect& child) { total += controlMain ? share : ChildSize(child)[main]; });

    // Rows run left to right, columns top to bottom; `cursor` is the leading edge of the next child.
    float cursor = main == 0 ? inner.min.x + (innerSize.x - total) * align.x
                             : inner.max.y - (innerSize.y - total) * (1.0f - align.y);
    ForEachLaidChild(Object(), [&](UIRect& child) {
        glm::vec2 size = ChildSize(child);
        if (controlMain) size[main] = share;
        if (controlCross) size[cross] = innerSize[cross];
        glm::vec2 boxMin;
        boxMin[cross] = inner.min[cross] + (innerSize[cross] - size[cross]) * align[cross];
        if (main == 0) {
            boxMin.x = cursor;
            cursor += size.x + spacing;
        } else {
            // A column runs down while y points up, so the box's minimum lies one child height
            // below the cursor: from 200, a height of 40 gives 160, and a spacing of 10 starts the
            // next child at 150.
            boxMin.y = cursor - size.y;
            cursor -= size.y + spacing;
        }
        Place(child, self, boxMin, size);
    });
}

} // namespace engine
