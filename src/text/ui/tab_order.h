#pragma once
// Tab walks a window's controls in reading order: the blocks (group boxes, frames, tab pages and
// the layout's own nested rows, columns and grids) one after another, top to bottom and left to
// right, and the controls of a block the same way, row by row; where a block stands in columns (a
// tall list beside a column of fields), column by column.

class QWidget;

namespace rq810 {

// Sets the Tab order of window's controls from where they stand now.
void orderTabsByLayout(QWidget* window);

// Orders window's controls each time the window or one of its pages is shown, once the layout
// has placed them. Running it again on the same window adds nothing.
void keepTabOrderByLayout(QWidget* window);

}  // namespace rq810
