// The graph's elements reached with the keyboard: the ones a click selects, in the order the
// paper draws them, each with the name a screen reader says, and the point of the window
// where a press reaches it.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

class GraphOnWin;
class MoveFrame;

struct KeyElement {
    MoveFrame* frame = nullptr;
    int kind = -1;  // what the selection query answers once it is selected
    std::string name;
};

// The graph's title, each shown axis's title, numbers and ticks, the legend, then each row
// of the legend (its line sample, then its name).
std::vector<KeyElement> Keyboard_Elements(GraphOnWin& graph);
// The place of the selected element in elements, -1 when none of them is selected.
int Selected_Element(GraphOnWin& graph, const std::vector<KeyElement>& elements);
// A point of the window's client area (client pixels) where a press reaches frame: its
// middle when that reaches it, else the first point of a finer and finer grid over the part
// of it in view. False when no point in view does.
bool Point_OnElement(GraphOnWin& graph, HWND paper, MoveFrame* frame, LONG* x, LONG* y);
